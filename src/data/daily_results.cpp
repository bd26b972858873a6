/*
 * Keeps one result per calendar date in an in-memory map and mirrors it to a JSON file. The
 * constructor fills the map from the file, and the recording methods change an entry first and
 * then write the whole map out again. Reading is all or nothing: one invalid day rejects the
 * entire text, so the recording side keeps to the same limits as the parser. Callers share one
 * instance, tied to the current data folder.
 */
#include "data/daily_results.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace {

// Decades of days; a file near this is not ours.
constexpr size_t kMaxResultsBytes = size_t(2) << 20;
// Shared by RecordWin and FromJson: a larger count written to the file would make the next load
// refuse every day in it.
constexpr int32_t kMaxMoves = 1000000;

// Compares in 64 bits, before the caller narrows to int32_t: 4294967319 would otherwise pass as
// 23. A number written as 23.0 is refused.
bool IntIn(const nlohmann::json& v, int64_t lo, int64_t hi) {
  return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

}  // namespace

DailyResults::DailyResults(std::filesystem::path file)
    : file_(std::move(file), {"DailyResults", "results file", "daily results"}, kMaxResultsBytes) {
  Load();
}

std::optional<DailyResult> DailyResults::Result(const DailyDate& date) const {
  auto it = results_.find(date);
  if (it == results_.end()) return std::nullopt;
  return it->second;
}

DailyResults::Win DailyResults::RecordWin(const DailyDate& date, int32_t moves, int32_t stars) {
  Win win;
  // Must come before the map lookup below, which creates an entry for a new date.
  if (moves < 0 || moves > kMaxMoves || stars < 0 || stars > 3) return win;
  DailyResult& r = results_[date];
  win.firstOfDay = !r.won;
  win.better = win.firstOfDay || moves < r.moves || stars > r.stars;
  if (win.firstOfDay) {
    r.won = true;
    r.moves = moves;
    r.stars = stars;
  } else {
    // The two bests are kept apart and may come from different wins: 23 moves with 2 stars, then
    // 30 moves with 3 stars, leaves 23 and 3.
    r.moves = std::min(r.moves, moves);
    r.stars = std::max(r.stars, stars);
  }
  if (win.better) Save();
  return win;
}

bool DailyResults::MarkRewarded(const DailyDate& date) {
  auto it = results_.find(date);
  if (it == results_.end() || !it->second.won || it->second.rewarded) return false;
  it->second.rewarded = true;
  Save();
  return true;
}

int32_t DailyResults::Streak(const DailyDate& today) const {
  auto won = [&](const DailyDate& d) {
    auto it = results_.find(d);
    return it != results_.end() && it->second.won;
  };
  // An unwon today does not break the run: with today open, the two days before won and the third
  // not, the result is 2.
  DailyDate day = won(today) ? today : today.Previous();
  int32_t streak = 0;
  // The map holds each day once, so the walk ends within its size.
  while (won(day) && streak <= int32_t(results_.size())) {
    ++streak;
    const DailyDate before = day.Previous();
    if (before == day) break;  // the calendar's first day
    day = before;
  }
  return streak;
}

nlohmann::json DailyResults::ToJson(const std::map<DailyDate, DailyResult>& results) {
  nlohmann::json days = nlohmann::json::object();
  for (const auto& [d, r] : results)
    days[d.Text()] = {{"won", r.won}, {"moves", r.moves}, {"stars", r.stars}, {"rewarded", r.rewarded}};
  return {{"format", kFormat}, {"version", kVersion}, {"days", days}};
}

std::optional<std::map<DailyDate, DailyResult>> DailyResults::FromJson(const nlohmann::json& root, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::map<DailyDate, DailyResult>> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!root.is_object()) return fail("not a JSON object");
  const auto format = root.find("format");
  if (format == root.end() || !format->is_string() || *format != kFormat) return fail("not a daily results file");
  const auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer()) return fail("no version");
  if (*version != kVersion) return fail("version " + version->dump() + " is not one this game reads");
  const auto days = root.find("days");
  if (days == root.end() || !days->is_object()) return fail("no \"days\" object");
  std::map<DailyDate, DailyResult> out;
  for (const auto& [key, entry] : days->items()) {
    std::string why;
    const std::optional<DailyDate> d = DailyDate::Parse(key, &why);
    if (!d) return fail(why);
    if (!entry.is_object()) return fail("day " + key + " is not an object");
    const auto wonIt = entry.find("won");
    const auto rewardedIt = entry.find("rewarded");
    // The contains checks must stay ahead of the lookups, since operator[] on a const object needs
    // the key to exist. A missing "rewarded" is accepted and reads as false.
    if (wonIt == entry.end() || !wonIt->is_boolean() || !entry.contains("moves") || !entry.contains("stars") ||
        !IntIn(entry["moves"], 0, kMaxMoves) || !IntIn(entry["stars"], 0, 3) ||
        (rewardedIt != entry.end() && !rewardedIt->is_boolean()))
      return fail("day " + key + " has no valid won, moves and stars");
    DailyResult r;
    r.won = wonIt->get<bool>();
    r.moves = entry["moves"].get<int32_t>();
    r.stars = entry["stars"].get<int32_t>();
    r.rewarded = rewardedIt != entry.end() && rewardedIt->get<bool>();
    out[*d] = r;
  }
  return out;
}

std::string DailyResults::Serialise() const { return ToJson(results_).dump(1) + "\n"; }

bool DailyResults::Save() { return file_.Write(Serialise()); }

void DailyResults::Load() {
  file_.Read([this](const nlohmann::json& root, std::string* why) {
    std::optional<std::map<DailyDate, DailyResult>> read = FromJson(root, why);
    if (!read) return false;
    // Reached only after the whole text parsed, so a refused file leaves the map as it was.
    results_ = std::move(*read);
    return true;
  });
}

namespace {
std::unique_ptr<DailyResults>& Shared() {
  static std::unique_ptr<DailyResults> results;
  return results;
}
}  // namespace

DailyResults& DailyResults::Get() {
  std::unique_ptr<DailyResults>& s = Shared();
  const std::filesystem::path file = engine::Platform::DataFolder() / kFileName;
  // A changed folder replaces the instance, which ends the life of references returned earlier:
  // call Get again instead of keeping one.
  if (!s || s->File() != file) s = std::make_unique<DailyResults>(file);
  return *s;
}

// The next Get builds a new instance and reads the file again.
void DailyResults::CloseShared() { Shared().reset(); }
