/*
 * Shows the player's lives as a heart, a count and a timer, and builds the nodes that do so. Every
 * frame Refresh works out the state from the user data and rewrites the labels, the heart and the
 * plus badge from it, so nothing has to notify the counter of a change. The state it leaves in
 * heartState then decides whether a tap opens the more-lives popup. mLives holds the lives
 * missing, not the lives left.
 */
#include "store/text_infinity_time.h"

#include "data/kest_user_data.h"
#include "engine/art_builders.h"
#include "framework/card_popup.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/time_utils.h"
#include "framework/ui_kit.h"
#include "device/game_helper.h"
#include "store/popup_more_lives.h"
#include "store/resource_element.h"

GameHeartState TextInfinityTime::StateOf(const DataUser& user) {
  // Unlimited lives are tested first, so they win whatever the count of missing lives. At the very
  // second they end, the normal states return.
  if (GameHelper::SystemCurrentSecond() < user.mLivesInfinity) return GameHeartState::Infinity;
  return user.mLives <= 0 ? GameHeartState::Full : GameHeartState::Refilling;
}

DataUser* TextInfinityTime::User() {
  // A user set from outside takes precedence; otherwise the store is looked up on each call, so
  // the counter starts working once the store exists.
  if (dataUser) return dataUser;
  Kest_UserData* store = Kest_UserData::Instance();
  return store ? &store->dataUser : nullptr;
}

void TextInfinityTime::Start() {
  // The only place the tap is wired, so btnOpen has to be set before Start runs.
  if (btnOpen) btnOpen->onClick.AddListener([this] { OpenMiniShopLive(); }, this);
  Refresh();
}

void TextInfinityTime::Update() { Refresh(); }

void TextInfinityTime::Refresh() {
  DataUser* user = User();
  if (!user) return;
  heartState = StateOf(*user);
  if (objAdd) objAdd->SetActive(heartState == GameHeartState::Refilling);
  auto setText = [](engine::TextLabel* label, const std::string& t) {
    if (label) label->text = t;
  };
  switch (heartState) {
    case GameHeartState::Refilling:
      mTimeEnd = user->mNextTimeAddLive;
      // The refill time has passed, so CheckLive brings the lives up to date and the new end time
      // is read back. heartState was settled before this; if the call changes the state, the next
      // Refresh shows it.
      if (GameHelper::SystemCurrentSecond() > mTimeEnd) {
        user->CheckLive();
        mTimeEnd = user->mNextTimeAddLive;
      }
      setText(txt, GM_TimeUtils::GetTimeTo(mTimeEnd));
      if (imgHeart) imgHeart->art = sprHearts[0];
      // With kMaxLives at 5, two missing lives show "3".
      setText(txtNormal, std::to_string(DataUser::kMaxLives - user->mLives));
      break;
    case GameHeartState::Infinity:
      mTimeEnd = user->mLivesInfinity;
      setText(txt, GM_TimeUtils::GetTimeTo(mTimeEnd));
      if (imgHeart) imgHeart->art = sprHearts[1];
      setText(txtNormal, "");
      break;
    case GameHeartState::Full:
      setText(txt, LocalText("126", "Full"));
      if (imgHeart) imgHeart->art = sprHearts[0];
      setText(txtNormal, std::to_string(DataUser::kMaxLives));
      break;
  }
}

void TextInfinityTime::OpenMiniShopLive() {
  // Uses the state of the last Refresh: with full or unlimited lives a tap does nothing.
  if (heartState != GameHeartState::Refilling) return;
  if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShow<PopupMoreLives>(PanelType::Popup, ShowType::NotHide);
}

engine::ArtRef InfinityHeartArt() {
  using namespace engine::art;
  static engine::ArtRef art = [] {
    // A copy of the heart art, because adding the rings to the shared art would change every
    // normal heart too. The static keeps one result for all later calls.
    auto a = std::make_shared<engine::SpriteArt>(*ui_kit::HeartArt());
    a->name = "ui/HeartInfinity";
    // The unlimited sign: two loops side by side across the heart.
    a->parts.push_back(Ring({-0.13f, 0.02f}, {0.28f, 0.24f}, 0.22f, engine::Color::White()));
    a->parts.push_back(Ring({0.13f, 0.02f}, {0.28f, 0.24f}, 0.22f, engine::Color::White()));
    return engine::ArtRef(a);
  }();
  return art;
}

TextInfinityTime* BuildLivesCounter(engine::Node* parent, const std::string& buttonName, engine::Vec3 position) {
  using engine::Color;
  auto* counter = parent->AddChild<TextInfinityTime>();
  counter->SetLocalPosition(position);
  counter->btnOpen = ui_kit::AddButton(counter, buttonName,
                                       ui_kit::PillArt(Color{0.08f, 0.06f, 0.16f, 0.6f}, Color::White().WithAlpha(0.25f)),
                                       {330, 92}, {}, "");
  counter->btnOpen->multiScale = 0.96f;
  // The order matters: Refresh takes index 0 for the normal heart and index 1 for unlimited lives.
  counter->sprHearts = {ui_kit::HeartArt(), InfinityHeartArt()};
  // The pill is 330 wide, so its ends lie at -165 and 165; the heart at -158 and the badge at 162
  // sit across them.
  counter->imgHeart = ui_kit::AddImage(counter->btnOpen, "Heart", ui_kit::HeartArt(), {120, 112}, {-158, 4, 0});
  ui_kit::LabelStyle count{.fontSize = 48, .color = Color::White(), .outlineWidth = 4, .outlineColor = Color::Hex(0xb02346)};
  counter->txtNormal = ui_kit::AddLabel(counter->imgHeart, "Count", "5", count, {0, 4, 0});
  ui_kit::LabelStyle timer{.fontSize = 44, .color = Color::White(), .outlineWidth = 4, .outlineColor = Color{0, 0, 0, 0.4f}};
  counter->txt = ui_kit::AddLabel(counter->btnOpen, "Timer", "", timer, {6, 0, 0});
  counter->objAdd = ui_kit::AddImage(counter->btnOpen, "Add", PlusBadgeArt(), {72, 72}, {162, 0, 0});
  return counter;
}
