#pragma once
// Plays a parsed script against the running game, one frame at a time.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/script.h"
#include "engine/engine.h"

namespace platform {
class Backend;
}

class ScriptRunner {
 public:
  enum class Status { Running, Done, Failed };

  ScriptRunner(std::vector<ScriptCommand> commands, platform::Backend* backend, std::ostream& out);

  // Called after the backend has read this frame's events and before Engine::Frame: applies
  // the script's input for this frame and carries out the commands that take no time.
  Status BeforeFrame(engine::Engine& e);
  const std::string& Error() const { return error_; }

 private:
  bool RunInstant(engine::Engine& e, const ScriptCommand& c);
  bool StartTimed(engine::Engine& e, const ScriptCommand& c);
  Status Fail(const ScriptCommand& c, const std::string& why);
  // Plays the move of `c`, or keeps it pending while the board is busy (false: failed).
  bool TryMove(const ScriptCommand& c);

  std::vector<ScriptCommand> commands_;
  platform::Backend* backend_;
  std::ostream& out_;
  size_t next_ = 0;
  int framesLeft_ = 0;
  // A move the board was too busy to take: asked again each frame until this runs out.
  int moveFramesLeft_ = 0;
  bool releasePending_ = false;
  int padRelease_ = -1;  // the pad button a pad line let go of on the next frame
  engine::Vec2 releaseAt_{};
  std::string error_;
};

// The state dump: scene, time, frame and every section the running scenes registered.
std::string DumpState(engine::Engine& e);
