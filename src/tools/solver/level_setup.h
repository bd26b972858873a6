#pragma once
// The board around a level as the play scene builds it (board_info.h), for the solver.
#include "board/model/board_info.h"

namespace solver {

using board::LayoutMatters;
using board::SetupFromLayout;

}  // namespace solver
