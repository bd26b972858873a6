/*
 * Holds a table of texts per language, answers lookups in the current one and rewrites labels
 * already on screen when the language changes. Awake settles the stored language first, then reads
 * it and parses the table. A switch stores the code, makes it current, relabels the live scenes
 * and then raises the change event. Fonts follow the stored code, while texts follow the member,
 * so the two must change together.
 */
#include "framework/localization_manager.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"

namespace {

constexpr const char* kInitLang = "initlang";
constexpr const char* kGameLang = "gamelang";
constexpr const char* kTextResource = "localization";

// The device languages the first start recognises, in the order of the code list.
constexpr engine::SystemLanguage kRecognised[] = {
    engine::SystemLanguage::English,  engine::SystemLanguage::Vietnamese, engine::SystemLanguage::Japanese,
    engine::SystemLanguage::Korean,   engine::SystemLanguage::Spanish,    engine::SystemLanguage::German,
    engine::SystemLanguage::Portuguese, engine::SystemLanguage::Thai,     engine::SystemLanguage::ChineseSimplified,
};
constexpr int kUnrecognisedPosition = 1;

LocalizationManager::FontCheck& FontCheckHook() {
  // A function-local static is built on first use, so a check can be installed even during static
  // initialisation.
  static LocalizationManager::FontCheck check;
  return check;
}

bool FontInstalled(const std::string& slot) {
  if (FontCheckHook()) return FontCheckHook()(slot);
  return slot == "default" || slot == "ru";
}

// A text with "{0}", "{1}", ... cut at its placeholders: the literal pieces between them and
// which argument each gap takes.
struct Pattern {
  // These are views into the text that was cut, which must outlive the pattern.
  std::vector<std::string_view> pieces;  // one more than the gaps
  std::vector<int> gaps;
};

// "Level {0}" gives the pieces "Level " and "" with the gap 0. Only a single digit between braces
// counts as a placeholder; "{10}" stays literal text.
std::optional<Pattern> Cut(std::string_view text) {
  Pattern p;
  size_t from = 0;
  for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    if (at + 2 >= text.size() || text[at + 2] != '}' || text[at + 1] < '0' || text[at + 1] > '9') continue;
    p.pieces.push_back(text.substr(from, at - from));
    p.gaps.push_back(text[at + 1] - '0');
    from = at + 3;
    at += 2;
  }
  p.pieces.push_back(text.substr(from));
  // Without words of its own a pattern would match any text.
  if (p.gaps.empty() || std::all_of(p.pieces.begin(), p.pieces.end(), [](std::string_view s) { return s.empty(); }))
    return std::nullopt;
  return p;
}

// The arguments that make `text` out of `p`, or nothing when it does not fit.
std::optional<std::vector<std::string>> Match(const Pattern& p, std::string_view text) {
  if (!text.starts_with(p.pieces.front())) return std::nullopt;
  size_t at = p.pieces.front().size();
  // One place for each possible digit; numbers the pattern does not use stay empty.
  std::vector<std::string> args(10);
  for (size_t g = 0; g < p.gaps.size(); ++g) {
    const std::string_view next = p.pieces[g + 1];
    const bool last = g + 1 == p.gaps.size();
    // The last piece is anchored to the end of the text, earlier ones to their first occurrence.
    // "{0}/{1}" against "3/10" finds the slash at 1, giving "3", then takes the rest up to the
    // end, "10". Two gaps with nothing between them cannot be told apart, so they never match.
    size_t end = last ? (text.size() >= next.size() && text.ends_with(next) ? text.size() - next.size() : std::string_view::npos)
                      : (next.empty() ? std::string_view::npos : text.find(next, at));
    // The closing piece may overlap what is already consumed: "a{0}a" against "a" has end 0 before
    // at 1.
    if (end == std::string_view::npos || end < at) return std::nullopt;
    args[size_t(p.gaps[g])] = std::string(text.substr(at, end - at));
    at = end + next.size();
  }
  return args;
}

std::string Fill(const Pattern& p, const std::vector<std::string>& args) {
  std::string out(p.pieces.front());
  // Arguments are picked by number, not by position, so a translation may reorder or repeat them.
  for (size_t g = 0; g < p.gaps.size(); ++g) out += args[size_t(p.gaps[g])] + std::string(p.pieces[g + 1]);
  return out;
}

// The position found here also indexes the code list, so both lists must keep the same order.
int DevicePosition(engine::SystemLanguage device) {
  for (int i = 0; i < int(std::size(kRecognised)); ++i)
    if (kRecognised[i] == device) return i;
  return kUnrecognisedPosition;
}

}  // namespace

LocalizationManager::LocalizationManager() { SetName("LocalizationManager"); }

void LocalizationManager::SetFontCheck(FontCheck check) { FontCheckHook() = std::move(check); }

std::string_view LocalizationManager::CodeForDeviceLanguage(engine::SystemLanguage device) {
  return language[size_t(DevicePosition(device))];
}

int LocalizationManager::FontSlotOf(std::string_view code) {
  if (code == "ja") return 1;
  if (code == "ko") return 2;
  if (code == "th") return 3;
  if (code == "ch") return 4;
  if (code == "ru") return 5;
  return 0;
}

void LocalizationManager::Awake() {
  // A second copy stops here, before it touches the preferences or loads a table.
  if (!ClaimInstance()) return;
  // Must come before the read below, which on a first start finds the code stored here.
  ChooseFirstLanguage();
  currentLanguage = engine::Prefs::Get().GetString(kGameLang, "en");
  std::optional<std::string> text = engine::Resources::Load(kTextResource);
  if (!text) {
    engine::Log::Error("LocalizationManager: the built-in text table \"localization\" is missing");
    return;
  }
  LoadTable(*text);
}

void LocalizationManager::ChooseFirstLanguage() {
  engine::Prefs& prefs = engine::Prefs::Get();
  // Once the flag is set, a later change of the device language no longer affects the stored
  // choice.
  if (prefs.GetInt(kInitLang, 0) != 0) return;
  int position = DevicePosition(engine::Platform::DeviceLanguage());
  prefs.SetString(kGameLang, language[size_t(position)]);
  engine::Log::Info("init lang: " + std::to_string(position));
  prefs.SetInt(kInitLang, 1);
  prefs.Save();
}

bool LocalizationManager::LoadTable(std::string_view jsonText) {
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::Log::Error("LocalizationManager: the text table is not a JSON object of languages");
    return false;
  }
  // Cleared only after the checks above, so a rejected text leaves the previous table in place.
  localizedText.clear();
  for (auto& [code, texts] : doc.items()) {
    // A language skipped here gets no entry, and SetLanguage will then refuse its code.
    if (!texts.is_object()) continue;
    auto& table = localizedText[code];
    for (auto& [key, value] : texts.items())
      if (value.is_string()) table[key] = value.get<std::string>();
  }
  return true;
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
  auto lang = localizedText.find(currentLanguage);
  if (lang == localizedText.end()) return {};
  auto it = lang->second.find(key);
  return it == lang->second.end() ? std::string() : it->second;
}

void LocalizationManager::SetLanguage(std::string_view languageCode) {
  if (localizedText.find(languageCode) == localizedText.end()) return;
  const std::string previous = currentLanguage;
  // Taken before the new code is stored, because GetFontCurrent reads the preference and would
  // otherwise already name the new font.
  const std::string previousFont = GetFontCurrent();
  engine::Prefs& prefs = engine::Prefs::Get();
  prefs.SetString(kGameLang, languageCode);
  prefs.Save();
  currentLanguage = std::string(languageCode);
  RetranslateShown(previous, previousFont);
  // Raised last, so listeners find the new language current and the labels rewritten. Choosing the
  // current language again raises it too.
  onLanguageChange.Invoke();
}

void LocalizationManager::RetranslateShown(const std::string& from, const std::string& fromFont) const {
  auto old = localizedText.find(from);
  auto now = localizedText.find(currentLanguage);
  if (old == localizedText.end() || now == localizedText.end() || from == currentLanguage) return;
  // Most captions were set once, when their panel was built: a text that is exactly some
  // key's text in the old language becomes that key's text in the new one.
  std::map<std::string_view, std::string_view> translation;
  // Texts made from a pattern ("Level {0}") are matched piece by piece, their arguments kept.
  std::vector<std::pair<Pattern, Pattern>> patterns;
  for (const auto& [key, text] : old->second) {
    auto next = now->second.find(key);
    if (next == now->second.end() || text.empty()) continue;
    // When several keys share one old text, emplace keeps the first in key order, and every label
    // with that text gets that key's translation.
    translation.emplace(text, next->second);
    std::optional<Pattern> from = Cut(text), to = Cut(next->second);
    // Both languages need a usable pattern; otherwise the text can only be matched whole.
    if (from && to) patterns.emplace_back(std::move(*from), std::move(*to));
  }
  engine::Engine* e = engine::Engine::TryGet();
  if (!e) return;
  const std::string font = GetFontCurrent();
  auto relabel = [&](engine::Node& node) {
    auto* label = dynamic_cast<engine::TextLabel*>(&node);
    if (!label) return;
    // An exact match is tried before the patterns, so a fixed caption is not mistaken for a filled
    // one.
    auto it = translation.find(label->text);
    if (it != translation.end()) {
      label->text = std::string(it->second);
    } else {
      // The first fitting pattern in key order wins. A label that fits none keeps both its text
      // and its font.
      const auto made = std::find_if(patterns.begin(), patterns.end(),
                                     [&](const auto& p) { return Match(p.first, label->text).has_value(); });
      if (made == patterns.end()) return;
      label->text = Fill(made->second, *Match(made->first, label->text));
    }
    // A label that uses some other font slot was given it on purpose or by its scene, so only the
    // old language's slot is replaced.
    if (label->fontSlot == fromFont) label->fontSlot = font;
  };
  for (engine::Scene* scene : e->Scenes().LiveScenes())
    for (const auto& root : scene->Roots()) {
      relabel(*root);
      root->ForEachDescendant(relabel);
    }
}

int LocalizationManager::GetIdLang() const {
  for (size_t i = 0; i < language.size(); ++i)
    if (language[i] == currentLanguage) return int(i);
  // A code outside the list counts as id 0, "en".
  return 0;
}

std::string LocalizationManager::FontFor(const std::array<std::string, kFontSlots>& slots) const {
  int slot = FontSlotOf(engine::Prefs::Get().GetString(kGameLang, "en"));
  const std::string& wanted = slots[size_t(slot)];
  // Slot 0 is returned unchecked, since it is itself the fallback.
  if (slot == 0 || FontInstalled(wanted)) return wanted;
  static std::set<std::string> reported;
  // insert reports true only for a new name, so plain and rich fonts sharing a name produce one
  // warning between them.
  if (reported.insert(wanted).second)
    engine::Log::Warning("LocalizationManager: no font is installed for slot " + std::to_string(slot) + " (" +
                         wanted + "); texts use the default font");
  return slots[0];
}

std::string LocalizationManager::GetFontCurrent() const { return FontFor(font); }

std::string LocalizationManager::GetFontProCurrent() const { return FontFor(fontPros); }
