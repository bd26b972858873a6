#pragma once
// Whole-file reads and crash-safe writes for the data folder (preferences, the save file,
// unpacked level data). A reader after a crash finds either the old file or the new one,
// never a mix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `data` to a temporary file beside `path`, flushes it to disk, renames it over
// `path` and flushes the folder, so the rename itself survives a power cut. The folder must
// exist already (creating it is the caller's decision). On failure the old file is untouched,
// the temporary file is removed and `error` (when given) says why.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data, std::string* error);

// What ReadFile takes at most unless told otherwise: far beyond any file of the game.
constexpr size_t kMaxReadBytes = size_t(16) << 20;

// The whole file, or nothing when it is missing, unreadable, not a regular file (a FIFO or
// a device would block or never end) or longer than `maxBytes`; `error` says which.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr,
                                    size_t maxBytes = kMaxReadBytes);

// Writes `data` to `path` in place (not atomically: for outputs such as pictures, where the
// path may be anything the user named). Every failure counts: a short write, a full disk,
// a failing close. On failure `error` says why.
bool WriteFilePlain(const std::filesystem::path& path, std::string_view data, std::string* error);

// Temporary files WriteFileAtomic leaves behind when the process dies mid-write are named
// "<file name>.tmp-<pid>-<n>"; this tells them apart from other files of the folder.
bool IsAtomicWriteLeftover(const std::filesystem::path& candidate, const std::filesystem::path& target);

// WriteFileAtomic for data that arrives in pieces: Open creates the temporary file beside
// `path`, Write appends, Commit flushes and renames it over `path`. Anything short of a
// successful Commit (a failed call, or the writer going away) removes the temporary file and
// leaves `path` as it was.
// Flushes a folder's entries (a rename into it) to the disk; false when that failed.
bool SyncFolder(const std::filesystem::path& folder);

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(const std::filesystem::path& path, std::string* error = nullptr);
  bool Write(std::string_view data, std::string* error = nullptr);
  // `syncFolder` false leaves flushing the folder (which makes the rename itself survive a
  // power cut) to the caller, who may have many files to commit in one folder: SyncFolder.
  bool Commit(std::string* error = nullptr, bool syncFolder = true);
  void Abort();

 private:
  std::filesystem::path path_, temp_;
  int fd_ = -1;
};

}  // namespace engine
