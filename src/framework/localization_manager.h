#pragma once
// LocalizationManager: the keyed text table of the built-in resource "localization" (one
// dictionary per language), the current language and the font slot that suits its script.
// The language is decided once, from the device language at the first start, and kept in
// the preference store ("initlang", "gamelang"); SetLanguage is the only way to change it.
// One per run; it survives scene changes, and a second copy destroys itself.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform.h"
#include "framework/game_event.h"
#include "framework/singleton.h"

class LocalizationManager : public SingletonX<LocalizationManager> {
 public:
  // Language codes; the position is the language id.
  static constexpr std::array<std::string_view, 11> language = {"en", "vi", "ja", "ko", "sp", "ge",
                                                                "po", "th", "ch", "ru", "it"};
  // Font slots: 0 default (Latin and Vietnamese), 1 Japanese, 2 Korean, 3 Thai, 4 Chinese,
  // 5 Russian.
  static constexpr int kFontSlots = 6;

  LocalizationManager();

  // language -> key -> text
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> localizedText;
  std::string currentLanguage = "en";
  static inline GameEvent<> onLanguageChange;
  // Scene values: the label font slot of each script, for plain and rich labels.
  std::array<std::string, kFontSlots> font{"default", "ja", "ko", "th", "ch", "ru"};
  std::array<std::string, kFontSlots> fontPros{"default", "ja", "ko", "th", "ch", "ru"};

  // The text of `key` in the current language; empty when the language or key is missing
  // (there is no fall-back to another language).
  std::string GetLocalizedValue(std::string_view key) const;
  // Only a language the table has is taken; it is stored and onLanguageChange raised.
  void SetLanguage(std::string_view languageCode);
  int GetIdLang() const;
  // The font of the language stored under "gamelang". A slot whose font is not installed
  // falls back to the default slot (logged once per slot).
  std::string GetFontCurrent() const;
  std::string GetFontProCurrent() const;

  // The slot a language code's script uses.
  static int FontSlotOf(std::string_view languageCode);
  // The code a device language selects at the first start: the recognised languages map to
  // their own code, every other one to "vi".
  static std::string_view CodeForDeviceLanguage(engine::SystemLanguage device);
  // Replaces the table with a parsed text; false (and a log line) when it does not parse.
  bool LoadTable(std::string_view jsonText);

  // Which font slots have a font on this machine. The window layer knows; by default only
  // DejaVu is assumed, which covers the default and Russian slots.
  using FontCheck = std::function<bool(const std::string& slot)>;
  static void SetFontCheck(FontCheck check);

  void Awake() override;

 private:
  void ChooseFirstLanguage();
  // Puts the texts already on screen (every live scene, shown or not) into the new language.
  void RetranslateShown(const std::string& from, const std::string& fromFont) const;
  std::string FontFor(const std::array<std::string, kFontSlots>& slots) const;
};
