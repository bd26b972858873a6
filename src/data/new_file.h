#pragma once
// A file written only where none is: a copy kept aside must never replace another one, nor
// follow a link someone left in its place.
#include <filesystem>
#include <string>
#include <string_view>

namespace data_files {

// Creates `path` (it must not exist, not even as a dangling link), writes `data` and flushes
// it to the disk. On failure nothing is left at `path` and `error` says why.
bool WriteNewFile(const std::filesystem::path& path, std::string_view data, std::string* error);

}  // namespace data_files
