#pragma once
// Playing a level from the keyboard. Every stack has a key — 1 to 9 and 0, then the letter
// rows from Q — shown on a small label under it while the keyboard is in use (after a key
// press, until the next tap of the pointer) or always when the player asks for it. The
// arrow keys move a focus ring over the stacks row by row, and Enter or Space taps the
// stack it is on. Taps go through the board's own tap rules, as a pointer's do. A gamepad
// moves the ring with its d-pad or stick and taps with A; while it is the device in use the
// stack in the ring is labelled "A" instead, and the buttons a pad works carry its badges.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/math.h"
#include "engine/node.h"

class GameManager;
class Tube;

namespace keyboard_play {

// Boards hold at most this many stacks, and each has a key.
constexpr int kMaxKeyedStacks = 26;

// The key code of stack `index` (level order), 0 beyond the last key.
int KeyOfStack(int index);
// The stack a key press stands for, -1 for a key that is no stack's (one with Ctrl or
// Shift held included).
int StackOfKey(int key);
// What the stack's label says: "1", "0", "Q".
std::string KeyCaption(int index);

// The stacks by rows of the board, top row first, each row left to right, from the points
// the stacks stand on. Stacks whose feet are less than `rowTolerance` apart in height
// share a row.
std::vector<std::vector<int>> Rows(const std::vector<engine::Vec3>& feet, float rowTolerance);

enum class Direction { Left, Right, Up, Down };
// Where the focus goes from stack `current`: left and right along its row (on past its
// ends into the row before or after, so every stack is reached), up and down to the
// stack of the row above or below nearest in x. A move off the board keeps the focus.
int MoveFocus(const std::vector<std::vector<int>>& rows, const std::vector<engine::Vec3>& feet, int current,
              Direction direction);

}  // namespace keyboard_play

class KeyboardPlay : public engine::Behaviour {
 public:
  KeyboardPlay();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // For the tests and the state dump.
  int FocusedStack() const { return focus_; }
  bool LabelsShown() const;
  bool RingShown() const;
  // The pad's "A" under the stack in the ring, and the badges on the screen's buttons.
  bool PadLabelShown() const;
  int PadBadgesShown() const;
  // The label node of stack `index`, or null.
  engine::Node* LabelOf(int index) const;

 private:
  void HandleKeys(GameManager& gm);
  void HandlePad(GameManager& gm);
  void SyncPadLabels(GameManager& gm, bool pad);
  void Tap(GameManager& gm, int index);
  void Move(GameManager& gm, keyboard_play::Direction direction);
  void SyncLabels(GameManager& gm);
  void SyncRing(GameManager& gm);
  static bool PopupUp();

  std::vector<engine::Node*> labels_;  // one per key, made on first need, children of this node
  engine::Sprite* ring_ = nullptr;
  std::vector<engine::Vec3> feet_;  // reused every frame
  engine::Node* padLabel_ = nullptr;  // child of this node, made on first need
  std::vector<engine::Weak<engine::Node>> badges_;  // on the screen's buttons, which own them
  const void* badgedScreen_ = nullptr;
  int focus_ = -1;
  bool keyboardInUse_ = false;
  bool alwaysLabels_ = false;
};
