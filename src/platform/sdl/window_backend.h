#pragma once
// The desktop window: portrait, resizable, high-DPI aware, drawn with a vsynced renderer and
// paced to 60 frames a second.
#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

struct WindowOptions {
  std::string title = "Tindle Sort!";
  int width = 540, height = 960;  // window points
  bool resizable = true;
};

// Null with `error` set when no window can open, e.g. when there is no display.
std::unique_ptr<Backend> CreateWindowBackend(const WindowOptions& options, std::string* error);

}  // namespace platform
