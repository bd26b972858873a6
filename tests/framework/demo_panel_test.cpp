// The showcase scene end to end: the popup opens by itself, Claim flies the coins into the
// counter with a toast and closes the popup, and the screen's button opens it again.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "framework/driver_registry.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/sound_manager.h"
#include "screens/demo_panel.h"
#include "support/harness.h"

namespace {

class DemoPanelTest : public ::testing::Test {
 protected:
  DemoPanelTest() {
    engine::Audio::SetCurrent(&audio);
    RegisterDemoScene(h.Engine().Scenes());
    h.LoadScene("Demo");
  }
  ~DemoPanelTest() override {
    h.Engine().Shutdown();
    engine::Audio::SetCurrent(nullptr);
  }
  nlohmann::json Dump() { return DriverRegistry::DumpSections(); }
  DemoPanel* Popup() { return GM_Menu::Instance()->GetPopupByName<DemoPanel>(); }

  engine::Audio audio;
  testing_support::Harness h;
};

TEST_F(DemoPanelTest, ClaimingFliesTheCoinsShowsAToastAndClosesThePopup) {
  EXPECT_EQ(Popup(), nullptr) << "the popup waits a moment before it opens";
  h.RunFor(0.4);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_TRUE(Popup()->IsShown());
  ASSERT_NE(GM_SoundManager::Instance(), nullptr);
  EXPECT_EQ(Dump()["panels"]["popups"][0]["name"], "DemoPanel");
  h.RunFor(1.0);  // the entrance is over

  int gold = Dump()["demo"]["gold"];
  ASSERT_TRUE(h.TapButton("Claim"));
  EXPECT_FALSE(Popup()->btnClaim->Interacable) << "a reward is claimed once";
  EXPECT_EQ(Dump()["toasts"], nlohmann::json::array({"Gold collected!"}));
  EXPECT_EQ(Dump()["demo"]["gold"], gold) << "the gold arrives with the coins";
  h.RunFor(1.3);
  EXPECT_EQ(Dump()["demo"]["gold"], gold + 80);
  h.RunFor(0.5);
  EXPECT_FALSE(Popup()->IsShown());

  ASSERT_TRUE(h.TapButton("OpenReward"));
  EXPECT_TRUE(Popup()->IsShown());
  EXPECT_TRUE(Popup()->btnClaim->Interacable);
}

}  // namespace
