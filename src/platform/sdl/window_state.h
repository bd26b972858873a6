#pragma once
// The window's size and full-screen state between runs: "window.json" in the data folder,
//   {"width": 540, "height": 960, "fullscreen": false}
// (window points; the size is the windowed one, kept while full screen). It is written
// atomically; a file that cannot be read as such an object is logged and ignored, and the
// window opens at its default size.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

inline constexpr const char* kWindowStateFile = "window.json";

struct WindowState {
  int width = 540, height = 960;
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

// Sizes outside these bounds are no window a player made.
inline constexpr int kMinWindowSide = 200, kMaxWindowSide = 16384;

// The state a text names, or nullopt with `error` saying what is wrong.
std::optional<WindowState> ParseWindowState(const std::string& text, std::string* error);
std::string WindowStateText(const WindowState& state);
// The state kept in `file`: nullopt when there is none, or (logged) when it is unusable.
std::optional<WindowState> LoadWindowState(const std::filesystem::path& file);
// False (logged) when the file could not be written; an older file is then left as it was.
bool SaveWindowState(const std::filesystem::path& file, const WindowState& state);

}  // namespace platform
