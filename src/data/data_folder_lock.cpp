#include "data/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace data_folder {
namespace {

// The holder's id as it wrote it; 0 for an empty or foreign file.
long ReadHolder(int fd) {
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return 0;
  // Counted in 64 bits whatever a long is (32 in the page): no id is near 2^30.
  int64_t pid = 0;
  for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) {
    pid = pid * 10 + (buf[i] - '0');
    if (pid > int64_t(1) << 30) return 0;
  }
  return long(pid);
}

void WriteHolder(int fd) {
  const std::string text = std::to_string(long(::getpid())) + "\n";
  // The id only names the holder in a message: a folder that refuses it still holds the lock.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
}

}  // namespace

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
  FolderLock lock;
  const std::string path = (folder / kLockFile).string();
  // Close-on-exec: a program the game starts (a browser for a link) must not keep the folder
  // locked after the game is gone.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  bool writable = fd >= 0;
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // a lock file left read-only
  if (fd < 0) {
    lock.error_ = "cannot open " + path + ": " + std::strerror(errno);
    return lock;
  }
  int r;
  do r = ::flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    const int why = errno;
    if (why == EWOULDBLOCK) {
      lock.state_ = State::Busy;
      lock.holder_ = ReadHolder(fd);
    } else {
      lock.error_ = "cannot lock " + path + ": " + std::strerror(why);
    }
    ::close(fd);
    return lock;
  }
  if (writable) WriteHolder(fd);
  lock.fd_ = fd;
  lock.state_ = State::Held;
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept { *this = std::move(other); }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this == &other) return *this;
  Release();
  state_ = other.state_;
  fd_ = std::exchange(other.fd_, -1);
  holder_ = other.holder_;
  error_ = std::move(other.error_);
  other.state_ = State::Unavailable;
  return *this;
}

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
  if (fd_ < 0) return;
  // The file stays: removing it would let a third game lock a fresh file while a second one
  // still waits on the old.
  ::close(fd_);
  fd_ = -1;
}

std::string FolderLock::BusyText(const std::filesystem::path& folder) const {
  std::string who = "another Tindle Sort!";
  if (holder_ > 0) who += " (process " + std::to_string(holder_) + ")";
  return who + " is using the data folder " + folder.string();
}

}  // namespace data_folder
