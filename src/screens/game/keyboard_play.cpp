/*
 * Turns key presses and pad buttons into taps on the board's stacks, and keeps the key labels, the
 * focus ring and the pad badges in step with the device in use. The functions in the keyboard_play
 * namespace are pure: they map keys to stack indices and work out where the focus goes from points
 * alone. Update drives the rest each frame, handling input first, then dropping a focus the board
 * no longer has, then redrawing from focus_ and the device flags. That order lets the ring and
 * labels show a new focus in the frame it was chosen.
 */
#include "screens/game/keyboard_play.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "board/game_manager.h"
#include "board/tube.h"
#include "data/play_options.h"
#include "engine/art_builders.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "framework/driver_registry.h"
#include "framework/gm_button.h"
#include "framework/popup_key_focus.h"
#include "framework/gm_menu.h"
#include "framework/pad_actions.h"
#include "framework/pad_badge.h"
#include "screens/game/screen_game.h"
#include "screens/game/play_assist.h"

namespace keyboard_play {
namespace {
// The digit row, then the letter rows from the top, as they lie under the fingers.
constexpr std::string_view kKeys = "1234567890qwertyuiopasdfgh";
// A character's position in the string is its stack's index, so both lengths must agree:
// KeyOfStack checks against kMaxKeyedStacks and then indexes the string directly.
static_assert(kKeys.size() == size_t(kMaxKeyedStacks));
}  // namespace

// Index 0 gives '1', 9 gives '0' and 10 gives 'q'. A negative index gives 0 as well.
int KeyOfStack(int index) {
  if (index < 0 || index >= kMaxKeyedStacks) return 0;
  return kKeys[size_t(index)];
}

int StackOfKey(int key) {
  // The range is checked before the narrowing to char: a code such as 305 would otherwise wrap to
  // 49, which is '1', and tap the first stack.
  if (key <= 0 || key > 127) return -1;  // modifiers held, or a key without a character
  const size_t at = kKeys.find(char(key));
  return at == std::string_view::npos ? -1 : int(at);
}

// Digits pass through toupper unchanged, so index 9 gives "0" and index 10 gives "Q". An index
// without a key gives an empty caption.
std::string KeyCaption(int index) {
  const int key = KeyOfStack(index);
  if (!key) return "";
  return std::string(1, char(std::toupper(key)));
}

// Sorts the indices by height, cuts the list where the drop grows too large, then sorts each piece
// by x. With heights 2.0, 1.9 and 0 and a tolerance of 0.6, the first two share a row and the
// third starts another. Each index appears exactly once and no row is empty; no feet give no rows.
std::vector<std::vector<int>> Rows(const std::vector<engine::Vec3>& feet, float rowTolerance) {
  std::vector<int> order(feet.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return feet[size_t(a)].y > feet[size_t(b)].y; });
  std::vector<std::vector<int>> rows;
  float rowY = 0;
  for (int i : order) {
    // Height is measured from the row's first, highest stack and not from the previous one, so
    // small steps cannot add up. With 1.0, 0.6, 0.2 and a tolerance of 0.5, the last lies 0.8
    // below the first and opens a new row.
    if (rows.empty() || rowY - feet[size_t(i)].y > rowTolerance) {
      rows.emplace_back();
      rowY = feet[size_t(i)].y;
    }
    rows.back().push_back(i);
  }
  for (auto& row : rows)
    std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return feet[size_t(a)].x < feet[size_t(b)].x; });
  return rows;
}

int MoveFocus(const std::vector<std::vector<int>>& rows, const std::vector<engine::Vec3>& feet, int current,
              Direction direction) {
  size_t r = 0, c = 0;
  bool found = false;
  for (size_t i = 0; i < rows.size() && !found; ++i)
    for (size_t j = 0; j < rows[i].size(); ++j)
      if (rows[i][j] == current) {
        r = i, c = j, found = true;
        break;
      }
  // A stack that is in no row, such as -1, sends the focus to the top row's leftmost stack; an
  // empty board gives -1.
  if (!found) return rows.empty() || rows[0].empty() ? -1 : rows[0][0];
  switch (direction) {
    case Direction::Left:
      if (c > 0) return rows[r][c - 1];
      // With rows {0,1,2} and {3,4}, Left from 3 goes to 2, while Left from 0 stays at 0. Right
      // mirrors this.
      return r > 0 ? rows[r - 1].back() : current;
    case Direction::Right:
      if (c + 1 < rows[r].size()) return rows[r][c + 1];
      return r + 1 < rows.size() ? rows[r + 1].front() : current;
    case Direction::Up:
    case Direction::Down: {
      const bool up = direction == Direction::Up;
      if (up ? r == 0 : r + 1 >= rows.size()) return current;
      const auto& next = rows[up ? r - 1 : r + 1];
      const float x = feet[size_t(current)].x;
      // Rows run left to right and the comparison is strict, so a tie goes to the left one: from x
      // 0, neighbours at -1 and 1 give the one at -1.
      int best = next.front();
      for (int i : next)
        if (std::fabs(feet[size_t(i)].x - x) < std::fabs(feet[size_t(best)].x - x)) best = i;
      return best;
    }
  }
  return current;
}

}  // namespace keyboard_play

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using namespace engine::art;

constexpr float kLabelGap = 0.4f;     // from the stack's touch box down to the label's centre
constexpr Vec2 kPlateSize{0.7f, 0.54f};
constexpr float kRingMargin = 0.16f;  // around the stack's touch box
// The ring takes 89, the plates 90 and the captions 91, all in the "Ball" layer; keep the three in
// that order when changing this.
constexpr int kOverlayOrder = 90;

engine::ArtRef PlateArt() {
  static engine::ArtRef art = MakeArt(
      "key-plate", {Outlined(Gradient(Rounded({0, 0}, {1, 1}, 0.32f, Color()), Color::Hex(0x3b2f66), Color::Hex(0x1d1638)),
                             Color::Hex(0xf6f1ff), 0.09f)});
  return art;
}

// Two outlines with clear fills, a wide dark one and a slimmer yellow one, leave the middle open
// so the stack is seen through the ring.
engine::ArtRef RingArt() {
  static engine::ArtRef art = MakeArt(
      "focus-ring", {Outlined(Rounded({0, 0}, {1, 1}, 0.3f, Color::Clear()), Color::Hex(0x4b2d9a).WithAlpha(0.55f), 0.085f),
                     Outlined(Rounded({0, 0}, {0.955f, 0.975f}, 0.3f, Color::Clear()), Color::Hex(0xffe45c), 0.05f)},
      false);
  return art;
}

// The stack's touch box in world units: its centre and size.
struct Box {
  Vec3 centre;
  Vec2 size;
};
// Without a collider it assumes a box of 1.4 by 3 centred 1.5 above the stack's position, which
// puts its lower edge on that position. With one, offset and size are multiplied by the world
// scale: a height of 3 at scale 0.5 becomes 1.5.
Box BoxOf(const Tube& t) {
  if (!t.box2d) return {t.WorldPosition() + Vec3{0, 1.5f, 0}, {1.4f, 3}};
  const Vec3 scale = t.box2d->WorldScale();
  const Vec2 offset{t.box2d->offset.x * scale.x, t.box2d->offset.y * scale.y};
  return {t.box2d->WorldPosition() + Vec3(offset), {t.box2d->size.x * scale.x, t.box2d->size.y * scale.y}};
}

// A label under a stack: a plate with a caption, hidden until the keys or a pad are in use.
engine::Node* MakeBadgeLabel(engine::Node* parent, const std::string& name, engine::ArtRef art, Vec2 plateSize,
                             const std::string& caption, float fontSize) {
  auto* label = parent->AddChild<engine::Node>(name);
  auto* plate = label->AddChild<engine::Sprite>("Plate");
  plate->art = art;
  plate->size = plateSize;
  plate->sortingLayer = "Ball";
  plate->sortingOrder = kOverlayOrder;
  auto* text = label->AddChild<engine::TextLabel>("Caption");
  text->text = caption;
  text->fontSize = fontSize;
  text->bold = true;
  text->color = Color::White();
  text->sortingLayer = "Ball";
  text->sortingOrder = kOverlayOrder + 1;
  text->SetLocalPosition({0, 0.01f, 0});
  label->SetActive(false);
  return label;
}

// The pad's label under the stack in the ring: its A button, as the badges draw it.
engine::Node* MakePadLabel(engine::Node* parent) {
  // The pad's plate is square, 0.54 * 1.15 = 0.621 a side, unlike the wider key plates.
  const float side = kPlateSize.y * 1.15f;
  return MakeBadgeLabel(parent, "PadKeyA", pad_badge::Art(PadAction::Press), {side, side},
                        pad_actions::Caption(PadAction::Press), 0.42f);
}

engine::Node* MakeLabel(engine::Node* parent, int index) {
  const std::string caption = keyboard_play::KeyCaption(index);
  return MakeBadgeLabel(parent, "Key" + caption, PlateArt(), kPlateSize, caption, 0.4f);
}

}  // namespace

KeyboardPlay::KeyboardPlay() : Behaviour("KeyboardPlay") {}

void KeyboardPlay::Awake() {
  // A script's dump shows where the ring is and whether the labels are up.
  PopupKeyFocus::SetDumpExtra([this] {
    return nlohmann::json{{"focus", focus_},
                          {"labels", LabelsShown()},
                          {"ring", RingShown()},
                          {"pad", engine::Engine::Get().Input().PadInUse()},
                          {"padBadges", PadBadgesShown()}};
  });
}

void KeyboardPlay::Start() {
  // Read once here because the listener below only hears later changes.
  alwaysLabels_ = PlayOptions::KeyLabels();
  PlayOptions::onChange.AddListener([this] { alwaysLabels_ = PlayOptions::KeyLabels(); }, this);
}

void KeyboardPlay::OnDestroy() {
  PlayOptions::onChange.RemoveListeners(this);
  // The dump callback holds this object's pointer, so it has to be dropped before the object goes.
  PopupKeyFocus::SetDumpExtra(nullptr);
}

bool KeyboardPlay::PopupUp() {
  GM_Menu* menu = GM_Menu::Instance();
  return menu && menu->TopPopup();
}

void KeyboardPlay::Update() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  engine::InputState& input = engine::Engine::Get().Input();
  // The pointer is looked at before the keys, so a frame with both leaves the keyboard in use. A
  // tap leaves focus_ alone, so the ring comes back on the same stack at the next key press.
  if (input.GetMouseButtonDown()) keyboardInUse_ = false;
  if (!input.KeysDown().empty()) {
    keyboardInUse_ = true;
    // Keys meant for a popup (Tab, Enter on its buttons) are the popup's; a solution playing
    // holds the stacks.
    if (!PopupUp() && !PlayAssist::BoardHeld()) HandleKeys(*gm);
  }
  if (input.AnyPadButtonDown() && !PopupUp() && !PlayAssist::BoardHeld()) HandlePad(*gm);
  if (focus_ >= int(gm->tubes.size())) focus_ = -1;  // a smaller board came up
  const bool pad = input.PadInUse();
  SyncLabels(*gm);
  // The ring goes before the pad's label: SyncPadLabels relies on RingShown to know that focus_ is
  // a valid index.
  SyncRing(*gm);
  SyncPadLabels(*gm, pad);
}

void KeyboardPlay::HandlePad(GameManager& gm) {
  const engine::InputState& input = engine::Engine::Get().Input();
  const struct {
    PadAction action;
    keyboard_play::Direction direction;
  } kMoves[] = {{PadAction::Left, keyboard_play::Direction::Left},
                {PadAction::Right, keyboard_play::Direction::Right},
                {PadAction::Up, keyboard_play::Direction::Up},
                {PadAction::Down, keyboard_play::Direction::Down}};
  // Directions come before the press, so a direction and A in one frame tap the stack just
  // reached.
  for (const auto& m : kMoves)
    if (pad_actions::Down(input, m.action)) Move(gm, m.direction);
  if (!pad_actions::Down(input, PadAction::Press) || gm.tubes.empty()) return;
  // Without a ring yet, the first A shows it on the first stack instead of tapping one unseen.
  if (focus_ >= 0 && focus_ < int(gm.tubes.size()))
    Tap(gm, focus_);
  else
    Move(gm, keyboard_play::Direction::Right);
}

// Places the pad's label from the state SyncRing left, then adds the button badges once for each
// screen and shows or hides them with the pad.
void KeyboardPlay::SyncPadLabels(GameManager& gm, bool pad) {
  const bool ring = RingShown();
  if (pad && ring && !padLabel_) padLabel_ = MakePadLabel(this);
  if (padLabel_) {
    padLabel_->SetActive(pad && ring);
    if (pad && ring) {
      const Tube& t = *gm.tubes[size_t(focus_)];
      const Box box = BoxOf(t);
      const float scale = std::max(0.2f, t.WorldScale().y);
      padLabel_->SetLocalScale(scale);
      // The label's centre lies below the box by the scaled gap: a box centred at y 0, 3 high, at
      // scale 1 gives 0 - 1.5 - 0.4 = -1.9.
      padLabel_->SetWorldPosition({box.centre.x, box.centre.y - box.size.y / 2 - kLabelGap * scale, 0});
    }
  }
  // The badges go on the screen's buttons once, when a pad is first used on this screen.
  ScreenGame* scr = gm.scr;
  // Comparing the screen's pointer keeps the badges from being added again every frame.
  if (pad && scr && badgedScreen_ != scr) {
    badgedScreen_ = scr;
    badges_.clear();
    const struct {
      engine::Node* button;
      PadAction action;
    } kBadges[] = {{scr->btnBack, PadAction::Undo},
                   {scr->btnKey, PadAction::KeyBooster},
                   {scr->btnHidden, PadAction::PeekBooster},
                   {scr->Find("btnHint"), PadAction::Hint},
                   {scr->btnSetting, PadAction::Settings}};
    for (const auto& b : kBadges) {
      auto* button = dynamic_cast<GM_Button*>(b.button);
      // The cast gives null for a missing node and for one that is no GM_Button; both go without a
      // badge.
      if (!button) continue;
      const Vec2 size = button->buttonImage ? button->buttonImage->size : button->size;
      badges_.emplace_back(pad_badge::Add(*button, b.action, {0, -size.y * 0.5f}));
    }
  }
  // The badges are held weakly because the buttons own them; one that has gone with its button is
  // skipped.
  for (auto& weak : badges_)
    if (engine::Node* badge = weak.get()) badge->SetActive(pad);
}

// Handles every key pressed this frame in turn. Stack keys are tried first and end there even when
// the board is too small: 'q' on a board of five does nothing. Enter or Space without a focus does
// nothing either.
void KeyboardPlay::HandleKeys(GameManager& gm) {
  for (int key : engine::Engine::Get().Input().KeysDown()) {
    const int stack = keyboard_play::StackOfKey(key);
    if (stack >= 0) {
      if (stack < int(gm.tubes.size())) Tap(gm, stack);
      continue;
    }
    switch (key) {
      case engine::KeyLeft: Move(gm, keyboard_play::Direction::Left); break;
      case engine::KeyRight: Move(gm, keyboard_play::Direction::Right); break;
      case engine::KeyUp: Move(gm, keyboard_play::Direction::Up); break;
      case engine::KeyDown: Move(gm, keyboard_play::Direction::Down); break;
      case engine::KeyReturn:
      case engine::KeySpace:
        if (focus_ >= 0 && focus_ < int(gm.tubes.size())) Tap(gm, focus_);
        break;
      default: break;
    }
  }
}

// Moves the focus along with the tap, so after a stack's own key the arrows go on from that stack.
// The index is not checked here; callers must pass one that is on the board.
void KeyboardPlay::Tap(GameManager& gm, int index) {
  focus_ = index;
  gm.TapTube(gm.tubes[size_t(index)]);
}

void KeyboardPlay::Move(GameManager& gm, keyboard_play::Direction direction) {
  feet_.clear();
  // Positions are read again for each move, so the rows follow the board as it stands now.
  for (const Tube* t : gm.tubes) feet_.push_back(t->WorldPosition());
  if (feet_.empty()) return;
  // Stacks of one row stand on one line; rows lie at least a short stack apart.
  const float tolerance = 0.6f * (gm.tubes[0]->WorldScale().y > 0 ? gm.tubes[0]->WorldScale().y : 1.f);
  const auto rows = keyboard_play::Rows(feet_, tolerance);
  // The first move only brings the focus up at the top left, whatever its direction. The rows
  // cannot be empty here, as feet_ was checked above.
  focus_ = focus_ < 0 ? rows.front().front() : keyboard_play::MoveFocus(rows, feet_, focus_, direction);
}

void KeyboardPlay::SyncLabels(GameManager& gm) {
  // A pad has no key for each stack: its labels stand in for the keyboard's.
  const bool shown = (keyboardInUse_ || alwaysLabels_) && !engine::Engine::Get().Input().PadInUse();
  const size_t count = std::min(gm.tubes.size(), size_t(keyboard_play::kMaxKeyedStacks));
  // Labels are added in index order and never removed, so labels_[i] always carries the key of
  // stack i.
  if (shown)
    while (labels_.size() < count) labels_.push_back(MakeLabel(this, int(labels_.size())));
  // Runs over the labels and not the stacks, so those left from a larger board go dark: with 12
  // labels and 9 stacks, the last three are switched off.
  for (size_t i = 0; i < labels_.size(); ++i) {
    const Tube* t = i < count ? gm.tubes[i] : nullptr;
    const bool on = shown && t && t->ActiveInHierarchy();
    labels_[i]->SetActive(on);
    if (!on) continue;
    const Box box = BoxOf(*t);
    const float scale = std::max(0.2f, t->WorldScale().y);
    labels_[i]->SetLocalScale(scale);
    labels_[i]->SetWorldPosition({box.centre.x, box.centre.y - box.size.y / 2 - kLabelGap * scale, 0});
  }
}

void KeyboardPlay::SyncRing(GameManager& gm) {
  // Losing the ring leaves focus_ as it is, so it returns to the same stack once a key or the pad
  // is in use again.
  const bool on = (keyboardInUse_ || engine::Engine::Get().Input().PadInUse()) && focus_ >= 0 && focus_ < int(gm.tubes.size()) &&
                  gm.tubes[size_t(focus_)]->ActiveInHierarchy();
  if (!on) {
    if (ring_) ring_->SetActive(false);
    return;
  }
  if (!ring_) {
    ring_ = AddChild<engine::Sprite>("FocusRing");
    ring_->art = RingArt();
    ring_->sortingLayer = "Ball";
    ring_->sortingOrder = kOverlayOrder - 1;
  }
  const Box box = BoxOf(*gm.tubes[size_t(focus_)]);
  ring_->SetActive(true);
  // The margin is added on both sides and does not scale: a box of 1.4 by 3 gets a ring of 1.72 by
  // 3.32.
  ring_->size = {box.size.x + kRingMargin * 2, box.size.y + kRingMargin * 2};
  ring_->SetWorldPosition({box.centre.x, box.centre.y, 0});
}

bool KeyboardPlay::LabelsShown() const {
  return std::any_of(labels_.begin(), labels_.end(), [](const engine::Node* n) { return n->ActiveSelf(); });
}

bool KeyboardPlay::RingShown() const { return ring_ && ring_->ActiveSelf(); }

bool KeyboardPlay::PadLabelShown() const { return padLabel_ && padLabel_->ActiveSelf(); }

int KeyboardPlay::PadBadgesShown() const {
  int n = 0;
  for (const auto& weak : badges_)
    if (const engine::Node* b = weak.get(); b && b->ActiveSelf()) ++n;
  return n;
}

// Labels are made on first need, so even a valid stack gives null until they have been shown once.
engine::Node* KeyboardPlay::LabelOf(int index) const {
  return index >= 0 && index < int(labels_.size()) ? labels_[size_t(index)] : nullptr;
}
