/*
 * Keeps one constant table that ties each action to its key, button and caption, and answers
 * lookups by key or by action by walking its rows from the front.
 */
#include "screens/studio/studio_actions.h"

#include <array>

#include "engine/input.h"

namespace studio {
namespace {

using engine::KeyCtrl;
using engine::KeyShift;

// Letters for the edits, arrows to move about, Ctrl for what touches files and the clipboard.
constexpr std::array kKeys = {
    ActionKey{Action::PrevStack, engine::KeyLeft, "Left", "", ""},
    ActionKey{Action::NextStack, engine::KeyRight, "Right", "", ""},
    ActionKey{Action::SlotUp, engine::KeyUp, "Up", "", ""},
    ActionKey{Action::SlotDown, engine::KeyDown, "Down", "", ""},
    ActionKey{Action::PrevColor, ',', ",", "", ""},
    ActionKey{Action::NextColor, '.', ".", "", ""},
    ActionKey{Action::Paint, engine::KeySpace, "Space", "BtnPaint", "Paint"},
    ActionKey{Action::Erase, engine::KeyBackspace, "Bksp", "BtnErase", "Erase"},
    ActionKey{Action::AddStack, 'a', "A", "BtnAddStack", "+Stack"},
    ActionKey{Action::RemoveStack, 'd', "D", "BtnRemoveStack", "-Stack"},
    ActionKey{Action::NextKind, 'k', "K", "BtnKind", "Kind"},
    ActionKey{Action::PrevKind, 'k' | KeyShift, "Sh+K", "", ""},
    ActionKey{Action::CapacityUp, '=', "=", "BtnCapacityUp", "Slots+"},
    ActionKey{Action::CapacityDown, '-', "-", "BtnCapacityDown", "Slots-"},
    ActionKey{Action::AddLayer, 'l', "L", "BtnAddLayer", "+Layer"},
    ActionKey{Action::RemoveLayer, 'l' | KeyShift, "Sh+L", "BtnRemoveLayer", "-Layer"},
    ActionKey{Action::PrevLayer, '[', "[", "BtnPrevLayer", "Layer<"},
    ActionKey{Action::NextLayer, ']', "]", "BtnNextLayer", "Layer>"},
    ActionKey{Action::Leaves, 'm', "M", "BtnLeaves", "Leaves"},
    ActionKey{Action::Curtain, 'c', "C", "BtnCurtain", "Curtain"},
    ActionKey{Action::Required, 'r', "R", "BtnRequired", "Wants"},
    ActionKey{Action::LevelUp, 'n', "N", "BtnLevelUp", "Level+"},
    ActionKey{Action::LevelDown, 'n' | KeyShift, "Sh+N", "BtnLevelDown", "Level-"},
    ActionKey{Action::Hard, 'h', "H", "BtnHard", "Hard"},
    ActionKey{Action::Special, 'j', "J", "BtnSpecial", "Special"},
    ActionKey{Action::Undo, 'z' | KeyCtrl, "^Z", "BtnUndo", "Undo"},
    ActionKey{Action::Redo, 'y' | KeyCtrl, "^Y", "BtnRedo", "Redo"},
    ActionKey{Action::Save, 's' | KeyCtrl, "^S", "BtnSave", "Save"},
    ActionKey{Action::PlayTest, 'p', "P", "BtnPlay", "Play"},
    ActionKey{Action::Solution, 'v', "V", "BtnSolution", "Solve"},
    ActionKey{Action::Copy, 'c' | KeyCtrl, "^C", "BtnCopy", "Copy"},
    ActionKey{Action::Paste, 'v' | KeyCtrl, "^V", "BtnPaste", "Paste"},
};

}  // namespace

// The span points at a table with static storage, so a caller may keep it; the rows come in table
// order.
std::span<const ActionKey> ActionKeys() { return kKeys; }

// Compares the whole key code, modifiers included: 'k' gives NextKind, 'k' with KeyShift gives
// PrevKind, and a combination without a row gives nullopt. If two rows had the same key, the first
// would win.
std::optional<Action> ActionOfKey(int key) {
  for (const ActionKey& k : kKeys)
    if (k.key == key) return k.action;
  return std::nullopt;
}

// Returns a reference, so it must have a row to give back in every case. Each Action has its row
// now, so the loop finds one for every enumerator.
const ActionKey& KeyOf(Action action) {
  for (const ActionKey& k : kKeys)
    if (k.action == action) return k;
  // An Action added to the enum without a row would end up here and pass for PrevStack, so the
  // enum and the table have to grow together.
  return kKeys.front();
}

}  // namespace studio
