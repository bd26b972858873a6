// The video editor mode: the gold button opens the editor popup, which jumps to a level,
// changes the background and plays a vibration pulse; bad field texts do nothing.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "framework/ui_input_field.h"
#include "screens/home_fixture.h"
#include "screens/video/html_color.h"
#include "screens/video/popup_video_editor.h"

using namespace home_testing;

namespace {

// Short forms double each digit, alpha included: the last 8 of #f808 becomes 0x88, and 136 / 255
// is 0.5333. Names are read in either case but take no hash, so #red is refused.
TEST(HtmlColor, ReadsTheWebForms) {
  const struct {
    const char* text;
    std::optional<uint32_t> rgb;
    float alpha;
  } cases[] = {{"#1d2748", 0x1d2748, 1},  {"#F80", 0xff8800, 1},   {"#ff880080", 0xff8800, 128 / 255.f},
               {"#f808", 0xff8800, 0.5333f}, {"teal", 0x008080, 1}, {"Red", 0xff0000, 1},
               {"#12345", std::nullopt, 0}, {"#gg0000", std::nullopt, 0}, {"#", std::nullopt, 0},
               {"", std::nullopt, 0},       {"#red", std::nullopt, 0}};
  for (auto& c : cases) {
    auto color = ParseHtmlColor(c.text);
    ASSERT_EQ(color.has_value(), c.rgb.has_value()) << c.text;
    // A refused text has no expected colour either, and reading c.rgb past this point would be
    // undefined.
    if (!color) continue;
    engine::Color want = engine::Color::Hex(*c.rgb, c.alpha);
    // The tolerance covers the rounded alpha in the table.
    EXPECT_NEAR(color->r, want.r, 1e-3) << c.text;
    EXPECT_NEAR(color->g, want.g, 1e-3) << c.text;
    EXPECT_NEAR(color->b, want.b, 1e-3) << c.text;
    EXPECT_NEAR(color->a, want.a, 1e-3) << c.text;
  }
}

class VideoEditorTest : public HomeFixture {
 protected:
  // The override is static and would otherwise carry one test's background into the next.
  void TearDown() override {
    PopupVideoEditor::ResetBackgroundOverride();
    HomeFixture::TearDown();
  }
  // Pressing the field gives it the focus and Return ends the entry. Keys are added to what the
  // field already holds, so a test that wants a new text starts with one backspace for each old
  // character. The assertion leaves only this helper, not the test that called it.
  void Type(const std::string& field, const std::string& keys) {
    ASSERT_TRUE(Press(field));
    for (char k : keys) harness->PressKey(k == '\b' ? engine::KeyBackspace : int(k));
    harness->PressKey(engine::KeyReturn);
  }
};

TEST_F(VideoEditorTest, TheGoldButtonOpensTheEditorOnlyInTheEditorMode) {
  OpenHome();
  ASSERT_TRUE(Press("btnCoin"));
  EXPECT_FALSE(Shown<PopupVideoEditor>());
  EXPECT_EQ(Dump("home").at("mainLayer").at("tab"), "Shop");

  // The mode is switched on with the home screen already open, so the button has to look at it on
  // each press.
  Config::BUILD_VIDEO_EDT_ON = true;
  ASSERT_TRUE(Press("btnCoin"));
  harness->RunFor(0.4);
  EXPECT_TRUE(Shown<PopupVideoEditor>());
}

TEST_F(VideoEditorTest, PlayLevelTakesALevelNumberAndStartsIt) {
  Config::BUILD_VIDEO_EDT_ON = true;
  OpenHome();
  ASSERT_TRUE(Press("btnCoin"));
  harness->RunFor(0.4);
  engine::LogCapture log;
  Type("inputFieldLv", "0");
  ASSERT_TRUE(Press("btnPlayLevel"));
  EXPECT_EQ(User().mLevel, 11);
  EXPECT_TRUE(log.Contains("is not a level"));
  // The backspace removes the 0. The field takes 351 as typed; it is the button that refuses it,
  // and the level stays at 11.
  Type("inputFieldLv", "\b351");
  EXPECT_EQ(Popup<PopupVideoEditor>()->inputFieldLv->text(), "351");
  ASSERT_TRUE(Press("btnPlayLevel"));
  EXPECT_EQ(User().mLevel, 11);

  // Three backspaces clear 351. The saved level counts from zero, so typing 40 stores 39.
  Type("inputFieldLv", "\b\b\b40");
  ASSERT_TRUE(Press("btnPlayLevel"));
  EXPECT_EQ(User().mLevel, 39);
  EXPECT_NE(SavedText().find("\"mLevel\":39,"), std::string::npos);
  // Leaves time for the change from the home scene to the game scene.
  harness->RunFor(3.5);
  EXPECT_EQ(ActiveScene(), "GamePlay");
}

TEST_F(VideoEditorTest, TheBackgroundAndTheHapticFieldsActOnlyOnWellFormedTexts) {
  Config::BUILD_VIDEO_EDT_ON = true;
  OpenHome();
  ASSERT_TRUE(Press("btnCoin"));
  harness->RunFor(0.4);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const engine::Color before = camera->backgroundColor;
  Type("inputFieldColor", "12345");  // five digits: no colour
  ASSERT_TRUE(Press("btnChangeBg"));
  EXPECT_EQ(camera->backgroundColor.r, before.r);
  // A refused text must not leave an override behind, as well as not touching the camera.
  EXPECT_FALSE(PopupVideoEditor::BackgroundOverride());
  // Five backspaces clear 12345 before the six digits of pure red.
  Type("inputFieldColor", "\b\b\b\b\bff0000");
  ASSERT_TRUE(Press("btnChangeBg"));
  EXPECT_FLOAT_EQ(camera->backgroundColor.r, 1);
  EXPECT_FLOAT_EQ(camera->backgroundColor.g, 0);
  ASSERT_TRUE(PopupVideoEditor::BackgroundOverride());

  // One number alone is not enough. The next entry adds to it and makes 40,128, which is the first
  // text that vibrates.
  Type("inputFieldHaptic", "40");
  ASSERT_TRUE(Press("btnPlayHaptic"));
  Type("inputFieldHaptic", ",128");
  ASSERT_TRUE(Press("btnPlayHaptic"));
  std::vector<std::vector<std::string>> pulses;  // every button press also pulses for 20 ms
  for (auto& c : native.CallsTo("vibrationTime"))
    if (c.args.at(0) != "20") pulses.push_back(c.args);
  EXPECT_EQ(pulses, (std::vector<std::vector<std::string>>{{"40", "128"}})) << "only the full pair vibrates";
}

}  // namespace
