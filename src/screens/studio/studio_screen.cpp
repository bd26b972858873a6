/*
 * Runs the level editor's screen: keys, buttons and board clicks become actions on the session's
 * edits, and the board, the verdict and the texts follow. An edit that succeeds goes through Edit
 * to Changed, which encodes the level, redraws it and starts a new proof. The verdict comes back
 * later through Loom's queue to TakeVerdict, which drops it if the level has moved on. Update
 * drives the rest: interface size, camera, solution playback, the save question, then input. The
 * level, the selection and the message live in the shared session and outlast this screen.
 */
#include "screens/studio/studio_screen.h"

#include <algorithm>
#include <cmath>

#include "board/board_art.h"
#include "board/level/level_code.h"
#include "board/level/level_file.h"
#include "board/model/rules.h"
#include "engine/art_builders.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/time.h"
#include "framework/gm_button.h"
#include "device/loom.h"
#include "framework/ui_kit.h"
#include "layout/board_fit.h"
#include "screens/game/gameplay_scene.h"
#include "engine/owned_callback.h"

namespace studio {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace art = board_art;

// Scene values of the studio.
const Color kPanel = Color::Hex(0x141a33);
const Color kPanelEdge = Color::Hex(0x3a4674);
const Color kText = Color::Hex(0xeef1ff);
const Color kTextSoft = Color::Hex(0xaab3d9);
const Color kGood = Color::Hex(0x7be36f), kBad = Color::Hex(0xff7b7b), kWait = Color::Hex(0xffd54a),
            kInvalid = Color::Hex(0xffa35c);
const Color kSelect = Color::Hex(0xffe066);
constexpr float kStackPitch = 2.f;         // the creation row's spacing, as the board builds it
constexpr float kSolutionStep = 0.6f;      // seconds per move of the solution played
constexpr float kLabelFont = 0.27f;        // world units
constexpr int kSwatchColumns = 7;
// Sizes in canvas units. Pitch minus size is the gap: 6 across and 8 down between buttons, 20
// between swatches.
constexpr float kButtonW = 144, kButtonH = 80, kButtonPitchX = 150, kButtonPitchY = 88;
constexpr float kSwatch = 92, kSwatchPitch = 112;
constexpr int kButtonColumns = 7;

engine::ArtRef PanelArt() {
  static engine::ArtRef a = engine::art::MakeArt(
      "studio-panel", {engine::art::Outlined(engine::art::Rounded({0, 0}, {1, 1}, 0.04f, kPanel), kPanelEdge, 0.01f)});
  return a;
}

// Made on the first call and kept, because Redraw asks for it once for every slot of every stack.
engine::ArtRef SlotArt() {
  static engine::ArtRef a = engine::art::MakeArt(
      "studio-slot", {engine::art::Outlined(engine::art::Rounded({0, 0}, {1, 1}, 0.3f, Color(1, 1, 1, 0.06f)),
                                            Color(1, 1, 1, 0.25f), 0.05f)});
  return a;
}

// The fill is fully transparent, so the slot or swatch under the ring stays in sight and only the
// outline is seen.
engine::ArtRef RingArt() {
  static engine::ArtRef a = engine::art::MakeArt(
      "studio-ring", {engine::art::Outlined(engine::art::Rounded({0, 0}, {1, 1}, 0.3f, Color(1, 1, 1, 0)), kSelect, 0.1f)});
  return a;
}

// Levels hold file colour ids, while the art functions are given game colour ids. The palette's
// colour stays a file id, so it can be compared with ballIds directly; convert only when drawing.
int GameColor(int32_t fileId) { return ConvertFileColorId(fileId); }

std::string KindName(const TubeData& t) { return TubeTypeName(t.Type()); }

// All parts of a stack share one sorting layer, so their order decides what covers what: highlight
// 0, body 1, frame 2, ice 3, slot 4, block 10, signs and locks 12, slot ring 20, labels 80. The
// default pivot centres the sprite on its position; tube parts pass {0.5, 0} to grow upward from
// their base.
engine::Sprite* AddSprite(engine::Node* parent, const std::string& name, engine::ArtRef a, Vec2 size, Vec3 at,
                          int order, Vec2 pivot = {0.5f, 0.5f}) {
  auto* s = parent->AddChild<engine::Sprite>(name);
  s->art = std::move(a);
  s->size = size;
  s->pivot = pivot;
  s->SetLocalPosition(at);
  s->sortingLayer = "Ball";
  s->sortingOrder = order;
  return s;
}

engine::TextLabel* AddWorldLabel(engine::Node* parent, const std::string& text, Vec3 at, Color color) {
  auto* l = parent->AddChild<engine::TextLabel>("Label");
  l->text = text;
  l->fontSize = kLabelFont;
  l->color = color;
  l->bold = true;
  l->sortingLayer = "Ball";
  l->sortingOrder = 80;
  l->SetLocalPosition(at);
  return l;
}

ui_kit::LabelStyle Style(float size, Color color, engine::TextAlign align = engine::TextAlign::Left) {
  ui_kit::LabelStyle s;
  s.fontSize = size;
  s.color = color;
  s.align = align;
  return s;
}

}  // namespace

StudioScreen::StudioScreen(std::shared_ptr<StudioSession> session)
    : Behaviour("StudioScreen"), session_(std::move(session)) {}

// The board root and the interface must exist before Changed, which draws into the one and fills
// the labels of the other. With waitForProofs set, Start also blocks until the runner is idle; the
// verdict still goes through Loom's queue.
void StudioScreen::Start() {
  boardRoot_ = AddChild<engine::Node>("StudioBoard");
  wide_ = engine::Engine::Get().CanvasSize().x > 1600;
  BuildInterface();
  Changed();
  if (waitForProofs) runner_.WaitIdle();
}

void StudioScreen::OnDestroy() {
  // The proof's thread ends here, before this node goes: it never reports to a dead screen.
  runner_.Stop();
}

// Keeps the message in the session, so it is still there when the scene is built again after a
// play-test.
void StudioScreen::Say(std::string message) {
  session_->message = std::move(message);
  RefreshTexts();
}

// Clamps from the outside in, since the layer's range depends on the stack and the slot's on that
// stack's capacity. Drawing and editing code indexes with these values, so call it after each
// change of the selection or the level. Nothing wraps: with 3 stacks, 3 becomes 2 and -1 becomes
// 0. The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
void StudioScreen::ClampSelection() {
  const auto& tubes = session_->edits.Level().tubes;
  StudioSession& s = *session_;
  s.stack = std::clamp(s.stack, 0, std::max(0, int(tubes.size()) - 1));
  if (tubes.empty()) return;
  const TubeData& t = tubes[size_t(s.stack)];
  s.layer = std::clamp(s.layer, 0, std::max(0, int(t.layers.size()) - 1));
  s.slot = std::clamp(s.slot, 0, std::max(0, t.maxBallCapacity - 1));
}

// The order matters. Playback stops first because its moves belong to the former board, the
// selection is clamped before Redraw reads it, and Prove resets the verdict before RefreshTexts
// shows it.
void StudioScreen::Changed() {
  StopSolution();
  ClampSelection();
  std::string why;
  const auto encoded = EncodeLevelCode(session_->edits.Level(), &why);
  // An empty code means that the level could not be encoded; Copy and Dump test for that.
  code_ = encoded ? *encoded : "";
  Redraw();
  Prove();
  RefreshTexts();
}

// Drops the old verdict before the new run starts. Otherwise RequestSave could save without
// asking, or a solution could be played, on the strength of a proof of an earlier board.
void StudioScreen::Prove() {
  verdict_ = ProofVerdict{};
  const uint64_t revision = session_->edits.Revision();
  verdictRevision_ = revision;
  engine::OwnedCallback<void(uint64_t, ProofVerdict)> deliver(this, &StudioScreen::TakeVerdict);
  proving_ = true;
  // The callback only queues. TakeVerdict changes labels, so it runs from Loom's queue and not
  // inside the runner. The inner lambda is mutable so that the verdict, with its list of moves,
  // can be moved out of it.
  runner_.Start(session_->edits.Level(), revision, [deliver](uint64_t rev, ProofVerdict v) {
    Loom::Queue([deliver, rev, v = std::move(v)]() mutable { deliver(rev, std::move(v)); });
  });
}

// A verdict of revision 7 can still sit in the queue when revision 8 is made; 7 is not 8, so it is
// dropped and the reset verdict stays until the new proof reports. The board is not redrawn, as a
// verdict changes only the texts.
void StudioScreen::TakeVerdict(uint64_t revision, ProofVerdict verdict) {
  // A proof of an earlier edit that finished before the next edit stopped it.
  if (revision != session_->edits.Revision()) return;
  verdict_ = std::move(verdict);
  RefreshTexts();
}

// The common end of the editing actions; `done` is the answer of the LevelEdits call. Success
// empties the message, which lets a warning from the proof reach the status line. A refusal skips
// Changed, so the current code, verdict and any running proof are kept.
void StudioScreen::Edit(bool done) {
  if (done) {
    session_->message.clear();
    Changed();
  } else {
    Say("Not done: " + session_->edits.LastRefusal());
  }
}

// The one entry for keys, tool buttons and board clicks.
void StudioScreen::Do(Action action) {
  StudioSession& s = *session_;
  LevelEdits& e = s.edits;
  const auto& tubes = e.Level().tubes;
  // Null when the level has no stacks. It points into the level's own list, which an edit may move
  // in memory, so read through it only before the edit; Paint looks its stack up again afterwards.
  const TubeData* t = tubes.empty() ? nullptr : &tubes[size_t(s.stack)];
  // A step of the selection is no edit, so the revision, the code and the proof stay as they are.
  // Playback ends, which brings the board back to the layer being edited.
  auto move = [&](int& v, int by) {
    v += by;
    ClampSelection();
    StopSolution();
    Redraw();
    RefreshTexts();
  };
  switch (action) {
    case Action::PrevStack: return move(s.stack, -1);
    case Action::NextStack: return move(s.stack, +1);
    case Action::SlotUp: return move(s.slot, +1);
    case Action::SlotDown: return move(s.slot, -1);
    case Action::PrevLayer: return move(s.layer, -1);
    case Action::NextLayer: return move(s.layer, +1);
    case Action::PrevColor:
      // Adding one less than the count steps back without a negative remainder: with 14 colours, 0
      // becomes (0 + 13) % 14 = 13.
      s.color = (s.color + kColorCount - 1) % kColorCount;
      return RefreshTexts();
    case Action::NextColor:
      s.color = (s.color + 1) % kColorCount;
      return RefreshTexts();
    case Action::Paint: {
      const bool done = e.SetBlock(s.stack, s.layer, s.slot, s.color);
      if (done && t) {
        // The next slot up, so a column is painted by pressing on.
        const int top = int(e.Level().tubes[size_t(s.stack)].layers[size_t(s.layer)].ballIds.size());
        // The number of blocks is the index of the first free slot: with 2 blocks in a capacity of
        // 4 the selection goes to slot 2, and a full column stays at 3. Painting over a lower
        // block jumps to the top as well.
        s.slot = std::min(top, e.Level().tubes[size_t(s.stack)].maxBallCapacity - 1);
      }
      return Edit(done);
    }
    // A colour of -1 stands for no block.
    case Action::Erase: return Edit(e.SetBlock(s.stack, s.layer, s.slot, -1));
    case Action::AddStack: {
      // The new stack takes the capacity of the selected one, or 4 when the level has no stack
      // yet.
      const bool done = e.AddStack(s.stack, TubeType::Normal, t ? t->maxBallCapacity : 4);
      // Moves on to the next index, at its first layer and slot. For a level's very first stack
      // the selection still ends at 0, because Changed clamps it.
      if (done) s.stack += tubes.empty() ? 0 : 1, s.layer = 0, s.slot = 0;
      return Edit(done);
    }
    case Action::RemoveStack: return Edit(e.RemoveStack(s.stack));
    case Action::NextKind:
    case Action::PrevKind: {
      if (!t) return;
      // Kinds wrap both ways. A step back is a full turn less one, so kind 0 goes to the last kind
      // and the remainder is never negative.
      const int by = action == Action::NextKind ? 1 : kTubeTypeCount - 1;
      return Edit(e.SetKind(s.stack, TubeType((t->tubeType + by) % kTubeTypeCount)));
    }
    case Action::CapacityUp: return Edit(t && e.SetCapacity(s.stack, t->maxBallCapacity + 1));
    case Action::CapacityDown: return Edit(t && e.SetCapacity(s.stack, t->maxBallCapacity - 1));
    case Action::AddLayer: {
      const bool done = e.AddLayer(s.stack, s.layer);
      if (done) ++s.layer, s.slot = 0;
      return Edit(done);
    }
    case Action::RemoveLayer: return Edit(e.RemoveLayer(s.stack, s.layer));
    case Action::Leaves: return Edit(t && e.SetLeaves(s.stack, t->mappleData != 1));
    case Action::Curtain:
      // The palette's colour, or none when the curtain has it already.
      return Edit(t && e.SetCurtainColor(s.stack, t->allowedBallId == s.color ? -1 : s.color));
    case Action::Required: {
      if (!t) return;
      const std::vector<int32_t> now = RequiredColors(*t);
      // A layer past the end of the list counts as having no wish, -1. The action is a toggle:
      // with 5 required and 5 on the palette the wish is cleared, with 6 on the palette it becomes
      // 6.
      const int32_t current = size_t(s.layer) < now.size() ? now[size_t(s.layer)] : -1;
      return Edit(e.SetRequiredColor(s.stack, s.layer, current == s.color ? -1 : s.color));
    }
    case Action::LevelUp: return Edit(e.SetLevelNumber(e.Level().levelNumber + 1));
    case Action::LevelDown: return Edit(e.SetLevelNumber(e.Level().levelNumber - 1));
    case Action::Hard: return Edit(e.SetFlags({!e.Flags().hard, e.Flags().special}));
    case Action::Special: return Edit(e.SetFlags({e.Flags().hard, !e.Flags().special}));
    case Action::Undo: return Edit(e.Undo());
    case Action::Redo: return Edit(e.Redo());
    case Action::Save: return RequestSave();
    case Action::PlayTest: return PlayTest();
    case Action::Solution:
      if (playback_) return StopSolution(), Redraw();
      // Prove resets the verdict at each edit, so the moves found here belong to the level as it
      // stands now.
      if (verdict_.kind != ProofVerdict::Kind::Solvable) return Say("No solution to play: " + VerdictText(verdict_));
      {
        std::string why;
        const LevelData& level = e.Level();
        // The setup index counts from 0: level 1 gives 0, and a level number of 0 is held at 0
        // too.
        auto info = board::BoardInfo::Build(level, board::SetupFromLayout(level, std::max(0, level.levelNumber - 1)), &why);
        if (!info) return Say("The board cannot be played: " + why);
        // Moves are applied to the playback's own board, not to the level being edited. The first
        // one waits a full step, so the starting position is seen.
        playback_ = Playback{*info, board::Board::Initial(*info), 0, kSolutionStep};
        Redraw();
      }
      return;
    case Action::Copy: return Copy();
    case Action::Paste: return Paste();
  }
}

// Only drops the state. The callers redraw afterwards, or the board would go on showing the last
// position played.
void StudioScreen::StopSolution() { playback_.reset(); }

// Plays one move each time the wait runs out. The wait restarts at a full step and carries nothing
// over, so a slow frame does not play two moves at once. After the last move one more wait passes
// before playback ends, which keeps the final position in sight for 0.6 seconds.
void StudioScreen::StepSolution() {
  if (!playback_) return;
  playback_->wait -= float(engine::Time::deltaTime());
  if (playback_->wait > 0) return;
  playback_->wait = kSolutionStep;
  if (playback_->next >= verdict_.solution.size()) {
    Say("Solution played: " + std::to_string(verdict_.solution.size()) + " moves");
    StopSolution();
    Redraw();
    return;
  }
  // `next` moves on as the move is read, so it counts the moves played: the status text says "move
  // 1" once the first is on the board.
  const board::Move& m = verdict_.solution[playback_->next++];
  board::Rules rules(playback_->info);
  if (m.kind == board::MoveKind::Pour) rules.Apply(playback_->board, m.from, m.to);
  if (m.kind == board::MoveKind::Key) rules.UseKey(playback_->board);
  Redraw();
  RefreshTexts();
}

// True means that the question was open when the frame's keys were read, even if one of them has
// just answered it. Update then stops, so the same key press does not also run as an ordinary
// action.
bool StudioScreen::HandleConfirmKeys() {
  if (!confirming_) return false;
  engine::InputState& in = engine::Engine::Get().Input();
  for (int key : in.KeysDown()) {
    if (key == 'y') {
      confirming_ = false;
      Save();
    } else if (key == 'n' || key == engine::KeyEscape) {
      confirming_ = false;
      Say("Not saved");
    }
  }
  if (confirm_) confirm_->SetActive(confirming_);
  return true;
}

// The size check comes before FitCamera, which needs the panel sizes that BuildInterface sets. The
// save question comes before keys and clicks because it takes them all while it is open.
void StudioScreen::Update() {
  const Vec2 canvasSize = engine::Engine::Get().CanvasSize();
  // Panel sizes and positions are worked out once from the canvas size, so a new size means a full
  // rebuild. The new labels start empty, hence the RefreshTexts.
  if (canvasSize.x != builtFor_.x || canvasSize.y != builtFor_.y) {
    wide_ = canvasSize.x > 1600;
    BuildInterface();
    RefreshTexts();
  }
  FitCamera();
  StepSolution();
  if (HandleConfirmKeys()) return;
  engine::InputState& in = engine::Engine::Get().Input();
  const std::vector<int> keys = in.KeysDown();  // an action may change scenes and input
  for (int key : keys)
    if (auto action = ActionOfKey(key)) Do(*action);
  // A press on a panel or button belongs to the interface; without this test it would also paint
  // the stack behind it.
  if (in.GetMouseButtonDown() && !engine::EventSystem::IsPointerOverGameObject())
    if (engine::Camera* cam = engine::Camera::main()) {
      const Vec2 p = in.MousePosition();
      ClickBoard(cam->ScreenToWorldPoint({p.x, p.y, 0}));
    }
  // The flag marks a proof started since the last pass here, not one still running: it is cleared
  // whether or not the wait took place.
  if (proving_ && waitForProofs) runner_.WaitIdle();
  proving_ = false;
}

void StudioScreen::ClickBoard(Vec3 world) {
  // Redraw adds one box per stack in level order, so a box's index is also its tube's index.
  for (size_t i = 0; i < boxes_.size(); ++i) {
    const StackBox& b = boxes_[i];
    const float dx = world.x - b.foot.x, dy = world.y - b.foot.y;
    if (std::fabs(dx) > art::kTubeWidth / 2 || dy < -art::kTubePadding || dy > b.capacity + art::kTubePadding) continue;
    StudioSession& s = *session_;
    s.stack = int(i);
    // The foot is the bottom of slot 0 and a slot is one world unit high: a click 2.3 above it is
    // slot 2. The padding accepted below and above the slots can round to -1 or to the capacity,
    // so the result is clamped.
    s.slot = std::clamp(int(std::floor(dy)), 0, b.capacity - 1);
    // The layer is left over from the stack selected before, and this one may have fewer, so it is
    // clamped before it indexes the layers.
    ClampSelection();
    const TubeData& t = s.edits.Level().tubes[i];
    const auto& ids = t.layers[size_t(s.layer)].ballIds;
    // A click on a block of the palette's colour takes it out; any other click paints.
    if (size_t(s.slot) < ids.size() && ids[size_t(s.slot)] == s.color)
      Do(Action::Erase);
    else
      Do(Action::Paint);
    // The action can redraw, which refills boxes_ and leaves `b` dangling, so the loop must not go
    // on.
    return;
  }
}

// ---- Saving, the clipboard, the play-test -----------------------------------------------------

void StudioScreen::RequestSave() {
  // Only a board proven solvable is saved at once. For the other verdicts the answer comes later,
  // from HandleConfirmKeys or from the card's buttons.
  if (verdict_.kind == ProofVerdict::Kind::Solvable) return Save();
  confirming_ = true;
  if (confirm_) confirm_->SetActive(true);
  // The verdict stays in sight above; the card asks the question.
  Say(verdict_.kind == ProofVerdict::Kind::Pending ? "Not proven yet: Y saves, N does not" : "Y saves, N does not");
}

// Writes the level, reads the file again and compares the whole text, so "Saved" is said only when
// the file gives back exactly what was serialized.
void StudioScreen::Save() {
  std::string error;
  const std::filesystem::path& file = session_->file;
  const std::string text = SerializeLevelData(session_->edits.Level());
  std::error_code ec;
  // A bare file name has no parent folder to make. The result is not tested here; a folder that
  // could not be made is left to the write that follows, which reports its own error.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!engine::WriteFileAtomic(file, text, &error)) return Say("Not saved: " + error);
  // What a player's game will read, read back the way it reads it.
  const std::optional<std::string> back = engine::ReadFile(file, &error);
  if (!back || *back != text) return Say("Saved, but " + file.string() + " does not read back: " + error);
  engine::Log::Info("Studio: saved " + file.string());
  Say("Saved " + file.string());
}

void StudioScreen::Copy() {
  // Changed keeps the code but not the reason for a failure, so the level is encoded once more
  // just to learn why.
  if (code_.empty()) {
    std::string why;
    EncodeLevelCode(session_->edits.Level(), &why);
    return Say("No code for this board: " + why);
  }
  Say(engine::Platform::CopyText(code_) ? "Code copied" : "The clipboard did not take the code");
}

void StudioScreen::Paste() {
  const std::string text = engine::Platform::PasteText();
  std::string why;
  std::optional<LevelData> level = DecodeLevelCode(text, &why);
  if (!level) return Say("Not a level code: " + why);
  // The flags come from the catalogue by the pasted level's number, so hard or special set by hand
  // before the paste does not carry over.
  StudioLevel next{std::move(*level), CatalogueFlags(level->levelNumber)};
  Edit(session_->edits.Replace(std::move(next)));
  // Edit leaves the message empty on success and puts the refusal there otherwise, so an empty
  // message means the paste was taken.
  if (session_->message.empty()) Say("Code pasted");
}

void StudioScreen::PlayTest() {
  std::vector<std::string> problems;
  // The first problem is shown, so a failed check has to name at least one.
  if (!CheckLevelData(session_->edits.Level(), &problems)) return Say("Cannot play: " + problems.front());
  engine::Log::Info("Studio: play-test of revision " + std::to_string(session_->edits.Revision()));
  // Designer mode on this board, as --level-file plays one; the session stays for the way back.
  engine::SceneManager& scenes = engine::Engine::Get().Scenes();
  // Registered again for each play-test, so the scene gets the level as it is at this moment.
  RegisterGamePlayScene(scenes, session_->edits.Level());
  scenes.LoadScene("GamePlay");
}

// ---- Drawing -------------------------------------------------------------------------------

void StudioScreen::Redraw() {
  // The board is rebuilt from nothing on each call. Going backwards keeps the indices still to
  // visit valid, whether or not Destroy takes the child out at once.
  for (size_t i = boardRoot_->ChildCount(); i-- > 0;) engine::Destroy(boardRoot_->GetChild(i));
  const LevelData& level = session_->edits.Level();
  std::vector<int32_t> capacities;
  for (const TubeData& t : level.tubes) capacities.push_back(t.maxBallCapacity);
  layout_ = ChooseTubeLayout(capacities, std::max(0, level.levelNumber - 1));
  boxes_.clear();
  const StudioSession& s = *session_;
  for (size_t i = 0; i < level.tubes.size(); ++i) {
    const TubeData& t = level.tubes[i];
    // The fallback for a stack that the layout gives no position: a plain row, where stack 3
    // stands at x = 2 * 3 - 5 = 1.
    Vec3 foot{kStackPitch * float(i) - 5.f, 0, 0};
    if (i < layout_.positions.size() && layout_.positions[i]) foot = *layout_.positions[i];
    boxes_.push_back({foot, t.maxBallCapacity});
    auto* stack = boardRoot_->AddChild<engine::Node>("Stack" + std::to_string(i));
    stack->SetLocalPosition(foot);
    const float h = art::TubeHeight(t.maxBallCapacity);
    const bool selected = int(i) == s.stack;
    // The body hangs one padding below the foot, so slot 0 begins exactly at the foot, as
    // ClickBoard expects.
    AddSprite(stack, "Body", t.Type() == TubeType::Spawner ? art::SpawnerBodyArt() : art::TubeArt(),
              {art::kTubeWidth, h}, {0, -art::kTubePadding, 0}, 1, {0.5f, 0});
    if (t.Type() == TubeType::Storage || t.Type() == TubeType::SpecialColorToStorage)
      AddSprite(stack, "Frame", art::StorageFrameArt(), {art::kTubeWidth + 0.16f, h + 0.1f}, {0, -art::kTubePadding - 0.05f, 0},
                2, {0.5f, 0});
    if (t.Type() == TubeType::Ice) AddSprite(stack, "Ice", art::IceTubeArt(), {art::kTubeWidth, h}, {0, -art::kTubePadding, 0}, 3, {0.5f, 0});
    // Half a unit larger than the body and drawn behind it, so it shows as a rim of 0.25 on each
    // side.
    if (selected) AddSprite(stack, "Selected", art::HighlightArt(), {art::kTubeWidth + 0.5f, h + 0.5f}, {0, -art::kTubePadding - 0.25f, 0}, 0, {0.5f, 0});

    // The blocks: the layer being edited, or the position the solution has reached.
    std::vector<int> colors;  // game colour ids, bottom first
    // Only the selected stack shows the layer being edited; the others show layer 0. Both the
    // clamp and the lookup below need a tube to have at least one layer.
    int layerShown = std::clamp(selected ? s.layer : 0, 0, int(t.layers.size()) - 1);
    // The played board already holds game colours, so only the level's own ids go through
    // GameColor. Its cells are in the same order as the tubes.
    if (playback_) {
      const board::StackCell& c = playback_->board.cells[i];
      for (int k = 0; k < c.count; ++k) colors.push_back(board::packed::At(c.slots, k));
      layerShown = c.layer;
    } else {
      for (int32_t id : t.layers[size_t(layerShown)].ballIds) colors.push_back(GameColor(id));
    }
    for (int k = 0; k < t.maxBallCapacity; ++k) {
      const Vec3 at{0, float(k) + 0.5f, 0};
      AddSprite(stack, "Slot", SlotArt(), {art::kBallSize, art::kBallSize}, at, 4);
      if (size_t(k) < colors.size())
        AddSprite(stack, "Block" + std::to_string(k), art::BallArt(colors[size_t(k)]), {art::kBallSize, art::kBallSize}, at, 10);
      // The top slot gets lock art 0 and the slots below it art 1: with a capacity of 4, slot 3
      // has art 0.
      if (t.Type() == TubeType::Locker && !playback_)
        AddSprite(stack, "Lock", art::LockArt(k == t.maxBallCapacity - 1 ? 0 : 1), {0.5f, 0.5f}, at + Vec3{0.38f, -0.2f, 0}, 12);
    }
    if (selected && !playback_)
      AddSprite(stack, "SlotRing", RingArt(), {art::kBallSize + 0.14f, art::kBallSize + 0.14f}, {0, float(s.slot) + 0.5f, 0}, 20);
    // What the stack is, under it; what it wants, over it.
    std::string caption = std::to_string(i) + " " + KindName(t);
    if (t.layers.size() > 1) caption += "\nlayer " + std::to_string(layerShown + 1) + "/" + std::to_string(t.layers.size());
    AddWorldLabel(stack, caption, {0, -art::kTubePadding - 0.3f, 0}, selected ? kSelect : kTextSoft);
    // Starts just over the body's top edge and moves up by half a unit for each sign drawn, so the
    // signs that are present follow one another without holes.
    float over = h - art::kTubePadding + 0.3f;
    const std::vector<int32_t> wants = RequiredColors(t);
    if (UsesRequiredColors(t.Type()) && size_t(layerShown) < wants.size() && wants[size_t(layerShown)] >= 0)
      AddSprite(stack, "Wants", art::BallSignalArt(GameColor(wants[size_t(layerShown)])), {0.5f, 0.5f}, {0, over, 0}, 12), over += 0.5f;
    if (t.Type() == TubeType::Curtain && t.allowedBallId >= 0)
      AddSprite(stack, "Curtain", art::CurtainSignalArt(GameColor(t.allowedBallId)), {0.6f, 0.5f}, {0, over, 0}, 12), over += 0.5f;
    if (t.mappleData == 1) AddSprite(stack, "Leaves", art::MappleLeafArt(), {0.55f, 0.55f}, {0, over, 0}, 12);
  }
}

// Runs on every frame: it joins the boxes of all stacks in world units and fits them into the part
// of the window that the panels leave free.
void StudioScreen::FitCamera() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || boxes_.empty()) return;
  WorldBox box;
  bool first = true;
  for (const StackBox& b : boxes_) {
    // The extra room is for what is drawn around a stack: 0.6 below for the caption and 1.4 above
    // for the signs.
    WorldBox one{b.foot.x - art::kTubeWidth / 2 - 0.3f, b.foot.y - art::kTubePadding - 0.6f, b.foot.x + art::kTubeWidth / 2 + 0.3f,
                 b.foot.y + art::TubeHeight(b.capacity) + 1.4f};
    // The first stack replaces the box instead of being added, so the box's default values never
    // count.
    if (first) box = one, first = false;
    else box.Add(one);
  }
  engine::Engine& e = engine::Engine::Get();
  const Vec2 window{float(e.Screen().width), float(e.Screen().height)};
  const float scale = e.CanvasScale();
  // Panel sizes are in canvas units and the window is in pixels, so they are scaled first. At a
  // scale of 0.5, a window 1200 high with a top panel of 330 and no bottom one leaves 1200 - 165 =
  // 1035 pixels.
  PixelRect area{leftWidth_ * scale, bottomHeight_ * scale, window.x - (leftWidth_ + rightWidth_) * scale,
                 window.y - (topHeight_ + bottomHeight_) * scale};
  const float margin = board_fit::kMarginCanvas * scale;
  // At least one pixel each way, so a window smaller than its panels does not hand Fit an empty or
  // negative area.
  area = {area.x + margin, area.y + margin, std::max(1.f, area.w - 2 * margin), std::max(1.f, area.h - 2 * margin)};
  const CameraView view = board_fit::Fit(box, window, area, board_fit::MaxPixelsPerUnit(window));
  cam->orthographicSize = view.orthographicSize;
  // Only x and y move; the camera keeps its depth.
  cam->SetLocalPosition({view.centre.x, view.centre.y, cam->LocalPosition().z});
}

// ---- The interface -------------------------------------------------------------------------

void StudioScreen::BuildInterface() {
  // Throws away the old tree and makes it all again, so the stored pointers to labels, swatches,
  // ring and card must each be set anew below. Texts and the ring's place are left to
  // RefreshTexts, which has to follow.
  if (ui_) engine::Destroy(ui_);
  ui_ = canvas->AddChild<engine::Node>("StudioUi");
  swatches_.clear();
  const Vec2 size = engine::Engine::Get().CanvasSize();
  builtFor_ = size;
  ui_->size = size;  // the panels anchor to its edges
  // Portrait: the proof on top, the palette and the tools under the board. Landscape: the tools
  // on the left, the palette and the keys on the right.
  std::vector<ActionKey> buttons;
  for (const ActionKey& k : ActionKeys())
    if (!k.button.empty()) buttons.push_back(k);
  const int columns = kButtonColumns;
  // Rounds up: 15 buttons in 7 columns give (15 + 6) / 7 = 3 rows.
  const int rows = int((buttons.size() + columns - 1) / columns);
  // With these constants the tools are 7 * 150 + 40 = 1090 wide, and the palette is 7 * 112 + 40 =
  // 824 wide and 254 high.
  const float toolsW = columns * kButtonPitchX + 40, toolsH = rows * kButtonPitchY + 40;
  const float paletteW = kSwatchColumns * kSwatchPitch + 40, paletteH = 2 * kSwatchPitch + 30;
  // FitCamera keeps the board out of these four bands, so they have to cover the panels placed
  // below, gaps included. Change them together with the panel positions.
  topHeight_ = 330;
  if (wide_) {
    leftWidth_ = toolsW + 20;
    rightWidth_ = paletteW + 20;
    bottomHeight_ = 0;
  } else {
    leftWidth_ = rightWidth_ = 0;
    bottomHeight_ = toolsH + paletteH + 110;
  }

  // The top: what is being built and what the proof says.
  engine::Image* top = ui_kit::AddImage(ui_, "StudioTop", PanelArt(), {size.x - 20, topHeight_ - 10}, {});
  top->anchor = {0.5f, 1};
  top->pivot = {0.5f, 1};
  top->SetLocalPosition({0, -5, 0});
  // The labels are anchored to the middle of the panel's top edge, so the left margin is a
  // negative offset: on a canvas 1920 wide it is -950 + 30 = -920.
  const float left = -(size.x - 20) / 2 + 30;
  const float font = wide_ ? 50 : 38;
  title_ = ui_kit::AddLabel(top, "StudioTitle", "", Style(font, kText), {left, -50, 0});
  title_->anchor = {0.5f, 1};
  title_->pivot = {0, 0.5f};
  verdictText_ = ui_kit::AddLabel(top, "StudioVerdict", "", Style(wide_ ? font + 4 : font, kWait), {left, -125, 0});
  verdictText_->anchor = {0.5f, 1};
  verdictText_->pivot = {0, 0.5f};
  selection_ = ui_kit::AddLabel(top, "StudioSelection", "", Style(wide_ ? font - 10 : font - 12, kTextSoft), {left, -195, 0});
  selection_->anchor = {0.5f, 1};
  selection_->pivot = {0, 0.5f};
  status_ = ui_kit::AddLabel(top, "StudioStatus", "", Style(font - 10, kWait), {left, -250, 0});
  status_->anchor = {0.5f, 1};
  status_->pivot = {0, 0.5f};
  status_->bold = false;

  // The tools: every action with a button, its key under its name.
  engine::Image* tools = ui_kit::AddImage(ui_, "StudioTools", PanelArt(), {toolsW, toolsH}, {});
  engine::Image* palette = ui_kit::AddImage(ui_, "StudioPalette", PanelArt(), {paletteW, paletteH}, {});
  if (wide_) {
    // Moving down by half the top panel's height centres the tools in the space left under it.
    tools->anchor = {0, 0.5f}, tools->pivot = {0, 0.5f}, tools->SetLocalPosition({10, -topHeight_ / 2, 0});
    palette->anchor = {1, 0.5f}, palette->pivot = {1, 0}, palette->SetLocalPosition({-10, -topHeight_ / 2 + 60, 0});
  } else {
    tools->anchor = {0.5f, 0}, tools->pivot = {0.5f, 0}, tools->SetLocalPosition({0, 10, 0});
    palette->anchor = {0.5f, 0}, palette->pivot = {0.5f, 0}, palette->SetLocalPosition({0, toolsH + 15, 0});
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    const ActionKey k = buttons[i];
    // Centres the grid on the panel: of 7 columns, the first stands at (0 - 3) * 150 = -450 and
    // the fourth at 0. Row 0 is the highest.
    const float x = (float(i % columns) - (columns - 1) / 2.f) * kButtonPitchX;
    const float y = (float(rows - 1) / 2.f - float(i / columns)) * kButtonPitchY;
    const bool main = k.action == Action::Save || k.action == Action::PlayTest || k.action == Action::Solution;
    GM_Button* b = ui_kit::AddButton(tools, std::string(k.button), main ? ui_kit::GreenButtonArt() : ui_kit::BlueButtonArt(),
                                     {kButtonW, kButtonH}, {x, y, 0}, std::string(k.caption) + "\n" + std::string(k.keyName), 30);
    b->playDefaultSound = false;
    const Action a = k.action;
    b->onClick.AddListener([this, a] { Do(a); }, this);
  }

  // The palette: the fourteen colours, the picked one ringed.
  for (int c = 0; c < kColorCount; ++c) {
    // Two rows: colours 0 to 6 above, 7 to 13 below.
    const float x = (float(c % kSwatchColumns) - (kSwatchColumns - 1) / 2.f) * kSwatchPitch;
    const float y = (c < kSwatchColumns ? 0.5f : -0.5f) * kSwatchPitch;
    engine::Image* sw = ui_kit::AddImage(palette, "Colour" + std::to_string(c), art::BallArt(GameColor(c)), {kSwatch, kSwatch},
                                         {x, y, 0}, true);
    auto* button = sw->AddChild<GM_Button>("Colour" + std::to_string(c) + "Button");
    button->buttonImage = sw;
    button->playDefaultSound = false;
    button->onClick.AddListener([this, c] {
      // Picking a colour is no edit, so the level and its proof stay; the refresh moves the ring.
      session_->color = c;
      RefreshTexts();
    }, this);
    swatches_.push_back(sw);
  }
  swatchRing_ = ui_kit::AddImage(palette, "ColourRing", RingArt(), {kSwatch + 22, kSwatch + 22}, {});

  // The keys that have no button, listed where a designer looks for them.
  std::string keys = "Arrows: stack / slot    , and . : colour    Shift+K: kind back\n";
  keys += "Click a slot: paint (again: erase)    " + std::string(kPlayTestReturnKey) + " in a play-test: back";
  keysText_ = ui_kit::AddLabel(palette, "StudioKeys", keys, Style(26, kTextSoft, engine::TextAlign::Center),
                               {0, paletteH / 2 + 40, 0});
  keysText_->bold = false;
  if (wide_) keysText_->SetLocalPosition({0, -paletteH / 2 - 50, 0});
  codeText_ = ui_kit::AddLabel(top, "StudioCode", "", Style(26, kTextSoft), {left, -300, 0});
  codeText_->bold = false;
  codeText_->anchor = {0.5f, 1};
  codeText_->pivot = {0, 0.5f};

  // Saving a board that is not proven solvable asks first.
  // The backdrop takes every tap outside the card, so nothing else changes while it asks.
  confirm_ = ui_kit::AddImage(ui_, "StudioConfirm", ui_kit::BackdropArt(), size, {}, true);
  engine::Image* card = ui_kit::AddImage(confirm_, "Card", PanelArt(), {900, 260}, {}, true);
  ui_kit::AddLabel(card, "Text", "Save a board that is not proven solvable?", Style(40, kText, engine::TextAlign::Center),
                   {0, 60, 0});
  GM_Button* yes = ui_kit::AddButton(card, "BtnSaveYes", ui_kit::GreenButtonArt(), {300, 100}, {-170, -50, 0}, "Save (Y)", 40);
  GM_Button* no = ui_kit::AddButton(card, "BtnSaveNo", ui_kit::BlueButtonArt(), {300, 100}, {170, -50, 0}, "Cancel (N)", 40);
  // The two buttons do the same as Y and N in HandleConfirmKeys; a change to one has to be made in
  // the other.
  yes->onClick.AddListener([this] {
    confirming_ = false;
    confirm_->SetActive(false);
    Save();
  }, this);
  no->onClick.AddListener([this] {
    confirming_ = false;
    confirm_->SetActive(false);
    Say("Not saved");
  }, this);
  // The flag outlives a rebuild, so a resize while the question is open brings the card back.
  confirm_->SetActive(confirming_);
}

void StudioScreen::RefreshTexts() {
  // Before BuildInterface there are no labels to fill; title_ stands for all of them here.
  if (!title_) return;
  const StudioSession& s = *session_;
  const LevelData& level = s.edits.Level();
  std::string title = "Level " + std::to_string(level.levelNumber);
  if (s.edits.Flags().hard) title += " [hard]";
  if (s.edits.Flags().special) title += " [special]";
  // The layout's name is set by Redraw, which is why Changed redraws before it refreshes the
  // texts.
  title += " - " + std::to_string(level.tubes.size()) + " stacks - layout " + layout_.name;
  title_->text = title;

  verdictText_->text = VerdictText(verdict_);
  switch (verdict_.kind) {
    case ProofVerdict::Kind::Solvable: verdictText_->color = kGood; break;
    case ProofVerdict::Kind::NoSolution: verdictText_->color = kBad; break;
    case ProofVerdict::Kind::Invalid: verdictText_->color = kInvalid; break;
    // A proof still pending lands here and gets the waiting colour.
    default: verdictText_->color = kWait; break;
  }

  if (!level.tubes.empty()) {
    const TubeData& t = level.tubes[size_t(s.stack)];
    std::string sel = "Stack " + std::to_string(s.stack) + ": " + KindName(t) + ", " + std::to_string(t.maxBallCapacity) +
                      (t.Type() == TubeType::Locker ? " slots and locks" : " slots") + ", layer " + std::to_string(s.layer + 1) +
                      "/" + std::to_string(t.layers.size()) + ", slot " + std::to_string(s.slot + 1);
    const std::vector<int32_t> wants = RequiredColors(t);
    if (UsesRequiredColors(t.Type()))
      sel += ", wants " + (wants[size_t(s.layer)] >= 0 ? "colour " + std::to_string(wants[size_t(s.layer)]) : std::string("any"));
    if (t.Type() == TubeType::Curtain) sel += ", curtain " + (t.allowedBallId >= 0 ? std::to_string(t.allowedBallId) : std::string("none"));
    if (t.mappleData == 1) sel += ", leaves";
    selection_->text = sel;
  }
  // One line serves three sources, by rank: the progress of a playback, then the last message,
  // then the proof's first warning, which shows only when there is no message.
  std::string status = s.message;
  if (playback_)
    status = "Playing the shortest solution: move " + std::to_string(playback_->next) + " of " +
             std::to_string(verdict_.solution.size()) + " (V stops it)";
  if (status.empty() && !verdict_.warnings.empty()) status = "Warning: " + verdict_.warnings.front();
  status_->text = status;
  const size_t shown = wide_ ? 60 : 44;
  // Cuts a long code to one line: in the wide layout, 61 characters become the first 57 and three
  // dots, 60 in all. Copy still takes the whole code.
  codeText_->text = code_.empty() ? "" : "Code: " + (code_.size() > shown ? code_.substr(0, shown - 3) + "..." : code_);
  // The ring and the swatches are children of the same palette, so a local position can be taken
  // over as it is.
  if (swatchRing_ && size_t(s.color) < swatches_.size()) swatchRing_->SetLocalPosition(swatches_[size_t(s.color)]->LocalPosition());
}

// Gives the screen's state to the dump's "editor" section. Stack, layer and slot count from 0
// here, while the labels show layer and slot from 1, and colours are file ids.
nlohmann::json StudioScreen::Dump() const {
  const StudioSession& s = *session_;
  const LevelData& level = s.edits.Level();
  nlohmann::json stacks = nlohmann::json::array();
  for (const TubeData& t : level.tubes) {
    nlohmann::json layers = nlohmann::json::array();
    for (const LayerData& l : t.layers) layers.push_back(l.ballIds);
    stacks.push_back({{"kind", KindName(t)},
                      {"capacity", t.maxBallCapacity},
                      {"layers", layers},
                      {"required", RequiredColors(t)},
                      {"curtain", t.allowedBallId},
                      {"leaves", t.mappleData == 1}});
  }
  nlohmann::json solution = nlohmann::json::array();
  for (const board::Move& m : verdict_.solution) solution.push_back(board::FormatMove(m));
  const bool solvable = verdict_.kind == ProofVerdict::Kind::Solvable;
  // Null stands for "none": "shortest" unless the board is proven solvable, "playing" unless a
  // solution is running, and "code" when the level has none.
  return {{"levelNumber", level.levelNumber},
          {"hard", s.edits.Flags().hard},
          {"special", s.edits.Flags().special},
          {"layout", layout_.name},
          {"stacks", stacks},
          {"selected", {{"stack", s.stack}, {"layer", s.layer}, {"slot", s.slot}, {"colour", s.color}}},
          {"revision", s.edits.Revision()},
          {"canUndo", s.edits.CanUndo()},
          {"canRedo", s.edits.CanRedo()},
          {"verdict", VerdictKindName(verdict_.kind)},
          {"reason", verdict_.reason},
          {"shortest", solvable ? nlohmann::json(verdict_.moves) : nlohmann::json(nullptr)},
          {"proven", solvable && verdict_.shortest},
          {"states", verdict_.states},
          {"difficulty", verdict_.difficulty},
          {"solution", solution},
          {"playing", playback_ ? nlohmann::json(playback_->next) : nlohmann::json(nullptr)},
          {"code", code_.empty() ? nlohmann::json(nullptr) : nlohmann::json(code_)},
          {"file", s.file.string()},
          {"confirming", confirming_},
          {"message", s.message}};
}

}  // namespace studio
