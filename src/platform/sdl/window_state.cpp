/*
 * Converts the window state to and from a small JSON file, and works out from window events which
 * state to keep. Loading reads, parses and range-checks, and a failure at any step gives nullopt.
 * The tracker holds the normal size apart from the size a maximised or full-screen window takes.
 */
#include "platform/sdl/window_state.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"

namespace platform {
namespace {

constexpr size_t kMaxFileBytes = 4096;  // a few numbers; anything longer is not ours

bool ReadSide(const nlohmann::json& object, const char* key, int* out, std::string* error) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) {
    if (error) *error = std::string("\"") + key + "\" must be a whole number";
    return false;
  }
  // Checked at 64 bits before narrowing: 4294967836 would wrap to 540 as an int, but is refused
  // here.
  const auto v = it->get<int64_t>();
  if (v < kMinWindowSide || v > kMaxWindowSide) {
    if (error)
      *error = std::string("\"") + key + "\" must be from " + std::to_string(kMinWindowSide) + " to " +
               std::to_string(kMaxWindowSide);
    return false;
  }
  *out = int(v);
  return true;
}

}  // namespace

std::optional<WindowState> ParseWindowState(const std::string& text, std::string* error) {
  auto parsed = engine::ParseJsonObject(text, error);
  if (!parsed) return std::nullopt;
  WindowState s;
  if (!ReadSide(*parsed, "width", &s.width, error) || !ReadSide(*parsed, "height", &s.height, error)) return std::nullopt;
  if (!engine::ReadOptionalFlag(*parsed, "fullscreen", &s.fullscreen, error) ||
      !engine::ReadOptionalFlag(*parsed, "maximized", &s.maximized, error))
    return std::nullopt;
  return s;
}

std::string WindowStateText(const WindowState& state) {
  return nlohmann::json{{"width", state.width},
                        {"height", state.height},
                        {"fullscreen", state.fullscreen},
                        {"maximized", state.maximized}}
             .dump() +
         "\n";
}

std::optional<WindowState> LoadWindowState(const std::filesystem::path& file) {
  std::error_code ec;
  // A missing file is normal on a first run, so it is not logged. With `ec`, a failed check also
  // counts as missing instead of throwing.
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::string why;
  auto text = engine::ReadFile(file, &why, kMaxFileBytes);
  std::optional<WindowState> state = text ? ParseWindowState(*text, &why) : std::nullopt;
  if (!state) engine::Log::Warning("Window: " + file.string() + " is ignored (" + why + ")");
  return state;
}

bool SaveWindowState(const std::filesystem::path& file, const WindowState& state) {
  std::string why;
  if (engine::WriteFileAtomic(file, WindowStateText(state), &why)) return true;
  engine::Log::Warning("Window: cannot keep the window's size in " + file.string() + " (" + why + ")");
  return false;
}

void WindowStateTracker::Resized(int width, int height) {
  if (state_.fullscreen || state_.maximized || minimized_) return;
  if (width < kMinWindowSide || height < kMinWindowSide || width > kMaxWindowSide || height > kMaxWindowSide) return;
  // A repeated size must not count as a resize: it would overwrite sizeBefore_ with the current
  // size, and Maximized could no longer go back.
  if (width == state_.width && height == state_.height) return;
  sizeBefore_[0] = state_.width, sizeBefore_[1] = state_.height;
  state_.width = width, state_.height = height;
  resizedAt_ = frame_;
}

void WindowStateTracker::Maximized() {
  minimized_ = false;
  if (state_.maximized) return;
  state_.maximized = true;
  // Resized from 540x960 to 1920x1050 at frame 100 and maximised at 104, the gap is 4, so 540x960
  // returns. At frame 111 the gap is 11 and the new size stays.
  if (frame_ - resizedAt_ <= kMaximiseSettleFrames) {
    state_.width = sizeBefore_[0], state_.height = sizeBefore_[1];
    // Spends the resize, so restoring and maximising again within a few frames does not undo it
    // twice.
    resizedAt_ = -1000;
  }
}

void WindowStateTracker::Minimized() { minimized_ = true; }

void WindowStateTracker::Restored() {
  if (minimized_) {
    minimized_ = false;  // as it was: maximised or not
    return;
  }
  state_.maximized = false;
}

}  // namespace platform
