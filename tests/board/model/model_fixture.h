#pragma once
// Boards for the model's tests written as compact text: per stack its kind, capacity and
// layers of colour ids (bottom first). The model is built keeping the file's colour ids, so
// the ids written here are the colours the rules see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/level/level_data.h"
#include "board/model/rules.h"

namespace model_test {

// One stack: kind, capacity, layers of file colour ids (bottom first).
struct StackText {
  int kind = 0;
  int capacity = 4;
  std::vector<std::vector<int>> layers{{}};
  std::string allowed;  // allowedData, empty for none
  int curtain = -1;     // allowedBallId
  bool leaves = false;
};

inline LevelData Level(const std::vector<StackText>& stacks) {
  LevelData level;
  for (const StackText& s : stacks) {
    TubeData t;
    t.tubeType = s.kind;
    t.maxBallCapacity = s.capacity;
    for (const auto& ids : s.layers) t.layers.push_back({ids});
    if (!s.allowed.empty()) t.allowedData = s.allowed;
    t.allowedBallId = s.curtain;
    t.mappleData = s.leaves ? 1 : 0;
    level.tubes.push_back(t);
  }
  return level;
}

inline board::BoardInfo Info(const LevelData& level, board::BoardSetup setup = {}) {
  setup.keepFileColors = true;
  std::string why;
  auto info = board::BoardInfo::Build(level, setup, &why);
  EXPECT_TRUE(info) << why;
  return info ? *info : board::BoardInfo{};
}

// A board and its rules, played by taps as the game does.
struct Play {
  board::BoardInfo info;
  board::Rules rules{info};
  board::Board s;
  board::Selection held;
  board::Events events;

  explicit Play(const std::vector<StackText>& stacks, const board::BoardSetup& setup = {})
      : info(Info(Level(stacks), setup)), s(board::Board::Initial(info)) {}
  Play(const Play&) = delete;

  // One tap; a tap that moves blocks plays them. Returns what the tap did.
  board::TapOutcome Tap(int stack, board::UndoRecord* undo = nullptr) {
    const board::TapOutcome out = rules.Tap(s, held, stack);
    if (out.run == board::TapOutcome::Run::Moves)
      rules.ApplyKnown(s, held.from, stack, out.moves, held.color, &events, undo);
    if (out.run != board::TapOutcome::Run::Kept) held = out.picked;
    return out;
  }
  // Two taps; the blocks they moved.
  int Taps(int from, int to) {
    events.clear();
    held = {};
    Tap(from);
    const board::TapOutcome out = Tap(to);
    held = {};
    return out.run == board::TapOutcome::Run::Moves ? out.moves : 0;
  }
  int Count(int i) const { return s.cells[size_t(i)].count; }
  int Layer(int i) const { return s.cells[size_t(i)].layer; }
  bool Won() const { return rules.LevelWon(s); }
  bool Saw(board::EventKind kind, int stack = -1) const {
    for (const board::Event& e : events)
      if (e.kind == kind && (stack < 0 || e.stack == stack)) return true;
    return false;
  }
};

}  // namespace model_test
