#include "data/backup_folder.h"

#include <system_error>

namespace backup_folder {

std::string UtcStamp(std::time_t seconds) {
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

std::optional<std::filesystem::path> Make(const std::filesystem::path& dataFolder, std::string_view kind,
                                          std::string_view stamp, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path base = dataFolder / kFolder;
  const std::string name = std::string(kind) + "-" + std::string(stamp);
  std::error_code ec;
  fs::create_directories(base, ec);
  if (ec) {
    if (error) *error = "cannot make the backup folder " + base.string() + ": " + ec.message();
    return std::nullopt;
  }
  // create_directory is false for a folder already there: the first free name is ours alone.
  for (int n = 1; n < 1000; ++n) {
    const fs::path dir = base / (n == 1 ? name : name + "-" + std::to_string(n));
    if (fs::create_directory(dir, ec)) return dir;
    if (ec) {
      if (error) *error = "cannot make the backup folder " + dir.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  if (error) *error = "no free name for a backup folder " + (base / name).string() + "-N";
  return std::nullopt;
}

bool Present(const std::filesystem::path& path) {
  // Not found is an error code too; anything else (even a file we cannot look at) is there.
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::optional<std::string> MoveInto(const std::filesystem::path& dataFolder, const std::string& name,
                                    const std::filesystem::path& dir) {
  if (!Present(dataFolder / name)) return std::nullopt;
  std::error_code ec;
  std::filesystem::rename(dataFolder / name, dir / name, ec);
  return ec ? ec.message() : "";
}

}  // namespace backup_folder
