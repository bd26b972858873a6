#pragma once
// A small JSON file of the data folder whose damage never costs what it held elsewhere: it is
// read whole; one that cannot be read is kept aside as NAME.corrupt-N (never over an earlier
// copy) and the owner starts empty; one that could be neither read nor kept aside is never
// saved over. The level statistics and the daily results are such files.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class KeptJsonFile {
 public:
  static constexpr int kKeepAsideSlots = 100;

  // `owner` starts the log lines ("LevelStats"); `kind` names the file ("stats file") and
  // `contents` what an empty start means ("stats").
  struct Names {
    std::string owner, kind, contents;
  };
  KeptJsonFile(std::filesystem::path file, Names names, size_t maxBytes);

  // Reads the file into the owner through `accept`, which returns false with the reason when
  // the JSON is not what it keeps. An absent file is no error. False when the file was there
  // but refused (then it is kept aside, or saves are off).
  using Accept = std::function<bool(const nlohmann::json& root, std::string* why)>;
  bool Read(const Accept& accept);
  // Writes `text` atomically; false (logged) when it cannot, or when saves are off.
  bool Write(const std::string& text);

  const std::filesystem::path& File() const { return file_; }

 private:
  void KeepAside(const std::string& why);

  std::filesystem::path file_;
  Names names_;
  size_t maxBytes_;
  bool savesAllowed_ = true;
};
