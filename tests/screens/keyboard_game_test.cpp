// The keyboard in a player's level: the Back booster's keys going the button's way, the
// designers' keys kept out of a player's hands, the popup buttons reached by Tab, and the
// board's look settings acting at once and persisting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/ball.h"
#include "board/board_art.h"
#include "data/play_options.h"
#include "engine/files.h"
#include "engine/input.h"
#include "framework/gm_button.h"
#include "framework/popup_key_focus.h"
#include "online/build_switches.h"
#include "online/loading_manager.h"
#include "screens/game/popup_give_up.h"
#include "screens/game/popup_victory.h"
#include "screens/game_fixture.h"
#include "screens/popup_settings.h"
#include "store/popup_controls.h"

namespace game_test {
namespace {

using KeyboardGame = GameTest;

// Collected by stack, then layer, then slot, with empty slots skipped. The pointers are the
// board's own, so they serve only while that board stands.
std::vector<Ball*> BallsOnBoard() {
  std::vector<Ball*> out;
  for (Tube* t : GameManager::Instance->tubes)
    for (const auto& layer : t->ballLayers)
      for (Ball* b : layer.ballsInTube)
        if (b) out.push_back(b);
  return out;
}

// Null when the block has no such child or the child is not a sprite, so callers check before
// using it.
engine::Sprite* SymbolOf(Ball& b) { return dynamic_cast<engine::Sprite*>(b.sortingGroup->Find("Symbol")); }

PopupKeyFocus* KeyFocus() { return GM_Menu::Instance()->FindChildOfType<PopupKeyFocus>(); }

std::vector<std::string> Names(const std::vector<GM_Button*>& buttons) {
  std::vector<std::string> out;
  for (GM_Button* b : buttons) out.push_back(b->Name());
  return out;
}

// The first tap picks up the run and the second drops it, with a frame between them and a second
// for the move to finish. A failed assertion leaves only this helper; the calling test carries on.
void Move(testing_support::Harness& h, int from, int to) {
  ASSERT_TRUE(GameManager::Instance->TapTube(GameManager::Instance->tubes[size_t(from)]));
  h.Frames(1);
  ASSERT_TRUE(GameManager::Instance->TapTube(GameManager::Instance->tubes[size_t(to)]));
  h.RunFor(1.0);
}

// The loading cover takes keys as it takes taps: a stack's key pressed while it covers the
// board being built behind it picks nothing up; the same key once it has gone does.
TEST_F(KeyboardGame, TheLoadingCoverTakesKeysAsItTakesTaps) {
  StartAt(1);
  LoadingManager::Instance()->LoadScene(LoadingManager::scenePlay, false, true);
  for (double at : {0.2, 0.85, 0.2, 0.6}) {  // fading in, the swap, the new board under it, fading out
    h->RunFor(at);
    ASSERT_TRUE(LoadingManager::Instance()->IsLoading());
    h->PressKey('1');
    if (GameManager::Instance) {
      EXPECT_TRUE(GameManager::Instance->selectedBalls.empty()) << "at +" << at;
    }
  }
  WaitForBoard();
  h->RunFor(3.5);  // the level's banner
  ASSERT_TRUE(Gm().selectedBalls.empty());
  h->PressKey('1');
  h->Frames(2);
  EXPECT_FALSE(Gm().selectedBalls.empty()) << "the key reaches the board once the cover is gone";
}

TEST_F(KeyboardGame, CtrlZAndBackspaceAreTheBackBoosterWithItsCostAndItsAdvert) {
  StartAt(1, R"({"ad_type":1})");
  ASSERT_EQ(User().mNumBoosterBack, 3);
  h->PressKey(engine::KeyCtrl | 'z');
  EXPECT_EQ(User().mNumBoosterBack, 3) << "nothing to undo costs nothing";
  Move(*h, 0, 3);
  h->PressKey(engine::KeyCtrl | 'z');
  h->Frames(1);
  EXPECT_TRUE(Gm().moveHistory.empty());
  // The undo took one from the stock of three; the Backspace further down takes the next, leaving
  // one.
  EXPECT_EQ(User().mNumBoosterBack, 2);
  h->RunFor(1.0);
  Move(*h, 0, 3);
  h->PressKey(engine::KeyBackspace);
  h->RunFor(1.0);
  EXPECT_TRUE(Gm().moveHistory.empty());
  EXPECT_EQ(User().mNumBoosterBack, 1);
  EXPECT_EQ(Scr().Slot(BoosterItem::Back)->txtNum->text, "1");
  // With none left the key asks for an advert, as the button does.
  User().mNumBoosterBack = 0;
  // The stock was set directly on the user data, so the slot is reloaded before the key is tried.
  Scr().ReloadItem(BoosterItem::Back);
  h->PressKey(engine::KeyF1);
  // Exactly one call in the whole test so far, which also shows that the earlier undos, made with
  // stock in hand, asked for no advert.
  ASSERT_EQ(native.CallsTo("showGiftWithType").size(), 1u);
  EXPECT_EQ(native.CallsTo("showGiftWithType")[0].args.at(1), "AddItemBack");
  // Plain Z and B are no booster keys any more.
  h->RunFor(1.0);
  Move(*h, 0, 3);
  // With stock available again, a history that still holds its one move shows that the keys did
  // nothing, not that the booster had run out.
  User().mNumBoosterBack = 2;
  h->PressKey('z');
  h->PressKey('b');
  h->Frames(1);
  EXPECT_EQ(Gm().moveHistory.size(), 1u);
}

TEST_F(KeyboardGame, TheDesignersKeysNeedTheDesignerSettingAndShift) {
  StartAt(5);
  h->PressKey('t');
  h->PressKey(engine::KeyShift | 't');
  h->RunFor(2.0);
  EXPECT_EQ(Shown<PopupVictory>(), nullptr) << "a player's level takes no designer key";
  EXPECT_EQ(Gm().mGameState, GameState::Play);

  // The switch is static and would carry over into later tests. The checks made while it is on do
  // not end the test on failure, so the line turning it off is always reached.
  Config::DESIGNER_KEYS_ON = true;
  h->PressKey('t');
  h->RunFor(2.0);
  EXPECT_EQ(Shown<PopupVictory>(), nullptr) << "T alone is a stack's key";
  h->PressKey(engine::KeyShift | 't');
  h->RunFor(2.0);
  Config::DESIGNER_KEYS_ON = false;
  EXPECT_NE(Shown<PopupVictory>(), nullptr);
}

TEST_F(KeyboardGame, TheArrowKeysMoveTheHighlightToTheNearestButtonThatWay) {
  StartAt(5);
  h->PressKey(engine::KeyEscape);
  h->RunFor(0.6);
  PopupSettings* settings = Shown<PopupSettings>();
  ASSERT_NE(settings, nullptr);
  h->PressKey(engine::KeyDown);
  ASSERT_EQ(KeyFocus()->Focused(), settings->btnX) << "the first arrow lights the first button";
  const struct {
    int key;
    const char* lit;
  } steps[] = {{engine::KeyDown, "btnBgMusic"}, {engine::KeyDown, "btnBgSfx"},   {engine::KeyUp, "btnBgMusic"},
               {engine::KeyDown, "btnBgSfx"},   {engine::KeyDown, "btnShake"},   {engine::KeyDown, "btnSymbols"},
               {engine::KeyDown, "btnContrast"}, {engine::KeyDown, "btnKeyLabels"}, {engine::KeyDown, "btnNotices"},
               // The toggles stand on the right: straight down is the right-hand button.
               {engine::KeyDown, "btnPolicy"},  {engine::KeyLeft, "btnLang"},    {engine::KeyRight, "btnPolicy"},
               {engine::KeyRight, "btnPolicy"}, {engine::KeyLeft, "btnLang"},    {engine::KeyDown, "btnControls"}, {engine::KeyDown, "btnHome"},
               {engine::KeyDown, "btnHome"}};
  for (const auto& step : steps) {
    h->PressKey(step.key);
    ASSERT_NE(KeyFocus()->Focused(), nullptr);
    EXPECT_EQ(KeyFocus()->Focused()->Name(), step.lit) << "after key " << step.key;
  }
  EXPECT_EQ(Gm().selectedBalls.size(), 0u) << "the arrows were the popup's, not the board's ring";
}

TEST_F(KeyboardGame, TabWalksThePopupsButtonsInReadingOrderAndEnterPressesTheOneItIsOn) {
  StartAt(5);
  h->PressKey(engine::KeyEscape);
  h->RunFor(0.6);
  PopupSettings* settings = Shown<PopupSettings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Names(PopupKeyFocus::FocusOrder(*settings)),
            (std::vector<std::string>{"btnX", "btnBgMusic", "btnBgSfx", "btnShake", "btnSymbols", "btnContrast",
                                      "btnKeyLabels", "btnNotices", "btnLang", "btnPolicy", "btnControls",
                                      "btnHome"}));
  EXPECT_EQ(KeyFocus()->Focused(), nullptr) << "no highlight until Tab";
  h->PressKey(engine::KeyReturn);
  EXPECT_NE(Shown<PopupSettings>(), nullptr) << "Enter without a highlight presses nothing";

  for (int i = 0; i < 5; ++i) h->PressKey(engine::KeyTab);
  ASSERT_EQ(KeyFocus()->Focused(), settings->btnSymbols);
  EXPECT_NE(settings->btnSymbols->Find("KeyFocus"), nullptr) << "the highlight shows on the button";
  h->PressKey(engine::KeyShift | engine::KeyTab);
  EXPECT_EQ(KeyFocus()->Focused(), settings->btnShake);
  h->PressKey(engine::KeyTab);
  h->PressKey(engine::KeyReturn);
  h->Frames(1);
  EXPECT_TRUE(PlayOptions::ColourSymbols());
  EXPECT_TRUE(Gm().selectedBalls.empty()) << "the Enter was the popup's, not the board's";
  // Back past the first button to the last, which opens its question over the settings.
  for (int i = 0; i < 5; ++i) h->PressKey(engine::KeyShift | engine::KeyTab);
  ASSERT_EQ(KeyFocus()->Focused(), settings->btnHome);
  h->PressKey(engine::KeyReturn);
  h->RunFor(0.5);
  ASSERT_NE(Shown<PopupGiveUp>(), nullptr);
  EXPECT_EQ(KeyFocus()->Focused(), nullptr) << "a new popup on top starts without a highlight";
  h->PressKey(engine::KeyEscape);
  h->RunFor(0.5);

  // The controls card lists the keys, and closes from the keyboard too.
  ASSERT_TRUE(h->TapButton("btnControls"));
  h->RunFor(0.5);
  auto* controls = Shown<PopupControls>();
  ASSERT_NE(controls, nullptr);
  // Every key the game answers to has its row.
  std::string keys;
  for (const auto& row : PopupControls::Rows()) keys += row.first + " | ";
  for (const char* key : {"1–9", "Arrow", "Enter", "Ctrl+Z", "F2", "F3", "?", "Tab", "Esc", "F11"})
    EXPECT_NE(keys.find(key), std::string::npos) << key << " is missing from " << keys;
  h->PressKey(engine::KeyTab);
  h->PressKey(engine::KeyReturn);
  h->RunFor(0.6);
  EXPECT_EQ(Shown<PopupControls>(), nullptr);
  EXPECT_NE(Shown<PopupSettings>(), nullptr);
}

TEST_F(KeyboardGame, TheLookSettingsRedrawTheBoardAtOnceAndPersist) {
  StartAt(5);
  // Taken before the settings open. The same order is used for the pictures stored in "before", so
  // index i means the same block in every loop below.
  const std::vector<Ball*> balls = BallsOnBoard();
  ASSERT_FALSE(balls.empty());
  std::vector<engine::ArtRef> before;
  for (Ball* b : balls) {
    // With the option off, a symbol may be missing altogether or present but inactive; both count
    // as not shown.
    EXPECT_TRUE(SymbolOf(*b) == nullptr || !SymbolOf(*b)->ActiveSelf());
    before.push_back(b->_spriteRenderer->art);
  }
  ASSERT_TRUE(h->TapButton("btnSetting"));
  h->RunFor(0.5);
  ASSERT_TRUE(h->TapButton("btnSymbols"));
  ASSERT_TRUE(h->TapButton("btnContrast"));
  // The third option was not touched and must stay off.
  EXPECT_EQ(PopupSettings::OptionStates(), (std::array<bool, 3>{true, true, false}));

  std::set<const engine::SpriteArt*> shapes;
  std::set<int> colours;
  for (size_t i = 0; i < balls.size(); ++i) {
    Ball& b = *balls[i];
    engine::Sprite* symbol = SymbolOf(b);
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->ActiveSelf());
    EXPECT_EQ(symbol->art, board_art::SymbolArt(b.id));
    // Collects the address of the art, not its contents, so blocks of one colour have to share a
    // single art object.
    shapes.insert(symbol->art.get());
    colours.insert(b.id);
    EXPECT_NE(b._spriteRenderer->art, before[i]) << "the block takes the high-contrast palette at once";
    EXPECT_EQ(b._spriteRenderer->art, board_art::BallArt(b.id));
    // A covered block keeps its secret: its cover lies over its symbol.
    if (b.hiddenLayer) {
      // The higher sorting order is drawn later and so covers the symbol.
      EXPECT_GT(b.hiddenLayer->sortingOrder, symbol->sortingOrder);
    }
  }
  // Three colours on the board must give three art objects. Fewer would mean two colours share a
  // symbol, more that one colour has several.
  EXPECT_EQ(shapes.size(), colours.size()) << "one symbol per colour";
  // The board's per-colour pictures follow, so a stage built later looks the same.
  for (size_t id = 0; id < Gm().ballSprites.size(); ++id) EXPECT_EQ(Gm().ballSprites[id], board_art::BallArt(int(id)));

  // Written through at once.
  auto text = engine::ReadFile(h->DataDir() / "prefs.json");
  // Read while the game is still running, so the settings cannot have waited for a shutdown to be
  // stored. A missing key reads as 0 below and fails the check.
  ASSERT_TRUE(text);
  const auto stored = nlohmann::json::parse(*text);
  EXPECT_EQ(stored.value(PlayOptions::KEY_COLOUR_SYMBOLS, 0), 1);
  EXPECT_EQ(stored.value(PlayOptions::KEY_HIGH_CONTRAST, 0), 1);

  // The same buttons switch both options off again, and each block must return to the very picture
  // it had at the start.
  ASSERT_TRUE(h->TapButton("btnSymbols"));
  ASSERT_TRUE(h->TapButton("btnContrast"));
  for (size_t i = 0; i < balls.size(); ++i) {
    EXPECT_FALSE(SymbolOf(*balls[i])->ActiveSelf());
    EXPECT_EQ(balls[i]->_spriteRenderer->art, before[i]);
  }
}

TEST(ColourSymbols, FourteenShapesThatDifferInOutline) {
  testing_support::Harness h;  // the options are read from its data folder
  // Different pictures are not enough: each symbol's shape must differ from every other's.
  std::set<std::string> outlines;
  for (int id = 0; id < kColorCount; ++id) {
    const engine::ArtRef art = board_art::SymbolArt(id);
    ASSERT_TRUE(art && !art->parts.empty());
    const engine::ShapePart& p = art->parts[0];
    EXPECT_GT(p.outlineWidth, 0) << "colour " << id << " has an edge of its own";
    std::string key = std::to_string(int(p.kind)) + ":" + std::to_string(p.rotation) + ":" +
                      std::to_string(p.points.size()) + ":" + std::to_string(p.size.x / p.size.y);
    for (auto v : p.points) key += ":" + std::to_string(int(v.x * 100)) + "," + std::to_string(int(v.y * 100));
    EXPECT_TRUE(outlines.insert(key).second) << "colour " << id << " repeats another's shape";
  }
}

}  // namespace
}  // namespace game_test
