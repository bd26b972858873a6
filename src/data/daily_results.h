#pragma once
// DailyResults: the player's results on the daily boards, per calendar date: won, the fewest
// moves and the most stars of that day's wins, and whether the day's reward was paid. A file
// of its own in the data folder ("daily_results.json"), replaced atomically on every change;
// a file that cannot be read as results is logged, kept aside
// ("daily_results.json.corrupt-<n>") and the game goes on with none, as with the level stats.
//
//   {"format": "tindle-daily-results", "version": 1,
//    "days": {"2027-01-05": {"won": true, "moves": 23, "stars": 3, "rewarded": true}, ...}}
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "data/kept_json_file.h"

#include "board/level/daily_date.h"

struct DailyResult {
  bool won = false;
  int32_t moves = 0;  // fewest moves of the day's wins
  int32_t stars = 0;  // most stars of the day's wins
  bool rewarded = false;
};

class DailyResults {
 public:
  static constexpr std::string_view kFileName = "daily_results.json";
  static constexpr std::string_view kFormat = "tindle-daily-results";
  static constexpr int kVersion = 1;
  static constexpr int kKeepAsideSlots = KeptJsonFile::kKeepAsideSlots;

  explicit DailyResults(std::filesystem::path file);

  std::optional<DailyResult> Result(const DailyDate& date) const;
  const std::map<DailyDate, DailyResult>& Results() const { return results_; }

  struct Win {
    bool firstOfDay = false;  // the day had no win before
    bool better = false;      // fewer moves or more stars than the day's earlier wins
  };
  // A win on `date`'s board: keeps the fewer moves and the more stars, saves when anything
  // changed. Refuses (nothing changes) moves or stars out of range.
  Win RecordWin(const DailyDate& date, int32_t moves, int32_t stars);
  // Marks the day's reward paid; false when it already was, or the day has no win.
  bool MarkRewarded(const DailyDate& date);

  // Days won in a row up to `today`: counted from today when today is won, else from the
  // day before (a streak lives until a whole day passes without a win).
  int32_t Streak(const DailyDate& today) const;

  bool Save();
  std::string Serialise() const;
  const std::filesystem::path& File() const { return file_.File(); }

  static std::optional<std::map<DailyDate, DailyResult>> FromJson(const nlohmann::json& root, std::string* error);
  static nlohmann::json ToJson(const std::map<DailyDate, DailyResult>& results);

  // The results of the current data folder, opened on first use and again when the folder
  // changes.
  static DailyResults& Get();
  static void CloseShared();

 private:
  void Load();

  KeptJsonFile file_;
  std::map<DailyDate, DailyResult> results_;
};
