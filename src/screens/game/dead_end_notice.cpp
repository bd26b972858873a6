/*
 * Builds a plate with a text and two buttons once, hidden, and afterwards only shows, rearranges
 * or hides it. The buttons get no listeners here; they are public members for the owner to
 * connect.
 */
#include "screens/game/dead_end_notice.h"

#include "engine/tween_shortcuts.h"
#include "framework/card_popup.h"
#include "framework/gm_button.h"
#include "framework/ui_kit.h"
#include "screens/game/assist_art.h"

namespace {

using engine::Color;
constexpr float kFadeIn = 0.3f;

}  // namespace

DeadEndNotice::DeadEndNotice() : Node("DeadEndNotice") {
  anchor = {0.5f, 0};
  engine::Image* plate = ui_kit::AddImage(this, "Plate", assist_art::NoticePanelArt(), {940, 240}, {}, true);
  ui_kit::LabelStyle text{.fontSize = 50, .color = Color::White(), .outlineWidth = 3, .outlineColor = Color{0, 0, 0, 0.25f}};
  txtNotice = ui_kit::AddLabel(plate, "txtNotice", LocalText("800", "No way to finish from here"), text, {0, 58, 0});
  btnRewind = ui_kit::AddButton(plate, "btnRewind", ui_kit::BlueButtonArt(), {380, 110}, {-205, -42, 0},
                                LocalText("801", "Rewind"), 52);
  btnRestart = ui_kit::AddButton(plate, "btnRestart",
                                 ui_kit::ButtonArt(Color::Hex(0xffb35c), Color::Hex(0xf08a24), Color::Hex(0xb8641a)),
                                 {380, 110}, {205, -42, 0}, LocalText("802", "Restart"), 52);
  SetActive(false);
}

// May be called again while the plate is up: the buttons follow canRewind each time, but the early
// return keeps the entrance from replaying. Without Rewind, Restart moves from x = 205 to the
// centre.
void DeadEndNotice::Show(bool canRewind) {
  btnRewind->SetActive(canRewind);
  btnRestart->SetLocalPosition({canRewind ? 205.f : 0.f, -42, 0});
  if (ActiveSelf()) return;
  SetActive(true);
  // It settles in from a little lower, without a sound: a notice, not an alarm.
  SetLocalScale({0.92f, 0.92f, 1});
  // Ends a scale tween still running from an earlier Show, so that two do not drive the same
  // scale.
  engine::DOKill(this);
  engine::DOScale(this, {1, 1, 1}, kFadeIn).SetEase(engine::Ease::OutBack);
}

void DeadEndNotice::Hide() {
  // Stops an unfinished entrance before hiding; the next Show sets the starting scale itself.
  engine::DOKill(this);
  SetActive(false);
}
