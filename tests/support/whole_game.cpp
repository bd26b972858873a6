/*
 * Puts a whole game together on top of a Harness and takes it apart again. Launch installs the
 * managers and registers the scenes and panels before it loads the first scene, and each launch
 * uses the same folder, so a second one finds what the first one saved. The waiting helpers only
 * step frames until the state they look for is reached.
 */
#include "support/whole_game.h"

#include "device/loom.h"
#include "device/native_helper.h"
#include "framework/localization_manager.h"
#include "hub/world_messenger.h"
#include "online/loading_manager.h"
#include "screens/game/gameplay_scene.h"
#include "screens/loading_scene.h"
#include "screens/main/home_scene.h"
#include "store/store_panels.h"

namespace testing_support {

void WholeGame::Launch(int64_t now) {
  h = std::make_unique<Harness>(now, dir.Path());
  Loom::Instance();
  desktop = std::make_unique<DesktopNativeHelper>(dir.Path());
  NativeBridge::SetHelper(desktop.get());
  engine::Scene& persistent = *h->Engine().Scenes().PersistentScene();
  InstallSaveStore(persistent);
  InstallWorldMessenger(persistent);
  persistent.AddRoot<LocalizationManager>();
  RegisterStorePanels();
  InstallStartUp(persistent, h->Engine().Scenes());
  RegisterGamePlayScene(h->Engine().Scenes());
  RegisterHomeScene(h->Engine().Scenes());
  RegisterHomePanels();
  h->LoadScene("Loading");
}

void WholeGame::Quit() {
  if (!h) return;
  desktop->Flush();
  // The run goes first, because NativeBridge was given a bare pointer to the helper that desktop
  // owns.
  h.reset();
  desktop.reset();
}

std::string WholeGame::SceneName() const {
  auto* scene = h->Engine().Scenes().ActiveScene();
  return scene ? scene->Name() : "";
}

bool WholeGame::Loading() const { return LoadingManager::Instance() && LoadingManager::Instance()->IsLoading(); }

void WholeGame::WaitForScene(const std::string& name) {
  // Gives up after 900 frames, 15 seconds of virtual time, so a stuck load fails below instead of
  // hanging.
  for (int i = 0; i < 900 && !(SceneName() == name && !Loading()); ++i) h->Frames(1);
  ASSERT_EQ(SceneName(), name);
  ASSERT_FALSE(Loading());
}

void WholeGame::DeliverAnswers() {
  // Repeated so that a request made while one answer is handled gets its own answer too.
  for (int i = 0; i < 3; ++i) {
    desktop->Flush();
    h->Frames(2);
  }
}

}  // namespace testing_support
