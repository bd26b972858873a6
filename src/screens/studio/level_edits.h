#pragma once
// The studio's edit model: the level being built (a plain LevelData, file colour ids as the
// file stores them) and the history of its edits. No nodes: the studio's screen draws what
// this holds and turns keys and clicks into the edits below.
//
// Every edit either changes the level and becomes one step of the history, or is refused
// (the level stays as it is, nothing is recorded) and says why in `LastRefusal()`. A new edit
// after undos drops the steps that were undone, as every editor does.
#include <cstdint>
#include <string>
#include <vector>

#include "board/level/level_data.h"

namespace studio {

// Flags the catalogue gives a level number; the level file does not hold them, so they live
// with the studio's session and go with the play-test.
struct LevelFlags {
  bool hard = false;
  bool special = false;
  bool operator==(const LevelFlags&) const = default;
};

struct StudioLevel {
  LevelData level;
  LevelFlags flags;
};

// The largest undo history kept; the oldest steps go first.
constexpr size_t kMaxHistory = 500;

class LevelEdits {
 public:
  explicit LevelEdits(StudioLevel start = {});

  const LevelData& Level() const { return current_.level; }
  const LevelFlags& Flags() const { return current_.flags; }
  const StudioLevel& Current() const { return current_; }
  // Grows by one at every edit, undo and redo: what a proof was started for.
  uint64_t Revision() const { return revision_; }
  const std::string& LastRefusal() const { return refusal_; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo();
  bool Redo();

  // Stacks. A new stack goes after `after` (or at the end when it is out of range) with one
  // empty layer.
  bool AddStack(int after, TubeType kind, int32_t capacity);
  bool RemoveStack(int stack);
  bool SetKind(int stack, TubeType kind);
  // For a Locker the capacity is also the number of locks it starts with.
  bool SetCapacity(int stack, int32_t capacity);
  // Layers: a new empty layer after `after`; the last layer of a stack is never removed.
  bool AddLayer(int stack, int after);
  bool RemoveLayer(int stack, int layer);
  // Blocks: slot `slot` of the layer takes colour `color` (a file colour id). A slot above the
  // layer's top block puts the block on top; the colour -1 takes the block out (those above
  // it move down, as blocks cannot float).
  bool SetBlock(int stack, int layer, int slot, int32_t color);
  // The curtain's colour (-1: none); only a Curtain stack has one.
  bool SetCurtainColor(int stack, int32_t color);
  bool SetLeaves(int stack, bool leaves);
  // The required colour of a layer (-1: none). A stack whose every layer has one colour keeps
  // the single entry form ("3"), as files write it.
  bool SetRequiredColor(int stack, int layer, int32_t color);
  bool SetLevelNumber(int32_t number);
  bool SetFlags(LevelFlags flags);
  // A whole level in place of this one (a pasted code, a file opened), as one undoable step.
  bool Replace(StudioLevel level);

 private:
  bool Refuse(std::string why);
  bool ValidStack(int stack);
  bool ValidLayer(int stack, int layer);
  // Records the step before `next` becomes current.
  bool Commit(StudioLevel next);

  StudioLevel current_;
  std::vector<StudioLevel> undo_, redo_;
  uint64_t revision_ = 0;
  std::string refusal_;
};

// The required colour of each layer, as file colour ids (-1: none), read from allowedData as
// the game reads it for that kind.
std::vector<int32_t> RequiredColors(const TubeData& tube);
// Whether the kind reads required colours at all.
bool UsesRequiredColors(TubeType kind);

}  // namespace studio
