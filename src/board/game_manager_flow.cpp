// The level's life in the play scene: opening it (lesson gifts, the board, the game screen,
// the lessons and banners), the stage sequence, the victory and what it pays, giving up and
// retrying, and leaving the app in the middle of a level.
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
#include "online/game_helper.h"
#include "online/loading_manager.h"
#include "online/my_app.h"
#include "screens/daily/daily_play.h"
#include "screens/game/popup_victory.h"
#include "screens/game/screen_game.h"
#include "screens/intro/intro_popups.h"

namespace {

constexpr double kBannerDelay = 1.2, kBannerShown = 2.7, kPlainDelay = 1.0;
constexpr double kStageBannerDelay = 0.5, kStageBannerShown = 1.0;
constexpr double kVictoryPopupDelay = 1.5;

Kest_UserData* Store() { return Kest_UserData::Instance(); }

void SetShown(engine::Node* n, bool shown) {
  if (n) n->SetActive(shown);
}

}  // namespace

void GameManager::Start() {
  if (playScene) OpenPlayScene();
}

bool GameManager::IsLevelHard() const {
  WorldMessenger* hub = WorldMessenger::Instance();
  return hub && hub->IsLevelHard(mLevel);
}

bool GameManager::IsLevelSpecial() const {
  WorldMessenger* hub = WorldMessenger::Instance();
  return hub && mLevel >= 0 && size_t(mLevel) < hub->listConfigLevels.size() &&
         hub->listConfigLevels[size_t(mLevel)] == WorldMessenger::CFG_LEVEL_SPECIAL;
}

void GameManager::OpenPlayScene() {
  WorldMessenger::isInPlayScene = !designerLevel;
  Kest_UserData* store = Store();
  if (designerLevel) {
    mLevel = std::max(0, designerBoard ? designerBoard->levelNumber - 1 : 0);
  } else {
    mLevel = store ? store->dataUser.mLevel : 0;
  }
  if (GM_Menu* menu = GM_Menu::Instance()) scr = menu->DoShow<ScreenGame>(PanelType::Screen, ShowType::DissmissCurrent);
  if (scr) scr->gameManager = this;

  if (!designerLevel) {
    if (auto gift = GiveBoosterTutorialGift(mLevel)) {
      if (*gift == TutorialType::IntroKey) isTutLocker = true;
      if (*gift == TutorialType::IntroHidden) isTutHidden = true;
    }
  }
  playStack = MyApp::GetConfigMultipleLevels();
  if (designerLevel) {
    if (designerBoard) BuildBoard(*designerBoard);
  } else {
    LoadLevel(0);
  }

  if (scr) {
    if (mLevel == 0) {
      SetShown(scr->btnReplay, false);
      SetShown(scr->btnSetting, false);
      SetShown(scr->txtLevel, false);
      SetShown(scr->txtMoves, false);
    }
    mBtnBoosterHidden = scr->btnHidden;
    scr->SetLevelLang();
    scr->ShowMoves(movesMade);
  }
  if (!designerLevel) StartCoroutine(QueueAction());
  ShowBackground();
}

void GameManager::ShowBackground() {
  if (!bgr || designerLevel) return;
  if (IsLevelHard()) {
    bgr->art = sprBgHard;
  } else if (IsLevelSpecial()) {
    bgr->art = sprBgSpecial;
  }
}

void GameManager::InitBoosterBar() {
  if (!scr) return;
  Kest_UserData* store = Store();
  const DataUser* wallet = store ? &store->dataUser : nullptr;
  const bool backLesson = store && store->dataTutorial.IsDone(TutorialType::IntroBack);
  scr->InitializeItem({
      {BoosterItem::Back, wallet ? wallet->mNumBoosterBack : 0, !backLesson},
      {BoosterItem::Key, wallet ? wallet->mNumBoosterKey : 0, !lvContainLocker},
      {BoosterItem::Hidden, wallet ? wallet->mNumBoosterHidden : 0, !lvContainHidden},
  });
}

// ---- Lessons and banners -------------------------------------------------------------------

engine::Routine GameManager::ForcedTap(int32_t tube) {
  mForceTube = tube;
  forceWait = true;
  co_await engine::WaitWhile([this] { return forceWait; });
}

engine::Routine GameManager::QueueAction() {
  auto highlight = [this](int32_t i, bool on) {
    if (i >= 0 && i < int32_t(tubes.size())) tubes[size_t(i)]->SetHighlight(on);
  };
  if (mLevel == 0 && scr && tubes.size() >= 3) {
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
    mForceTube = -1;
  } else if (mLevel == 2 && isTutLocker && scr && tubes.size() >= 2) {
    scr->PlayTutorial(TutorialType::IntroKey, 0);
    highlight(0, true);
    co_await ForcedTap(0);
    highlight(1, true);
    highlight(0, false);
    co_await ForcedTap(1);
    highlight(1, false);
    mForceTube = -1;
    scr->PlayTutorial(TutorialType::IntroKey, 1);
    co_await engine::WaitWhile([this] { return forceWait; });
  } else if (mLevel == 4 && isTutHidden && scr) {
    scr->PlayTutorial(TutorialType::IntroHidden, 0);
    forceBooster = true;
  }
  const int32_t level = mLevel;
  co_await ActiveLevelSpecial([level] { ShowMechanicIntro(level); });
}

engine::Routine GameManager::ActiveLevelSpecial(std::function<void()> onComplete) {
  engine::Node* banner = IsLevelHard() ? objHardUi : (IsLevelSpecial() ? objSpecialUi : nullptr);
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
  if (onComplete) onComplete();
}

engine::Routine GameManager::VisualizeStage() {
  co_await engine::Wait(kStageBannerDelay);
  if (!mAnimStage) co_return;
  mAnimStage->Stop();
  mAnimStage->SetAnimation(mStage == 1 ? "st2" : "st3", false);
  mAnimStage->SetActive(true);
  co_await engine::Wait(kStageBannerShown);
  mAnimStage->SetActive(false);
}

// ---- The end of a level --------------------------------------------------------------------

engine::Routine GameManager::Victory() {
  // The first lesson's last words ("sort all blocks") have been followed: they would stay up,
  // dimmed, under the victory.
  if (scr) scr->objTuts[0]->SetActive(false);
  Kest_UserData* store = Store();
  if (designerLevel || !store) {
    // A designer's board: the victory shows, nothing is credited or saved. The day's board
    // keeps its own results and pays its own reward.
    wonLevel = DailyPlay::Playing() ? DailyPlay::SettleWin(movesMade, !boardSkipped)
                                    : SettleWin(mLevel + 1, movesMade, {}, false, !boardSkipped);
    co_await engine::Wait(kVictoryPopupDelay);
    if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShow<PopupVictory>(PanelType::Popup, ShowType::NotHide);
    co_return;
  }
  DataUser& user = store->dataUser;
  user.loseStrike = 0;
  GameHelper::SetFirUserProperty("lose_streak", "0");
  user.winStreak += 1;
  GameHelper::SetFirUserProperty("win_streak", std::to_string(user.winStreak));
  const int32_t won = user.mLevel;
  wonLevel = SettleWin(won + 1, movesMade, PlayedBoards(won + 1, playStack), true, !boardSkipped);
  if (won == 5 || won == 15)
    if (MyApp* app = MyApp::Instance()) app->RequestDeviceNotify();
  if (won == 6) GameHelper::rate();
  GameHelper::LogEvtLevelEnd("win");
  economy::Execute(economy::CreditWin{won}, store);
  co_await engine::Wait(kVictoryPopupDelay);
  if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShow<PopupVictory>(PanelType::Popup, ShowType::NotHide);
}

void GameManager::CountMove() {
  ++movesMade;
  if (scr) scr->ShowMoves(movesMade);
}

void GameManager::ReloadScene() {
  if (designerLevel || !LoadingManager::Instance()) {
    engine::Engine::Get().Scenes().LoadScene(LoadingManager::scenePlay);
    return;
  }
  LoadingManager::Instance()->LoadScene(LoadingManager::scenePlay, false, true);
}

void GameManager::RetryGame() {
  if (!designerLevel) GameHelper::LogEvtLevelStart(mLevel, "Retry");
  ReloadScene();
}

void GameManager::LoadNextLevel() { ReloadScene(); }

void GameManager::GoHome() {
  if ((designerLevel && !DailyPlay::Playing()) || !LoadingManager::Instance()) {
    ReloadScene();
    return;
  }
  LoadingManager::Instance()->LoadScene(LoadingManager::sceneMain, false, true);
}

void GameManager::OnLoseGame(bool) {
  if (GM_SoundManager* sounds = GM_SoundManager::Instance()) sounds->StopThreadSound();
  if (designerLevel) return;  // a designer's board costs nothing
  Kest_UserData* store = Store();
  if (!store) return;
  store->dataUser.LoseInGame();
  store->SaveData();
}

// ---- Leaving the app -----------------------------------------------------------------------

void GameManager::OnApplicationFocus(bool focused) {
  if (!focused) isXFocus = false;
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) {
    if (!isXFocus && mGameState != GameState::Wait) LogPlay();
  } else if (!isXFocus) {
    isXFocus = true;
  }
}

void GameManager::LogPlay() {
  if (!playScene || designerLevel) return;
  GameHelper::AddProcessPlay(mLevel, 0, 0, 0, 0, 0, "null");
}
