#pragma once
// The window's size, full-screen and maximised state between runs: "window.json" in the data
// folder,
//   {"width": 540, "height": 960, "fullscreen": false, "maximized": false}
// (window points; the size is the normal one, kept while the window is full screen or
// maximised, so that leaving either comes back to it). It is written atomically; a file that
// cannot be read as such an object is logged and ignored, and the window opens at its
// default size. A file of an older game without "fullscreen" or "maximized" is a normal window.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

inline constexpr const char* kWindowStateFile = "window.json";

struct WindowState {
  int width = 540, height = 960;
  bool fullscreen = false;
  bool maximized = false;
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

// What the window's events make of the state to keep. The window backend feeds it; it reads
// no window itself.
class WindowStateTracker {
 public:
  explicit WindowStateTracker(WindowState opening) : state_(opening) {}
  const WindowState& State() const { return state_; }

  void NextFrame() { ++frame_; }
  // The window's size in points changed (by the player, the desktop, or one of the calls
  // below): it is the normal size only while the window is neither full screen nor maximised.
  void Resized(int width, int height);
  void Maximized();
  void Minimized();
  // Back from maximised (a normal window again) or from minimised (as it was before).
  void Restored();
  void SetFullscreen(bool on) { state_.fullscreen = on; }

 private:
  // Some desktops send the new size just before they say the window was maximised: a size
  // that came so shortly before is the maximised one, not the player's.
  static constexpr long kMaximiseSettleFrames = 10;
  WindowState state_;
  bool minimized_ = false;
  long frame_ = 0;
  long resizedAt_ = -1000;
  int sizeBefore_[2] = {0, 0};  // the normal size before the last resize
};

}  // namespace platform
