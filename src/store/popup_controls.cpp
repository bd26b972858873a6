/*
 * Lists each input beside what it does, from one of two tables: Rows for the keyboard or PadRows
 * for a gamepad. The constructor builds the list for the device in use, and OnEnable has BuildRows
 * replace it only when that device no longer matches padRows_. BuildRows works in two passes: it
 * wraps and measures the rows first, because the backing image needs their total height, and then
 * places the labels from the top down.
 */
#include "store/popup_controls.h"

#include <algorithm>

#include "engine/engine.h"
#include "framework/pad_actions.h"
#include "framework/panel_registry.h"
#include "framework/text_metrics.h"
#include "framework/ui_kit.h"

namespace {

namespace pal = ui_kit::palette;
constexpr float kRowHeight = 84;  // a row of one or two lines
constexpr float kRowPad = 14;
constexpr float kListTop = 480;
// Left edges of the two columns. The keys wrap at 345, so they end at -405 + 345 = -60, 15 short
// of the second column, which itself ends at -45 + 470 = 425, inside the list image's half width
// of 450.
constexpr float kKeysX = -405, kTextX = -45;
constexpr float kTextWidth = 470;
constexpr float kTextSize = 32;

}  // namespace

std::vector<std::pair<std::string, std::string>> PopupControls::Rows() {
  return {
      {LocalText("864", "Click or touch"), LocalText("865", "Lift the top run of a stack, or drop it there")},
      {"1–9, 0, Q–P, A–H", LocalText("854", "Tap that stack")},
      {LocalText("863", "Arrow keys"), LocalText("855", "Move the focus ring over the stacks")},
      {"Enter, Space", LocalText("856", "Tap the stack in the ring, or the lit button of a popup")},
      {"Ctrl+Z, Backspace, F1", LocalText("857", "Back booster: undo the last move")},
      {"F2", LocalText("858", "Key booster: open a lock")},
      {"F3", LocalText("859", "Color Peek booster: uncover the hidden tops")},
      {"/, ?", LocalText("885", "Hint: show a good next move")},
      {"Tab, Shift+Tab", LocalText("886", "Move between the buttons of the screen or popup")},
      {"Esc", LocalText("861", "Close the popup; in a level, open the settings")},
      {"F11", LocalText("862", "Full screen on or off")},
      {LocalText("1404", "Gamepad"), LocalText("1405", "Plays the game too; the list then shows its buttons")},
  };
}

// Rows that do the same as on the keyboard reuse its text ids (856 to 859, 861, 864, 865, 885), so
// a wording change here belongs in Rows too. The captions are asked for on each call.
std::vector<std::pair<std::string, std::string>> PopupControls::PadRows() {
  using pad_actions::Caption;
  return {
      {LocalText("864", "Click or touch"), LocalText("865", "Lift the top run of a stack, or drop it there")},
      {LocalText("1401", "D-pad, left stick"),
       LocalText("1402", "Move the focus ring over the stacks, or the highlight over the buttons")},
      {Caption(PadAction::Press), LocalText("856", "Tap the stack in the ring, or the lit button of a popup")},
      {Caption(PadAction::Back), LocalText("861", "Close the popup; in a level, open the settings")},
      {Caption(PadAction::Undo), LocalText("857", "Back booster: undo the last move")},
      {Caption(PadAction::KeyBooster), LocalText("858", "Key booster: open a lock")},
      {Caption(PadAction::PeekBooster), LocalText("859", "Color Peek booster: uncover the hidden tops")},
      {Caption(PadAction::Hint), LocalText("885", "Hint: show a good next move")},
      {Caption(PadAction::Settings), LocalText("1403", "Open or close the settings")},
  };
}

PopupControls::PopupControls() : CardPopup("PopupControls") {
  BuildCard({980, 1380}, LocalText("853", "Controls"), "btnClose");
  BuildRows(pad_actions::InUse());
}

void PopupControls::OnEnable() {
  CardPopup::OnEnable();
  // The list follows the device in use each time it opens.
  if (pad_actions::InUse() != padRows_) BuildRows(!padRows_);
}

void PopupControls::BuildRows(bool pad) {
  // Null on the first call, from the constructor. Later the old list is hidden before it is
  // destroyed, so it cannot show through the new one.
  if (rows_) {
    rows_->SetActive(false);
    engine::Destroy(rows_);
  }
  padRows_ = pad;
  rows_ = frame->AddChild<engine::Node>(pad ? "PadRows" : "KeyRows");
  // A row is as tall as its longer column: a three-line text gets the room of three lines.
  struct Row {
    std::string keys, text;
    float height;
  };
  std::vector<Row> rows;
  float total = 0;
  for (const auto& [keys, text] : pad ? PadRows() : Rows()) {
    // The flag before the width matches the bold setting of the label drawn below; measuring with
    // the other weight would break lines in the wrong places.
    Row r{text_metrics::WrapToWidth(keys, kTextSize, true, 345), text_metrics::WrapToWidth(text, kTextSize, false, kTextWidth), 0};
    const auto lines = [](const std::string& t) { return float(std::count(t.begin(), t.end(), '\n') + 1); };
    // Lines are the line breaks plus one, so an empty text still counts as one. A short row stays
    // at the 84 minimum.
    r.height = std::max(kRowHeight, std::max(lines(r.keys), lines(r.text)) * kTextSize * text_metrics::kLineHeight + kRowPad);
    total += r.height;
    rows.push_back(std::move(r));
  }
  // The rows run from kListTop down to kListTop - total, and the image is centred on that span
  // with 20 to spare above and below.
  ui_kit::AddImage(rows_, "List", ui_kit::InsetArt(), {900, total + 40}, {0, kListTop - total / 2, 0});
  float y = kListTop;
  int i = 0;
  for (const Row& r : rows) {
    // The labels are centred on the row: a first row 84 high has its middle at 480 - 42 = 438, and
    // the next row starts at 396.
    const float mid = y - r.height / 2;
    ui_kit::LabelStyle keyStyle{.fontSize = kTextSize, .color = pal::kInk, .bold = true, .align = engine::TextAlign::Left};
    auto* k = ui_kit::AddLabel(rows_, "Keys" + std::to_string(i), r.keys, keyStyle, {kKeysX, mid, 0});
    // With the pivot on the left edge, x is where the text begins, whatever its length.
    k->pivot = {0, 0.5f};
    ui_kit::LabelStyle textStyle{.fontSize = kTextSize, .color = pal::kInk, .bold = false, .align = engine::TextAlign::Left};
    auto* t = ui_kit::AddLabel(rows_, "Does" + std::to_string(i), r.text, textStyle, {kTextX, mid, 0});
    t->pivot = {0, 0.5f};
    y -= r.height;
    ++i;
  }
}

void RegisterControlsPopup() {
  // Only the factory is handed over here; the card and its texts are built when it is called.
  PanelRegistry::Register<PopupControls>(PanelType::Popup, [] { return std::make_unique<PopupControls>(); });
}
