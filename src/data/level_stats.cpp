/*
 * Holds level results and assist counts in memory and writes both out as one JSON document.
 * Opening an instance runs Load, which passes the parsed root through FromJson and then
 * CountsFromJson. Record and the counters change that state and end in Save, which serialises all
 * of it again. A damaged level entry rejects the whole document, while damaged counts only fall
 * back to zero.
 */
#include "data/level_stats.h"

#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace {

// Far beyond 350 levels of results; a file near this is not ours.
constexpr size_t kMaxStatsBytes = size_t(1) << 20;
constexpr int32_t kMaxLevelNumber = 100000;
constexpr int32_t kMaxMoves = 1000000;
constexpr int64_t kMaxCount = int64_t(1) << 40;

// The whole text must be a number in range: "12" gives 12, while "12a", "+5" and "0" give nothing.
std::optional<int32_t> LevelKey(const std::string& key) {
  int32_t n = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
  if (ec != std::errc() || end != key.data() + key.size() || n < 1 || n > kMaxLevelNumber) return std::nullopt;
  return n;
}

// The type test comes first because get throws on a value that is not a number. A float such as
// 3.0 is refused, although its value is whole.
bool IntIn(const nlohmann::json& v, int64_t lo, int64_t hi) {
  return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

}  // namespace

// With best 20, 25 moves compare 100 with 100 and earn two stars; 26 compare 104 with 100 and earn
// one. The products are 64-bit so that large move counts cannot overflow.
int32_t StarsFor(int32_t moves, int32_t best) {
  if (best <= 0 || moves < 0) return 0;
  if (moves <= best) return 3;
  // Up to 1.25 times the best, in whole numbers: 4 * moves <= 5 * best.
  if (int64_t(moves) * 4 <= int64_t(best) * 5) return 2;
  return 1;
}

LevelStats::LevelStats(std::filesystem::path file)
    : file_(std::move(file), {"LevelStats", "stats file", "stats"}, kMaxStatsBytes) {
  Load();
}

std::optional<LevelResult> LevelStats::Result(int32_t levelNumber) const {
  auto it = results_.find(levelNumber);
  if (it == results_.end()) return std::nullopt;
  return it->second;
}

// Moves and stars improve independently, so the stored pair may come from two different wins: 31
// moves with 2 stars, then a win in 35 with 3 stars, leaves 31 and 3. That second win is saved but
// returns false, since only fewer moves or a first win count as a new best. Out-of-range input
// changes nothing.
bool LevelStats::Record(int32_t levelNumber, int32_t moves, int32_t stars) {
  if (levelNumber < 1 || levelNumber > kMaxLevelNumber || moves < 0 || moves > kMaxMoves || stars < 0 || stars > 3)
    return false;
  auto [it, fresh] = results_.try_emplace(levelNumber, LevelResult{moves, stars});
  LevelResult& r = it->second;
  const bool fewer = fresh || moves < r.moves;
  const bool more = !fresh && stars > r.stars;
  if (!fresh) {
    if (fewer) r.moves = moves;
    if (more) r.stars = stars;
  }
  if (fewer || more) Save();
  return fewer;
}

// At kMaxCount the count stays put, which keeps it within the range CountsFromJson accepts on the
// next load.
void LevelStats::Bump(int64_t& count) {
  if (count < kMaxCount) ++count;
  Save();
}

void LevelStats::CountHint() { Bump(counts_.hintsUsed); }
void LevelStats::CountDeadEnd() { Bump(counts_.deadEndsMet); }
void LevelStats::CountRewind() { Bump(counts_.deadEndsRewound); }

nlohmann::json LevelStats::ToJson(const std::map<int32_t, LevelResult>& results, const AssistCounts& counts) {
  nlohmann::json levels = nlohmann::json::object();
  // Each inner pair starts with a string, so the braces build an object and not an array.
  for (const auto& [n, r] : results) levels[std::to_string(n)] = {{"moves", r.moves}, {"stars", r.stars}};
  return {{"format", kFormat},
          {"version", kVersion},
          {"levels", levels},
          {"counts",
           {{"hintsUsed", counts.hintsUsed},
            {"deadEndsMet", counts.deadEndsMet},
            {"deadEndsRewound", counts.deadEndsRewound}}}};
}

AssistCounts LevelStats::CountsFromJson(const nlohmann::json& root) {
  AssistCounts out;
  // The object test is repeated below because find on a non-object also yields end, and that case
  // must leave all counts at zero.
  const auto counts = root.is_object() ? root.find("counts") : root.end();
  if (!root.is_object() || counts == root.end()) return out;
  if (!counts->is_object()) {
    engine::Log::Warning("LevelStats: \"counts\" is not an object; each count starts from zero");
    return out;
  }
  auto read = [&](const char* key, int64_t& into) {
    const auto v = counts->find(key);
    if (v == counts->end()) return;
    if (IntIn(*v, 0, kMaxCount)) {
      into = v->get<int64_t>();
      return;
    }
    engine::Log::Warning(std::string("LevelStats: the count \"") + key + "\" is " + v->dump() + "; it starts from zero");
  };
  read("hintsUsed", out.hintsUsed);
  read("deadEndsMet", out.deadEndsMet);
  read("deadEndsRewound", out.deadEndsRewound);
  return out;
}

// Results are gathered in a local map and returned only once every entry has passed, so a caller
// never receives part of a file.
std::optional<std::map<int32_t, LevelResult>> LevelStats::FromJson(const nlohmann::json& root, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::map<int32_t, LevelResult>> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!root.is_object()) return fail("not a JSON object");
  const auto format = root.find("format");
  if (format == root.end() || !format->is_string() || *format != kFormat) return fail("not a level stats file");
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer()) return fail("no version");
  if (*version != kVersion) return fail("version " + version->dump() + " is not one this game reads");
  const auto levels = root.find("levels");
  if (levels == root.end() || !levels->is_object()) return fail("no \"levels\" object");
  std::map<int32_t, LevelResult> out;
  for (const auto& [key, entry] : levels->items()) {
    const std::optional<int32_t> n = LevelKey(key);
    if (!n) return fail("\"" + key + "\" is not a level number");
    if (!entry.is_object() || !entry.contains("moves") || !entry.contains("stars") ||
        !IntIn(entry["moves"], 0, kMaxMoves) || !IntIn(entry["stars"], 0, 3))
      return fail("level " + key + " has no valid moves and stars");
    out[*n] = {entry["moves"].get<int32_t>(), entry["stars"].get<int32_t>()};
  }
  return out;
}

std::string LevelStats::Serialise() const { return ToJson(results_, counts_).dump(1) + "\n"; }

bool LevelStats::Save() { return file_.Write(Serialise()); }

// Members are assigned only after FromJson succeeds; on failure the callback returns false with
// the reason in why, and results_ and counts_ stay as they were.
void LevelStats::Load() {
  file_.Read([this](const nlohmann::json& root, std::string* why) {
    std::optional<std::map<int32_t, LevelResult>> read = FromJson(root, why);
    if (!read) return false;
    results_ = std::move(*read);
    counts_ = CountsFromJson(root);
    return true;
  });
}

namespace {
std::unique_ptr<LevelStats>& Shared() {
  static std::unique_ptr<LevelStats> stats;
  return stats;
}
}  // namespace

// A changed data folder replaces the instance, so a reference from an earlier call dangles after
// that or after CloseShared. Call Get again instead of keeping one.
LevelStats& LevelStats::Get() {
  std::unique_ptr<LevelStats>& s = Shared();
  const std::filesystem::path file = engine::Platform::DataFolder() / kFileName;
  if (!s || s->File() != file) s = std::make_unique<LevelStats>(file);
  return *s;
}

void LevelStats::CloseShared() { Shared().reset(); }
