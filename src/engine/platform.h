#pragma once
// What the game asks of the device: where its data lives, which language the player reads,
// and opening an address in the browser or mail program.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Device languages, named as the localization code compares them.
enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
  English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
  Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
  Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
  Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Unknown
};

// "English", "ChineseSimplified", ..., "Unknown".
std::string_view SystemLanguageName(SystemLanguage language);

// Reads a POSIX or BCP 47 locale name: "en_US.UTF-8" → English, "zh_TW" and "zh-Hant" →
// ChineseTraditional, "zh_CN" → ChineseSimplified, "C" / "POSIX" → English.
SystemLanguage LanguageFromLocale(std::string_view locale);

// The XDG rule for per-user data: $XDG_DATA_HOME if set to an absolute path, else (unset,
// empty or relative, which the rule says to ignore) $HOME/.local/share, then /org/app.
// Without an absolute HOME there is no such folder: nothing, and `error` says why.
std::optional<std::filesystem::path> DefaultDataFolder(std::string_view org, std::string_view app,
                                                       std::string* error = nullptr);

// Why `url` may not be opened (empty when it may): only http, https and mailto addresses
// without spaces, control characters or characters that have no place in an address.
std::string UrlRefusal(std::string_view url);
inline bool IsOpenableUrl(std::string_view url) { return UrlRefusal(url).empty(); }

class Platform {
 public:
  // The names the desktop build files its data under.
  static constexpr std::string_view kOrganisation = "Tindle";
  static constexpr std::string_view kApplication = "TindleSort";

  // Set by the app and the tools at start (--data-dir, or DefaultDataFolder, refusing to
  // run without either). Until then, or after setting an empty path, DataFolder() is
  // DefaultDataFolder(kOrganisation, kApplication), or a folder under the current one when
  // there is no such folder.
  static void SetDataFolder(std::filesystem::path folder);
  static std::filesystem::path DataFolder();
  // True once a folder was set (and not cleared again).
  static bool HasDataFolder();

  // From LANGUAGE (its first entry), LC_ALL, LC_MESSAGES or LANG, the first one set; a
  // setting (the command line, a test) may fix it instead.
  static SystemLanguage DeviceLanguage();
  static void SetDeviceLanguageOverride(std::optional<SystemLanguage> language);

  // Hands the address to xdg-open as one argument, without a shell, and does not wait for
  // it. Refused addresses are logged and not opened. Returns whether it was handed over.
  static bool OpenURL(std::string_view url);
  // Replaces the launcher (headless runs and tests record instead of opening a browser);
  // an empty function brings back xdg-open.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);

  // The clipboard's text. A window puts the system's clipboard here (SetClipboard); without
  // one (headless runs, tests) a text kept for the run stands in, so copying and pasting
  // work alike. Empty functions bring that stand-in back.
  static bool CopyText(const std::string& text);
  static std::string PasteText();
  static void SetClipboard(std::function<bool(const std::string&)> copy, std::function<std::string()> paste);
};

}  // namespace engine
