#include "platform/sdl/font_locator.h"

#include <cstdio>
#include <filesystem>

namespace platform {
namespace {

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// fc-match resolves the family the same way the desktop does; it is only asked when the
// usual paths miss, so a normal start never spawns a process.
std::string AskFontconfig(bool bold) {
  const char* cmd = bold ? "fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null"
                         : "fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null";
  FILE* pipe = popen(cmd, "r");
  if (!pipe) return "";
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  pclose(pipe);
  return IsFile(out) ? out : "";
}

}  // namespace

std::string FindFontFile(bool bold) {
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/",
                          "/usr/local/share/fonts/", "/usr/share/fonts/truetype/"}) {
    std::string path = std::string(dir) + name;
    if (IsFile(path)) return path;
  }
  std::string found = AskFontconfig(bold);
  if (found.empty() && bold) return FindFontFile(false);  // plain text beats no text
  return found;
}

}  // namespace platform
