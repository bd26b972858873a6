/*
 * Widens an orthographic camera until the board clears the settings button. The board stays still
 * while each step pushes the button's world point outward, so the gap grows. Height is settled
 * first, then width, and the size never shrinks between them. Camsizelize runs the steps over
 * frames and FitCameraNow runs them in one loop, both through the same CameraFit.
 */
#include "layout/camera_fit.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace {

// The button's centre in the 1080 x 1920 reference layout, from the top right corner.
constexpr float kButtonFromRight = 110, kButtonFromTop = 150;

}  // namespace

CameraFit::CameraFit(CameraFitBoard board, ScreenPointSource settingsButton)
    : board_(board), button_(std::move(settingsButton)) {}

void CameraFit::Begin(engine::Camera& camera) {
  camera.orthographicSize = kStartSize;
  phase_ = Phase::Vertical;
  result_ = {};
  result_.orthographicSize = kStartSize;
}

// Converted afresh for each test, because the same screen pixel maps to a different world point
// after every size change.
engine::Vec3 CameraFit::ButtonWorld(const engine::Camera& camera) const {
  return camera.ScreenToWorldPoint(button_ ? button_() : DefaultSettingsButtonScreenPoint());
}

bool CameraFit::Step(engine::Camera& camera) {
  bool wait = false;
  // Passing the vertical test goes straight on to the horizontal one without spending a frame.
  while (phase_ != Phase::Done && !wait)
    wait = phase_ == Phase::Vertical ? StepVertical(camera) : StepHorizontal(camera);
  result_.orthographicSize = camera.orthographicSize;
  // Finished is also true after giving up at the limit; the limitBreak flags tell the two endings
  // apart.
  result_.finished = phase_ == Phase::Done;
  return wait;
}

bool CameraFit::StepVertical(engine::Camera& camera) {
  const float headLine = ButtonWorld(camera).y;
  // With several levels the margin is 3, so a head line at y = 9 accepts a peak at 6 but widens
  // for 6.1.
  if (board_.maxPosBallY <= headLine - VerticalMargin(board_.multiLevel)) {
    phase_ = Phase::Horizontal;
    return false;
  }
  camera.orthographicSize += kStep;
  ++result_.stepsY;
  engine::Log::Info("Zoom Y");
  // The count is raised before this test, so the 31st step is the one that gives up. By then the
  // size is 10 + 31 * 0.2 = 16.2.
  if (result_.stepsY <= kLoopLimit) return true;
  engine::Log::Info("Limit Break");
  result_.limitBreakY = true;
  phase_ = Phase::Horizontal;
  return false;
}

bool CameraFit::StepHorizontal(engine::Camera& camera) {
  const float sideLine = ButtonWorld(camera).x;
  if (board_.maxPosBallX <= sideLine - HorizontalMargin(board_.tubeCount, board_.mLevel)) {
    phase_ = Phase::Done;
    return false;
  }
  engine::Log::Info("Zoom X");
  camera.orthographicSize += kStep;
  ++result_.stepsX;
  if (result_.stepsX <= kLoopLimit) return true;
  result_.limitBreakX = true;
  phase_ = Phase::Done;
  return false;
}

engine::Vec3 DefaultSettingsButtonScreenPoint() {
  engine::Engine* e = engine::Engine::TryGet();
  // With no engine, a 540 x 960 window at half scale is assumed, which puts the button at (485,
  // 885).
  const float scale = e ? e->CanvasScale() : 0.5f;
  const float width = e ? float(e->Screen().width) : 540.f, height = e ? float(e->Screen().height) : 960.f;
  return {width - kButtonFromRight * scale, height - kButtonFromTop * scale, 0};
}

engine::Routine Camsizelize(engine::Weak<engine::Camera> camera, CameraFitBoard board, ScreenPointSource settingsButton,
                            CameraFitResult* result) {
  co_await engine::Wait(CameraFit::kStartDelay);
  // The camera may be destroyed during any wait, so the weak handle is tested again after each
  // one.
  if (!camera) co_return;
  CameraFit fit(board, std::move(settingsButton));
  fit.Begin(*camera);
  while (true) {
    const bool wait = fit.Step(*camera);
    // Written after every step, so `result` must outlive the routine. If the camera goes away
    // midway, it keeps the last step with finished still false.
    if (result) *result = fit.Result();
    if (!wait) co_return;
    co_await engine::NextFrame();
    if (!camera) co_return;
  }
}

CameraFitResult FitCameraNow(engine::Camera& camera, CameraFitBoard board, ScreenPointSource settingsButton) {
  CameraFit fit(board, std::move(settingsButton));
  fit.Begin(camera);
  while (fit.Step(camera)) {
  }
  return fit.Result();
}
