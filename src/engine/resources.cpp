/*
 * Serves files from bytes compiled into the program. On first use the embedded table becomes one
 * sorted index; lookups try the full path and then the path without extension through two hash
 * maps, while prefix listing walks the sorted array. The index does not change once built, so
 * lookups need no lock.
 */
#include "engine/resources.h"

#include <algorithm>
#include <cstddef>

namespace engine::embedded {
// Generated at build time from assets/ (cmake/EmbedAssets.cmake); the table ends with a null path.
struct Entry {
  const char* path;
  const unsigned char* data;
  std::size_t size;
};
extern const Entry kEntries[];
extern const std::size_t kEntryCount;
}  // namespace engine::embedded

namespace engine {

namespace {

// "a/b/c.json" → "a/b/c"; a dot in a folder name or a leading dot is not an extension.
std::string_view Stem(std::string_view path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  // Only the last extension goes: "a/b.tar.gz" gives "a/b.tar". In "a.b/c" the dot at 1 lies
  // before the name's start at 4, so the path is returned whole.
  if (dot == std::string_view::npos || dot <= nameStart) return path;
  return path.substr(0, dot);
}

std::string Normalise(std::string_view path) {
  std::string p(path);
  // Backslashes are turned first, so ".\a" becomes "./a" and then loses its prefix. ".." is not
  // resolved.
  std::replace(p.begin(), p.end(), '\\', '/');
  while (p.starts_with("./")) p.erase(0, 2);
  while (p.starts_with('/')) p.erase(0, 1);
  return p;
}

std::vector<ResourceFile> EmbeddedFiles() {
  std::vector<ResourceFile> files;
  files.reserve(embedded::kEntryCount);
  // The null path ends the loop; kEntryCount only sizes the reservation. Paths are copied, the
  // bytes are viewed in place.
  for (const embedded::Entry* e = embedded::kEntries; e->path; ++e)
    files.push_back({e->path, std::string_view(reinterpret_cast<const char*>(e->data), e->size)});
  return files;
}

}  // namespace

ResourceIndex::ResourceIndex(std::vector<ResourceFile> files) : files_(std::move(files)) {
  // Must come before the maps are filled, as they store positions in files_.
  std::sort(files_.begin(), files_.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  for (size_t i = 0; i < files_.size(); ++i) {
    byPath_.emplace(files_[i].path, i);
    byStem_.emplace(std::string(Stem(files_[i].path)), i);  // keeps the first of equal stems
  }
}

const ResourceFile* ResourceIndex::Find(std::string_view path) const {
  std::string p = Normalise(path);
  // An exact path wins over a stem, so a file named "a/b" hides "a/b.json" from the request "a/b".
  if (auto it = byPath_.find(p); it != byPath_.end()) return &files_[it->second];
  if (auto it = byStem_.find(p); it != byStem_.end()) return &files_[it->second];
  return nullptr;
}

std::vector<std::string> ResourceIndex::List(std::string_view prefix) const {
  std::string p = Normalise(prefix);
  // Sorted paths sharing a prefix lie side by side, so the walk stops at the first mismatch. The
  // prefix is plain text, not a folder: "a/b" also lists "a/bc.json".
  auto first = std::lower_bound(files_.begin(), files_.end(), p,
                                [](const ResourceFile& f, const std::string& key) { return f.path < key; });
  std::vector<std::string> out;
  for (auto it = first; it != files_.end() && it->path.starts_with(p); ++it) out.push_back(it->path);
  return out;
}

const ResourceIndex& Resources::Index() {
  static const ResourceIndex index(EmbeddedFiles());
  return index;
}

std::optional<std::string> Resources::Load(std::string_view path) {
  const ResourceFile* f = Index().Find(path);
  if (!f) return std::nullopt;
  return std::string(f->data);
}

bool Resources::Exists(std::string_view path) { return Index().Find(path) != nullptr; }

std::vector<std::string> Resources::List(std::string_view prefix) { return Index().List(prefix); }

}  // namespace engine
