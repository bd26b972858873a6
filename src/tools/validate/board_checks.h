#pragma once
// What one board (a level file or a stage file) must be before anyone plays it: a board the
// game reads without a data error, placed by one of the named layouts (never left in the
// row the stacks are created in), with no stack standing in another, and a camera fit that
// ends before its step limits. The level builder rejects candidates with the same checks
// the validator reports, so a built level passes by construction.
#include <cstdint>
#include <string>
#include <vector>

#include "board/level/level_data.h"
#include "layout/camera_fit.h"
#include "board/model/tube_layout_choice.h"

struct BoardShapeReport {
  std::vector<std::string> problems;
  std::vector<std::string> warnings;  // for the designer; the board may still be won
  TubeLayout layout;
  CameraFitResult fit;
  std::vector<engine::Vec3> positions;  // where each stack stands after the layout

  bool Ok() const { return problems.empty(); }
};

// `mLevel` is the zero-based level index (two layouts depend on it); `multiLevel` is true
// for the boards of a level with extra stages (the camera keeps more room above them).
BoardShapeReport CheckBoardShape(const LevelData& board, int32_t mLevel, bool multiLevel);

// The y of every stack after the layout, as the solver needs it for the leaves.
std::vector<float> StackHeights(const BoardShapeReport& shape);
