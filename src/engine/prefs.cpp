/*
 * Keeps typed values in a map, reads them from a JSON file when a store is built and writes the
 * whole map back when it has changed. Setters and deletions only mark the store dirty; SaveNow
 * writes it, and Save either calls that or, during a held frame, leaves a note for the holder. The
 * note is kept twice, in the store and in a process-wide atomic that can be read without the lock.
 * PrefsHolder owns the open store and swaps it when the folder changes. The mutex is not
 * recursive, so code that holds it must not call a public method that locks it.
 */
#include "engine/prefs.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace engine {

namespace {

// The float as its shortest decimal text, held in a double that prints the same way, so the
// file says 0.1 and not 0.100000001490116.
double FloatForFile(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  // The plain widening stays as the result if the conversion to text fails.
  double d = v;
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

void RemoveLeftoverTemps(const std::filesystem::path& file) {
  std::error_code ec;
  // A bare file name has an empty parent path, which stands for the current folder. A folder that
  // does not exist yet ends the work quietly.
  std::filesystem::directory_iterator it(file.parent_path().empty() ? "." : file.parent_path(), ec);
  if (ec) return;
  for (const auto& entry : it) {
    if (IsAtomicWriteLeftover(entry.path(), file)) std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) { Load(); }

// Runs from the constructor, before another thread can know the store, so it takes no lock. It
// touches neither `dirty_` nor `setSinceOpened_`: values from the file are not changes, and
// DeleteAllReadFromFile relies on telling them apart.
void Prefs::Load() {
  RemoveLeftoverTemps(file_);  // a flush that died half-way; the file itself is whole
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::string why;
  auto text = ReadFile(file_, &why);
  if (!text) {
    Log::Error("Prefs: cannot read " + file_.string() + ": " + why + "; starting empty");
    return;
  }
  auto root = ParseJsonStrict(*text, &why);
  if (!root || !root->is_object()) {
    KeepCorruptFileAside(root ? "not a JSON object" : why);
    return;
  }
  for (const auto& [key, v] : root->items()) {
    // An integer outside the range of int, such as 3000000000, fails here and is not a float
    // either, so it ends in the warning.
    if (v.is_number_integer() && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
      values_[key] = v.get<int>();
    else if (v.is_number_float())
      values_[key] = v.get<float>();
    else if (v.is_string())
      values_[key] = v.get<std::string>();
    else
      Log::Warning("Prefs: ignoring \"" + key + "\" in " + file_.string() + ": not an int, float or text");
  }
}

// Moves the file to the first free number, so earlier corrupt copies are kept and the next save
// does not overwrite this one.
void Prefs::KeepCorruptFileAside(const std::string& why) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    if (std::filesystem::exists(aside, ec)) continue;
    std::filesystem::rename(file_, aside, ec);
    // A failed rename would hardly fare better under another number, so the search stops.
    if (ec) break;
    Log::Error("Prefs: " + file_.string() + " is corrupt (" + why + "); kept as " + aside.filename().string() +
               ", starting empty");
    return;
  }
  Log::Error("Prefs: " + file_.string() + " is corrupt (" + why + ") and could not be kept aside; starting empty");
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  // Replaces a value of another kind as well; the last setter decides the type.
  values_.insert_or_assign(std::string(key), value);
  if (setSinceOpened_.find(key) == setSinceOpened_.end()) setSinceOpened_.insert(std::string(key));
  dirty_ = true;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const float* v = std::get_if<float>(&it->second)) return *v;
  // Large ints lose precision here: 16777217 comes back as 16777216.
  if (const int* v = std::get_if<int>(&it->second)) return static_cast<float>(*v);
  return defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), value);
  if (setSinceOpened_.find(key) == setSinceOpened_.end()) setSinceOpened_.insert(std::string(key));
  dirty_ = true;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::string(value));
  if (setSinceOpened_.find(key) == setSinceOpened_.end()) setSinceOpened_.insert(std::string(key));
  dirty_ = true;
}

bool Prefs::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // Deleting an absent key leaves the store clean, so a following save writes nothing.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Prefs::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  setSinceOpened_.clear();
  dirty_ = true;
}

// With "a" and "b" read from the file and "b" set since, only "a" goes. What counts is that a
// setter was called, even with the same value.
void Prefs::DeleteAllReadFromFile() {
  std::lock_guard lock(mutex_);
  for (auto it = values_.begin(); it != values_.end();) {
    if (setSinceOpened_.count(it->first)) {
      ++it;
    } else {
      it = values_.erase(it);
      dirty_ = true;
    }
  }
}

bool Prefs::HasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return dirty_;
}

// Takes no lock itself, because SaveNow calls it with the mutex held. The map is sorted and
// ordered_json keeps insertion order, so the keys come out sorted.
std::string Prefs::Serialise() const {
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) root[key] = *i;
    else if (const float* f = std::get_if<float>(&value)) {
      // JSON has no infinity or NaN, so such a value is left out and the key is missing at the
      // next load.
      if (std::isfinite(*f)) root[key] = FloatForFile(*f);
    } else
      root[key] = std::get<std::string>(value);
  }
  // Texts come from outside (native replies); bad UTF-8 must not make the store unsavable.
  return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

namespace {
std::atomic<bool> g_holding{false};
std::atomic<bool> g_heldSaveAsked{false};
std::thread::id g_holder;  // set before g_holding, read after it
}  // namespace

void Prefs::HoldSaves(bool hold) {
  // The id is written before the flag, so a thread that sees the flag set also sees the id.
  if (hold) g_holder = std::this_thread::get_id();
  g_holding = hold;
}

// True may mean only that the save was noted. Other threads, and the holder itself when no frame
// end is coming, write at once.
bool Prefs::Save() {
  if (g_holding && std::this_thread::get_id() == g_holder) {
    Engine* engine = Engine::TryGet();
    if (engine && engine->FrameEndComing()) {
      std::lock_guard lock(mutex_);
      saveRequested_ = true;
      g_heldSaveAsked = true;
      return true;
    }
  }
  return SaveNow();
}

bool Prefs::HeldSaveAsked() { return g_heldSaveAsked; }

bool Prefs::SaveRequested() const {
  std::lock_guard lock(mutex_);
  return saveRequested_;
}

void Prefs::ClearSaveRequest() {
  std::lock_guard lock(mutex_);
  saveRequested_ = false;
  g_heldSaveAsked = false;
}

bool Prefs::SaveNow(bool syncFolder) {
  std::lock_guard lock(mutex_);
  // The notes are cleared before the outcome is known. After a failure `dirty_` stays set, so a
  // later save tries again.
  saveRequested_ = false;
  g_heldSaveAsked = false;
  if (!dirty_) return true;
  std::error_code ec;
  if (!file_.parent_path().empty()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::string why;
  AtomicFileWriter writer;
  if (!writer.Open(file_, &why) || !writer.Write(Serialise(), &why) || !writer.Commit(&why, syncFolder)) {
    Log::Error("Prefs: cannot save " + file_.string() + ": " + why);
    return false;
  }
  dirty_ = false;
  return true;
}

// The reference stays valid until a call with another folder or Close(), both of which destroy the
// store.
Prefs& PrefsHolder::ForFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  std::filesystem::path file = folder / Prefs::kFileName;
  if (prefs_ && prefs_->File() != file) {
    // A test harness may already have removed the folder it used; do not bring it back.
    std::error_code ec;
    if (std::filesystem::is_directory(prefs_->File().parent_path(), ec)) prefs_->SaveNow();
    prefs_.reset();
  }
  if (!prefs_) prefs_ = std::make_unique<Prefs>(file);
  return *prefs_;
}

void PrefsHolder::Close() {
  std::lock_guard lock(mutex_);
  if (prefs_) prefs_->SaveNow();
  prefs_.reset();
}

namespace {

// Where no engine runs (the tools) the process keeps one store.
PrefsHolder& ProcessPrefs() {
  static PrefsHolder shared;
  return shared;
}

}  // namespace

Prefs& Prefs::Get() {
  if (Engine* engine = Engine::TryGet()) return engine->Preferences();
  // The folder is asked for on each call, so a changed data folder takes effect at the next Get().
  return ProcessPrefs().ForFolder(Platform::DataFolder());
}

void Prefs::CloseShared() {
  if (Engine* engine = Engine::TryGet()) engine->ClosePreferences();
  else ProcessPrefs().Close();
}

}  // namespace engine
