/*
 * Builds one level marker and dresses it for whichever level it currently stands for.
 * BuildLevelElement creates each possible badge once; InitData then runs on every reassignment,
 * clears what the previous level left and switches on what the new one needs. A tap goes to
 * LevelReplay with the marker's present level, unless the strip was dragged during the press.
 */
#include "screens/main/ui_level_element.h"

#include "data/level_stats.h"
#include "framework/card_popup.h"
#include "framework/gm_button.h"
#include "framework/ui_kit.h"
#include "hub/world_messenger.h"
#include "online/my_app.h"
#include "screens/main/home_art.h"
#include "screens/main/level_replay.h"
#include "screens/main/ui_scroll_level.h"

// InitData clears exactly these nodes and ShownBadges reports from them, so a new badge has to be
// listed here or it stays on when the marker is reused. The glow objCurrent is not in the list and
// is set separately.
std::vector<engine::Node*> UiLevelElement::Badges() const {
  return {objCompleted, objLevelHard, objLevelSpecial, objSpecialColor, objSpawner,
          objStack,     objCurtain,   objIce,          objMapple};
}

std::vector<std::string> UiLevelElement::ShownBadges() const {
  std::vector<std::string> out;
  for (engine::Node* b : Badges())
    if (b && b->ActiveSelf()) out.push_back(b->Name());
  return out;
}

// `levelMax` is the number of the level to play next. With 6, marker 5 is won: check mark, stars
// and a tap target. Marker 6 gets the glow and its kind badge, and marker 7 a kind badge alone.
void UiLevelElement::InitData(int lv, UiScrollLevel* scroll, int levelMax) {
  controller = scroll;
  lv_ = lv;
  if (txtLevel) txtLevel->text = std::to_string(lv);
  for (engine::Node* b : Badges())
    if (b) b->SetActive(false);
  // A marker is reused for another level: its disc goes back to the usual picture first.
  if (imgDisc) imgDisc->art = sprDisc;
  if (objCurrent) objCurrent->SetActive(lv == levelMax);
  // A level number below 1 (the strip shifted back before the first level) shows no marker.
  SetActive(lv >= 1);
  if (btnLevel) {
    // The button's name follows the level it shows, not its slot in the strip.
    btnLevel->SetName("btnLevel" + std::to_string(lv));
    // Only a won level is a tap target, and so in the keyboard's and the pad's ring.
    btnLevel->Interacable = lv >= 1 && lv < levelMax;
    if (imgDisc) imgDisc->raycastTarget = btnLevel->Interacable;
  }

  auto show = [](engine::Node* n) {
    if (n) n->SetActive(true);
  };
  // Clears the stars of the level shown before; a won level without a stored result then keeps
  // none.
  ShowStars(0);
  if (lv < levelMax) {
    show(objCompleted);
    if (auto result = LevelStats::Get().Result(lv)) ShowStars(result->stars);
    return;
  }
  WorldMessenger* hub = WorldMessenger::Instance();
  // WorldMessenger counts levels from 0, the marker from 1.
  const int index = lv - 1;
  // Hard wins over the kind: a hard level shows no other kind badge.
  if (hub && hub->IsLevelHard(index)) {
    show(objLevelHard);
    return;
  }
  // Without the hub the level counts as normal and gets no badge.
  switch (hub ? hub->GetLevelKind(index) : WorldMessenger::CFG_LEVEL_NORMAL) {
    case WorldMessenger::CFG_LEVEL_SPECIAL: show(objLevelSpecial); break;
    case WorldMessenger::CFG_LEVEL_MAPPLE: show(objMapple); break;
    case WorldMessenger::CFG_LEVEL_ICE: show(objIce); break;
    case WorldMessenger::CFG_LEVEL_CURTAIN: show(objCurtain); break;
    case WorldMessenger::CFG_LEVEL_MATCH_COLOR:
      show(objSpecialColor);
      // As built, the parent is imgDisc. Its picture is swapped here, which is why InitData puts
      // sprDisc back at the start.
      if (auto* parent = dynamic_cast<engine::Image*>(objSpecialColor ? objSpecialColor->Parent() : nullptr))
        parent->art = sprSpecialColor;
      break;
    case WorldMessenger::CFG_LEVEL_STACK:
      // Stacked levels are shown as such only where the remote setting plays every stage.
      if (MyApp::GetConfigMultipleLevels() == 0) show(objStack);
      break;
    case WorldMessenger::CFG_LEVEL_SPAWNER: show(objSpawner); break;
    default: break;
  }
}

bool UiLevelElement::Replayable() const { return btnLevel && btnLevel->Interacable && ActiveSelf(); }

// The count is stored before the node check, so StarsShown can report it even on a marker without
// star nodes.
void UiLevelElement::ShowStars(int stars) {
  starsShown_ = stars;
  if (!objStars) return;
  objStars->SetActive(stars > 0);
  // Created on the first call and shared by all markers after that. With 2 stars, images 0 and 1
  // turn gold and image 2 is dim.
  static const engine::ArtRef gold = ui_kit::StarArt(ui_kit::palette::kGold), dim = ui_kit::StarOffArt();
  for (size_t i = 0; i < imgStars.size(); ++i)
    if (imgStars[i]) imgStars[i]->art = int(i) < stars ? gold : dim;
}

namespace {

// A disc of the marker's size over the usual one, with a corner badge and an optional word
// under the marker.
engine::Node* AddKindBadge(engine::Node* disc, const std::string& name, engine::ArtRef cover, engine::ArtRef badge,
                           const std::string& word, engine::Color tagTop, engine::Color tagBottom) {
  // Nothing here hides the finished group; InitData does that when it first assigns a level. An
  // empty cover leaves the usual disc visible under the badge, and an empty word adds no tag.
  auto* group = disc->AddChild<engine::Node>(name);
  if (cover) ui_kit::AddImage(group, "Cover", std::move(cover), {170, 170});
  if (badge) ui_kit::AddImage(group, "Badge", std::move(badge), {78, 78}, {62, 62, 0});
  if (!word.empty()) {
    engine::Image* tag = ui_kit::AddImage(group, "Tag", home_art::TagArt(tagTop, tagBottom), {170, 56}, {0, -92, 0});
    ui_kit::LabelStyle style{.fontSize = 34, .color = engine::Color::White(), .outlineWidth = 3,
                             .outlineColor = engine::Color{0, 0, 0, 0.35f}};
    ui_kit::AddLabel(tag, "Word", word, style, {0, 1, 0});
  }
  return group;
}

}  // namespace

UiLevelElement* BuildLevelElement(engine::Node* parent, const std::string& name, engine::Vec3 position) {
  using engine::Color;
  auto* e = parent->AddChild<UiLevelElement>(name);
  e->SetLocalPosition(position);
  e->objCurrent = ui_kit::AddImage(e, "objCurrent", home_art::CurrentGlowArt(), {250, 250});
  e->sprDisc = home_art::MarkerDiscArt();
  e->sprSpecialColor = home_art::SpecialColorDiscArt();
  e->btnLevel = e->AddChild<GM_Button>("btnLevel");
  e->btnLevel->size = {170, 170};
  e->btnLevel->multiScale = 0.92f;
  e->imgDisc = ui_kit::AddImage(e->btnLevel, "Disc", e->sprDisc, {170, 170}, {}, true);
  e->btnLevel->buttonImage = e->imgDisc;
  // The level is read at the tap, not captured, because the marker changes levels.
  // LevelReplay::Play checks again that the level is won.
  e->btnLevel->onClick.AddListener([e] {
    if (e->controller && e->controller->dragMoved) return;
    LevelReplay::Play(e->Level());
  }, e);
  e->objCompleted = AddKindBadge(e->imgDisc, "objCompleted", home_art::CompletedDiscArt(), home_art::CheckBadgeArt(), "",
                                 {}, {});
  e->objLevelHard = AddKindBadge(e->imgDisc, "objLevelHard", home_art::HardDiscArt(), home_art::SkullBadgeArt(),
                                 LocalText("500", "Hard"), Color::Hex(0xff6f6f), Color::Hex(0xc8283e));
  e->objLevelSpecial = AddKindBadge(e->imgDisc, "objLevelSpecial", home_art::SpecialDiscArt(), home_art::StarBadgeArt(),
                                    LocalText("501", "Special"), Color::Hex(0xc98bff), Color::Hex(0x7c3ad8));
  e->objSpecialColor = AddKindBadge(e->imgDisc, "objSpecialColor", nullptr, home_art::SpecialColorBadgeArt(), "", {}, {});
  e->objSpawner = AddKindBadge(e->imgDisc, "objSpawner", nullptr, home_art::SpawnerBadgeArt(), "", {}, {});
  e->objStack = AddKindBadge(e->imgDisc, "objStack", nullptr, home_art::StackBadgeArt(), "", {}, {});
  e->objCurtain = AddKindBadge(e->imgDisc, "objCurtain", nullptr, home_art::CurtainBadgeArt(), "", {}, {});
  e->objIce = AddKindBadge(e->imgDisc, "objIce", nullptr, home_art::IceBadgeArt(), "", {}, {});
  e->objMapple = AddKindBadge(e->imgDisc, "objMapple", nullptr, home_art::MappleBadgeArt(), "", {}, {});
  ui_kit::LabelStyle number{.fontSize = 64, .color = Color::White(), .outlineWidth = 6, .outlineColor = Color::Hex(0x3a2f7a)};
  // Left empty here; InitData writes the number.
  e->txtLevel = ui_kit::AddLabel(e->btnLevel, "txtLevel", "", number, {0, 2, 0});
  e->objStars = e->btnLevel->AddChild<engine::Node>("objStars");
  // A crown over the disc: the play button covers the room under the last won level, the one
  // won level the strip always shows.
  const float xs[3] = {-50, 0, 50}, ys[3] = {124, 134, 124};
  // With its centre at 124 and a height of 48, an outer star starts at 100, clear of the disc's
  // edge at 85; the middle one sits 10 higher.
  for (size_t i = 0; i < 3; ++i)
    e->imgStars[i] = ui_kit::AddImage(e->objStars, "Star" + std::to_string(i + 1), ui_kit::StarArt(ui_kit::palette::kGold),
                                      {48, 48}, {xs[i], ys[i], 0});
  // Stays hidden until ShowStars gets a count above 0.
  e->objStars->SetActive(false);
  return e;
}
