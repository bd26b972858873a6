#pragma once
// The board around a level as the play scene builds it (board_spec.h), for the solver.
#include "board/model/board_spec.h"

namespace solver {

using board::LayoutMatters;
using board::SetupFromLayout;

}  // namespace solver
