#pragma once
// The key-value preference store: small settings and markers that live outside the save
// file (language, sound switches, remote settings, download versions). Values are ints,
// floats or texts; reading a key as another kind gives the default, except that an int
// reads as a float (a hand-edited file cannot tell 1 from 1.0).
//
// The store is one JSON object in "prefs.json" of the data folder, read when the store is
// opened. Changes stay in memory until Save(), which replaces the file atomically, so a crash
// leaves either the previous file or the new one. A file that cannot be read as a store is
// kept aside as "prefs.json.corrupt-<n>" and the store starts empty.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
 public:
  static constexpr std::string_view kFileName = "prefs.json";

  // Opens the store kept in `file` (which need not exist yet).
  explicit Prefs(std::filesystem::path file);
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);  // non-finite values are not saved
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Deletes every key this store read from its file and has not been given since: what an
  // earlier install left, while the values this run already set (a language chosen before the
  // save store found the player new) stay.
  void DeleteAllReadFromFile();

  // Writes the store when it changed since it was read or last saved. False (and a log
  // line) when the file could not be written; the values stay in memory either way.
  // While saves are held (HoldSaves) and a frame is running on the thread that held them,
  // the save is only noted, and written by whoever holds them at the frame's end.
  bool Save();
  // Writes now what a Save would; `syncFolder` false leaves flushing the folder (which makes
  // the new file survive a power cut) to a caller writing other files beside it.
  bool SaveNow(bool syncFolder = true);
  // A Save was asked for since the last write (or ClearSaveRequest).
  bool SaveRequested() const;
  void ClearSaveRequest();
  // Whoever writes the data folder at the end of each frame holds the saves of the frame
  // (the save store does, for its whole life).
  static void HoldSaves(bool hold);
  // A held Save was noted and not written since: the holder's cheap test, made every frame.
  static bool HeldSaveAsked();
  bool HasUnsavedChanges() const;
  const std::filesystem::path& File() const { return file_; }

  // The store of the run: the current engine's (each run owns its own, see PrefsHolder), or,
  // where no engine runs (the tools), the process's. Opened on first use for the current
  // data folder (Platform::DataFolder()); when the data folder changes, the previous store is
  // saved (if its folder still exists) and the new folder's opened, so do not keep the
  // reference across such a change.
  static Prefs& Get();
  // Saves and closes the store Get() gives (at quit, or to read the file afresh as the next
  // start of the game would).
  static void CloseShared();

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  void KeepCorruptFileAside(const std::string& why);
  std::string Serialise() const;

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> setSinceOpened_;
  bool dirty_ = false;
  bool saveRequested_ = false;
};

// The preference store of one run, opened on first use for a data folder and saved and
// closed with Close() or at its end. The engine holds its run's; the tools share one.
class PrefsHolder {
 public:
  PrefsHolder() = default;
  ~PrefsHolder() { Close(); }
  PrefsHolder(const PrefsHolder&) = delete;
  PrefsHolder& operator=(const PrefsHolder&) = delete;

  Prefs& ForFolder(const std::filesystem::path& folder);
  void Close();

 private:
  std::mutex mutex_;
  std::unique_ptr<Prefs> prefs_;
};

}  // namespace engine
