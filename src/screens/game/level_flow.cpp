// The level's life in the play scene: opening it (lesson gifts, the board, the game screen,
// the lessons and banners), the stage sequence, the victory and what it pays, giving up and
// retrying.
#include "screens/game/level_flow.h"

#include <algorithm>

#include "board/game_manager.h"
#include "board/tube.h"
#include "data/economy/win_credit.h"
#include "data/booster_tutorial.h"
#include "data/kest_user_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/tween_shortcuts.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/sound_manager.h"
#include "hub/world_messenger.h"
#include "device/game_helper.h"
#include "online/loading_manager.h"
#include "online/my_app.h"
#include "screens/daily/daily_play.h"
#include "screens/game/popup_victory.h"
#include "screens/game/screen_game.h"
#include "screens/intro/intro_popups.h"

namespace {

// With a banner the follow-up comes after 1.2 + 2.7 = 3.9 seconds, without one after 1.0.
constexpr double kBannerDelay = 1.2, kBannerShown = 2.7, kPlainDelay = 1.0;
constexpr double kStageBannerDelay = 0.5, kStageBannerShown = 1.0;
// PlayAssist waits 0.5 after a watched win before it puts the player's own result back, and the
// popup must open after that. Keep this delay clearly longer.
constexpr double kVictoryPopupDelay = 1.5;

Kest_UserData* Store() { return Kest_UserData::Instance(); }

void SetShown(engine::Node* n, bool shown) {
  if (n) n->SetActive(shown);
}

}  // namespace

// Sets the level number, then the screen, then the board, then starts the lessons. The screen has
// to be in gm.scr before the board is built, since BoardBuilt, StageShown and MovesCounted skip
// their screen updates without one.
void LevelFlow::Open() {
  GameManager& gm = gm_;
  WorldMessenger::isInPlayScene = !gm.designerLevel;
  Kest_UserData* store = Store();
  if (gm.designerLevel) {
    // Board numbers start at 1 and mLevel at 0: number 7 gives 6. A missing board, or a number
    // below 1, gives 0.
    gm.mLevel = std::max(0, gm.designerBoard ? gm.designerBoard->levelNumber - 1 : 0);
  } else {
    gm.mLevel = store ? store->dataUser.mLevel : 0;
  }
  if (GM_Menu* menu = GM_Menu::Instance())
    gm.scr = menu->DoShow<ScreenGame>(PanelType::Screen, ShowType::DissmissCurrent);
  ScreenGame* scr = gm.scr;
  if (scr) scr->gameManager = &gm;

  if (!gm.designerLevel) {
    // These flags have to be set before QueueAction starts below, as it picks its lesson by them.
    if (auto gift = GiveBoosterTutorialGift(gm.mLevel)) {
      if (*gift == TutorialType::IntroKey) gm.isTutLocker = true;
      if (*gift == TutorialType::IntroHidden) gm.isTutHidden = true;
    }
  }
  gm.playStack = MyApp::GetConfigMultipleLevels();
  if (gm.designerLevel) {
    if (gm.designerBoard) gm.BuildBoard(*gm.designerBoard);
  } else {
    gm.LoadLevel(0);
  }

  if (scr) {
    if (gm.mLevel == 0) {
      SetShown(scr->btnReplay, false);
      SetShown(scr->btnSetting, false);
      SetShown(scr->txtLevel, false);
      SetShown(scr->txtMoves, false);
    }
    gm.mBtnBoosterHidden = scr->btnHidden;
    scr->SetLevelLang();
    scr->ShowMoves(gm.movesMade);
  }
  // Started last, because the lessons index the stacks that the build has just made.
  if (!gm.designerLevel) gm.StartCoroutine(QueueAction());
  ShowBackground();
}

void LevelFlow::StageShown(int32_t stage) {
  if (gm_.scr) gm_.scr->InitMultiStage(stage);
  // The first stage, 0, gets no stage banner; the level's own opening covers it.
  if (stage > 0) gm_.StartCoroutine(VisualizeStage());
}

void LevelFlow::BoardBuilt() { InitBoosterBar(); }

void LevelFlow::MovesCounted(int32_t moves) {
  if (gm_.scr) gm_.scr->ShowMoves(moves);
}

// Ordinary levels keep the background already in place, and hard wins over special when both hold.
void LevelFlow::ShowBackground() {
  if (!gm_.bgr || gm_.designerLevel) return;
  if (gm_.IsLevelHard()) {
    gm_.bgr->art = gm_.sprBgHard;
  } else if (gm_.IsLevelSpecial()) {
    gm_.bgr->art = gm_.sprBgSpecial;
  }
}

// Without a store the counts are 0 and the Back lesson counts as not done. It runs from
// BoardBuilt, so the locker and hidden flags are read after a build.
void LevelFlow::InitBoosterBar() {
  if (!gm_.scr) return;
  Kest_UserData* store = Store();
  const DataUser* wallet = store ? &store->dataUser : nullptr;
  const bool backLesson = store && store->dataTutorial.IsDone(TutorialType::IntroBack);
  gm_.scr->InitializeItem({
      {BoosterItem::Back, wallet ? wallet->mNumBoosterBack : 0, !backLesson},
      {BoosterItem::Key, wallet ? wallet->mNumBoosterKey : 0, !gm_.lvContainLocker},
      {BoosterItem::Hidden, wallet ? wallet->mNumBoosterHidden : 0, !gm_.lvContainHidden},
  });
}

// ---- Lessons and banners -------------------------------------------------------------------

engine::Routine LevelFlow::ForcedTap(int32_t tube) {
  GameManager& gm = gm_;
  // Names the one stack to tap, then sleeps until forceWait is cleared from outside this
  // coroutine. mForceTube stays set afterwards, so the lesson must put it back to -1 when it ends.
  gm.mForceTube = tube;
  gm.forceWait = true;
  co_await engine::WaitWhile([&gm] { return gm.forceWait; });
}

engine::Routine LevelFlow::QueueAction() {
  GameManager& gm = gm_;
  ScreenGame* scr = gm.scr;
  auto highlight = [&gm](int32_t i, bool on) {
    if (i >= 0 && i < int32_t(gm.tubes.size())) gm.tubes[size_t(i)]->SetHighlight(on);
  };
  // The first lesson asks for stacks 1, 2 and 0 in turn, moving the highlight along with each. A
  // board with fewer than three stacks skips it and goes straight to the banner.
  if (gm.mLevel == 0 && scr && gm.tubes.size() >= 3) {
    scr->PlayTutorial(TutorialType::First, 0);
    highlight(1, true);
    co_await ForcedTap(1);
    scr->PlayTutorial(TutorialType::First, 1);
    highlight(1, false);
    highlight(2, true);
    co_await ForcedTap(2);
    scr->PlayTutorial(TutorialType::First, 2);
    highlight(2, false);
    highlight(0, true);
    co_await ForcedTap(0);
    scr->PlayTutorial(TutorialType::First, 3);
    highlight(0, false);
    gm.mForceTube = -1;
  } else if (gm.mLevel == 2 && gm.isTutLocker && scr && gm.tubes.size() >= 2) {
    scr->PlayTutorial(TutorialType::IntroKey, 0);
    highlight(0, true);
    co_await ForcedTap(0);
    highlight(1, true);
    highlight(0, false);
    co_await ForcedTap(1);
    highlight(1, false);
    gm.mForceTube = -1;
    scr->PlayTutorial(TutorialType::IntroKey, 1);
    co_await engine::WaitWhile([&gm] { return gm.forceWait; });
  } else if (gm.mLevel == 4 && gm.isTutHidden && scr) {
    scr->PlayTutorial(TutorialType::IntroHidden, 0);
    gm.forceBooster = true;
  }
  // The level is copied so that the callback carries its own value.
  const int32_t level = gm.mLevel;
  co_await ActiveLevelSpecial([level] { ShowMechanicIntro(level); });
}

engine::Routine LevelFlow::ActiveLevelSpecial(std::function<void()> onComplete) {
  GameManager& gm = gm_;
  // A level that is both hard and special shows the hard banner.
  engine::Node* banner = gm.IsLevelHard() ? gm.objHardUi : (gm.IsLevelSpecial() ? gm.objSpecialUi : nullptr);
  if (banner) {
    co_await engine::Wait(kBannerDelay);
    banner->SetActive(true);
    // It pops in with an overshoot, so the player notices it before the board.
    banner->SetLocalScale({0.4f, 0.4f, 1});
    engine::DOScale(banner, 1.f, 0.35f).SetEase(engine::Ease::OutBack);
    PlaySfx(SoundName::HardLevel);
    co_await engine::Wait(kBannerShown);
    banner->SetActive(false);
  } else {
    co_await engine::Wait(kPlainDelay);
  }
  // Runs once the banner is hidden again, so what it opens does not overlap it. An empty function
  // is allowed.
  if (onComplete) onComplete();
}

engine::Routine LevelFlow::VisualizeStage() {
  GameManager& gm = gm_;
  co_await engine::Wait(kStageBannerDelay);
  if (!gm.mAnimStage) co_return;
  gm.mAnimStage->Stop();
  // mStage counts from 0, so 1 is the second stage and plays "st2"; any other value plays "st3".
  gm.mAnimStage->SetAnimation(gm.mStage == 1 ? "st2" : "st3", false);
  gm.mAnimStage->SetActive(true);
  co_await engine::Wait(kStageBannerShown);
  gm.mAnimStage->SetActive(false);
}

// ---- The end of a level --------------------------------------------------------------------

engine::Routine LevelFlow::Won() {
  GameManager& gm = gm_;
  // The first lesson's last words ("sort all blocks") have been followed: they would stay up,
  // dimmed, under the victory.
  if (gm.scr) gm.scr->objTuts[0]->SetActive(false);
  Kest_UserData* store = Store();
  // A watched best solution comes through here too: PlayAssist turns designerLevel on while it
  // plays, so winning the board again credits nothing. The flag is read before the wait, and
  // PlayAssist restores it during that wait.
  if (gm.designerLevel || !store) {
    // A designer's board: the victory shows, nothing is credited or saved. The day's board
    // keeps its own results and pays its own reward.
    gm.wonLevel = DailyPlay::Playing() ? DailyPlay::SettleWin(gm.movesMade, !gm.boardSkipped)
                                       : SettleWin(gm.mLevel + 1, gm.movesMade, {}, false, !gm.boardSkipped);
    co_await engine::Wait(kVictoryPopupDelay);
    if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShow<PopupVictory>(PanelType::Popup, ShowType::NotHide);
    co_return;
  }
  DataUser& user = store->dataUser;
  user.loseStrike = 0;
  GameHelper::SetFirUserProperty("lose_streak", "0");
  user.winStreak += 1;
  GameHelper::SetFirUserProperty("win_streak", std::to_string(user.winStreak));
  // The level is copied before the win is credited, so every later step speaks of the level just
  // won even if mLevel changes. It counts from 0, hence won + 1 for the settled number: 5 is
  // settled as 6.
  const int32_t won = user.mLevel;
  gm.wonLevel = SettleWin(won + 1, gm.movesMade, PlayedBoards(won + 1, gm.playStack), true, !gm.boardSkipped);
  if (won == 5 || won == 15)
    if (MyApp* app = MyApp::Instance()) app->RequestDeviceNotify();
  if (won == 6) GameHelper::rate();
  GameHelper::LogEvtLevelEnd("win");
  // Credited before the wait, so the payment does not depend on the popup being reached.
  economy::Execute(economy::CreditWin{won}, store);
  co_await engine::Wait(kVictoryPopupDelay);
  if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShow<PopupVictory>(PanelType::Popup, ShowType::NotHide);
}

void LevelFlow::ReloadScene() {
  if (gm_.designerLevel || !LoadingManager::Instance()) {
    engine::Engine::Get().Scenes().LoadScene(LoadingManager::scenePlay);
    return;
  }
  LoadingManager::Instance()->LoadScene(LoadingManager::scenePlay, false, true);
}

void LevelFlow::Retry() {
  if (!gm_.designerLevel) GameHelper::LogEvtLevelStart(gm_.mLevel, "Retry");
  ReloadScene();
}

// The same reload as a retry: a player's level number is read from the store again in Open, so a
// changed mLevel there is what brings up another level.
void LevelFlow::NextLevel() { ReloadScene(); }

void LevelFlow::GoHome() {
  // The day's board is a designer's board as well, but it leads back to the main scene; other
  // designer's boards have no home and just reload.
  if ((gm_.designerLevel && !DailyPlay::Playing()) || !LoadingManager::Instance()) {
    ReloadScene();
    return;
  }
  LoadingManager::Instance()->LoadScene(LoadingManager::sceneMain, false, true);
}

void LevelFlow::Lose(bool) {
  // Sound stops for every kind of board, so this comes before the returns below.
  if (GM_SoundManager* sounds = GM_SoundManager::Instance()) sounds->StopThreadSound();
  if (gm_.designerLevel) return;  // a designer's board costs nothing
  Kest_UserData* store = Store();
  if (!store) return;
  store->dataUser.LoseInGame();
  // Saved straight after the change, so the loss is written before the scene is left.
  store->SaveData();
}
