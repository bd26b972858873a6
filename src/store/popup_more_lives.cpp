/*
 * Offers two ways to win back lives, and shows the current count and the time to the next one. The
 * display only reads the save data, anew on each Update, while changes go through
 * economy::Execute, so a refill or a grant needs no refresh of its own. Gold takes the direct path
 * through FuncGold; the advert goes from FuncAds to OnClickAds, and its outcome comes back in
 * CallbackAds. In the save data mLives counts the lives that are missing, not those left.
 */
#include "store/popup_more_lives.h"

#include "data/economy/advert_reward.h"
#include "data/economy/lives_refill.h"
#include "data/kest_user_data.h"
#include "engine/log.h"
#include "framework/gm_button.h"
#include "framework/text_keys.h"
#include "framework/time_utils.h"
#include "framework/ui_kit.h"
#include "online/ads_manager.h"
#include "store/popup_support.h"
#include "store/text_infinity_time.h"

namespace {

using engine::Color;
namespace pal = ui_kit::palette;

// Points into the store, which keeps ownership; null while there is no store, so callers check it.
DataUser* User() {
  Kest_UserData* store = Kest_UserData::Instance();
  return store ? &store->dataUser : nullptr;
}

}  // namespace

PopupMoreLives::PopupMoreLives() : CardPopup("PopupMoreLives") {
  BuildCard({900, 1060}, LocalText("123", "More Lives"), "btnClose");

  engine::Image* heart = ui_kit::AddImage(frame, "Heart", ui_kit::HeartArt(), {300, 280}, {0, 240, 0});
  ui_kit::LabelStyle count{.fontSize = 120, .color = Color::White(), .outlineWidth = 8, .outlineColor = Color::Hex(0xb02346)};
  // The "0" stands only until ShowValues writes the real count. As a child of the heart, the label
  // moves with it.
  txtLiveCount = ui_kit::AddLabel(heart, "txtLiveCount", "0", count, {0, 8, 0});

  engine::Image* timer = ui_kit::AddImage(frame, "TimerBox", ui_kit::InsetArt(), {620, 130}, {0, 20, 0});
  ui_kit::LabelStyle caption{.fontSize = 40, .color = pal::kInkSoft, .bold = false};
  ui_kit::AddLabel(timer, "Caption", LocalText("125", "Next life in"), caption, {0, 30, 0});
  ui_kit::LabelStyle time{.fontSize = 54, .color = pal::kInk};
  txtTime = ui_kit::AddLabel(timer, "txtTime", "", time, {0, -24, 0});

  // The gold refill: "Refill" over the price with its coin.
  btnBuyGold = ui_kit::AddButton(frame, "btnBuyGold", ui_kit::GreenButtonArt(), {600, 150}, {0, -180, 0}, "");
  ui_kit::LabelStyle buttonText{.fontSize = 46, .color = Color::White(), .outlineWidth = 3.5f, .outlineColor = Color{0, 0, 0, 0.35f}};
  ui_kit::AddLabel(btnBuyGold, "Label", LocalText("124", "Refill your lives"), buttonText, {0, 36, 0});
  ui_kit::AddImage(btnBuyGold, "Coin", ui_kit::CoinArt(), {58, 58}, {-55, -30, 0});
  ui_kit::LabelStyle price{.fontSize = 50, .color = Color::White(), .outlineWidth = 4, .outlineColor = Color{0, 0, 0, 0.35f}};
  // Written once, from the price constant; ShowValues does not touch it.
  txtPrice = ui_kit::AddLabel(btnBuyGold, "txtPrice", std::to_string(economy::kLivesRefillPrice), price, {25, -30, 0});

  // The advert for one life: "+1" on a heart beside "Watch a video".
  btnAds = ui_kit::AddButton(frame, "btnAds", ui_kit::BlueButtonArt(), {600, 150}, {0, -370, 0}, "");
  ui_kit::AddImage(btnAds, "Heart", ui_kit::HeartArt(), {84, 78}, {-215, 6, 0});
  ui_kit::LabelStyle plusOne{.fontSize = 34, .color = Color::White(), .outlineWidth = 3, .outlineColor = Color::Hex(0xb02346)};
  ui_kit::AddLabel(btnAds, "PlusOne", "+1", plusOne, {-215, 8, 0});
  ui_kit::AddLabel(btnAds, "Label", LocalText("139", "Watch a video"), buttonText, {45, 6, 0});

  btnBuyGold->onClick.AddListener([this] { FuncGold(); }, this);
  btnAds->onClick.AddListener([this] { FuncAds(); }, this);
}

void PopupMoreLives::OnEnable() {
  CardPopup::OnEnable();
  ShowValues();
}

// Runs while the popup is open, so the countdown moves and a life that returns by itself shows up
// at once.
void PopupMoreLives::Update() { ShowValues(); }

void PopupMoreLives::ShowValues() {
  DataUser* user = User();
  if (!user) return;
  // With mLives at 2 the heart shows kMaxLives - 2. At 0 nothing is missing and there is no next
  // life to count down to, so the timer reads "Full".
  txtLiveCount->text = std::to_string(DataUser::kMaxLives - user->mLives);
  txtTime->text = user->mLives <= 0 ? LocalText("126", "Full") : GM_TimeUtils::GetTimeTo(user->mNextTimeAddLive);
}

void PopupMoreLives::FuncGold() {
  Kest_UserData* store = Kest_UserData::Instance();
  if (!store) return;
  // The command decides and reports why it refused; this method only reacts. Only success closes
  // the popup, so after a refusal the player can still choose the advert.
  switch (economy::Execute(economy::RefillLives{}, store).refusal) {
    case economy::Refusal::None: OnCloseClick(); break;
    case economy::Refusal::LivesFull: popup_support::ToastText(text_keys::kLivesFull, "Your lives are already full!"); break;
    case economy::Refusal::NotEnoughGold:
      // Inside a level the mini shop sells the gold; the main screen has its shop tab.
      if (popup_support::InLevelScene()) popup_support::OpenMiniShop();
      break;
    default: break;
  }
}

void PopupMoreLives::FuncAds() {
  DataUser* user = User();
  // Checked before the advert starts, so that nobody watches one with no life to gain.
  if (!user || user->mLives <= 0) return;
  OnClickAds();
}

// Passes itself as the receiver of the outcome, with the placement name for this popup.
void PopupMoreLives::OnClickAds() { popup_support::RequestRewardedAdvert(this, kPlacement); }

void PopupMoreLives::CallbackAds(int state, int) {
  // Three cases: closed early explains why there is no reward, completed goes on to the grant, and
  // any other state is ignored with the popup left open.
  if (state == AdsManager::ADS_S_NOT_COM_C) {
    popup_support::ToastText(text_keys::kAdvertClosedEarly, "Watch the whole video to get your reward.");
    return;
  }
  if (state != AdsManager::ADS_S_COM_C) return;
  Kest_UserData* store = Kest_UserData::Instance();
  if (!store) return;
  // Refused when no life is missing any more (the refill clock may have beaten the advert).
  economy::Execute(economy::GrantAdvertReward{.reward = economy::AdvertReward::Life}, store);
  // Closes whether or not the grant was accepted, since its result is not read.
  OnCloseClick();
}
