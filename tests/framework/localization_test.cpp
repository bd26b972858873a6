// LocalizationManager: the language of the first start, lookups, language changes and font
// slots; the shipped text table; TextMultiLang and GM_Textutils.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "framework/gm_textutils.h"
#include "framework/localization_manager.h"
#include "framework/text_keys.h"
#include "framework/text_multi_lang.h"
#include "ui_test_support.h"

namespace {

using engine::SystemLanguage;

// Checks how the localization manager picks a language, looks texts up and passes a change on to
// labels. The fixture's Start fakes the device language and adds a manager to the scene, which
// settles its language against the stored choice at once; the tests then drive it directly or
// through a label. The device override, the font check and the listener list are static, so the
// destructor resets them for the next test. The table and text helper tests at the end need no
// manager.
class LocalizationTest : public ui_test::UiTest {
 protected:
  ~LocalizationTest() override {
    engine::Platform::SetDeviceLanguageOverride(std::nullopt);
    LocalizationManager::SetFontCheck(nullptr);
    LocalizationManager::onLanguageChange.RemoveAllListeners();
  }
  LocalizationManager* Start(SystemLanguage device) {
    // The override has to be in place before the manager is added, since the manager chooses its
    // language while it is being added.
    engine::Platform::SetDeviceLanguageOverride(device);
    return Scene().AddRoot<LocalizationManager>();
  }
};

TEST_F(LocalizationTest, TheFirstStartTakesTheDeviceLanguageOrVietnamese) {
  struct Case {
    SystemLanguage device;
    const char* code;
  } cases[] = {{SystemLanguage::English, "en"},      {SystemLanguage::Vietnamese, "vi"},
               {SystemLanguage::Thai, "th"},         {SystemLanguage::ChineseSimplified, "ch"},
               {SystemLanguage::French, "vi"},       {SystemLanguage::ChineseTraditional, "vi"},
               {SystemLanguage::Russian, "vi"},      {SystemLanguage::Unknown, "vi"}};
  for (const Case& c : cases) {
    EXPECT_EQ(LocalizationManager::CodeForDeviceLanguage(c.device), c.code)
        << engine::SystemLanguageName(c.device);
  }
}

TEST_F(LocalizationTest, AFrenchDeviceGetsVietnameseOnceAndTheChoiceIsKept) {
  engine::LogCapture log;
  LocalizationManager* lm = Start(SystemLanguage::French);
  // No frame has run since Start, so the choice is already written to the preferences when AddRoot
  // returns.
  EXPECT_EQ(Prefs().GetString("gamelang"), "vi");
  EXPECT_EQ(Prefs().GetInt("initlang"), 1);
  EXPECT_TRUE(log.Contains("init lang: 1"));
  EXPECT_EQ(lm->currentLanguage, "vi");
  EXPECT_EQ(lm->GetIdLang(), 1);
  EXPECT_EQ(lm->GetLocalizedValue("147"), "Mạng của bạn đã đầy!");

  // Later starts keep the stored choice whatever the device says.
  Prefs().SetString("gamelang", "en");
  // The frame lets the destruction finish, so that the next Start does not meet the old manager.
  engine::Destroy(lm);
  h.Frames(1);
  // The device now says Thai while the preferences say "en", so getting "en" proves that the
  // stored choice wins.
  LocalizationManager* again = Start(SystemLanguage::Thai);
  EXPECT_EQ(again->currentLanguage, "en");
}

TEST_F(LocalizationTest, AThaiDeviceUsesTheThaiFontSlotOrTheDefaultWhenNoneIsInstalled) {
  LocalizationManager* lm = Start(SystemLanguage::Thai);
  EXPECT_EQ(Prefs().GetString("gamelang"), "th");
  EXPECT_EQ(LocalizationManager::FontSlotOf("th"), 3);
  // With every slot reported as installed, Thai keeps its own slot 3 for both kinds of font.
  LocalizationManager::SetFontCheck([](const std::string&) { return true; });
  EXPECT_EQ(lm->GetFontCurrent(), lm->font[3]);
  EXPECT_EQ(lm->GetFontProCurrent(), lm->fontPros[3]);

  // Now just "default" counts as installed, so the Thai lookup has to fall back to slot 0.
  LocalizationManager::SetFontCheck([](const std::string& slot) { return slot == "default"; });
  engine::LogCapture log;
  EXPECT_EQ(lm->GetFontCurrent(), lm->font[0]);
  EXPECT_EQ(lm->GetFontCurrent(), lm->font[0]);
  // At most one, not exactly one: a message that is said once may have been logged before this
  // capture began.
  EXPECT_LE(log.Count("no font is installed"), 1) << "said once, not on every label";
  EXPECT_EQ(LocalizationManager::FontSlotOf("ru"), 5);
  // Font slots are numbered apart from language ids: "vi" has slot 0 here, while GetIdLang gives 1
  // for it.
  EXPECT_EQ(LocalizationManager::FontSlotOf("vi"), 0);
}

TEST_F(LocalizationTest, MissingKeysAndLanguagesGiveTheEmptyTextWithoutFallingBack) {
  LocalizationManager* lm = Start(SystemLanguage::English);
  // Key "2" is left out of "vi" on purpose, so that a fall-back to English would show up as "Two".
  ASSERT_TRUE(lm->LoadTable(R"({"en": {"1": "One", "2": "Two"}, "vi": {"1": "Một"}})"));
  EXPECT_EQ(lm->GetLocalizedValue("1"), "One");
  EXPECT_EQ(lm->GetLocalizedValue("999"), "");
  lm->SetLanguage("vi");
  EXPECT_EQ(lm->GetLocalizedValue("2"), "") << "no fall-back to English";
  // Written straight into the field because SetLanguage refuses a language the table lacks. The id
  // does not depend on the table: "ko" still gives 3, and an unknown code gives 0.
  lm->currentLanguage = "ko";
  EXPECT_EQ(lm->GetLocalizedValue("1"), "");
  EXPECT_EQ(lm->GetIdLang(), 3);
  lm->currentLanguage = "xx";
  EXPECT_EQ(lm->GetIdLang(), 0);

  engine::LogCapture log;
  // Broken JSON is answered with false and an error in the log; no exception reaches the caller.
  EXPECT_FALSE(lm->LoadTable("{not json"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "text table"));
}

TEST_F(LocalizationTest, SetLanguageTakesOnlyALanguageTheTableHas) {
  LocalizationManager* lm = Start(SystemLanguage::English);
  int changes = 0;
  LocalizationManager::onLanguageChange.AddListener([&] { ++changes; });
  // A refused language must leave all three results of a change untouched: the current language,
  // the stored choice and the listeners.
  lm->SetLanguage("ja");  // not in the shipped table
  EXPECT_EQ(lm->currentLanguage, "en");
  EXPECT_EQ(Prefs().GetString("gamelang"), "en");
  EXPECT_EQ(changes, 0);

  lm->SetLanguage("vi");
  EXPECT_EQ(lm->currentLanguage, "vi");
  EXPECT_EQ(Prefs().GetString("gamelang"), "vi");
  EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, TextMultiLangFollowsTheLanguageAndLeavesTheLabelForAMissingKey) {
  Start(SystemLanguage::English);
  auto* label = canvas->AddChild<engine::TextLabel>("Caption");
  label->text = "as built";
  // The component writes the label while it is being added, so "as built" is gone before any frame
  // runs.
  auto* text = label->AddChild<TextMultiLang>(text_keys::kLivesFull);
  EXPECT_EQ(label->text, "Your lives are already full!");
  LocalizationManager::Instance()->SetLanguage("vi");
  EXPECT_EQ(label->text, "Mạng của bạn đã đầy!");
  EXPECT_EQ(label->fontSlot, "default");

  // A failed lookup gives an empty text, and the component must not pass that on: the label keeps
  // its last text, both for an empty key and for an unknown one.
  text->SetText("");
  EXPECT_EQ(label->text, "Mạng của bạn đã đầy!");
  text->key = "no such key";
  text->Refresh();
  EXPECT_EQ(label->text, "Mạng của bạn đã đầy!");
}

TEST(LocalizationTableTest, TheShippedTableHasEveryKeyInEnglishAndVietnamese) {
  auto text = engine::Resources::Load("localization");
  ASSERT_TRUE(text);
  nlohmann::json doc = nlohmann::json::parse(*text);
  // The keys are named one by one, so a key added to text_keys is not checked until it is listed
  // here. kIntroTitle is sampled by one entry, while kTutFirst is taken whole below.
  std::vector<std::string> keys = {text_keys::kNoAdvert, text_keys::kAdvertClosedEarly, text_keys::kLivesFull,
                                   text_keys::kLevelN,   text_keys::kComingSoon,         text_keys::kRemovedAds,
                                   text_keys::kTutKey,   text_keys::kTutHidden,          text_keys::kIntroTitle[6]};
  for (const char* k : text_keys::kTutFirst) keys.push_back(k);
  for (const char* lang : {"en", "vi"}) {
    ASSERT_TRUE(doc.contains(lang)) << lang;
    // The default "" makes an absent key fail in the same way as a blank text.
    for (auto& k : keys) EXPECT_FALSE(doc[lang].value(k, "").empty()) << lang << " " << k;
    // Comparing sizes also catches a missing key that the list above does not name.
    EXPECT_EQ(doc[lang].size(), doc["en"].size()) << lang << " lacks some keys";
  }
  EXPECT_EQ(doc["en"]["100"], "Level {0}");
  EXPECT_EQ(FormatText(doc["vi"]["100"].get<std::string>(), {"12"}), "Màn 12");
}

TEST(TextutilsTest, GetTextShowsTheEnglishSlot) {
  EXPECT_EQ(GM_Textutils::GetText(GM_Textutils::SHOP_ERR_INFO3), "Transaction failed");
  // Slot 0 holds the Vietnamese text, so the English result above shows that GetText does not
  // simply take the first slot.
  EXPECT_EQ(GM_Textutils::SHOP_ERR_INFO3[0], "Giao dịch thất bại");
  EXPECT_EQ(GM_Textutils::GetText(GM_Textutils::SHOP_ERR_INFO1),
            "No data retrieved. Please check network connection and try again");
  // Two values fill {0} and {1}; a placeholder without a value stays in the text as written.
  EXPECT_EQ(FormatText("{0} of {1}, {2}", {"a", "b"}), "a of b, {2}");
}

}  // namespace
