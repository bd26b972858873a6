/*
 * Asks the player to confirm a restart or an exit, then carries it out. InitData picks which of
 * the two is asked, and the single action button serves both. A tap runs OnAction, which books the
 * loss first, may put an advert in between, and ends in Continue, which restarts the board or goes
 * home. While the popup is enabled the game state is Wait.
 */
#include "screens/game/popup_give_up.h"

#include "board/game_manager.h"
#include "data/kest_user_data.h"
#include "framework/gm_button.h"
#include "framework/panel_registry.h"
#include "framework/ui_kit.h"
#include "online/ads_manager.h"
#include "device/game_helper.h"
#include "online/loading_manager.h"
#include "online/my_app.h"

namespace pal = ui_kit::palette;

PopupGiveUp::PopupGiveUp() : CardPopup("PopupGiveUp") {
  BuildCard({860, 860}, LocalText("119", "Give Up?"), "btnClose");
  engine::Image* heart = ui_kit::AddImage(frame, "Heart", ui_kit::HeartArt(), {200, 185}, {0, 150, 0});
  ui_kit::LabelStyle minus{.fontSize = 64, .color = engine::Color::White(), .outlineWidth = 6,
                           .outlineColor = engine::Color::Hex(0xb02346)};
  ui_kit::AddLabel(heart, "Minus", "-1", minus, {0, 4, 0});
  ui_kit::LabelStyle question{.fontSize = 54, .color = pal::kInk};
  txtRetry = ui_kit::AddLabel(frame, "txtRetry", LocalText("121", "Restart this level?"), question, {0, -20, 0});
  // Shares its place with txtRetry, so InitData has to run to leave just one of the two questions
  // showing.
  txtGiveUp = ui_kit::AddLabel(frame, "txtGiveUp", LocalText("122", "Leave this level?"), question, {0, -20, 0});
  ui_kit::LabelStyle note{.fontSize = 42, .color = pal::kInkSoft, .bold = false};
  ui_kit::AddLabel(frame, "Cost", LocalText("120", "You will lose a life."), note, {0, -95, 0});
  btnAction = ui_kit::AddButton(frame, "btnAction", ui_kit::ButtonArt(engine::Color::Hex(0xff8a8a), engine::Color::Hex(0xe5484d),
                                                                     engine::Color::Hex(0xb03035)),
                                {480, 150}, {0, -270, 0}, LocalText("104", "Retry"), 64);
  btnAction->onClick.AddListener([this] { OnAction(); }, this);
}

void PopupGiveUp::InitData(bool retry) {
  isRetry = retry;
  txtRetry->SetActive(retry);
  txtGiveUp->SetActive(!retry);
  if (btnAction->buttonText) btnAction->buttonText->text = retry ? LocalText("104", "Retry") : LocalText("105", "Home");
}

void PopupGiveUp::OnEnable() {
  CardPopup::OnEnable();
  // OnAction switches the button off, so a popup shown again needs it back on.
  btnAction->SetButtonState(true);
  if (GameManager* gm = GameManager::Instance) gm->mGameState = GameState::Wait;
}

void PopupGiveUp::OnDisable() {
  GM_Panel::OnDisable();
  // Sets Play whatever the state was before the popup opened.
  if (GameManager* gm = GameManager::Instance) gm->mGameState = GameState::Play;
}

void PopupGiveUp::OnAction() {
  btnAction->SetButtonState(false);  // one answer: a second tap would cost a second life
  GameHelper::LogEvtLevelEnd(isRetry ? "retry" : "quit");
  if (GameManager* gm = GameManager::Instance) gm->OnLoseGame(false);
  Kest_UserData* store = Kest_UserData::Instance();
  const int32_t level = store ? store->dataUser.mLevel : 0;
  if (level >= MyApp::GetConfigLevelShowInter()) {
    AdsManager* ads = AdsManager::Instance();
    // Other advert states are ignored; this one alone leads on to Continue.
    AdsManager::Callback onAdvert{this, [](PopupGiveUp& self, int state, int) {
                                    if (state == AdsManager::ADS_S_DID_DIS_C) self.Continue();
                                  }};
    // When ShowInters returns true the callback carries on from here; otherwise the code falls
    // through, so the player is not left waiting for an advert.
    if (ads && ads->ShowInters(onAdvert, 0, 0, isRetry ? "Giveup_Retry" : "Giveup_GoHome", false)) return;
  }
  Continue();
}

void PopupGiveUp::Continue() {
  Kest_UserData* store = Kest_UserData::Instance();
  // Read after OnLoseGame has run. With a maximum of 5, an mLives of 4 allows the restart and 5
  // does not, unless lives are unlimited. Without a store there is no restart.
  const bool lifeLeft = store && (store->dataUser.mLives < store->dataUser.GetMaxLives() || store->dataUser.IsInfinityLives());
  GameManager* gm = GameManager::Instance;
  if (isRetry && lifeLeft && gm) {
    gm->RetryGame();
    return;
  }
  // Reached on leaving, and also by a retry that lifeLeft turned down.
  if (gm) gm->GoHome();
}

void RegisterGiveUpPopup() {
  PanelRegistry::Register<PopupGiveUp>(PanelType::Popup, [] { return std::make_unique<PopupGiveUp>(); });
}
