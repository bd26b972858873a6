#pragma once
// What a gamepad's buttons do in the game, in one table: the game asks for an action, never
// for a button, and the labels that show a pad's buttons read their captions from the same
// table, so what a label says is what the button does.
//
//   d-pad, left stick   move the focus ring over the stacks, or the highlight over buttons
//   A                   tap the stack in the ring, or press the lit button
//   B                   back, as Esc: close the popup on top; in a level, the settings
//   X                   the Back booster          LB, RB   the Key and Color Peek boosters
//   Y                   a hint                     Start    the settings
#include "engine/input.h"

enum class PadAction { Up, Down, Left, Right, Press, Back, Undo, KeyBooster, PeekBooster, Hint, Settings };

namespace pad_actions {

engine::PadButton ButtonOf(PadAction action);
// The caption of the action's button as labels show it: "A", "LB", "START".
const char* Caption(PadAction action);
// Asked for by a pad this frame, on the running engine's input.
bool Down(const engine::InputState& input, PadAction action);
bool Down(PadAction action);
// A pad is the device in use: the labels show its buttons.
bool InUse();

}  // namespace pad_actions
