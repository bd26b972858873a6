#pragma once
// The desktop window: portrait, resizable, high-DPI aware, drawn with a vsynced renderer and
// paced to 60 frames a second. F11 switches full screen on and off; with a state file the
// window opens at the size it had when the last run ended, full screen or maximised if it was.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

// Auto takes the accelerated renderer when the machine has a graphics device, and SDL's
// software renderer when its only OpenGL would be a software rasteriser (slower and far
// larger than SDL's own) or the accelerated one cannot be made.
enum class RendererChoice { Auto, Software, Gpu };

struct WindowOptions {
  std::string title = "Tindle Sort!";
  int width = 540, height = 960;  // window points
  bool sizeGiven = false;         // the size was asked for: it wins over the remembered one
  bool resizable = true;
  bool fullscreen = false;        // start full screen
  std::filesystem::path stateFile;  // where the size is remembered; empty: nowhere
  RendererChoice renderer = RendererChoice::Auto;
};

// Null with `error` set when no window can open, e.g. when there is no display.
std::unique_ptr<Backend> CreateWindowBackend(const WindowOptions& options, std::string* error);

}  // namespace platform
