#pragma once
// Camsizelize: after a board is laid out, the game camera's view widens (its orthographic
// size grows in steps) until the board's highest peak is a margin below the in-level
// settings button and its rightmost stack a margin left of it. Only the view changes; the
// board stays where the layout put it. The fit always starts again from size 10, spends one
// step per frame, and gives up after 31 steps in either direction.
//
// The game itself now fits the board to the room its interface leaves (board_fit.h), which
// keeps every stack clear of the bars in any window shape; this stepped fit stays for the
// level check, whose report still names a board that runs it out of steps.
#include <cstdint>
#include <functional>

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/routine.h"

// What the fit measures of the board (read by the level loader right after the layout).
struct CameraFitBoard {
  float maxPosBallX = 0;  // largest stack x, never below 0
  float maxPosBallY = 0;  // largest peak y, never below 0
  bool multiLevel = false;
  int32_t tubeCount = 0;
  int32_t mLevel = 0;
};

// How a fit ended.
struct CameraFitResult {
  float orthographicSize = 0;
  int32_t stepsY = 0, stepsX = 0;
  bool limitBreakY = false, limitBreakX = false;
  bool finished = false;
};

// The settings button's position in screen pixels (origin bottom left), asked afresh at
// every test so that a window resized mid-fit is followed.
using ScreenPointSource = std::function<engine::Vec3()>;

class CameraFit {
 public:
  static constexpr float kStartSize = 10;
  static constexpr float kStep = 0.2f;
  static constexpr int32_t kLoopLimit = 30;
  static constexpr float kStartDelay = 0.1f;
  // Never passed: 31 vertical and 31 horizontal steps.
  static constexpr float kMaxSize = kStartSize + 2 * (kLoopLimit + 1) * kStep;

  static float VerticalMargin(bool multiLevel) { return multiLevel ? 3.f : 2.5f; }
  // Eight stacks on an odd level and twelve stacks keep less room at the side. The rule
  // follows the level, not the shape: an odd level whose eight stacks make another shape
  // than the ring gets the smaller margin too.
  static float HorizontalMargin(int32_t tubeCount, int32_t mLevel) {
    return (tubeCount == 8 && mLevel % 2 != 0) || tubeCount == 12 ? 0.5f : 0.75f;
  }

  CameraFit(CameraFitBoard board, ScreenPointSource settingsButton);

  // Sets the camera to the starting size.
  void Begin(engine::Camera& camera);
  // Runs the tests and takes at most one step. True when the fit must wait a frame before
  // testing again; false once it is over.
  bool Step(engine::Camera& camera);
  const CameraFitResult& Result() const { return result_; }

 private:
  enum class Phase { Vertical, Horizontal, Done };
  engine::Vec3 ButtonWorld(const engine::Camera& camera) const;
  bool StepVertical(engine::Camera& camera);
  bool StepHorizontal(engine::Camera& camera);

  CameraFitBoard board_;
  ScreenPointSource button_;
  Phase phase_ = Phase::Vertical;
  CameraFitResult result_;
};

// Where the settings button sits until the game screen places the real one: in the top
// right corner of the reference layout, followed as the window changes size.
engine::Vec3 DefaultSettingsButtonScreenPoint();

// The routine the level loader starts: waits 0.1 s, then fits one step per frame. Ends at
// once when the camera goes away. `result`, when given, receives how it ended.
engine::Routine Camsizelize(engine::Weak<engine::Camera> camera, CameraFitBoard board, ScreenPointSource settingsButton,
                            CameraFitResult* result = nullptr);

// The whole fit at once, for tools that check a board without running frames.
CameraFitResult FitCameraNow(engine::Camera& camera, CameraFitBoard board, ScreenPointSource settingsButton);
