/*
 * Answers what the program asks of its surroundings on a POSIX desktop: the data folder, the
 * player's language, opening an address and the clipboard. Plain functions turn the XDG variables,
 * a locale name or an address into a result, and the Platform methods put stored overrides in
 * front of them. Those overrides live in one PlatformState, reached through State() and guarded by
 * its mutex. A method that calls an installed function copies it under the lock and calls it after
 * the release, so such a function may itself use Platform without deadlocking.
 */
#include "engine/platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/log.h"

// posix_spawnp takes the child's environment as an argument; this passes on the parent's own.
extern char** environ;

namespace engine {

namespace {

// The views point at string literals, so SystemLanguageName can return them without a lifetime to
// look after.
struct LanguageName {
  SystemLanguage language;
  std::string_view name;
};

// The array's length follows from the list, so a new language needs a row here besides its
// enumerator. Without the row its name would come out as "Unknown".
constexpr std::array kLanguageNames = {
    LanguageName{SystemLanguage::Afrikaans, "Afrikaans"},
    LanguageName{SystemLanguage::Arabic, "Arabic"},
    LanguageName{SystemLanguage::Basque, "Basque"},
    LanguageName{SystemLanguage::Belarusian, "Belarusian"},
    LanguageName{SystemLanguage::Bulgarian, "Bulgarian"},
    LanguageName{SystemLanguage::Catalan, "Catalan"},
    LanguageName{SystemLanguage::Chinese, "Chinese"},
    LanguageName{SystemLanguage::Czech, "Czech"},
    LanguageName{SystemLanguage::Danish, "Danish"},
    LanguageName{SystemLanguage::Dutch, "Dutch"},
    LanguageName{SystemLanguage::English, "English"},
    LanguageName{SystemLanguage::Estonian, "Estonian"},
    LanguageName{SystemLanguage::Faroese, "Faroese"},
    LanguageName{SystemLanguage::Finnish, "Finnish"},
    LanguageName{SystemLanguage::French, "French"},
    LanguageName{SystemLanguage::German, "German"},
    LanguageName{SystemLanguage::Greek, "Greek"},
    LanguageName{SystemLanguage::Hebrew, "Hebrew"},
    LanguageName{SystemLanguage::Hungarian, "Hungarian"},
    LanguageName{SystemLanguage::Icelandic, "Icelandic"},
    LanguageName{SystemLanguage::Indonesian, "Indonesian"},
    LanguageName{SystemLanguage::Italian, "Italian"},
    LanguageName{SystemLanguage::Japanese, "Japanese"},
    LanguageName{SystemLanguage::Korean, "Korean"},
    LanguageName{SystemLanguage::Latvian, "Latvian"},
    LanguageName{SystemLanguage::Lithuanian, "Lithuanian"},
    LanguageName{SystemLanguage::Norwegian, "Norwegian"},
    LanguageName{SystemLanguage::Polish, "Polish"},
    LanguageName{SystemLanguage::Portuguese, "Portuguese"},
    LanguageName{SystemLanguage::Romanian, "Romanian"},
    LanguageName{SystemLanguage::Russian, "Russian"},
    LanguageName{SystemLanguage::SerboCroatian, "SerboCroatian"},
    LanguageName{SystemLanguage::Slovak, "Slovak"},
    LanguageName{SystemLanguage::Slovenian, "Slovenian"},
    LanguageName{SystemLanguage::Spanish, "Spanish"},
    LanguageName{SystemLanguage::Swedish, "Swedish"},
    LanguageName{SystemLanguage::Thai, "Thai"},
    LanguageName{SystemLanguage::Turkish, "Turkish"},
    LanguageName{SystemLanguage::Ukrainian, "Ukrainian"},
    LanguageName{SystemLanguage::Vietnamese, "Vietnamese"},
    LanguageName{SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    LanguageName{SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    LanguageName{SystemLanguage::Hindi, "Hindi"},
    LanguageName{SystemLanguage::Unknown, "Unknown"},
};

// Codes stand in lower case because LanguageFromLocale lowers its input and then compares exactly.
struct LanguageCode {
  std::string_view code;  // ISO 639-1, and the older or three-letter codes still in use
  SystemLanguage language;
};

// Several codes may lead to one language, as "he" and "iw" both give Hebrew. The Chinese codes are
// absent because LanguageFromLocale settles them earlier through ChineseVariant. No code appears
// twice, so the order of the rows has no effect.
constexpr std::array kLanguageCodes = {
    LanguageCode{"af", SystemLanguage::Afrikaans},  LanguageCode{"ar", SystemLanguage::Arabic},
    LanguageCode{"eu", SystemLanguage::Basque},     LanguageCode{"be", SystemLanguage::Belarusian},
    LanguageCode{"bg", SystemLanguage::Bulgarian},  LanguageCode{"ca", SystemLanguage::Catalan},
    LanguageCode{"cs", SystemLanguage::Czech},      LanguageCode{"da", SystemLanguage::Danish},
    LanguageCode{"nl", SystemLanguage::Dutch},      LanguageCode{"en", SystemLanguage::English},
    LanguageCode{"et", SystemLanguage::Estonian},   LanguageCode{"fo", SystemLanguage::Faroese},
    LanguageCode{"fi", SystemLanguage::Finnish},    LanguageCode{"fr", SystemLanguage::French},
    LanguageCode{"de", SystemLanguage::German},     LanguageCode{"el", SystemLanguage::Greek},
    LanguageCode{"he", SystemLanguage::Hebrew},     LanguageCode{"iw", SystemLanguage::Hebrew},
    LanguageCode{"hu", SystemLanguage::Hungarian},  LanguageCode{"is", SystemLanguage::Icelandic},
    LanguageCode{"id", SystemLanguage::Indonesian}, LanguageCode{"in", SystemLanguage::Indonesian},
    LanguageCode{"it", SystemLanguage::Italian},    LanguageCode{"ja", SystemLanguage::Japanese},
    LanguageCode{"ko", SystemLanguage::Korean},     LanguageCode{"lv", SystemLanguage::Latvian},
    LanguageCode{"lt", SystemLanguage::Lithuanian}, LanguageCode{"no", SystemLanguage::Norwegian},
    LanguageCode{"nb", SystemLanguage::Norwegian},  LanguageCode{"nn", SystemLanguage::Norwegian},
    LanguageCode{"pl", SystemLanguage::Polish},     LanguageCode{"pt", SystemLanguage::Portuguese},
    LanguageCode{"ro", SystemLanguage::Romanian},   LanguageCode{"ru", SystemLanguage::Russian},
    LanguageCode{"sh", SystemLanguage::SerboCroatian}, LanguageCode{"sr", SystemLanguage::SerboCroatian},
    LanguageCode{"hr", SystemLanguage::SerboCroatian}, LanguageCode{"bs", SystemLanguage::SerboCroatian},
    LanguageCode{"sk", SystemLanguage::Slovak},     LanguageCode{"sl", SystemLanguage::Slovenian},
    LanguageCode{"es", SystemLanguage::Spanish},    LanguageCode{"sv", SystemLanguage::Swedish},
    LanguageCode{"th", SystemLanguage::Thai},       LanguageCode{"tr", SystemLanguage::Turkish},
    LanguageCode{"uk", SystemLanguage::Ukrainian},  LanguageCode{"vi", SystemLanguage::Vietnamese},
    LanguageCode{"hi", SystemLanguage::Hindi},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, and a plain char above 0x7F may
  // be negative, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Script ("hant") or region ("tw") decides which written Chinese the player reads.
SystemLanguage ChineseVariant(std::string_view rest) {
  std::string r = Lower(rest);
  // Finds a part only as a whole subtag, bounded by the ends of the text or by '_' or '-'. "tw"
  // matches in "hant_tw", but "mo" does not match in "mod".
  auto has = [&](std::string_view part) {
    size_t at = 0;
    while ((at = r.find(part, at)) != std::string::npos) {
      bool startOk = at == 0 || r[at - 1] == '_' || r[at - 1] == '-';
      size_t end = at + part.size();
      bool endOk = end == r.size() || r[end] == '_' || r[end] == '-';
      if (startOk && endOk) return true;
      // A hit inside a longer word is stepped over, so a whole subtag further on still counts.
      at = end;
    }
    return false;
  };
  if (has("hant") || has("tw") || has("hk") || has("mo")) return SystemLanguage::ChineseTraditional;
  if (has("hans") || has("cn") || has("sg")) return SystemLanguage::ChineseSimplified;
  // A bare "zh", or a region not listed above, leaves the written form open.
  return SystemLanguage::Chinese;
}

// What the Set methods install, all guarded by `mutex`. An empty optional or function means no
// override, and the readers then fall back to the environment, to xdg-open or to the kept
// clipboard text.
struct PlatformState {
  std::mutex mutex;
  std::optional<std::filesystem::path> dataFolder;
  std::optional<SystemLanguage> languageOverride;
  std::function<bool(const std::string&)> opener;
  std::function<bool(const std::string&)> copy;
  std::function<std::string()> paste;
  // SetClipboard leaves this text alone, so removing the installed functions brings the earlier
  // text back.
  std::string clipboard;  // the stand-in
};

// The local static is built on the first call, which the language makes thread-safe, so Platform
// can already be used while other globals are being initialised.
PlatformState& State() {
  static PlatformState state;
  return state;
}

// Unset and empty both come back as an empty string, and the callers treat them alike. getenv's
// null must not reach the std::string constructor.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// True means the program was started, not that it showed the address: its exit status is collected
// but not looked at.
bool SpawnXdgOpen(const std::string& url) {
#ifdef __EMSCRIPTEN__
  // A page starts no programs; its backend hands addresses to the browser instead.
  Log::Warning("OpenURL: no program opens \"" + url + "\" in the page");
  return false;
#else
  std::string program = "xdg-open";
  // The call wants mutable char pointers ended by a null, though it does not write to the strings,
  // hence the cast.
  std::array<char*, 3> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // This searches PATH for the program and returns the error number instead of setting errno, so
  // `err` is what strerror gets.
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (err != 0) {
    Log::Warning("OpenURL: cannot start xdg-open: " + std::string(std::strerror(err)));
    return false;
  }
  // Reap it in the background so that neither the frame nor the process table pays for it.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; any other error ends the loop.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  for (const LanguageName& n : kLanguageNames)
    if (n.language == language) return n.name;
  // Reached only by a value without a row, such as a number cast to the enum.
  return "Unknown";
}

// "pt_BR.UTF-8" loses ".UTF-8", splits into "pt" and "BR", and the table gives Portuguese. The
// part after the separator matters for Chinese alone.
SystemLanguage LanguageFromLocale(std::string_view locale) {
  // Codeset and modifier say nothing about the language: "en_US.UTF-8@euro".
  locale = locale.substr(0, locale.find_first_of(".@"));
  // Compared before lowering, so only these exact spellings count. "C.UTF-8" has lost its codeset
  // by now and matches too.
  if (locale == "C" || locale == "POSIX") return SystemLanguage::English;
  size_t sep = locale.find_first_of("_-");
  std::string code = Lower(locale.substr(0, sep));
  // Without a separator `sep` is npos, and `sep + 1` would wrap to 0 and repeat the whole name as
  // the rest, so that case is set to empty.
  std::string_view rest = sep == std::string_view::npos ? std::string_view() : locale.substr(sep + 1);
  if (code == "zh" || code == "zho" || code == "chi") return ChineseVariant(rest);
  for (const LanguageCode& c : kLanguageCodes)
    if (c.code == code) return c.language;
  return SystemLanguage::Unknown;
}

// Only works out a path and creates nothing on disk. `error` may be null and is written on failure
// alone.
std::optional<std::filesystem::path> DefaultDataFolder(std::string_view org, std::string_view app,
                                                       std::string* error) {
  std::filesystem::path base;
  // An empty path is not absolute, so an unset variable fails the same test as a relative one.
  if (std::filesystem::path xdg = Env("XDG_DATA_HOME"); xdg.is_absolute()) {
    base = xdg;
  } else if (std::filesystem::path home = Env("HOME"); home.is_absolute()) {
    base = home / ".local" / "share";
  } else {
    // A variable declared in an if condition lives on in its else branches, so `home` can still
    // tell the two causes apart here.
    if (error)
      *error = "no data folder: HOME is " + std::string(home.empty() ? "not set" : "not an absolute path") +
               " and XDG_DATA_HOME names no absolute folder; give one with --data-dir";
    return std::nullopt;
  }
  return base / std::string(org) / std::string(app);
}

// Tests the characters first, then the scheme, then the host, and returns the first reason found.
// The later steps can therefore count on plain printable ASCII.
std::string UrlRefusal(std::string_view url) {
  if (url.empty()) return "the address is empty";
  for (char ch : url) {
    auto c = static_cast<unsigned char>(ch);
    // Lets 0x21 to 0x7E through, so a space or an accented letter has to arrive percent-encoded.
    if (c <= 0x20 || c >= 0x7f) return "the address holds a space, a control or a non-ASCII character";
    if (std::string_view("\"<>\\^`{|}").find(ch) != std::string_view::npos)
      return std::string("the address holds '") + ch + "'";
  }
  size_t colon = url.find(':');
  // Schemes ignore case, so "HTTPS:" passes. Without a colon the scheme stays empty and is refused
  // below.
  std::string scheme = colon == std::string_view::npos ? std::string() : Lower(url.substr(0, colon));
  if (scheme == "mailto") return colon + 1 < url.size() ? "" : "the mail address is empty";
  if (scheme != "http" && scheme != "https") return "only http, https and mailto addresses are opened";
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "the address has no host";
  std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  if (host.empty()) return "the address has no host";
  return "";
}

void Platform::SetDataFolder(std::filesystem::path folder) {
  std::lock_guard lock(State().mutex);
  if (folder.empty()) State().dataFolder.reset();
  else State().dataFolder = std::move(folder);
}

bool Platform::HasDataFolder() {
  std::lock_guard lock(State().mutex);
  return State().dataFolder.has_value();
}

std::filesystem::path Platform::DataFolder() {
  {
    std::lock_guard lock(State().mutex);
    if (State().dataFolder) return *State().dataFolder;
  }
  return DefaultDataFolder(kOrganisation, kApplication)
      .value_or(std::filesystem::current_path() / ".local" / "share" / std::string(kOrganisation) /
                std::string(kApplication));
}

SystemLanguage Platform::DeviceLanguage() {
  {
    std::lock_guard lock(State().mutex);
    if (State().languageOverride) return *State().languageOverride;
  }
  std::string first = Env("LANGUAGE");
  // LANGUAGE may hold a list: "de:en" gives "de". Without a colon find returns npos and the text
  // stays whole.
  first = first.substr(0, first.find(':'));
  // The first value that is not empty decides, even when it leads to Unknown; the later ones are
  // not tried then.
  for (const std::string& v : {first, Env("LC_ALL"), Env("LC_MESSAGES"), Env("LANG")})
    if (!v.empty()) return LanguageFromLocale(v);
  return SystemLanguage::English;  // no locale at all is the C locale
}

void Platform::SetDeviceLanguageOverride(std::optional<SystemLanguage> language) {
  std::lock_guard lock(State().mutex);
  State().languageOverride = language;
}

bool Platform::OpenURL(std::string_view url) {
  // Checked before the opener is chosen, so a replaced launcher too receives only addresses that
  // passed.
  if (std::string why = UrlRefusal(url); !why.empty()) {
    Log::Warning("OpenURL refused \"" + std::string(url) + "\": " + why);
    return false;
  }
  std::function<bool(const std::string&)> opener;
  {
    std::lock_guard lock(State().mutex);
    opener = State().opener;
  }
  std::string address(url);
  return opener ? opener(address) : SpawnXdgOpen(address);
}

void Platform::SetUrlOpener(std::function<bool(const std::string&)> opener) {
  std::lock_guard lock(State().mutex);
  State().opener = std::move(opener);
}

bool Platform::CopyText(const std::string& text) {
  std::function<bool(const std::string&)> copy;
  {
    std::lock_guard lock(State().mutex);
    // The test and the store share one lock, so a function installed by another thread cannot slip
    // in between them.
    if (!State().copy) {
      State().clipboard = text;
      return true;
    }
    copy = State().copy;
  }
  return copy(text);
}

std::string Platform::PasteText() {
  std::function<std::string()> paste;
  {
    std::lock_guard lock(State().mutex);
    if (!State().paste) return State().clipboard;
    paste = State().paste;
  }
  return paste();
}

void Platform::SetClipboard(std::function<bool(const std::string&)> copy, std::function<std::string()> paste) {
  // Both functions change under one lock, so other threads find either the old pair or the new
  // one.
  std::lock_guard lock(State().mutex);
  State().copy = std::move(copy);
  State().paste = std::move(paste);
}

}  // namespace engine
