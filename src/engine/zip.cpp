/*
 * Reads ZIP archives from memory and writes them to disk through libzip. Opening lists the entries
 * once, and later reads check their index and size against that list before libzip decompresses
 * anything. Whole-entry reads are chunked reads collected into a string, so both obey the same
 * limits. Entry names are stored unchecked, and turning one into a path under a folder is a
 * separate step for the caller. Failures come back as a false or empty result, with a text when
 * the caller passed somewhere to put it.
 */
#include "engine/zip.h"

#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <system_error>

namespace engine {

struct ZipArchive::Impl {
  std::string bytes;  // the source reads from here for the archive's whole life
  zip_t* archive = nullptr;
  std::vector<ZipEntry> entries;
  uint64_t maxEntryBytes = kDefaultMaxEntryBytes;

  // Runs before the members are destroyed, so libzip lets go of the archive while the bytes it
  // reads from still exist.
  ~Impl() {
    if (archive) zip_discard(archive);
  }
};

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Copies the text before zip_error_fini, which releases the storage behind it, so the error must
// not be used again without a new init.
std::string ErrorText(zip_error_t* err) {
  std::string text = zip_error_strerror(err);
  zip_error_fini(err);
  return text;
}

// Only archives written on Unix say what kind of file an entry was; the others have a folder
// bit at most, and the name's trailing "/" says the same.
ZipEntryKind KindOf(zip_t* za, zip_uint64_t index, bool namedFolder) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(za, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
    return namedFolder ? ZipEntryKind::Folder : ZipEntryKind::File;
  // The Unix mode sits in the upper 16 bits. A link stored with mode 0120777 has attributes
  // 0xA1FF0000; shifted and masked with S_IFMT that gives 0xA000, which is S_IFLNK. A mode without
  // type bits falls back on the name.
  switch ((attributes >> 16) & S_IFMT) {
    case 0: return namedFolder ? ZipEntryKind::Folder : ZipEntryKind::File;
    case S_IFREG: return ZipEntryKind::File;
    case S_IFDIR: return ZipEntryKind::Folder;
    case S_IFLNK: return ZipEntryKind::Link;
    default: return ZipEntryKind::Special;
  }
}

// One entry without a name or size fails the whole listing, and Open then refuses the archive. The
// order matters: an entry's position in the list is its libzip index, which ReadChunks relies on.
bool ReadEntries(zip_t* za, std::vector<ZipEntry>* out, std::string* error) {
  zip_int64_t count = zip_get_num_entries(za, 0);
  if (count < 0) {
    SetError(error, "cannot count the entries");
    return false;
  }
  out->reserve(static_cast<size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE)) {
      SetError(error, "entry " + std::to_string(i) + ": " + zip_strerror(za));
      return false;
    }
    ZipEntry e;
    e.name = st.name ? st.name : "";
    e.size = st.size;
    e.isDirectory = !e.name.empty() && e.name.back() == '/';
    // The stored mode wins over the name, so kind and isDirectory can disagree: a folder mode on a
    // name without a final "/" gives Folder with isDirectory false.
    e.kind = KindOf(za, static_cast<zip_uint64_t>(i), e.isDirectory);
    out->push_back(std::move(e));
  }
  return true;
}

}  // namespace

ZipArchive::ZipArchive(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, as unique_ptr needs for deleting it. A moved-from
// archive holds no Impl and may only be assigned to or destroyed.
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

std::optional<ZipArchive> ZipArchive::Open(std::string bytes, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "the archive is empty");
    return std::nullopt;
  }
  auto impl = std::make_unique<Impl>();
  // The bytes move to their final place before libzip is given their address. Impl stays put on
  // the heap, so moving the ZipArchive later leaves that address valid.
  impl->bytes = std::move(bytes);
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(impl->bytes.data(), impl->bytes.size(), 0, &err);
  if (!src) {
    SetError(error, ErrorText(&err));
    return std::nullopt;
  }
  impl->archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!impl->archive) {
    // libzip takes over the source only when the open succeeds; after a failure it is still ours
    // to free.
    zip_source_free(src);
    SetError(error, "not a readable ZIP archive: " + ErrorText(&err));
    return std::nullopt;
  }
  zip_error_fini(&err);
  if (!ReadEntries(impl->archive, &impl->entries, error)) return std::nullopt;
  return ZipArchive(std::move(impl));
}

const char* ZipEntryKindName(ZipEntryKind kind) {
  switch (kind) {
    case ZipEntryKind::File: return "file";
    case ZipEntryKind::Folder: return "folder";
    case ZipEntryKind::Link: return "symbolic link";
    case ZipEntryKind::Special: return "device, pipe or socket";
  }
  return "entry";
}

const std::vector<ZipEntry>& ZipArchive::Entries() const { return impl_->entries; }

// Applies to later reads only; larger entries stay listed.
void ZipArchive::SetMaxEntryBytes(uint64_t bytes) { impl_->maxEntryBytes = bytes; }

bool ZipArchive::ReadChunks(size_t index, size_t chunkBytes, const std::function<bool(std::string_view)>& sink,
                            std::string* error) const {
  if (index >= impl_->entries.size()) {
    SetError(error, "no entry " + std::to_string(index));
    return false;
  }
  const ZipEntry& entry = impl_->entries[index];
  auto fail = [&](const std::string& why) {
    SetError(error, "\"" + entry.name + "\": " + why);
    return false;
  };
  if (entry.size > impl_->maxEntryBytes)
    return fail(std::to_string(entry.size) + " bytes, over the limit of " + std::to_string(impl_->maxEntryBytes));
  zip_file_t* file = zip_fopen_index(impl_->archive, index, 0);
  if (!file) return fail(zip_strerror(impl_->archive));
  std::string buffer(chunkBytes == 0 ? 4096 : chunkBytes, '\0');
  uint64_t total = 0;
  bool ok = true;
  std::string why;
  for (;;) {
    // Reading goes on until 0 even when the declared size has been reached, because libzip
    // compares the checksum at the end of the data.
    zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
    if (n < 0) {
      ok = false;
      why = zip_file_strerror(file);
      break;
    }
    if (n == 0) break;
    total += static_cast<uint64_t>(n);
    // The declared size may lie; never hand out more than it promised.
    if (total > entry.size) {
      ok = false;
      why = "more data than the declared " + std::to_string(entry.size) + " bytes";
      break;
    }
    if (!sink(std::string_view(buffer.data(), static_cast<size_t>(n)))) {
      ok = false;
      why = "stopped by the reader";
      break;
    }
  }
  zip_fclose(file);
  if (ok && total != entry.size) {
    ok = false;
    why = "only " + std::to_string(total) + " of " + std::to_string(entry.size) + " bytes";
  }
  return ok ? true : fail(why);
}

std::optional<std::string> ZipArchive::Read(size_t index, std::string* error) const {
  std::string out;
  // Reserves only for sizes ReadChunks will accept, so a huge declared size cannot cause a huge
  // allocation first.
  if (index < impl_->entries.size() && impl_->entries[index].size <= impl_->maxEntryBytes)
    out.reserve(static_cast<size_t>(impl_->entries[index].size));
  if (!ReadChunks(index, 64 * 1024, [&](std::string_view piece) { out.append(piece); return true; }, error))
    return std::nullopt;
  return out;
}

std::optional<std::filesystem::path> ResolveEntryPath(const std::filesystem::path& root, std::string_view name,
                                                      std::string* why) {
  auto refuse = [&](const char* reason) -> std::optional<std::filesystem::path> {
    SetError(why, reason);
    return std::nullopt;
  };
  if (name.empty()) return refuse("empty name");
  if (name.find('\\') != std::string_view::npos) return refuse("backslash in the name");
  if (name.find('\0') != std::string_view::npos) return refuse("NUL in the name");
  if (name.front() == '/') return refuse("absolute name");
  if (name.size() >= 2 && name[1] == ':') return refuse("absolute name (drive letter)");
  std::string_view rest = name;
  // Only one "/" is dropped: "a/b/" gives root/a/b, while "a//" leaves an empty last part and is
  // refused. The name "/" was already refused above, so rest is not empty here.
  if (rest.back() == '/') rest.remove_suffix(1);
  std::filesystem::path out = root;
  for (;;) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty()) return refuse("empty part in the name");
    if (part == ".") return refuse("\".\" part in the name");
    if (part == "..") return refuse("\"..\" part in the name");
    out /= std::string(part);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return out;
}

bool WriteZipFile(const std::filesystem::path& path, const std::vector<ZipItem>& items, std::string* error) {
  static std::atomic<int> counter{0};
  std::filesystem::path temp = path;
  // Process id and counter keep simultaneous writes apart, and the same folder lets the final
  // rename replace the target in one step.
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int code = 0;
  zip_t* za = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!za) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    SetError(error, "cannot create " + temp.string() + ": " + ErrorText(&err));
    return false;
  }
  for (const ZipItem& item : items) {
    bool folder = !item.name.empty() && item.name.back() == '/';
    zip_int64_t added;
    if (folder) {
      // zip_dir_add appends the "/" itself.
      added = zip_dir_add(za, item.name.substr(0, item.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The data outlives zip_close, which is when libzip reads it.
      zip_source_t* src = zip_source_buffer(za, item.data.data(), item.data.size(), 0);
      added = src ? zip_file_add(za, item.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
      // The archive owns the source once the add succeeds, so it is freed only after a failed add,
      // such as for a duplicate name.
      if (src && added < 0) zip_source_free(src);
    }
    if (added >= 0 && item.unixMode != 0 &&
        zip_file_set_external_attributes(za, zip_uint64_t(added), 0, ZIP_OPSYS_UNIX, zip_uint32_t(item.unixMode) << 16) != 0)
      added = -1;
    if (added < 0) {
      SetError(error, "cannot add \"" + item.name + "\": " + zip_strerror(za));
      zip_discard(za);
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  if (zip_close(za) != 0) {
    SetError(error, "cannot write " + path.string() + ": " + zip_strerror(za));
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(za);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is built before the remove below overwrites ec.
    SetError(error, "cannot rename the archive to " + path.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
