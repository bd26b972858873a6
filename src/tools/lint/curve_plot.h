#pragma once
// The picture of a pack's difficulty curve: the moves of each level's shortest solution
// above, the states the solver searched below (on a log scale), one bar per level in the
// pack's order, hard levels in their own colour and failed ones marked.
#include "tools/lint/pack_lint.h"
#include "tools/lint/png_file.h"

namespace lint {

RgbImage PlotCurve(const std::vector<CurvePoint>& curve);

}  // namespace lint
