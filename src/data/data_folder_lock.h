#pragma once
// One game per data folder. A running game holds an exclusive lock on "tindle.lock" in its
// data folder for as long as it runs; the kernel lets go of it when the process ends, however
// it ends, so a crash never leaves a folder locked. A second game on the same folder, or an
// import while a game plays, would write over the save the first game keeps in memory: they
// see the folder busy and leave it alone. The file holds the holder's process id, to name it
// in the message.
#include <filesystem>
#include <string>

namespace data_folder {

inline constexpr const char* kLockFile = "tindle.lock";

class FolderLock {
 public:
  enum class State {
    Held,         // this process holds the folder
    Busy,         // another process holds it
    Unavailable,  // no lock file can be made or opened here (e.g. a read-only folder)
  };

  // Tries once, without waiting.
  static FolderLock Take(const std::filesystem::path& folder);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();  // lets go

  State state() const { return state_; }
  bool Held() const { return state_ == State::Held; }
  // Busy: the holder's process id as its lock file names it (0 when it names none).
  long holder() const { return holder_; }
  // Unavailable: why.
  const std::string& error() const { return error_; }

  // "another Tindle Sort! (process 123) is using the data folder DIR".
  std::string BusyText(const std::filesystem::path& folder) const;

 private:
  FolderLock() = default;
  void Release();
  State state_ = State::Unavailable;
  int fd_ = -1;
  long holder_ = 0;
  std::string error_;
};

}  // namespace data_folder
