/*
 * Creates a file that must not exist yet, writes it in full and flushes it, removing it again if
 * any step after creation fails.
 */
#include "data/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace data_files {

bool WriteNewFile(const std::filesystem::path& path, std::string_view data, std::string* error) {
  auto fail = [&](const char* what, int err) {
    if (error) *error = std::string(what) + " " + path.string() + ": " + std::strerror(err);
    return false;
  };
  // O_EXCL fails when the path is taken, so the unlink calls below can only follow a creation by
  // this call.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail("cannot create", errno);
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so a full disk is reported.
      const int err = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(path.c_str());
      return fail("cannot write", err);
    }
    data.remove_prefix(size_t(n));
  }
  const int synced = ::fsync(fd) == 0 ? 0 : errno;
  const int closed = ::close(fd) == 0 ? 0 : errno;
  if (synced || closed) {
    ::unlink(path.c_str());
    return fail("cannot flush", synced ? synced : closed);
  }
  return true;
}

}  // namespace data_files
