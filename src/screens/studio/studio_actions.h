#pragma once
// Everything the studio does, each with its key and its button, in one table: the screen
// lists the keys from it, scripts press the buttons by name, and the keyboard handler looks
// keys up in it.
#include <optional>
#include <span>
#include <string_view>

namespace studio {

enum class Action {
  PrevStack, NextStack, SlotUp, SlotDown, PrevLayer, NextLayer, PrevColor, NextColor,
  Paint, Erase, AddStack, RemoveStack, NextKind, PrevKind, CapacityUp, CapacityDown,
  AddLayer, RemoveLayer, Leaves, Curtain, Required, LevelUp, LevelDown, Hard, Special,
  Undo, Redo, Save, PlayTest, Solution, Copy, Paste,
};

struct ActionKey {
  Action action;
  int key;                   // the engine's key code, modifiers included
  std::string_view keyName;  // as the screen shows it
  std::string_view button;   // the button's node name ("" for keys without a button)
  std::string_view caption;  // the button's text
};

std::span<const ActionKey> ActionKeys();
std::optional<Action> ActionOfKey(int key);
const ActionKey& KeyOf(Action action);

}  // namespace studio
