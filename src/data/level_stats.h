#pragma once
// LevelStats: each won level's best result (fewest moves) and most stars, in a file of its
// own in the data folder ("level_stats.json"), beside the save file but never inside it, so
// the save text keeps its exact format. The file is replaced atomically on every change; a
// file that cannot be read as stats is logged, kept aside ("level_stats.json.corrupt-<n>")
// and the game goes on with no stats.
//
//   {"format": "tindle-level-stats", "version": 1,
//    "levels": {"12": {"moves": 31, "stars": 2}, ...},     (keys: level numbers as shown)
//    "counts": {"hintsUsed": 4, "deadEndsMet": 2, "deadEndsRewound": 1}}
//
// "counts" came later: a file without it (or with a count that is not a whole number from 0)
// reads as zero for that count, and its levels are kept as they are.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "data/kept_json_file.h"

// Stars for a level won in `moves` when the shortest solution takes `best`: 3 at the best
// (or below it: a Key use may shorten a board), 2 up to a quarter more, else 1; 0 when the
// best is not known.
int32_t StarsFor(int32_t moves, int32_t best);

struct LevelResult {
  int32_t moves = 0;  // fewest moves of any win
  int32_t stars = 0;  // most stars of any win (0: won, best unknown)
};

// What the player did with the helps, over every level played.
struct AssistCounts {
  int64_t hintsUsed = 0;
  int64_t deadEndsMet = 0;      // positions the level could no longer be finished from
  int64_t deadEndsRewound = 0;  // of those, left by the notice's Rewind
  bool operator==(const AssistCounts&) const = default;
};

class LevelStats {
 public:
  static constexpr std::string_view kFileName = "level_stats.json";
  static constexpr std::string_view kFormat = "tindle-level-stats";
  static constexpr int kVersion = 1;
  static constexpr int kKeepAsideSlots = KeptJsonFile::kKeepAsideSlots;

  // Opens the stats kept in `file` (which need not exist yet).
  explicit LevelStats(std::filesystem::path file);

  // The result of a level number (1-based), if it was won.
  std::optional<LevelResult> Result(int32_t levelNumber) const;
  // A win: keeps the fewer moves and the more stars; saves when either improved. True when
  // the result is a new best.
  bool Record(int32_t levelNumber, int32_t moves, int32_t stars);
  const std::map<int32_t, LevelResult>& Results() const { return results_; }

  const AssistCounts& Counts() const { return counts_; }
  // One more of each; saved at once, as a level's result is.
  void CountHint();
  void CountDeadEnd();
  void CountRewind();

  bool Save();
  std::string Serialise() const;
  const std::filesystem::path& File() const { return file_.File(); }

  // Reads a stats object (the file's whole text parsed); nothing and `error` when it is not
  // one. Shared with the save export, which carries the stats.
  static std::optional<std::map<int32_t, LevelResult>> FromJson(const nlohmann::json& root, std::string* error);
  static nlohmann::json ToJson(const std::map<int32_t, LevelResult>& results, const AssistCounts& counts = {});
  // The counts of a stats object; a missing or damaged count is zero (logged when damaged).
  static AssistCounts CountsFromJson(const nlohmann::json& root);

  // The stats of the current data folder, opened on first use and again when the folder
  // changes.
  static LevelStats& Get();
  static void CloseShared();

 private:
  void Load();
  KeptJsonFile file_;
  void Bump(int64_t& count);
  std::map<int32_t, LevelResult> results_;
  AssistCounts counts_;
};
