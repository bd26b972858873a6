#pragma once
// The solver reads the board model's packed layers under its own namespace.
#include "board/model/packed_layer.h"

namespace solver {
namespace packed = board::packed;
}  // namespace solver
