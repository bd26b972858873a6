/*
 * Builds the whole shop once in the constructor as a list of sections, then only hides, moves and
 * scales them. Each showing initializes the cells, asks the application for prices and runs
 * UpdateViewLimited, which hides bought packs and ends in Layout. Layout stacks the active
 * sections from the top and scales the content node to fit between the insets. Update repeats
 * Layout when the canvas or banner size changes, and looks for prices until they have been put on
 * the cells.
 */
#include "store/screen_shop.h"

#include "framework/safe_area_ui.h"

#include <algorithm>

#include "data/kest_user_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "framework/card_popup.h"
#include "framework/gm_global_event.h"
#include "framework/text_keys.h"
#include "framework/ui_kit.h"
#include "engine/routine.h"
#include "online/my_app.h"
#include "store/base_bundle_pack.h"
#include "store/shop_cells.h"
#include "store/ui_mn_elements.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace pal = ui_kit::palette;

constexpr float kWidth = 1020;
constexpr Vec2 kGoldCell{326, 236};
constexpr float kGoldGap = 21;
constexpr float kColumnGap = 60;
constexpr float kMaxWideScale = 1.3f;

LimitedPackType TypeOf(const BaseBundlePack* p) { return p->mLimitType; }

}  // namespace

ScreenShop::ScreenShop() : GM_Panel("ScreenShop") {
  onEnableFx = OnEnableFx::None;
  size = {engine::Engine::kReferenceWidth, engine::Engine::kReferenceHeight};
  auto* group = AddChild<engine::CanvasGroup>("Group");
  // The background hangs on the group and not on the content node, so the scale set by Layout
  // leaves it alone.
  ui_kit::AddImage(group, "Background", ui_kit::SkyArt(), {4000, 3200});
  auto* content = group->AddChild<engine::Node>("Content");
  content_ = content;

  using shop_cells::PackLook;
  // The two no-ads packs share one row; buying either takes the row away.
  noAdsGroup = content->AddChild<engine::Node>("NoAdsGroup");
  noAdsGroup->size = {kWidth, 300};
  // Two cards and a gap of 16 fill the row: half is 502 and the centres lie at -259 and 259, so
  // the cards run from -510 to -8 and from 8 to 510.
  const float half = (kWidth - 16) / 2;
  PackLook ads{.title = LocalText(text_keys::kRemoveAds, "Remove Ads"), .top = Color::Hex(0xffa35c),
               .bottom = Color::Hex(0xf0613a), .size = {half, 300}, .originalPrice = false, .stacked = true,
               .itemScale = 1.0f};
  PackLook adsBundle{.title = LocalText("601", "No Ads Bundle"), .top = Color::Hex(0xff8fb1),
                     .bottom = Color::Hex(0xd9437a), .size = {half, 300}, .stacked = true, .itemScale = 0.72f};
  bundlePackList.push_back(shop_cells::AddPackCard(noAdsGroup, std::make_unique<AdsPack>(), LimitedPackType::NoAds, ads,
                                                   {-(half + 16) / 2, 0, 0}, "btnBuyNoAds"));
  bundlePackList.push_back(shop_cells::AddPackCard(noAdsGroup, std::make_unique<AdsBundlePack>(),
                                                   LimitedPackType::NoAdsBundle, adsBundle, {(half + 16) / 2, 0, 0},
                                                   "btnBuyNoAdsBundle"));
  // The row is one section, not its two cards, so both no-ads packs take a single place in the
  // stack.
  sections_.push_back(noAdsGroup);

  struct Bundle {
    std::unique_ptr<BaseBundlePack> pack;
    LimitedPackType type;
    PackLook look;
    const char* button;
  };
  Bundle bundles[] = {
      {std::make_unique<BeginnerBundlePack>(), LimitedPackType::Beginner,
       PackLook{.title = LocalText(text_keys::kBeginnerBundle, "Beginner Bundle"), .top = Color::Hex(0x5fe0b8),
                .bottom = Color::Hex(0x1ea884), .size = {kWidth, 182}, .badge = LocalText(text_keys::kLimitedOffer, "Limited offer"),
                .itemScale = 0.8f},
       "btnBuyBeginner"},
      {std::make_unique<MiniBundlePack>(), LimitedPackType::Mini,
       PackLook{.title = LocalText(text_keys::kMiniBundle, "Mini Bundle"), .top = Color::Hex(0x6cc6ff),
                .bottom = Color::Hex(0x2f7fe0), .size = {kWidth, 182}, .itemScale = 0.8f},
       "btnBuyMini"},
      {std::make_unique<MegaBundlePack>(), LimitedPackType::Mega,
       PackLook{.title = LocalText(text_keys::kMegaBundle, "Mega Bundle"), .top = Color::Hex(0xb58cff),
                .bottom = Color::Hex(0x6f44d8), .size = {kWidth, 182}, .badge = LocalText(text_keys::kBestValue, "Best Value"),
                .itemScale = 0.8f},
       "btnBuyMega"},
  };
  // Array order is the order on screen. The empty position is enough here because Layout places
  // every active section.
  for (Bundle& b : bundles) {
    BaseBundlePack* pack = shop_cells::AddPackCard(content, std::move(b.pack), b.type, b.look, {}, b.button);
    bundlePackList.push_back(pack);
    sections_.push_back(pack);
  }

  auto* goldHeader = content->AddChild<engine::Node>("GoldHeader");
  goldHeader->size = {kWidth, 60};
  ui_kit::LabelStyle head{.fontSize = 52, .color = Color::White(), .outlineWidth = 5, .outlineColor = pal::kOutline};
  ui_kit::AddLabel(goldHeader, "Title", LocalText(text_keys::kGold, "Gold"), head);
  for (float side : {-1.f, 1.f})
    ui_kit::AddImage(goldHeader, side < 0 ? "RuleLeft" : "RuleRight",
                     ui_kit::PillArt(Color::White().WithAlpha(0.35f), Color::White().WithAlpha(0.35f)), {300, 6},
                     {side * 330, 0, 0});
  sections_.push_back(goldHeader);
  // Index 4 here, after the no-ads row and three bundles. Layout splits the list at this index for
  // two columns, so packs must be added before the header and gold sections after it.
  firstGoldSection_ = sections_.size() - 1;

  auto* goldGrid = content->AddChild<engine::Node>("GoldGrid");
  goldGrid->size = {kWidth, kGoldCell.y * 2 + kGoldGap};
  for (int i = 0; i < 6; ++i) {
    // Three cells of 326 and two gaps of 21 make exactly kWidth, 1020. Cell 4, for example, is the
    // middle of the lower row: x is 0 and y is -128.5.
    const float x = (float(i % 3) - 1) * (kGoldCell.x + kGoldGap);
    const float y = i < 3 ? (kGoldCell.y + kGoldGap) / 2 : -(kGoldCell.y + kGoldGap) / 2;
    elementList2.push_back(shop_cells::AddGoldCell(goldGrid, i, {x, y, 0}, kGoldCell));
  }
  sections_.push_back(goldGrid);
}

void ScreenShop::Start() {
  GM_Panel::Start();
  // The position in the list becomes the cell's index, so elementList2 must keep the order in
  // which the cells were built.
  for (size_t i = 0; i < elementList2.size(); ++i) elementList2[i]->InitData(int(i));
}

void ScreenShop::OnEnable() {
  GM_Panel::OnEnable();
  GM_GlobalEvent::OnBuyLimitedFromShop.AddListener([this] { UpdateViewLimited(); }, this);
  for (UI_MN_Base_Element* cell : elementList2) cell->FirstInitialize();
  for (BaseBundlePack* pack : bundlePackList) pack->FirstInitialize();
  // Cleared before the request: if the answer came during the call, clearing afterwards would wipe
  // out the true it had set.
  pricesShown_ = false;
  CallRequestPrice();
  UpdateViewLimited();
}

void ScreenShop::OnDisable() {
  // The listener was added with this object as its owner and is removed the same way; left in
  // place, each new showing would add another one.
  GM_GlobalEvent::OnBuyLimitedFromShop.RemoveListeners(this);
  GM_Panel::OnDisable();
}

void ScreenShop::CallRequestPrice() {
  MyApp* app = MyApp::Instance();
  if (!app) {
    engine::Log::Warning("ScreenShop: no application object; prices stay unknown");
    return;
  }
  // The answer may come after the shop has been destroyed, so the callback holds a weak reference
  // and does nothing when the shop is gone.
  engine::Weak<ScreenShop> self(this);
  app->RequestInfoIAP([self] {
    if (ScreenShop* shop = self.get()) shop->CallbackIAPInfo();
  });
}

void ScreenShop::CallbackIAPInfo() {
  MyApp* app = MyApp::Instance();
  // An answer with an empty list leaves this false, so KeepPricesComing goes on looking every
  // frame.
  pricesShown_ = app && !app->mListIapModel.empty();
  for (UI_MN_Base_Element* cell : elementList2) cell->CallbackIAPInfo();
  for (BaseBundlePack* pack : bundlePackList) pack->CallbackIAPInfo();
}

void ScreenShop::KeepPricesComing() {
  if (pricesShown_) return;
  if (MyApp* app = MyApp::Instance(); app && !app->mListIapModel.empty()) CallbackIAPInfo();
}

void ScreenShop::UpdateViewLimited() {
  Kest_UserData* store = Kest_UserData::Instance();
  // True means still for sale; without a user data store every pack counts as for sale.
  auto onOffer = [store](LimitedPackType t) { return !store || store->dataUser.GetSttPackLimited(t); };
  for (BaseBundlePack* pack : bundlePackList) {
    const LimitedPackType t = TypeOf(pack);
    if (t == LimitedPackType::Mini || t == LimitedPackType::Mega || t == LimitedPackType::Beginner)
      pack->SetActive(onOffer(t));
  }
  // Both packs must still be for sale, so buying either one hides the pair. The loop above skips
  // them for that reason.
  noAdsGroup->SetActive(onOffer(LimitedPackType::NoAds) && onOffer(LimitedPackType::NoAdsBundle));
  // Must come after the SetActive calls, since Layout measures and places active sections only.
  Layout();
}

void ScreenShop::Update() {
  KeepPricesComing();
  // Laid out again when the window or the advert banner (which lifts the tab bar) changes.
  const float banner = SafeAreaUI::BannerCanvasUnits();
  if (engine::Engine::Get().CanvasSize() != laidOutFor_ || banner != laidOutBanner_) Layout();
}

void ScreenShop::Layout() {
  const engine::Vec2 canvas = engine::Engine::Get().CanvasSize();
  laidOutFor_ = canvas;
  laidOutBanner_ = SafeAreaUI::BannerCanvasUnits();
  const float top = canvas.y / 2 - topInset;
  const float available = canvas.y - topInset - bottomInset - laidOutBanner_;
  auto columnHeight = [&](size_t from, size_t to) {
    float h = 0;
    for (size_t i = from; i < to; ++i)
      if (sections_[i]->ActiveSelf()) h += sections_[i]->size.y + sectionGap;
    // Each section added a gap below itself, so the last one is taken off again.
    return h > 0 ? h - sectionGap : 0;
  };
  auto stack = [&](size_t from, size_t to, float x, float localTop) {
    float y = localTop;
    for (size_t i = from; i < to; ++i) {
      engine::Node* section = sections_[i];
      if (!section->ActiveSelf()) continue;
      section->SetLocalPosition({x, y - section->size.y / 2, 0});
      y -= section->size.y + sectionGap;
    }
  };
  const size_t split = firstGoldSection_, end = sections_.size();
  // A wide window shows the packs and the gold side by side, larger.
  const bool wide = canvas.x >= 2 * kWidth + 3 * kColumnGap;
  float scale = 1, height = 0;
  if (wide) {
    // Both columns share one scale, set by the taller. The gold sections are not hidden here, so
    // the height stays above zero even when all packs are gone.
    height = std::max(columnHeight(0, split), columnHeight(split, end));
    // The smallest of three limits wins: the cap of 1.3, the height, and the width. At the
    // narrowest wide canvas, 2220, the width limit is (2220 - 120) / 2100, exactly 1.
    scale = std::min({kMaxWideScale, available / height, (canvas.x - 2 * kColumnGap) / (2 * kWidth + kColumnGap)});
    // The content node is scaled as a whole, so positions are given in unscaled units: a top of
    // 760 at scale 0.8 becomes 950 here and lands on 760 again.
    stack(0, split, -(kWidth + kColumnGap) / 2, top / scale);
    stack(split, end, (kWidth + kColumnGap) / 2, top / scale);
  } else {
    height = columnHeight(0, end);
    // With every pack shown the column is 1469 tall: 300, three times 182, 60 and 493, plus five
    // gaps of 14. A canvas 1920 high with the default insets leaves 1470, so it just fits; a
    // banner of 100 brings the scale to about 0.93.
    scale = std::min(1.f, available / height);
    stack(0, end, 0, top / scale);
  }
  content_->SetLocalScale(scale);
  if (height * scale > available + 1)
    engine::Log::Warning("ScreenShop: the shop is " + std::to_string(int(height * scale - available)) +
                         " units taller than its space");
}
