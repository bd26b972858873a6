// The terms and the privacy policy: with no address set the buttons show the game's own
// documents in a popup; with one set they send the player there instead.
#include <gtest/gtest.h>

#include "engine/platform.h"
#include "screens/home_fixture.h"
#include "screens/popup_settings.h"
#include "store/popup_document.h"
#include "store/popup_policy.h"

namespace home_testing {
namespace {

class Documents : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    Config::Settings().LINK_POLICY.clear();
    Config::Settings().LINK_TERMS.clear();
    engine::Platform::SetUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
    RegisterSettingsPopup();
    RegisterPolicyPopup();
    OpenHome();
  }
  void TearDown() override {
    engine::Platform::SetUrlOpener(nullptr);
    HomeFixture::TearDown();
  }
  std::vector<std::string> opened_;
};

TEST_F(Documents, WithNoAddressTheShippedDocumentsOpenInTheGame) {
  for (PopupDocument::Kind kind : {PopupDocument::Kind::Terms, PopupDocument::Kind::Privacy})
    EXPECT_GT(PopupDocument::Text(kind).size(), 200u) << "shipped with the game";

  ASSERT_TRUE(Press("btnSetting"));
  harness->RunFor(0.5);
  ASSERT_TRUE(Press("btnPolicy"));
  harness->RunFor(0.5);
  PopupDocument* doc = Popup<PopupDocument>();
  ASSERT_TRUE(doc && doc->IsShown());
  EXPECT_EQ(doc->Shown(), PopupDocument::Kind::Privacy);
  EXPECT_EQ(doc->txtTitle->text, "Privacy Policy");
  EXPECT_NE(doc->txtBody->text.find("analytics_events.jsonl"), std::string::npos) << doc->txtBody->text;
  ASSERT_TRUE(Press("btnClose"));
  harness->RunFor(0.5);
  EXPECT_FALSE(doc->IsShown());
  EXPECT_TRUE(Shown<PopupSettings>()) << "the settings stay under the document";

  // The start's policy popup uses the same documents; the terms come up in the same popup.
  ASSERT_NE(GM_Menu::Instance()->DoShow<PopupPolicy>(PanelType::Popup, ShowType::NotHide), nullptr);
  harness->RunFor(0.5);
  Popup<PopupPolicy>()->OpenLinkClick(0);
  harness->RunFor(0.5);
  EXPECT_TRUE(doc->IsShown());
  EXPECT_EQ(doc->Shown(), PopupDocument::Kind::Terms);
  EXPECT_NE(doc->txtBody->text.find("no value outside"), std::string::npos) << doc->txtBody->text;
  EXPECT_TRUE(opened_.empty());
}

TEST_F(Documents, AnAddressSetIsOpenedInsteadOfTheDocument) {
  Config::Settings().LINK_POLICY = "https://example.org/privacy";
  ASSERT_TRUE(Press("btnSetting"));
  harness->RunFor(0.5);
  ASSERT_TRUE(Press("btnPolicy"));
  harness->RunFor(0.5);
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://example.org/privacy"}));
  EXPECT_FALSE(Shown<PopupDocument>());
}

}  // namespace
}  // namespace home_testing
