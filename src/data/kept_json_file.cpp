/*
 * Reads and writes one JSON file for an owner that interprets the content. Read should come before
 * the first Write, because a failed read is what moves the damaged file away or, failing that,
 * turns saving off.
 */
#include "data/kept_json_file.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"

KeptJsonFile::KeptJsonFile(std::filesystem::path file, Names names, size_t maxBytes)
    : file_(std::move(file)), names_(std::move(names)), maxBytes_(maxBytes) {}

bool KeptJsonFile::Read(const Accept& accept) {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return true;
  std::string why;
  bool accepted = false;
  if (auto text = engine::ReadFile(file_, &why, maxBytes_))
    if (auto root = engine::ParseJsonStrict(*text, &why)) accepted = accept(*root, &why);
  // Reached alike for a file that cannot be read, text that does not parse, and JSON the owner
  // refuses; why holds the reason from the step that failed.
  if (!accepted) KeepAside(why);
  return accepted;
}

bool KeptJsonFile::Write(const std::string& text) {
  if (!savesAllowed_) {
    engine::Log::Error(names_.owner + ": not saving over a " + names_.kind +
                       " that could be neither read nor kept aside");
    return false;
  }
  std::string why;
  std::error_code ec;
  // The error is not looked at, since a missing folder makes the write below fail with its own
  // reason.
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (!engine::WriteFileAtomic(file_, text, &why)) {
    engine::Log::Error(names_.owner + ": cannot save " + file_.string() + ": " + why);
    return false;
  }
  return true;
}

void KeptJsonFile::KeepAside(const std::string& why) {
  for (int n = 1; n <= kKeepAsideSlots; ++n) {
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    std::error_code ec;
    // A slot that is taken, or cannot be examined, is skipped, as a rename could replace an
    // earlier copy. With .corrupt-1 present, the file becomes .corrupt-2.
    if (std::filesystem::exists(aside, ec) || ec) continue;
    std::filesystem::rename(file_, aside, ec);
    if (ec) break;
    engine::Log::Error(names_.owner + ": " + file_.string() + " cannot be read (" + why + "); kept as " +
                       aside.filename().string() + ", starting with no " + names_.contents);
    return;
  }
  // Comes after a failed rename or when no slot was usable. Nothing sets the flag back, so Write
  // refuses for the rest of this object's life.
  savesAllowed_ = false;
  engine::Log::Error(names_.owner + ": " + file_.string() + " cannot be read (" + why +
                     ") nor kept aside; starting with no " + names_.contents + ", and not saving over it");
}
