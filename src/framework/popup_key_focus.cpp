#include "framework/popup_key_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/art_builders.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "device/run_services.h"
#include "framework/gm_button.h"
#include "framework/driver_registry.h"
#include "framework/gm_menu.h"
#include "framework/pad_actions.h"
#include "framework/pad_badge.h"

namespace {

using engine::Color;
using namespace engine::art;

constexpr float kSameLine = 24;  // screen pixels: buttons this close in height share a line
constexpr float kMargin = 26;    // canvas units around the button

engine::ArtRef HighlightArt() {
  static engine::ArtRef art = MakeArt(
      "key-focus", {Outlined(Rounded({0, 0}, {1, 1}, 0.32f, Color::Clear()), Color::Hex(0x2a1b4a).WithAlpha(0.7f), 0.1f),
                    Outlined(Rounded({0, 0}, {0.96f, 0.94f}, 0.3f, Color::Clear()), Color::Hex(0xffe45c), 0.06f)},
      false);
  return art;
}

bool Pressable(const GM_Button& b) { return b.ActiveInHierarchy() && b.Interacable && !b.IsDestroyed(); }

// A button pressed by a key must be one the player can see: not past the window's edge.
bool OnScreen(engine::Vec2 at) {
  engine::Engine* e = engine::Engine::TryGet();
  return !e || (at.x >= 0 && at.y >= 0 && at.x <= float(e->Screen().width) && at.y <= float(e->Screen().height));
}

// The key focus of the run: the focus shown, what the dump adds to it, the layers open.
struct KeyFocusOfRun {
  engine::Weak<PopupKeyFocus> live;
  PopupKeyFocus::DumpExtra extra;
  std::vector<engine::Weak<engine::Node>> layers;
};

KeyFocusOfRun& OfRun() { return RunServices::Current().Own<KeyFocusOfRun>(); }

engine::Weak<PopupKeyFocus>& LiveFocus() { return OfRun().live; }

PopupKeyFocus::DumpExtra& Extra() { return OfRun().extra; }

}  // namespace

std::vector<engine::Weak<engine::Node>>& KeyLayers() { return OfRun().layers; }

std::vector<GM_Button*> PopupKeyFocus::FocusOrder(GM_Panel& panel) { return FocusOrder(std::vector<engine::Node*>{&panel}); }

std::vector<GM_Button*> PopupKeyFocus::FocusOrder(const std::vector<engine::Node*>& panels) {
  struct Entry {
    GM_Button* button;
    engine::Vec2 at;
  };
  std::vector<Entry> entries;
  for (engine::Node* panel : panels)
    panel->ForEachDescendant([&](engine::Node& n) {
      if (auto* b = dynamic_cast<GM_Button*>(&n); b && Pressable(*b)) {
        const engine::Vec2 at = engine::EventSystem::TapPointOf(*b);
        if (OnScreen(at)) entries.push_back({b, at});
      }
    });
  // Screen y grows upwards: the higher line first.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (std::fabs(a.at.y - b.at.y) > kSameLine) return a.at.y > b.at.y;
    return a.at.x < b.at.x;
  });
  std::vector<GM_Button*> out;
  for (const Entry& e : entries) out.push_back(e.button);
  return out;
}

void PopupKeyFocus::Focus(GM_Button* button) {
  if (engine::Node* old = highlight_.get()) engine::Destroy(old);
  highlight_.reset();
  focused_ = button;
  if (!button) return;
  const engine::Vec2 size = button->buttonImage ? button->buttonImage->size : button->size;
  auto* ring = button->AddChild<engine::Image>("KeyFocus");
  ring->art = HighlightArt();
  ring->raycastTarget = false;
  ring->size = {size.x + kMargin * 2, size.y + kMargin * 2};
  highlight_ = ring;
  // With a pad in hand the lit button shows which of its buttons presses it.
  if (pad_actions::InUse()) pad_badge::Add(*ring, PadAction::Press, {ring->size.x / 2, ring->size.y / 2});
}

void PopupKeyFocus::AddKeyLayer(engine::Node* layer) {
  auto& layers = KeyLayers();
  std::erase_if(layers, [](const engine::Weak<engine::Node>& w) { return !w.get() || w.get()->IsDestroyed(); });
  layers.emplace_back(layer);
}

void PopupKeyFocus::Reachable(GM_Menu* menu, std::vector<engine::Node*>& out) {
  out.clear();
  for (auto it = KeyLayers().rbegin(); it != KeyLayers().rend(); ++it)
    if (engine::Node* layer = it->get(); layer && !layer->IsDestroyed() && layer->ActiveInHierarchy()) {
      out.push_back(layer);
      return;
    }
  GM_Panel* top = menu ? menu->TopPopup() : nullptr;
  if (!top) return;
  out.push_back(top);
  if (!top->keysReachScreens || !menu->screenHolder) return;
  for (size_t i = 0; i < menu->screenHolder->ChildCount(); ++i)
    if (auto* screen = dynamic_cast<GM_Panel*>(menu->screenHolder->GetChild(i)); screen && screen->IsShown())
      out.push_back(screen);
}

GM_Button* PopupKeyFocus::Towards(const std::vector<GM_Button*>& order, GM_Button* from, engine::Vec2 direction) {
  if (order.empty()) return nullptr;
  if (!from || std::find(order.begin(), order.end(), from) == order.end()) return order.front();
  const engine::Vec2 start = engine::EventSystem::TapPointOf(*from);
  GM_Button* best = nullptr;
  float bestScore = 0;
  for (GM_Button* b : order) {
    if (b == from) continue;
    const engine::Vec2 at = engine::EventSystem::TapPointOf(*b);
    const engine::Vec2 d{at.x - start.x, at.y - start.y};
    const float along = d.x * direction.x + d.y * direction.y;
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    if (along <= kSameLine / 2 || across > along * 2.5f) continue;
    // Straight on counts for more than off to the side.
    const float score = along + 2 * across;
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  return best;
}

PopupKeyFocus* PopupKeyFocus::Live() { return LiveFocus().get(); }

void PopupKeyFocus::SetDumpExtra(DumpExtra extra) { Extra() = std::move(extra); }

void PopupKeyFocus::Awake() {
  LiveFocus() = this;
  // A script's dump names the lit button by its node.
  DriverRegistry::SetDumpSection("keyboard", [] {
    PopupKeyFocus* live = Live();
    GM_Button* b = live ? live->Focused() : nullptr;
    nlohmann::json out = Extra() ? Extra()() : nlohmann::json::object();
    out["button"] = b ? nlohmann::json(b->Name()) : nlohmann::json(nullptr);
    return out;
  });
}

void PopupKeyFocus::OnDestroy() {
  // The next scene's focus may already be up: it keeps the section.
  if (LiveFocus().get() != this) return;
  LiveFocus().reset();
  DriverRegistry::RemoveDumpSection("keyboard");
}

void PopupKeyFocus::Press() {
  GM_Button* pressed = focused_.get();
  if (pressed) pressed->OnPointerClick();
}

bool PopupKeyFocus::PressSettings(GM_Menu* menu) {
  // The settings on top: Start closes them again, as their close button.
  if (GM_Panel* top = menu ? menu->TopPopup() : nullptr; top && !top->keysReachScreens) {
    if (top->ClassName() == "PopupSettings") top->OnBackKey(true);
    return true;
  }
  // The settings button as a tap would find it: not while anything lies over it (a lesson, a
  // solution playing, the loading cover).
  auto* button = dynamic_cast<GM_Button*>(engine::EventSystem::FindShownUiNode("btnSetting"));
  if (!button || !Pressable(*button)) return false;
  const engine::Vec2 at = engine::EventSystem::TapPointOf(*button);
  if (!OnScreen(at)) return false;
  for (engine::Node* hit = engine::EventSystem::RaycastUi(engine::EventSystem::ScreenToCanvas(at)); hit;
       hit = hit->Parent())
    if (hit == button) {
      button->OnPointerClick();
      return true;
    }
  return false;
}

void PopupKeyFocus::Update() {
  engine::InputState& input = engine::Engine::Get().Input();
  // Most frames have no key, no pad press and no highlight: nothing to look up.
  if (input.KeysDown().empty() && !input.AnyPadButtonDown() && !focused_.get()) return;
  if (pad_actions::Down(input, PadAction::Settings) && PressSettings(GM_Menu::Instance())) return;
  Reachable(GM_Menu::Instance(), reachable_);
  const std::vector<engine::Node*>& reachable = reachable_;
  engine::Node* top = reachable.empty() ? nullptr : reachable.front();
  if (top != popup_.get()) {
    popup_ = top;
    Focus(nullptr);
  }
  if (!top) return;
  GM_Button* focused = focused_.get();
  if (focused && !Pressable(*focused)) Focus(focused = nullptr);
  const struct {
    int key;
    engine::Vec2 direction;
  } kArrows[] = {{engine::KeyLeft, {-1, 0}}, {engine::KeyRight, {1, 0}}, {engine::KeyUp, {0, 1}}, {engine::KeyDown, {0, -1}}};
  for (int key : input.KeysDown()) {
    if ((key & ~engine::KeyShift) == engine::KeyTab) {
      const std::vector<GM_Button*> order = FocusOrder(reachable);
      if (order.empty()) continue;
      auto at = std::find(order.begin(), order.end(), focused_.get());
      const bool back = (key & engine::KeyShift) != 0;
      size_t next = 0;
      if (at == order.end())
        next = back ? order.size() - 1 : 0;
      else
        next = (size_t(at - order.begin()) + (back ? order.size() - 1 : 1)) % order.size();
      Focus(order[next]);
    } else if ((key == engine::KeyReturn || key == engine::KeySpace) && focused_.get()) {
      Press();
      return;  // the press may have closed the popup or opened another
    } else {
      for (const auto& arrow : kArrows)
        if (key == arrow.key)
          if (GM_Button* next = Towards(FocusOrder(reachable), focused_.get(), arrow.direction)) Focus(next);
    }
  }
  if (input.AnyPadButtonDown()) FollowPad(input, reachable);
}

void PopupKeyFocus::FollowPad(const engine::InputState& input, const std::vector<engine::Node*>& reachable) {
  const struct {
    PadAction action;
    engine::Vec2 direction;
  } kMoves[] = {{PadAction::Left, {-1, 0}}, {PadAction::Right, {1, 0}}, {PadAction::Up, {0, 1}}, {PadAction::Down, {0, -1}}};
  for (const auto& move : kMoves)
    if (pad_actions::Down(input, move.action))
      if (GM_Button* next = Towards(FocusOrder(reachable), focused_.get(), move.direction)) Focus(next);
  if (!pad_actions::Down(input, PadAction::Press)) return;
  // A pad has no Tab: its first press lights the first button, the next one presses it.
  if (focused_.get()) {
    Press();
  } else {
    const std::vector<GM_Button*> order = FocusOrder(reachable);
    if (!order.empty()) Focus(order.front());
  }
}
