#include "engine/zip.h"

#include <zip.h>

namespace engine {

struct ZipArchive::Impl {
  std::string bytes;  // the source reads from here for the archive's whole life
  zip_t* archive = nullptr;
  std::vector<ZipEntry> entries;
  uint64_t maxEntryBytes = kDefaultMaxEntryBytes;

  ~Impl() {
    if (archive) zip_discard(archive);
  }
};

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string ErrorText(zip_error_t* err) {
  std::string text = zip_error_strerror(err);
  zip_error_fini(err);
  return text;
}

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
    out->push_back(std::move(e));
  }
  return true;
}

}  // namespace

ZipArchive::ZipArchive(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

std::optional<ZipArchive> ZipArchive::Open(std::string bytes, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "the archive is empty");
    return std::nullopt;
  }
  auto impl = std::make_unique<Impl>();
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
    zip_source_free(src);
    SetError(error, "not a readable ZIP archive: " + ErrorText(&err));
    return std::nullopt;
  }
  zip_error_fini(&err);
  if (!ReadEntries(impl->archive, &impl->entries, error)) return std::nullopt;
  return ZipArchive(std::move(impl));
}

const std::vector<ZipEntry>& ZipArchive::Entries() const { return impl_->entries; }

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
  if (index < impl_->entries.size() && impl_->entries[index].size <= impl_->maxEntryBytes)
    out.reserve(static_cast<size_t>(impl_->entries[index].size));
  if (!ReadChunks(index, 64 * 1024, [&](std::string_view piece) { out.append(piece); return true; }, error))
    return std::nullopt;
  return out;
}

}  // namespace engine
