/*
 * Feeds script commands to a running engine, one call per frame. Each call first finishes what an
 * earlier command left open (a held pointer or pad button, a wait, a move the board was too busy
 * for) and only then takes new commands, until one needs the frame to pass. Dumps and screenshots
 * use no frame, so they show what the frames before them left. The first failure puts its text in
 * error_ and comes back as Failed.
 */
#include "app/script_runner.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/display.h"
#include "framework/driver_registry.h"
#include "platform/backend.h"

namespace {
constexpr double kFrameRate = 60;
// How long a move waits for the board to finish the last one before the script fails.
constexpr int kMoveWaitFrames = int(10 * kFrameRate);
constexpr int kScriptPad = -1;  // the pad a script's pad lines press: no real pad has this id
}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, platform::Backend* backend, std::ostream& out)
    : commands_(std::move(commands)), backend_(backend), out_(out) {}

ScriptRunner::Status ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
  error_ = "line " + std::to_string(c.line) + ": " + why;
  return Status::Failed;
}

ScriptRunner::Status ScriptRunner::BeforeFrame(engine::Engine& e) {
  // The press must last through one engine frame, so its release goes out a call later and takes
  // that frame for itself.
  if (releasePending_) {
    e.Input().PointerUp(releaseAt_);
    releasePending_ = false;
    return Status::Running;
  }
  if (padRelease_ >= 0) {
    e.Input().PadButtonChanged(kScriptPad, engine::PadButton(padRelease_), false, e.TimeNow().unscaledTime);
    padRelease_ = -1;
    return Status::Running;
  }
  if (framesLeft_ > 0) {
    --framesLeft_;
    return Status::Running;
  }
  if (moveFramesLeft_ > 0) {
    // next_ already points past the waiting move, hence the step back. Even if the move is played
    // now, the next command waits a frame.
    if (!TryMove(commands_[next_ - 1])) return Status::Failed;
    return Status::Running;
  }
  while (next_ < commands_.size()) {
    const ScriptCommand& c = commands_[next_++];
    if (c.op == ScriptOp::Dump || c.op == ScriptOp::Screenshot) {
      if (!RunInstant(e, c)) return Status::Failed;
      continue;
    }
    if (!StartTimed(e, c)) return Status::Failed;
    if (framesLeft_ > 0 || releasePending_ || padRelease_ >= 0 || moveFramesLeft_ > 0 || c.op == ScriptOp::Key ||
        c.op == ScriptOp::Move) {
      // The coming frame counts as the first of the wait: 3 frames leave 2 here, two more calls
      // use them up, and the fourth goes on.
      if (framesLeft_ > 0) --framesLeft_;
      return Status::Running;
    }
  }
  return Status::Done;
}

bool ScriptRunner::RunInstant(engine::Engine& e, const ScriptCommand& c) {
  if (c.op == ScriptOp::Dump) {
    out_ << DumpState(e) << '\n';
    out_.flush();
    return true;
  }
  std::string why;
  if (!backend_ || !backend_->SaveScreenshot(e, c.text, &why)) {
    Fail(c, "screenshot " + c.text + " failed: " + (backend_ ? why : "no renderer"));
    return false;
  }
  return true;
}

bool ScriptRunner::StartTimed(engine::Engine& e, const ScriptCommand& c) {
  auto press = [&](engine::Vec2 screen) {
    e.Input().PointerDown(screen);
    releasePending_ = true;
    releaseAt_ = screen;
  };
  switch (c.op) {
    case ScriptOp::Tap: {
      auto world = DriverRegistry::LocateStack(c.index);
      engine::Camera* cam = engine::Camera::main();
      if (!world || !cam) {
        Fail(c, "there is no stack " + std::to_string(c.index) + " on screen");
        return false;
      }
      press(cam->WorldToScreenPoint(*world).xy());
      return true;
    }
    case ScriptOp::Move:
      // Set before the first try, since TryMove counts each busy answer against it.
      moveFramesLeft_ = kMoveWaitFrames;
      return TryMove(c);
    case ScriptOp::TapXY:
      // The script's y runs the other way from the pointer's: 100 on a screen 720 high becomes
      // 620.
      press({c.x, float(e.Screen().height) - c.y});
      return true;
    case ScriptOp::Button: {
      engine::Node* n = engine::EventSystem::FindShownUiNode(c.text);
      if (!n) {
        Fail(c, "no interface node named \"" + c.text + "\" is shown");
        return false;
      }
      press(engine::EventSystem::TapPointOf(*n));
      return true;
    }
    case ScriptOp::Key:
      e.Input().KeyDown(c.key);
      return true;
    case ScriptOp::Pad:
      e.Input().PadButtonChanged(kScriptPad, engine::PadButton(c.key), true, e.TimeNow().unscaledTime);
      padRelease_ = c.key;
      return true;
    case ScriptOp::Wait:
      // Rounds up to whole frames: 0.51 s is 30.6, so 31. The small subtraction keeps a rounding
      // error just above a whole number from adding a frame.
      framesLeft_ = int(std::ceil(c.seconds * kFrameRate - 1e-6));
      return true;
    case ScriptOp::Frames:
      framesLeft_ = c.frames;
      return true;
    default:
      return true;
  }
}

bool ScriptRunner::TryMove(const ScriptCommand& c) {
  const DriverRegistry::MoveReply reply = DriverRegistry::PlayMove(c.text);
  using S = DriverRegistry::MoveReply::Status;
  // The first busy answer leaves 599 of 600; the 600th reaches 0 and falls through to the failure.
  if (reply.status == S::Busy && --moveFramesLeft_ > 0) return true;
  moveFramesLeft_ = 0;
  if (reply.status == S::Played) return true;
  Fail(c, "move " + c.text + ": " + reply.why);
  return false;
}

std::string DumpState(engine::Engine& e) {
  nlohmann::json j = nlohmann::json::object();
  auto* scene = e.Scenes().ActiveScene();
  j["scene"] = scene ? scene->Name() : "";
  j["time"] = std::round(e.TimeNow().time * 1000) / 1000;
  j["frame"] = e.TimeNow().frameCount;
  // Copied in last, so a section called scene, time or frame would replace the value set above.
  nlohmann::json sections = DriverRegistry::DumpSections();
  for (auto& [name, value] : sections.items()) j[name] = value;
  return j.dump();
}
