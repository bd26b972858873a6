#pragma once
// Built-in files, embedded into the binary from assets/ at build time. Paths are relative to
// assets/ with "/" separators and may leave out the file extension, as game code names
// resources: "datagame/Levels/Level_1" finds "datagame/Levels/Level_1.json".
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct ResourceFile {
  std::string path;  // with its extension
  std::string_view data;
};

// Lookup over a fixed set of files, by full path or by path without extension. Where two
// files differ only in extension, the path without extension names the first in path order.
class ResourceIndex {
 public:
  explicit ResourceIndex(std::vector<ResourceFile> files);

  const ResourceFile* Find(std::string_view path) const;
  // Full paths that start with `prefix`, in path order ("" lists everything).
  std::vector<std::string> List(std::string_view prefix) const;
  size_t Size() const { return files_.size(); }

 private:
  std::vector<ResourceFile> files_;  // sorted by path
  std::unordered_map<std::string, size_t> byPath_, byStem_;
};

class Resources {
 public:
  static std::optional<std::string> Load(std::string_view path);
  static bool Exists(std::string_view path);
  static std::vector<std::string> List(std::string_view prefix = "");
  // The embedded files' index, built on first use.
  static const ResourceIndex& Index();
};

}  // namespace engine
