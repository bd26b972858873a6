// The remote config fetch of MyApp.
#include "engine/log.h"
#include "online/my_app.h"

void MyApp::StartConfigFetch() {
  // No remote config location is known to this installation: the run plays its stored levels.
  engine::Log::Info("No remote config is set: playing the levels already installed.");
  mSttConfig = 3;
}
