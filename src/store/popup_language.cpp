/*
 * Offers the languages as a column of buttons and switches to the one tapped. The constructor
 * takes the codes from Offered, sizes the card to fit them and keeps each code with its button;
 * Start then connects the clicks to Choose, which sets the language and closes the popup.
 */
#include "store/popup_language.h"

#include <algorithm>
#include <utility>

#include "framework/gm_button.h"
#include "framework/localization_manager.h"
#include "framework/panel_registry.h"
#include "framework/ui_kit.h"

namespace {

constexpr float kRowHeight = 150;
constexpr float kCardWidth = 760;

}  // namespace

std::string PopupLanguage::OwnName(std::string_view code) {
  static const std::pair<std::string_view, std::string_view> kNames[] = {
      {"en", "English"},   {"vi", "Tiếng Việt"}, {"ja", "日本語"},   {"ko", "한국어"},
      {"sp", "Español"},   {"ge", "Deutsch"},    {"po", "Português"}, {"th", "ไทย"},
      {"ch", "简体中文"},  {"ru", "Русский"},    {"it", "Italiano"}};
  // The match is exact, so a new language needs its table code here to show a proper name.
  for (const auto& [c, name] : kNames)
    if (c == code) return std::string(name);
  return std::string(code);
}

std::vector<std::string> PopupLanguage::Offered() {
  std::vector<std::string> codes;
  LocalizationManager* lm = LocalizationManager::Instance();
  if (!lm) return codes;
  for (std::string_view code : LocalizationManager::language)
    if (lm->localizedText.count(code)) codes.emplace_back(code);
  // With the manager's order en, vi and a table holding vi, en and xx, the result is en, vi, xx;
  // the search keeps a code from being listed twice.
  for (const auto& [code, texts] : lm->localizedText)
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  return codes;
}

PopupLanguage::PopupLanguage() : CardPopup("PopupLanguage") {
  const std::vector<std::string> codes = Offered();
  // Counts at least one row, so an empty table still gives a card of normal height.
  const float rows = float(std::max<size_t>(codes.size(), 1));
  BuildCard({kCardWidth, 300 + rows * kRowHeight}, LocalText("110", "Language"), "btnClose");
  LocalizationManager* lm = LocalizationManager::Instance();
  // Centres the column 30 below the card's middle: three languages sit at 120, -30 and -180.
  float y = (rows - 1) * kRowHeight / 2 - 30;
  for (const std::string& code : codes) {
    // The language in use is the green one.
    const bool current = lm && lm->currentLanguage == code;
    GM_Button* button = ui_kit::AddButton(frame, "btnLang_" + code, current ? ui_kit::GreenButtonArt() : ui_kit::BlueButtonArt(),
                                          {560, 120}, {0, y, 0}, OwnName(code), 50);
    buttons_.emplace_back(code, button);
    y -= kRowHeight;
  }
}

void PopupLanguage::Start() {
  CardPopup::Start();
  // The listener keeps its own copy of the code, so it does not depend on the loop's reference.
  for (auto& [code, button] : buttons_)
    button->onClick.AddListener([this, c = code] { Choose(c); }, this);
}

void PopupLanguage::Choose(const std::string& code) {
  if (LocalizationManager* lm = LocalizationManager::Instance()) lm->SetLanguage(code);
  OnCloseClick();
}

void RegisterLanguagePopup() {
  PanelRegistry::Register<PopupLanguage>(PanelType::Popup, [] { return std::make_unique<PopupLanguage>(); });
}
