/*
 * Looks up button and caption in one constant table and asks the engine's input about the button
 * found. The overloads that find the engine themselves answer false when none is running.
 */
#include "framework/pad_actions.h"

#include "engine/engine.h"

namespace pad_actions {
namespace {

using engine::PadButton;

struct Row {
  PadAction action;
  PadButton button;
  const char* caption;
};
// One row for each PadAction. A caption's length matters too: pad_badge draws a one-character
// caption as a disc and longer ones as pills.
constexpr Row kRows[] = {
    {PadAction::Up, PadButton::Up, "UP"},           {PadAction::Down, PadButton::Down, "DOWN"},
    {PadAction::Left, PadButton::Left, "LEFT"},     {PadAction::Right, PadButton::Right, "RIGHT"},
    {PadAction::Press, PadButton::A, "A"},          {PadAction::Back, PadButton::B, "B"},
    {PadAction::Undo, PadButton::X, "X"},           {PadAction::KeyBooster, PadButton::LeftShoulder, "LB"},
    {PadAction::PeekBooster, PadButton::RightShoulder, "RB"}, {PadAction::Hint, PadButton::Y, "Y"},
    {PadAction::Settings, PadButton::Start, "START"},
};

const Row& RowOf(PadAction action) {
  for (const Row& r : kRows)
    if (r.action == action) return r;
  // Reached only by an action without a row, which would then act as Up; add a row with each new
  // action.
  return kRows[0];
}

}  // namespace

PadButton ButtonOf(PadAction action) { return RowOf(action).button; }
const char* Caption(PadAction action) { return RowOf(action).caption; }

bool Down(const engine::InputState& input, PadAction action) { return input.GetPadButtonDown(ButtonOf(action)); }

bool Down(PadAction action) {
  engine::Engine* e = engine::Engine::TryGet();
  return e && Down(e->Input(), action);
}

bool InUse() {
  engine::Engine* e = engine::Engine::TryGet();
  return e && e->Input().PadInUse();
}

}  // namespace pad_actions
