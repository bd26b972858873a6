#pragma once
// Reading a ZIP archive held in memory (a downloaded level-data archive). Everything that can
// be wrong with an archive from the network (a damaged or truncated file, a bad checksum, an
// entry far larger than it should be) comes back as an error message, never a crash.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What an entry is, as its name and the file mode stored with it say. Tools that keep Unix
// modes store links and devices as entries too; an archive from outside may hold them.
enum class ZipEntryKind { File, Folder, Link, Special };

struct ZipEntry {
  std::string name;   // as stored, "/" separated; folders end in "/"
  uint64_t size = 0;  // uncompressed bytes, as the archive declares
  bool isDirectory = false;  // the name ends in "/"
  ZipEntryKind kind = ZipEntryKind::File;
};

// "file", "folder", "symbolic link", "device, pipe or socket".
const char* ZipEntryKindName(ZipEntryKind kind);

class ZipArchive {
 public:
  // Entries larger than this are refused; level files are a few kilobytes.
  static constexpr uint64_t kDefaultMaxEntryBytes = 64ull << 20;

  static std::optional<ZipArchive> Open(std::string bytes, std::string* error = nullptr);

  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;
  ~ZipArchive();

  // In archive order.
  const std::vector<ZipEntry>& Entries() const;
  void SetMaxEntryBytes(uint64_t bytes);

  // The whole entry, checked against its checksum.
  std::optional<std::string> Read(size_t index, std::string* error = nullptr) const;
  // The entry in pieces of at most `chunkBytes`, for copying to a file without holding it
  // whole. `sink` returns false to stop (the read then fails). Pieces go out as they are
  // read and the checksum is only known at the end, so a writer must treat its output as
  // incomplete until this returns true. Reads are not safe from two threads at once.
  bool ReadChunks(size_t index, size_t chunkBytes, const std::function<bool(std::string_view)>& sink,
                  std::string* error = nullptr) const;

 private:
  struct Impl;
  explicit ZipArchive(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Where an entry named `name` may be written under `root`: root joined with the name's
// "/"-separated parts. Nothing for a name an archive from outside must not use: empty, with
// a backslash or a NUL, absolute ("/x", "C:x"), or with an empty, "." or ".." part (a folder
// name's one trailing "/" aside). `why`, when given, says which.
std::optional<std::filesystem::path> ResolveEntryPath(const std::filesystem::path& root, std::string_view name,
                                                      std::string* why = nullptr);

// One entry of an archive to write: a folder when the name ends in "/". `unixMode`, when
// not 0, is stored as the entry's Unix file mode (type and permission bits, as st_mode).
struct ZipItem {
  std::string name;
  std::string data;
  uint32_t unixMode = 0;
};

// Writes `items` as a ZIP file at `path`, in the order given (through a temporary file, so a
// failed write leaves what was there). Names are stored as given.
bool WriteZipFile(const std::filesystem::path& path, const std::vector<ZipItem>& items, std::string* error = nullptr);

}  // namespace engine
