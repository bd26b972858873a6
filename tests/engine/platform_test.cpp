// Device services: the XDG data folder rule, the device language, and which addresses may be
// handed to the browser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/platform.h"

using namespace engine;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // A null value removes the variable, which is not the same as setting it to an empty string.
  void Set(const char* name, const char* value) {
    // Saves just the first time a name is set. A second Set of the same name would otherwise store
    // the test's own value as the old one.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // Copied into a string because a later setenv may invalidate the pointer from getenv. No
      // value means that the variable did not exist, so the destructor removes it instead of
      // leaving it empty.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace

TEST(Platform, DefaultDataFolderFollowsXdg) {
  ScopedEnv env;
  env.Set("HOME", "/home/player");
  env.Set("XDG_DATA_HOME", "/srv/data");
  EXPECT_EQ(DefaultDataFolder("Tindle", "TindleSort"), "/srv/data/Tindle/TindleSort");
  // An empty XDG_DATA_HOME is treated like a missing one: both fall back to .local/share under
  // HOME.
  env.Set("XDG_DATA_HOME", "");
  EXPECT_EQ(DefaultDataFolder("Tindle", "TindleSort"), "/home/player/.local/share/Tindle/TindleSort");
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(DefaultDataFolder("Org", "App"), "/home/player/.local/share/Org/App");
}

TEST(Platform, DataFolderIsTheOneTheAppSetElseTheDefault) {
  ScopedEnv env;
  env.Set("XDG_DATA_HOME", "/srv/data");
  Platform::SetDataFolder("/tmp/tindle-data");
  EXPECT_EQ(Platform::DataFolder(), "/tmp/tindle-data");
  // An empty path drops the folder set above. This also leaves the process-wide setting as later
  // tests expect it.
  Platform::SetDataFolder({});
  EXPECT_EQ(Platform::DataFolder(), "/srv/data/Tindle/TindleSort");
}

TEST(Platform, LanguageFromLocaleNames) {
  // The encoding and the @ suffix do not matter, and "_" and "-" both work as separators. For
  // Chinese the script wins over the region, so zh-Hant-CN is Traditional; without a script the
  // region decides, and a bare zh stays plain Chinese. C and POSIX mean English, but an empty or
  // unlisted name is Unknown.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"en_US.UTF-8", SystemLanguage::English},
      {"vi_VN", SystemLanguage::Vietnamese},
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},
      {"es_ES@euro", SystemLanguage::Spanish},
      {"de-DE", SystemLanguage::German},
      {"pt_BR.utf8", SystemLanguage::Portuguese},
      {"th_TH", SystemLanguage::Thai},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"fr_FR.UTF-8", SystemLanguage::French},
      {"ru_RU", SystemLanguage::Russian},
      {"nb_NO", SystemLanguage::Norwegian},
      {"C", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"xx_YY", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
  };
  for (const auto& [locale, language] : cases) {
    EXPECT_EQ(LanguageFromLocale(locale), language) << locale;
  }
  EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
  EXPECT_EQ(SystemLanguageName(SystemLanguage::English), "English");
  EXPECT_EQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}

TEST(Platform, DeviceLanguageTakesTheFirstLocaleVariableSet) {
  ScopedEnv env;
  // All four are removed first, so the settings of the machine running the test cannot leak in.
  // With none set the answer is English, unlike LanguageFromLocale(""), which is Unknown.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.Set(name, nullptr);
  EXPECT_EQ(Platform::DeviceLanguage(), SystemLanguage::English);
  env.Set("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(Platform::DeviceLanguage(), SystemLanguage::French);
  // From here the variables are added from weakest to strongest, and each new one must win over
  // those already set.
  env.Set("LC_MESSAGES", "de_DE");
  EXPECT_EQ(Platform::DeviceLanguage(), SystemLanguage::German);
  env.Set("LC_ALL", "ja_JP.UTF-8");
  EXPECT_EQ(Platform::DeviceLanguage(), SystemLanguage::Japanese);
  // LANGUAGE may hold a list separated by colons; the first entry, th, decides.
  env.Set("LANGUAGE", "th:en_US");
  EXPECT_EQ(Platform::DeviceLanguage(), SystemLanguage::Thai);
  env.Set("LANGUAGE", "");
  EXPECT_EQ(Platform::DeviceLanguage(), SystemLanguage::Japanese) << "an empty LANGUAGE is not set";

  // The override wins over the environment, and clearing it brings back the answer the variables
  // gave before.
  Platform::SetDeviceLanguageOverride(SystemLanguage::Korean);
  EXPECT_EQ(Platform::DeviceLanguage(), SystemLanguage::Korean);
  Platform::SetDeviceLanguageOverride(std::nullopt);
  EXPECT_EQ(Platform::DeviceLanguage(), SystemLanguage::Japanese);
}

TEST(Platform, OnlyWebAndMailAddressesMayBeOpened) {
  // The scheme may be in capitals, and a port, a query, a fragment, a semicolon or a percent
  // escape is no reason to refuse. An empty string from UrlRefusal means accepted.
  for (const char* ok : {"https://example.com/privacy", "http://example.com:8080/a?b=c&d=e#top",
                         "HTTPS://EXAMPLE.COM", "mailto:help@example.com?subject=Tindle",
                         "https://example.com/a;b=c", "https://example.com/%20x"}) {
    EXPECT_EQ(UrlRefusal(ok), "") << ok;
  }
  // Refused are other schemes, web addresses without a host or with a single slash, an empty mail
  // address, text with no scheme, and addresses holding spaces, quotes, backticks, line breaks or
  // letters outside ASCII.
  for (const char* bad : {"file:///etc/passwd", "; rm -rf /", "https://example.com/; rm -rf ~",
                          "https://example.com/$(rm -rf ~)", "https://x.com/`id`", "javascript:alert(1)",
                          "ftp://example.com", "-https://example.com", "https://", "https:///path",
                          "http:/example.com", "mailto:", "", "https://example.com/\nX-Evil: 1",
                          "https://exämple.com", "https://x.com/\"quoted\"", "example.com"}) {
    EXPECT_FALSE(IsOpenableUrl(bad)) << bad;
    // Both functions must agree: a refused address also has a reason to report.
    EXPECT_NE(UrlRefusal(bad), "") << bad;
  }
}

TEST(Platform, OpenUrlHandsOverOnlyAcceptedAddressesWhole) {
  std::vector<std::string> opened;
  // Stands in for the browser: it records each address it is given and reports success, which
  // OpenURL passes on.
  Platform::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  LogCapture cap;
  EXPECT_TRUE(Platform::OpenURL("https://example.com/terms?lang=vi&x=1"));
  EXPECT_FALSE(Platform::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(Platform::OpenURL("https://example.com/ && rm -rf ~"));
  // The opener holds a reference to the local vector, so it must be taken away before the test
  // ends.
  Platform::SetUrlOpener(nullptr);

  // The list has one entry, so the two refused addresses never reached the opener, and the query
  // arrived with its & intact.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/terms?lang=vi&x=1"});
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "OpenURL refused \"file:///etc/passwd\""));
  EXPECT_EQ(cap.Count("OpenURL refused"), 2);
}
