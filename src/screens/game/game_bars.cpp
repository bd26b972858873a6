/*
 * Measures the elements standing over the board as window rectangles, and lifts the dead-end
 * notice clear of the lessons. CollectGameBars hands each element to AddBar, which joins the
 * rectangles of its active tree in canvas space, undoes the root's pop-in scale and converts the
 * corners to screen pixels. KeepNoticesAboveLessons reuses the tree walk and the rest-size step
 * but stays in canvas units. Nothing is cached, so a result holds only for the moment of the call.
 */
#include "screens/game/game_bars.h"

#include <algorithm>
#include <string_view>

#include "board/game_manager.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "framework/gm_button.h"
#include "framework/safe_area_ui.h"
#include "framework/text_metrics.h"
#include "screens/game/screen_game.h"

namespace {

// Starts inside out, so the first Add sets both corners and an untouched box reads as Empty. A box
// without width or height counts as empty too.
struct CanvasBox {
  engine::Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
  void Add(engine::Vec2 a, engine::Vec2 b) {
    min = {std::min(min.x, a.x), std::min(min.y, a.y)};
    max = {std::max(max.x, b.x), std::max(max.y, b.y)};
  }
};

// A pointing hand moves to and fro over its button: it is a hint, not part of a bar.
bool Moving(const engine::Node& n) { return std::string_view(n.Name()).starts_with("objHand"); }

void AddOwnRect(const engine::Node& n, CanvasBox& box) {
  // A label is measured by its text, not its node's size, with the text taken as centred on the
  // node.
  if (const auto* label = dynamic_cast<const engine::TextLabel*>(&n)) {
    if (label->text.empty()) return;
    const engine::Vec2 size = text_metrics::PreferredSize(label->text, label->fontSize, label->bold);
    const engine::Vec3 p = label->WorldPosition(), s = label->WorldScale();
    const engine::Vec2 half{size.x * std::fabs(s.x) / 2, size.y * std::fabs(s.y) / 2};
    box.Add({p.x - half.x, p.y - half.y}, {p.x + half.x, p.y + half.y});
    return;
  }
  if (n.size.x <= 0 || n.size.y <= 0) return;
  const engine::CanvasRect r = engine::RectOf(n);
  box.Add(r.min, r.max);
}

void AddTree(const engine::Node& n, CanvasBox& box) {
  // Only ActiveSelf is tested on the way down, so the caller must check the ancestors of the root.
  if (!n.ActiveSelf() || Moving(n)) return;
  AddOwnRect(n, box);
  for (size_t i = 0; i < n.ChildCount(); ++i) AddTree(*n.GetChild(i), box);
}

// The element at rest: a notice popping in is measured at the size it settles at.
CanvasBox AtRest(const engine::Node& root, CanvasBox box) {
  const engine::Vec3 s = root.LocalScale(), p = root.WorldPosition();
  // Scaling back is done about the root's position: with the root at y 100 and scale 0.5, a box
  // from 75 to 125 becomes 50 to 150. A scale of zero or less would divide by zero or swap the
  // corners, so the box is returned as measured.
  if (s.x <= 0 || s.y <= 0 || (s.x == 1 && s.y == 1)) return box;
  box.min = {p.x + (box.min.x - p.x) / s.x, p.y + (box.min.y - p.y) / s.y};
  box.max = {p.x + (box.max.x - p.x) / s.x, p.y + (box.max.y - p.y) / s.y};
  return box;
}

void AddBar(const char* name, const engine::Node* root, OverlayBars& out) {
  if (!root || !root->ActiveInHierarchy() || root->IsDestroyed()) return;
  CanvasBox box;
  AddTree(*root, box);
  if (box.Empty()) return;
  box = AtRest(*root, box);
  const engine::Vec2 a = engine::EventSystem::CanvasToScreen(box.min), b = engine::EventSystem::CanvasToScreen(box.max);
  out.push_back({name, {a.x, a.y, b.x - a.x, b.y - a.y}});
}

// Searches direct children only; the null for no match is accepted by AddBar.
const engine::Node* Named(const ScreenGame& screen, std::string_view name) {
  for (size_t i = 0; i < screen.ChildCount(); ++i)
    if (const engine::Node* n = screen.GetChild(i); n->Name() == name) return n;
  return nullptr;
}

}  // namespace

void CollectGameBars(const ScreenGame* screen, OverlayBars& out) {
  engine::Engine* e = engine::Engine::TryGet();
  if (!screen || !e || !screen->ActiveInHierarchy()) return;
  AddBar("btnReplay", screen->btnReplay, out);
  AddBar("btnHint", Named(*screen, "btnHint"), out);
  AddBar("txtLevel", screen->txtLevel, out);
  AddBar("txtMoves", screen->txtMoves, out);
  AddBar("btnSetting", screen->btnSetting, out);
  AddBar("stages", screen->holderVisualStages, out);
  AddBar("boosters", screen->objBottom, out);
  AddBar("notice", Named(*screen, "DeadEndNotice"), out);
  AddBar("lesson", screen->objTuts[0], out);
  AddBar("boosterLesson", screen->objTuts[1], out);
  AddBar("solution", Named(*screen, "objShowcaseCaption"), out);
  if (const int banner = SafeAreaUI::BannerHeight().value_or(0); banner > 0)
    out.push_back({"banner", {0, 0, float(e->Screen().width), float(banner)}});
}

void CollectPlayBars(OverlayBars& out) {
  GameManager* gm = GameManager::Instance;
  CollectGameBars(gm ? gm->scr : nullptr, out);
}

void KeepNoticesAboveLessons(ScreenGame& screen) {
  constexpr float kGap = 16;
  float lessonTop = -1e9f;
  for (const engine::Node* lesson : screen.objTuts) {
    if (!lesson || !lesson->ActiveSelf()) continue;
    CanvasBox box;
    AddTree(*lesson, box);
    if (!box.Empty()) lessonTop = std::max(lessonTop, box.max.y);
  }
  {
    const engine::Node* notice = Named(screen, "DeadEndNotice");
    if (!notice || notice->ChildCount() == 0) return;
    engine::Node* plate = notice->GetChild(0);
    const float raised = plate->LocalPosition().y;
    // Zero is the plate's resting height, so without an overlapping lesson the plate goes back
    // there.
    float lift = 0;
    if (notice->ActiveSelf() && lessonTop > -1e9f) {
      CanvasBox box;
      AddTree(*notice, box);
      box = AtRest(*notice, box);
      // AtRest has already taken out the notice's own scale; what is left between plate and canvas
      // units is its parents' scale.
      const float scale = notice->WorldScale().y / std::max(notice->LocalScale().y, 1e-3f);
      // Subtracting the present lift keeps repeated calls steady. At scale 1, with a lesson top of
      // 150 and an unraised bottom of 100, the lift is 66; the next call measures 166, takes off
      // 66 and arrives at 66 again.
      const float bottomUnraised = box.min.y - raised * scale;
      if (!box.Empty() && bottomUnraised < lessonTop + kGap) lift = (lessonTop + kGap - bottomUnraised) / scale;
    }
    if (lift != raised) plate->SetLocalPosition({plate->LocalPosition().x, lift, plate->LocalPosition().z});
  }
}
