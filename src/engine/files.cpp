#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <algorithm>

#include "engine/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& p, int err) {
  return what + " " + p.string() + ": " + std::strerror(err);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::string name = path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1));
  return path.parent_path() / name;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

// The rename is only durable once the folder entry itself reaches the disk.
bool SyncFolder(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
  // In the page the disk is the browser's IndexedDB: the page copies the data folder there
  // (at once, or right after a copy already under way), so a closed tab keeps this write.
  MAIN_THREAD_ASYNC_EM_ASM({ if (Module.tindlePersist) Module.tindlePersist(); });
#endif
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
  ::close(fd);
  return ok;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data, std::string* error) {
  const std::filesystem::path temp = TempPathFor(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, Describe("cannot create", temp, errno));
    return false;
  }
  if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, Describe("cannot write", temp, err));
    return false;
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    SetError(error, Describe("cannot close", temp, err));
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    SetError(error, Describe("cannot replace", path, err));
    return false;
  }
  if (!SyncFolder(path.parent_path())) {
    // The new file is in place and readers see it; only its durability across a power cut is
    // in doubt, so this is not a failure of the write.
    Log::Warning(Describe("cannot flush the folder of", path, errno));
  }
  return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error, size_t maxBytes) {
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, Describe("cannot open", path, errno));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    SetError(error, Describe("cannot read", path, errno));
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    SetError(error, path.string() + (S_ISDIR(st.st_mode) ? " is a folder" : " is not a regular file"));
    ::close(fd);
    return std::nullopt;
  }
  auto tooLong = [&] {
    SetError(error, path.string() + " is larger than the limit of " + std::to_string(maxBytes) + " bytes");
    ::close(fd);
    return std::nullopt;
  };
  if (uint64_t(st.st_size) > maxBytes) return tooLong();
  std::string content;
  content.resize(size_t(st.st_size));
  size_t have = 0;
  // The file may grow while it is read: read on to its end, but never past the limit.
  for (;;) {
    if (have == content.size()) {
      if (content.size() > maxBytes) return tooLong();
      content.resize(std::min(maxBytes + 1, std::max<size_t>(content.size() * 2, 4096)));
    }
    ssize_t n = ::read(fd, content.data() + have, content.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetError(error, Describe("cannot read", path, errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    have += size_t(n);
  }
  ::close(fd);
  if (have > maxBytes) {
    SetError(error, path.string() + " is larger than the limit of " + std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  }
  content.resize(have);
  return content;
}

bool WriteFilePlain(const std::filesystem::path& path, std::string_view data, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, Describe("cannot create", path, errno));
    return false;
  }
  if (!WriteAll(fd, data)) {
    int err = errno;
    ::close(fd);
    SetError(error, Describe("cannot write", path, err));
    return false;
  }
  // A regular file must reach the disk for its write to count (a full disk may only say so
  // here); devices and pipes cannot be synced, and need not be.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) != 0 && errno != EINVAL) {
    int err = errno;
    ::close(fd);
    SetError(error, Describe("cannot write", path, err));
    return false;
  }
  if (::close(fd) != 0) {
    SetError(error, Describe("cannot close", path, errno));
    return false;
  }
  return true;
}

bool IsAtomicWriteLeftover(const std::filesystem::path& candidate, const std::filesystem::path& target) {
  std::string prefix = target.filename().string() + ".tmp-";
  std::string name = candidate.filename().string();
  return candidate.parent_path() == target.parent_path() && name.size() > prefix.size() &&
         name.compare(0, prefix.size(), prefix) == 0;
}

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

void AtomicFileWriter::Abort() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

bool AtomicFileWriter::Open(const std::filesystem::path& path, std::string* error) {
  Abort();
  path_ = path;
  std::filesystem::path temp = TempPathFor(path);
  fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    SetError(error, Describe("cannot create", temp, errno));
    return false;
  }
  temp_ = std::move(temp);
  return true;
}

bool AtomicFileWriter::Write(std::string_view data, std::string* error) {
  if (fd_ < 0) {
    SetError(error, "no file is open");
    return false;
  }
  if (!WriteAll(fd_, data)) {
    int err = errno;
    std::string text = Describe("cannot write", temp_, err);
    Abort();
    SetError(error, std::move(text));
    return false;
  }
  return true;
}

bool AtomicFileWriter::Commit(std::string* error, bool syncFolder) {
  if (fd_ < 0) {
    SetError(error, "no file is open");
    return false;
  }
  bool synced = ::fsync(fd_) == 0;
  int err = errno;
  bool closed = ::close(fd_) == 0;
  if (synced) err = errno;
  fd_ = -1;
  if (!synced || !closed) {
    std::string text = Describe("cannot write", temp_, err);
    Abort();
    SetError(error, std::move(text));
    return false;
  }
  fd_ = -1;
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    int err = errno;
    Abort();
    SetError(error, Describe("cannot replace", path_, err));
    return false;
  }
  temp_.clear();
  if (syncFolder && !SyncFolder(path_.parent_path())) Log::Warning(Describe("cannot flush the folder of", path_, errno));
  return true;
}

}  // namespace engine
