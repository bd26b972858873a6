#include "screens/daily/daily_play.h"
#include "screens/game/popup_victory.h"

#include <cmath>

#include "board/game_manager.h"
#include "data/economy/advert_reward.h"
#include "data/kest_user_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/tween_shortcuts.h"
#include "framework/dialog_toast.h"
#include "framework/gm_button.h"
#include "framework/panel_registry.h"
#include "framework/sfeedbacks.h"
#include "framework/sound_manager.h"
#include "framework/text_keys.h"
#include "framework/ui_kit.h"
#include "hub/world_messenger.h"
#include "online/ads_manager.h"
#include "device/game_helper.h"
#include "online/my_app.h"
#include "screens/game/game_screen_art.h"
#include "screens/game/play_assist.h"
#include "screens/game/screen_game.h"
#include "screens/main/screen_main.h"
#include "store/ui_vfx_manager.h"

namespace {

using engine::Color;

// The card tells the moves itself; the game screen's count would only peek out from behind
// the ribbon, dimmed.
void ShowGameScreenMoves(bool shown) {
  if (GameManager* gm = GameManager::Instance; gm && gm->scr && gm->scr->txtMoves) gm->scr->txtMoves->SetActive(shown);
}

namespace pal = ui_kit::palette;

constexpr int kFlyingCoins = 8;
constexpr float kCountDelay = 0.75f, kCountSeconds = 1.f, kLoadAfter = 1.f;

// Null when there is no user data; callers then read level and gold as 0, and CallbackAds credits
// nothing.
DataUser* Wallet() {
  Kest_UserData* store = Kest_UserData::Instance();
  return store ? &store->dataUser : nullptr;
}

bool Designer() { return GameManager::Instance && GameManager::Instance->designerLevel; }

void ShowToastText(const char* key, const char* fallback) {
  if (DialogToast* toast = DialogToast::Ins()) toast->ShowToast(LocalText(key, fallback));
}


}  // namespace

PopupVictory::PopupVictory() : CardPopup("PopupVictory") {
  // Sized and laid out on every showing to what it holds (LayOut).
  BuildCard({kCardWidth, 1200}, LocalText("117", "Victory!"), "");
  starsRow_ = frame->AddChild<engine::Node>("Stars");
  // Three stars under the ribbon, the middle one raised.
  const float xs[3] = {-210, 0, 210}, ys[3] = {-40, 0, -40}, sizes[3] = {170, 210, 170};
  for (int i = 0; i < 3; ++i)
    stars_[size_t(i)] = ui_kit::AddImage(starsRow_, "Star" + std::to_string(i + 1), ui_kit::StarArt(pal::kGold),
                                         {sizes[i], sizes[i]}, {xs[i], ys[i], 0});
  ui_kit::LabelStyle done{.fontSize = 58, .color = pal::kInk};
  subtitle_ = ui_kit::AddLabel(frame, "Subtitle", LocalText("118", "Level Complete!"), done);
  ui_kit::LabelStyle result{.fontSize = 42, .color = Color::Hex(0x6a5a80)};
  txtResult = ui_kit::AddLabel(frame, "txtResult", "", result);

  // The wallet: coins fly here and it counts up.
  wallet_ = ui_kit::AddImage(frame, "Wallet", ui_kit::PillArt(Color::Hex(0x3b2a4d), Color::Hex(0x5a4470)), {360, 96});
  mTargetPoint = ui_kit::AddImage(wallet_, "mTargetPoint", ui_kit::CoinArt(), {110, 110}, {-170, 2, 0});
  ui_kit::LabelStyle gold{.fontSize = 54, .color = Color::White(), .outlineWidth = 4, .outlineColor = Color{0, 0, 0, 0.4f}};
  txtCoinMe = ui_kit::AddLabel(wallet_, "txtCoinMe", "0", gold, {20, 0, 0});
  fbCoin = AddCoinSparkle(wallet_, mTargetPoint->LocalPosition());

  // What the level paid.
  reward_ = ui_kit::AddImage(frame, "Reward", ui_kit::InsetArt(), {420, 170});
  mStartCoinNormal = ui_kit::AddImage(reward_, "mStartCoinNormal", ui_kit::CoinArt(), {120, 120}, {-90, 0, 0});
  ui_kit::LabelStyle plus{.fontSize = 72, .color = pal::kInk};
  ui_kit::AddLabel(reward_, "Amount", "+" + std::to_string(kVictoryGold), plus, {60, 0, 0});

  assist_ = AddVictoryAssist(frame);
  btnContinueAds = ui_kit::AddButton(frame, "btnContinueAds", ui_kit::BlueButtonArt(), {560, 140}, {},
                                     FormatText(LocalText("140", "+{0} Gold"), {std::to_string(kVictoryGold)}), 56);
  mStartCoinAds = ui_kit::AddImage(btnContinueAds, "mStartCoinAds", game_art::AdBadgeArt(), {90, 62}, {-215, 8, 0});
  btnNext = ui_kit::AddButton(frame, "btnNext", ui_kit::GreenButtonArt(), {480, 150}, {}, LocalText("103", "Continue"), 66);
  btnNext->onClick.AddListener([this] { OnNext(); }, this);
  btnContinueAds->onClick.AddListener([this] { OnClickAds(); }, this);

  // Once the player goes on, nothing more may be tapped.
  objPrevent = ui_kit::AddImage(this, "objPrevent", ui_kit::BackdropArt(), {4200, 4200}, {}, true);
  // Invisible but still in the way: it is a child of the popup, not of the card, and large enough
  // to cover the card and its buttons.
  static_cast<engine::Image*>(objPrevent)->color = Color::Clear();
  objPrevent->SetActive(false);
}

void PopupVictory::OnEnable() {
  CardPopup::OnEnable();
  continueByAds = false;
  goingOn_ = false;
  objPrevent->SetActive(false);
  btnNext->SetButtonState(true);
  btnContinueAds->SetButtonState(true);
  DataUser* wallet = Wallet();
  const int32_t level = wallet ? wallet->mLevel : 0;
  // The offer of gold for a video is made only when a video can be shown.
  AdsManager* ads = AdsManager::Instance();
  btnContinueAds->SetActive(!Designer() && level >= Kest_UserData::UNLOCKED_ADS && ads && ads->RewardReady(0));
  // A designer's win pays nothing: no gold is shown coming.
  reward_->SetActive(!Designer());
  PlaySfx(SoundName::Win);
  const int32_t gold = wallet ? wallet->mGold : 0;
  ShowGold(Designer() ? gold : gold - kVictoryGold);
  ShowResult(GameManager::Instance && GameManager::Instance->wonLevel ? &*GameManager::Instance->wonLevel : nullptr);
  ShowVictoryAssist(assist_);
  LayOut();
  ShowGameScreenMoves(false);
  // The main screen plays its advance animation after a win.
  ScreenMain::_IsCurrentWinned = true;
}

void PopupVictory::LayOut() {
  // Top to bottom, each shown part with the height it takes; the card ends under the last.
  struct Part {
    engine::Node* node;
    float height;
  };
  const Part parts[] = {{starsRow_, 250},       {subtitle_, 72},       {txtResult, 64}, {wallet_, 110},
                        {reward_, 190},         {assist_.hints, 56},   {btnContinueAds, 160},
                        {btnNext, 170},         {assist_.watch, 116}};
  float content = 0;
  // A hidden part takes no space: without the stars' row the card is 250 shorter and the subtitle
  // moves up into its place.
  for (const Part& p : parts)
    if (p.node->ActiveSelf()) content += p.height;
  const float height = kCardTop + content + kCardBottom;
  frame->size = {kCardWidth, height};
  const float top = height / 2;
  if (engine::Node* ribbon = frame->Find("Ribbon")) ribbon->SetLocalPosition({0, top - 10, 0});
  float y = top - kCardTop;
  for (const Part& p : parts) {
    if (!p.node->ActiveSelf()) continue;
    // The stars' row hangs from its raised middle star; the rest sit in their bands' middles.
    const float at = p.node == starsRow_ ? y - 105 : y - p.height / 2;
    p.node->SetLocalPosition({0, at, 0});
    y -= p.height;
  }
}

void PopupVictory::OnDisable() {
  GM_Panel::OnDisable();
  // The coroutine would otherwise load the next level after the popup was hidden, and the
  // counter's tween would go on writing to its label. DOKill finds that tween by the txtCoinMe
  // target set in DirectContinuation.
  StopAllCoroutines();
  engine::DOKill(txtCoinMe);
  ShowGameScreenMoves(true);
}

// Null hides both the stars' row and the text line. With two stars earned, places 0 and 1 turn
// gold and place 2 dim.
void PopupVictory::ShowResult(const WonLevel* won) {
  // Only stars earned show: earned in gold, the others dimmed, and no row at all where none
  // could be earned (no known best, or a board won by the designers' key).
  static const engine::ArtRef gold = ui_kit::StarArt(pal::kGold), dim = ui_kit::StarOffArt();
  const int32_t stars = won ? won->stars : 0;
  starsRow_->SetActive(stars > 0);
  for (int i = 0; i < 3; ++i) stars_[size_t(i)]->art = i < stars ? gold : dim;
  if (!won) {
    txtResult->text.clear();
  } else if (!won->earned) {
    txtResult->text = LocalText("809", "Won with the designers' key: nothing kept");
  } else if (won->best) {
    txtResult->text = FormatText(LocalText("901", "Moves {0} · Best {1}"), {std::to_string(won->moves), std::to_string(*won->best)});
  } else {
    txtResult->text = FormatText(LocalText("900", "Moves {0}"), {std::to_string(won->moves)});
  }
  // An empty line is switched off rather than left blank, so LayOut closes the gap.
  txtResult->SetActive(!txtResult->text.empty());
}

// Keeps the number beside the text, because the counting tween reads its current value back from
// shownGold_.
void PopupVictory::ShowGold(int32_t gold) {
  shownGold_ = gold;
  txtCoinMe->text = std::to_string(gold);
}

void PopupVictory::OnNext() {
  if (goingOn_) return;
  WorldMessenger::moreGold = kVictoryGold;
  DataUser* wallet = Wallet();
  const int32_t level = wallet ? wallet->mLevel : 0;
  if (!Designer() && level >= MyApp::GetConfigLevelShowInter()) {
    engine::Log::Info("Continue with Inter");
    AdsManager* ads = AdsManager::Instance();
    AdsManager::Callback onAdvert{this, [](PopupVictory& self, int state, int) {
                                    if (state == AdsManager::ADS_S_DID_DIS_C) self.GoOn();
                                  }};
    btnNext->SetButtonState(false);
    if (ads && ads->ShowInters(onAdvert, 0, 0, "Win_Continue", true)) return;
  }
  GoOn();
}

void PopupVictory::OnClickAds() {
  AdsManager* ads = AdsManager::Instance();
  if (ads && ads->ShowReward({this, &PopupVictory::CallbackAds}, -1, 0, "Win_GetGold")) return;
  ShowToastText("145", "No video is ready right now.");
}

void PopupVictory::CallbackAds(int state, int) {
  if (state == AdsManager::ADS_S_NOT_COM_C) {
    ShowToastText("146", "Watch the whole video to get your reward.");
    return;
  }
  if (state != AdsManager::ADS_S_COM_C || goingOn_) return;
  const economy::Outcome paid =
      economy::Execute(economy::GrantAdvertReward{.reward = economy::AdvertReward::VictoryGold}, Kest_UserData::Instance());
  continueByAds = true;
  WorldMessenger::moreGold = kVictoryGold + paid.amount;
  GoOn();
}

void PopupVictory::GoOn() {
  if (goingOn_) return;
  goingOn_ = true;
  WorldMessenger::isEffectCoin = false;
  GameManager* gm = GameManager::Instance;
  if (DailyPlay::Playing()) {
    // The day's board is played once a visit: back to the tab, which shows the win. The
    // player's level did not change, so the level strip does not advance.
    ScreenMain::_IsCurrentWinned = false;
    OnCloseClick();
    if (gm) gm->GoHome();
    return;
  }
  if (Designer()) {
    // A designer's level plays again; nothing was credited.
    OnCloseClick();
    if (gm) gm->RetryGame();
    return;
  }
  DataUser* wallet = Wallet();
  const int32_t level = wallet ? wallet->mLevel : 0;
  if (level > Kest_UserData::UNLOCKED_HOME) {
    OnCloseClick();
    WorldMessenger::isEffectCoin = true;
    if (gm) gm->GoHome();
    return;
  }
  GameHelper::LogEvtLevelStart(level, "Home");
  StartCoroutine(DirectContinuation());
}

engine::Routine PopupVictory::DirectContinuation() {
  objPrevent->SetActive(true);
  objPrevent->SetAsLastSibling();
  DataUser* wallet = Wallet();
  const int32_t gold = wallet ? wallet->mGold : 0;
  const int32_t from = gold - kVictoryGold;
  if (UiVfxManager* vfx = UiVfxManager::Instance()) {
    engine::Node* start = continueByAds ? mStartCoinAds : mStartCoinNormal;
    auto landed = std::make_shared<bool>(false);
    vfx->AddVisualMove(start->WorldPosition(), kFlyingCoins, mTargetPoint, vfx->sprs[3], 1.f,
                       {this,
                        [landed](PopupVictory& self) {
                          if (*landed) return;
                          *landed = true;
                          if (self.fbCoin) self.fbCoin->PlayFeedbacks();
                        }},
                       SoundName::Coin);
  }
  // The counter counts up in whole numbers while the coins land.
  engine::Engine::Get()
      .Tweens()
      .To([this] { return float(shownGold_); }, [this](float v) { ShowGold(int32_t(std::lround(v))); }, float(gold),
          kCountSeconds)
      .SetDelay(kCountDelay)
      .SetEase(engine::Ease::Linear)
      .SetTarget(txtCoinMe);
  ShowGold(from);
  co_await engine::Wait(kLoadAfter);
  if (GameManager* gm = GameManager::Instance) gm->LoadNextLevel();
}

void RegisterVictoryPopup() {
  PanelRegistry::Register<PopupVictory>(PanelType::Popup, [] { return std::make_unique<PopupVictory>(); });
}
