#pragma once
// No window: input comes from scripts or tests, frames are drawn only when a picture is
// asked for, with SDL's software renderer into a surface of the screen's size.
#include <memory>

#include "platform/backend.h"

namespace platform {

std::unique_ptr<Backend> CreateHeadlessBackend(int width = 540, int height = 960);

}  // namespace platform
