/*
 * Judges the shape of one board from its data and geometry, with no search for a solution.
 * CheckBoardShape works in a fixed order: the data rules first, then the choice of a layout, then
 * the overlaps and the camera fit, which both need the positions the layout gave. Findings gather
 * as text in one report, where a problem fails the board and a warning does not. When no layout
 * fits, the report ends early, without positions or a computed camera fit.
 */
#include "tools/validate/board_checks.h"

#include <algorithm>
#include <cmath>

#include "board/model/board_check.h"
#include "engine/camera.h"

namespace {

// A stack is drawn about this wide; two stacks closer than that side by side must not
// share any height.
constexpr float kStackWidth = 1.5f;
// Below its foot a stack has its base, above its top slot its peak.
constexpr float kBelowFoot = 0.2f, kAboveTop = 0.5f;

std::string StackName(size_t i) { return "stack " + std::to_string(i); }

// Goes on after a finding, so one run can list several broken rules of the same board.
void CheckRules(const LevelData& board, std::vector<std::string>& problems) {
  CheckLevelData(board, &problems);
  // The leaves of the first and last stack fall for their one neighbour.
  if (board.tubes.size() < 2) problems.push_back("a board needs at least two stacks");
  for (size_t i = 0; i < board.tubes.size(); ++i) {
    const TubeData& t = board.tubes[i];
    if (t.layers.empty()) problems.push_back(StackName(i) + " has no layer");
    if (t.Type() == TubeType::SpecialColor && (!t.allowedData || t.allowedData->empty()))
      problems.push_back(StackName(i) + " asks for no colour on its first layer");
    if (t.Type() == TubeType::Curtain && (t.allowedBallId < 0 || t.allowedBallId >= kColorCount))
      problems.push_back(StackName(i) + " is a curtain without a colour");
  }
}

void CheckOverlaps(const LevelData& board, const std::vector<engine::Vec3>& at, std::vector<std::string>& problems) {
  for (size_t i = 0; i < at.size(); ++i) {
    for (size_t j = i + 1; j < at.size(); ++j) {
      if (std::fabs(at[i].x - at[j].x) >= kStackWidth) continue;
      const float lowI = at[i].y - kBelowFoot, highI = at[i].y + float(board.tubes[i].maxBallCapacity) + kAboveTop;
      const float lowJ = at[j].y - kBelowFoot, highJ = at[j].y + float(board.tubes[j].maxBallCapacity) + kAboveTop;
      if (lowI < highJ && lowJ < highI) problems.push_back(StackName(i) + " and " + StackName(j) + " overlap on screen");
    }
  }
}

// The largest x and the largest top are taken separately, so the two may come from different
// stacks. A stack of capacity 4 with its foot at y 1 reaches 5.5.
CameraFitResult FitCamera(const LevelData& board, const std::vector<engine::Vec3>& at, int32_t mLevel,
                          bool multiLevel) {
  CameraFitBoard fit;
  fit.multiLevel = multiLevel;
  fit.tubeCount = int32_t(board.tubes.size());
  fit.mLevel = mLevel;
  for (size_t i = 0; i < at.size(); ++i) {
    // The stack template's geometry: slots one unit apart from the foot, the peak half a
    // unit above the top slot.
    fit.maxPosBallX = std::max(fit.maxPosBallX, at[i].x);
    fit.maxPosBallY = std::max(fit.maxPosBallY, at[i].y + float(board.tubes[i].maxBallCapacity) + 0.5f);
  }
  engine::Camera camera;
  return FitCameraNow(camera, fit, nullptr);
}

}  // namespace

BoardShapeReport CheckBoardShape(const LevelData& board, int32_t mLevel, bool multiLevel) {
  BoardShapeReport report;
  CheckRules(board, report.problems);
  board::CheckLayersPlayable(board, &report.warnings);

  std::vector<int32_t> capacities;
  for (const TubeData& t : board.tubes) capacities.push_back(t.maxBallCapacity);
  report.layout = ChooseTubeLayout(capacities, mLevel);
  if (report.layout.name == TubeLayout::kCreationRow) {
    report.problems.push_back("no layout places " + std::to_string(board.tubes.size()) + " stacks of these capacities");
    return report;
  }
  for (size_t i = 0; i < board.tubes.size(); ++i) {
    const bool placed = i < report.layout.positions.size() && report.layout.positions[i].has_value();
    if (!placed) report.problems.push_back(StackName(i) + " is left where it was created by " + report.layout.name);
    // An unplaced stack still gets a position, so that positions and tubes share their indexes in
    // the checks below. Stack 0 falls back to x -5, stack 3 to x 1.
    report.positions.push_back(placed ? *report.layout.positions[i] : engine::Vec3{2.f * float(i) - 5.f, 0, 0});
  }
  CheckOverlaps(board, report.positions, report.problems);

  report.fit = FitCamera(board, report.positions, mLevel, multiLevel);
  if (report.fit.limitBreakY) report.problems.push_back("the camera fit runs out of vertical steps");
  if (report.fit.limitBreakX) report.problems.push_back("the camera fit runs out of horizontal steps");
  return report;
}

// In the order of the board's stacks; empty when no layout was found.
std::vector<float> StackHeights(const BoardShapeReport& shape) {
  std::vector<float> heights;
  for (const engine::Vec3& p : shape.positions) heights.push_back(p.y);
  return heights;
}
