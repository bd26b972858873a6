// The language choice of the settings: a player whose device language the game does not
// know starts in Vietnamese, picks English from the list, sees the texts on screen change
// at once, and keeps English on the next start.
#include <gtest/gtest.h>

#include "engine/platform.h"
#include "framework/gm_button.h"
#include "framework/text_keys.h"
#include "screens/home_fixture.h"
#include "screens/popup_settings.h"
#include "store/popup_language.h"

namespace home_testing {
namespace {

class LanguageChoice : public HomeFixture {
 protected:
  void TearDown() override {
    engine::Platform::SetDeviceLanguageOverride(std::nullopt);
    HomeFixture::TearDown();
  }
  LocalizationManager* Texts() { return LocalizationManager::Instance(); }
};

TEST_F(LanguageChoice, AFrenchDeviceStartsInVietnameseAndEnglishIsChosenAndKept) {
  engine::Platform::SetDeviceLanguageOverride(engine::SystemLanguage::French);
  Boot(SaveValues{});
  RegisterSettingsPopup();
  OpenHome();
  ASSERT_NE(Texts(), nullptr);
  EXPECT_EQ(Texts()->currentLanguage, "vi");

  ASSERT_TRUE(Press("btnSetting"));
  harness->RunFor(0.5);
  PopupSettings* settings = Popup<PopupSettings>();
  ASSERT_TRUE(settings && settings->IsShown());
  const std::string viTitle = Texts()->localizedText.at("vi").at("106");
  EXPECT_EQ(settings->txtTitle->text, viTitle);
  ScreenMain* shownHome = GM_Menu::Instance()->GetScreenByName<ScreenMain>();
  ASSERT_TRUE(shownHome && shownHome->textLv);
  ASSERT_EQ(shownHome->textLv->text, FormatText(Texts()->localizedText.at("vi").at("101"), {"12"}));
  ASSERT_TRUE(Press("btnLang"));
  harness->RunFor(0.5);
  PopupLanguage* choice = Popup<PopupLanguage>();
  ASSERT_TRUE(choice && choice->IsShown()) << "the button opens the list";
  EXPECT_EQ(PopupLanguage::Offered(), (std::vector<std::string>{"en", "vi"})) << "the languages the table holds";
  auto* vi = dynamic_cast<GM_Button*>(choice->frame->Find("btnLang_vi"));
  ASSERT_TRUE(vi && vi->buttonText);
  EXPECT_EQ(vi->buttonText->text, "Tiếng Việt") << "each in its own name";

  ASSERT_TRUE(Press("btnLang_en"));
  harness->RunFor(0.5);
  EXPECT_EQ(Texts()->currentLanguage, "en");
  EXPECT_FALSE(choice->IsShown());
  EXPECT_EQ(settings->txtTitle->text, "Settings") << "a caption built in Vietnamese follows";
  EXPECT_EQ(settings->btnLang->buttonText->text, Texts()->localizedText.at("en").at("110"));
  // A text made from a pattern keeps its number: the play button's "LEVEL 12".
  ScreenMain* home = GM_Menu::Instance()->GetScreenByName<ScreenMain>();
  ASSERT_TRUE(home && home->textLv);
  EXPECT_EQ(home->textLv->text, FormatText(Texts()->localizedText.at("en").at("101"), {"12"}));

  // The next start reads the kept choice from the preference file, whatever the device says.
  engine::Prefs::CloseShared();
  engine::Destroy(Texts());
  harness->Frames(1);
  ASSERT_EQ(Texts(), nullptr);
  LocalizationManager* next = harness->Engine().Scenes().PersistentScene()->AddRoot<LocalizationManager>();
  EXPECT_EQ(next->currentLanguage, "en");
}

}  // namespace
}  // namespace home_testing
