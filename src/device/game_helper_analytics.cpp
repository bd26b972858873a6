/*
 * Turns game happenings into JSON event texts and hands them to the native calls, with attribution
 * pairs for level events and shop clicks. A level is tracked through two preference records:
 * LogEvtLevelStart writes both, AddProcessPlay overwrites the progress one during play, and
 * LogEvtLevelEnd reads both back, empties the progress one and sends the end. Order matters, since
 * a new start overwrites the progress of a level whose end was not yet logged. Resource events
 * join a batch into one event, and purchases take their price from a lookup installed beforehand.
 */
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "device/config.h"
#include "device/game_helper.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace {

// The two records that tie a level end to its level start. They outlive the run, so that a
// level the player was killed in still gets its end ("exit") at the next start.
constexpr const char* kKeyLogStart = "key_log_evt_start";  // "<highest level>,<starts>"
// In order: level, total time, remaining time, freeze, magic and hammer uses, their sum, action
// sequence, as in "5=120=30.5=1=0=2=3=null".
constexpr const char* kKeyLogEnd = "key_log_evt_end";      // eight fields joined by "="
constexpr const char* kDefaultStart = "0,0";
constexpr size_t kProgressFields = 8;

// A function-local static exists from its first use, so the lookup can be installed at any point
// of startup; until then it is empty.
ProductPriceUsd& PriceLookup() {
  static ProductPriceUsd lookup;
  return lookup;
}

// Empty pieces are kept: "5," gives "5" and "", and an empty text gives one empty piece, so the
// result has at least one element.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t cut = text.find(separator, start);
    pieces.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) return pieces;
    start = cut + 1;
  }
}

// Accepts a text only when the number fills all of it: "12" parses, while "", "12a", " 12" and a
// value too large for T give nullopt.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// from_chars also reads "inf" and "nan", hence the isfinite check. It takes an exponent too, so
// whatever InvariantNumber writes can be read back.
std::optional<float> ParseDecimal(const std::string& text) {
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// A number as the game's invariant-culture formatting writes it: the shortest text that
// reads back as the same value of its own type, plain below 1e15 ("4.99", "1500"), "1E+15"
// from there on. Floats keep float precision, so 123.4f stays "123.4".
template <class T>
std::string InvariantNumber(T v) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(v)) return "0";
  char buf[64];
  T magnitude = std::fabs(v);
  // Zero is tested apart because it lies below the lower bound yet must stay plain. Other values
  // under 1e-5 take the exponent form, as those from 1e15 up do.
  if (magnitude == 0 || (magnitude >= T(1e-5) && magnitude < T(1e15))) {
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : "0";
  }
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  if (ec != std::errc()) return "0";
  std::string text(buf, end);  // "1e+15", "1.5e-07"
  size_t e = text.find('e');
  // Skips the 'e' and the sign, which is put back below: "1.5e-07" becomes "1.5E-07".
  std::string digits = text.substr(e + 2);
  while (digits.size() < 2) digits.insert(digits.begin(), '0');
  return text.substr(0, e) + "E" + text[e + 1] + digits;
}

// One member whose value is already JSON text (a number).
void AppendMember(std::string_view key, const std::string& valueText, std::string_view last, std::string& builder) {
  builder += '"';
  builder += key;
  builder += "\":";
  builder += valueText;
  builder += last;
}

// The zero defaults make any level from 1 up count as new in LogEvtLevelStart.
struct StartRecord {
  int32_t level = 0;
  int32_t count = 0;
};

// An unreadable start record counts as "0,0", as a first start would.
StartRecord ReadStartRecordOrZero() {
  auto pieces = Split(engine::Prefs::Get().GetString(kKeyLogStart, kDefaultStart), ',');
  // An emptied record splits into a single piece, so the size is checked before the second one is
  // read.
  if (pieces.size() < 2) return {};
  auto level = ParseWhole<int32_t>(pieces[0]);
  auto count = ParseWhole<int32_t>(pieces[1]);
  if (!level || !count) return {};
  return {*level, *count};
}

// Both channels, as every attribution event is sent.
void SendAttribution(const std::string& name) {
  GameHelper::LogFirEventWithParams(name, "");
  GameHelper::LogAFEvent(name, "");
}

// Joins the entries into parallel comma lists, where position i in each list belongs to entry i.
// Reason and position come from the first entry alone, so the entries of one batch should share
// them.
void LogResourceEvent(const char* eventName, ResourceLogs& logs) {
  if (logs.mLsLog.empty()) {
    engine::Log::Warning(std::string("Analytics: ") + eventName + " without entries is not sent");
    return;
  }
  std::string types, names, amounts;
  for (size_t i = 0; i < logs.mLsLog.size(); ++i) {
    const ResourceLog& entry = logs.mLsLog[i];
    if (i > 0) {
      types += ',';
      names += ',';
      amounts += ',';
    }
    types += entry.mType;
    names += entry.mName;
    amounts += std::to_string(entry.mAmount);
  }
  const ResourceLog& first = logs.mLsLog.front();
  std::string params = "{";
  GameHelper::SetParams("resource_type", std::string_view(types), ",", params);
  GameHelper::SetParams("resource_name", std::string_view(names), ",", params);
  // Sent as quoted text because it is a list: amounts 50 and 5 give "50,5".
  GameHelper::SetParams("resource_amount", std::string_view(amounts), ",", params);
  GameHelper::SetParams("reason", std::string_view(first.mReason), ",", params);
  GameHelper::SetParams("position", std::string_view(first.mPosition), "}", params);
  GameHelper::LogFirEventWithParams(eventName, params);
  logs.mLsLog.clear();
}

}  // namespace

// The capture check sits in these capitalised wrappers; the lower-case native calls do not make
// it, so new events should go through here.
void GameHelper::LogFirEventWithParams(const std::string& evtName, const std::string& text) {
  if (!Config::BUILD_VIDEO_ON) logFirEventWithParams(evtName, text);
}

void GameHelper::LogAFEvent(const std::string& evtName, const std::string& text) {
  if (!Config::BUILD_VIDEO_ON) logAFEvent(evtName, text);
}

void GameHelper::SetFirUserProperty(const std::string& prName, const std::string& prValue) {
  if (!Config::BUILD_VIDEO_ON) setFirUserProperty(prName, prValue);
}

void GameHelper::SetParams(std::string_view key, std::string_view value, std::string_view last,
                           std::string& builder) {
  builder += '"';
  builder += key;
  builder += "\":\"";
  builder += value;
  builder += '"';
  builder += last;
}

void GameHelper::SetParams(std::string_view key, int32_t value, std::string_view last, std::string& builder) {
  // The cast selects the int64_t overload; without it this function would call itself without end.
  SetParams(key, int64_t(value), last, builder);
}

void GameHelper::SetParams(std::string_view key, int64_t value, std::string_view last, std::string& builder) {
  AppendMember(key, std::to_string(value), last, builder);
}

// A float passed here widens to double first and would print the extra digits of 123.4f, which is
// why LogEvtLevelEnd gives its float duration to AppendMember directly.
void GameHelper::SetParams(std::string_view key, double value, std::string_view last, std::string& builder) {
  AppendMember(key, InvariantNumber(value), last, builder);
}

void GameHelper::LogEvtLevelStart(int32_t level, const std::string& playType) {
  StartRecord start = ReadStartRecordOrZero();
  // A level above the stored one restarts the count: "4,2" and level 5 end up stored as "5,1".
  // Starting 5 again stores "5,2" and reports play_index 2 as a restart.
  if (start.level < level) {
    if (level > 1) SetFirUserProperty("current_level", std::to_string(level));
    start.level = level;
    start.count = 0;
  }
  // Uses the stored level, not the argument, so both records name the same level, which
  // LogEvtLevelEnd insists on.
  AddProcessPlay(start.level, 0, 0, 0, 0, 0, "null");
  engine::Prefs& prefs = engine::Prefs::Get();
  // The stored count includes this start, while start.count keeps the number of earlier ones; the
  // play index and the choice of attribution name below rely on that.
  prefs.SetString(kKeyLogStart, std::to_string(start.level) + "," + std::to_string(start.count + 1));
  // A kill in the level must still find its records at the next start.
  prefs.Save();

  std::string params = "{";
  SetParams("level", start.level, ",", params);
  SetParams("play_type", std::string_view(playType), ",", params);
  SetParams("play_index", start.count + 1, "}", params);
  LogFirEventWithParams("level_start", params);
  SendAttribution(start.count != 0 ? "af_level_restart" : "af_level_start");
}

// Replaces the whole record, so callers pass totals so far, not increments. An actSeq should hold
// no "=", as the end event sends just the part before the first one.
void GameHelper::AddProcessPlay(int32_t level, float totalTime, float remainTime, int32_t useFreeze,
                                int32_t useMagic, int32_t useHammer, const std::string& actSeq) {
  // The first booster count is widened to int64_t so that the sum is worked out in 64 bits and
  // cannot overflow; LogEvtLevelEnd reads it back at that width.
  std::string record = std::to_string(level) + "=" + InvariantNumber(totalTime) + "=" + InvariantNumber(remainTime) +
                       "=" + std::to_string(useFreeze) + "=" + std::to_string(useMagic) + "=" +
                       std::to_string(useHammer) + "=" +
                       std::to_string(int64_t(useFreeze) + useMagic + useHammer) + "=" +
                       (actSeq.empty() ? std::string("null") : actSeq);
  engine::Prefs::Get().SetString(kKeyLogEnd, record);
}

bool GameHelper::LogEvtLevelEnd(const std::string& result) {
  engine::Prefs& prefs = engine::Prefs::Get();
  std::string progressText = prefs.GetString(kKeyLogEnd, "");
  // Empty means that no level was started or that its end was already logged.
  if (progressText.empty()) return false;
  auto progress = Split(progressText, '=');
  if (progress.size() < kProgressFields) return false;
  std::string startText = prefs.GetString(kKeyLogStart, kDefaultStart);
  if (startText.empty()) return false;
  auto start = Split(startText, ',');
  if (start.size() < 2) return false;

  // All fields are parsed before anything is changed, so an unreadable record is left in the store
  // and no half-filled event goes out.
  auto level = ParseWhole<int32_t>(progress[0]);
  auto totalTime = ParseDecimal(progress[1]);
  auto remainTime = ParseDecimal(progress[2]);
  auto useFreeze = ParseWhole<int32_t>(progress[3]);
  auto useMagic = ParseWhole<int32_t>(progress[4]);
  auto useHammer = ParseWhole<int32_t>(progress[5]);
  auto totalBooster = ParseWhole<int64_t>(progress[6]);
  auto startLevel = ParseWhole<int32_t>(start[0]);
  auto startCount = ParseWhole<int32_t>(start[1]);
  if (!level || !totalTime || !remainTime || !useFreeze || !useMagic || !useHammer || !totalBooster ||
      !startLevel || !startCount) {
    engine::Log::Warning("Analytics: level records \"" + progressText + "\" / \"" + startText +
                         "\" cannot be read; no level_end sent");
    return false;
  }
  if (*startLevel != *level) return false;

  // Emptied and saved before sending, so a second call, or the next run after a kill, finds no
  // open level and does not report the same end twice.
  prefs.SetString(kKeyLogEnd, "");
  prefs.Save();

  // With 120 and 30.5 as total and remaining time, play_duration comes out as 89500.
  std::string params = "{";
  SetParams("level", *level, ",", params);
  // Seconds are floats in the record, so the milliseconds are worked out as floats too.
  AppendMember("play_duration", InvariantNumber((*totalTime - *remainTime) * 1000.0f), ",", params);
  // The count already includes the start of this play, so it equals the play_index sent with
  // level_start.
  SetParams("play_index", *startCount, ",", params);
  SetParams("use_freeze", *useFreeze, ",", params);
  SetParams("use_magic", *useMagic, ",", params);
  SetParams("use_hammer", *useHammer, ",", params);
  SetParams("total_booster", *totalBooster, ",", params);
  SetParams("action_seq", std::string_view(progress[7]), ",", params);
  SetParams("result", std::string_view(result), "}", params);
  LogFirEventWithParams("level_end", params);
  // Any result other than "win" counts as a failure here, "exit" included.
  SendAttribution(result == "win" ? "af_level_complete" : "af_level_fail");
  return true;
}

void GameHelper::LogEvtEarnResource(ResourceLogs& resourceLogs) { LogResourceEvent("earn_resource", resourceLogs); }

void GameHelper::LogEvtSpendResource(ResourceLogs& resourceLogs) { LogResourceEvent("spend_resource", resourceLogs); }

void GameHelper::LogEvtIAPClick(const std::string& placement, const std::string& showType,
                                const std::string& packName) {
  std::string params = "{";
  SetParams("placement", std::string_view(placement), ",", params);
  SetParams("show_type", std::string_view(showType), ",", params);
  SetParams("pack_name", std::string_view(packName), "}", params);
  LogFirEventWithParams("iap_click", params);
  SendAttribution("af_click_item");
}

void GameHelper::LogEvtIAPPurchase(const std::string& placement, const std::string& showType,
                                   const std::string& packName, int32_t countPay) {
  const ProductPriceUsd& lookup = PriceLookup();
  // An empty lookup must not be called, so it is treated like an unknown product.
  std::optional<double> price = lookup ? lookup(packName) : std::nullopt;
  // A price of 0 still passes and is reported.
  if (!price || *price < 0) return;
  std::string params = "{";
  SetParams("placement", std::string_view(placement), ",", params);
  SetParams("show_type", std::string_view(showType), ",", params);
  SetParams("pack_name", std::string_view(packName), ",", params);
  SetParams("price", *price, ",", params);
  SetParams("currency", std::string_view("USD"), "}", params);
  LogFirEventWithParams("iap_purchase", params);
}

// Replaces the earlier lookup; purchases logged before the first call here are not sent.
void GameHelper::SetProductPriceLookup(ProductPriceUsd lookup) { PriceLookup() = std::move(lookup); }
