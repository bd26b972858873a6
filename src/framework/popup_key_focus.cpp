/*
 * Follows the top popup frame by frame and gives its buttons a keyboard focus. Update drops the
 * highlight when the popup changes or the button can no longer be pressed, then walks the keys
 * pressed this frame: Tab takes a fresh FocusOrder and moves the highlight through Focus, while
 * Return and Space click the focused button. The popup, button and highlight are held weakly,
 * because they can be destroyed between frames.
 */
#include "framework/popup_key_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/art_builders.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"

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

}  // namespace

std::vector<GM_Button*> PopupKeyFocus::FocusOrder(GM_Panel& panel) {
  struct Entry {
    GM_Button* button;
    engine::Vec2 at;
  };
  std::vector<Entry> entries;
  panel.ForEachDescendant([&](engine::Node& n) {
    if (auto* b = dynamic_cast<GM_Button*>(&n); b && Pressable(*b)) entries.push_back({b, engine::EventSystem::TapPointOf(*b)});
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
  // The old ring goes before a new one is made, so there is at most one; a null button only
  // clears.
  if (engine::Node* old = highlight_.get()) engine::Destroy(old);
  highlight_.reset();
  focused_ = button;
  if (!button) return;
  const engine::Vec2 size = button->buttonImage ? button->buttonImage->size : button->size;
  // As a child of the button, the ring moves with it.
  auto* ring = button->AddChild<engine::Image>("KeyFocus");
  ring->art = HighlightArt();
  // The ring is larger than the button and must not catch pointer hits meant for what lies beneath
  // it.
  ring->raycastTarget = false;
  // The margin counts on both sides: a 200 x 80 image gets a 252 x 132 ring.
  ring->size = {size.x + kMargin * 2, size.y + kMargin * 2};
  highlight_ = ring;
}

void PopupKeyFocus::Update() {
  engine::InputState& input = engine::Engine::Get().Input();
  // Most frames have no key and no highlight: nothing to look up.
  if (input.KeysDown().empty() && !focused_.get()) return;
  GM_Menu* menu = GM_Menu::Instance();
  GM_Panel* top = menu ? menu->TopPopup() : nullptr;
  if (top != popup_.get()) {
    popup_ = top;
    Focus(nullptr);
  }
  if (!top) return;
  GM_Button* focused = focused_.get();
  // Clears the local pointer and the member together, so the key loop below finds no focused
  // button and Tab starts afresh.
  if (focused && !Pressable(*focused)) Focus(focused = nullptr);
  for (int key : input.KeysDown()) {
    // The shift bit is masked off so that Tab and Shift+Tab both land here; it is read separately
    // for the direction.
    if ((key & ~engine::KeyShift) == engine::KeyTab) {
      const std::vector<GM_Button*> order = FocusOrder(*top);
      if (order.empty()) continue;
      // Reads focused_ again, since an earlier key in this same frame may have moved it.
      auto at = std::find(order.begin(), order.end(), focused_.get());
      const bool back = (key & engine::KeyShift) != 0;
      // Stepping back adds size - 1 instead of subtracting 1, which keeps the unsigned index from
      // going below zero: with 4 buttons, back from 0 gives (0 + 3) % 4 = 3. With no focus yet,
      // Tab starts at the first button and Shift+Tab at the last.
      size_t next = 0;
      if (at == order.end())
        next = back ? order.size() - 1 : 0;
      else
        next = (size_t(at - order.begin()) + (back ? order.size() - 1 : 1)) % order.size();
      Focus(order[next]);
    } else if ((key == engine::KeyReturn || key == engine::KeySpace) && focused_.get()) {
      GM_Button* pressed = focused_.get();
      pressed->OnPointerClick();
      return;  // the press may have closed the popup or opened another
    }
  }
}
