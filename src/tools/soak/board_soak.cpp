#include "tools/soak/board_soak.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <random>

#include "board/level/level_file_name.h"
#include "board/model/packed_layer.h"
#include "board/model/rules.h"
#include "engine/resources.h"

namespace {

constexpr int kTapsWithoutMove = 120;  // a board that gives no move for so long is left

using board::Event;
using board::EventKind;

// The zero-based level a built-in file belongs to ("Level_12a.json": 11), for its layout.
int32_t LevelIndexOf(const std::string& name) {
  const auto level = ParseLevelFileName(name, /*withJson=*/true);
  if (!level || level->number > 999999) return 0;
  return std::max(0, level->number - 1);
}

// One board in play: its rules, its position, the run held, and the layers finished so far
// (the position keeps only the current layer of a stack; what a finished layer held is
// followed here from the events, so the colours can be counted over every layer).
class SoakBoard {
 public:
  SoakBoard(board::BoardInfo info) : info_(std::move(info)), rules_(info_), s_(board::Board::Initial(info_)) {
    past_.resize(info_.stacks.size());
  }

  const board::BoardInfo& Info() const { return info_; }
  const board::Rules& Rules() const { return rules_; }
  const board::Board& Position() const { return s_; }
  board::Board& Position() { return s_; }
  board::Selection& Held() { return held_; }

  BoardSnapshot Snapshot() const {
    BoardSnapshot out;
    for (size_t i = 0; i < info_.stacks.size(); ++i) {
      const board::StackInfo& stack = info_.stacks[i];
      const board::StackCell& c = s_.cells[i];
      StackSnapshot snap;
      snap.layer = c.layer;
      snap.layers = past_[i];
      snap.layers.push_back(Ids(c.slots, c.count));
      for (int L = c.layer + 1; L < stack.LayerCount(); ++L)
        snap.layers.push_back(Ids(stack.layers[size_t(L)].slots, stack.layers[size_t(L)].count));
      out.push_back(std::move(snap));
    }
    return out;
  }

  // Follows the layers that finish and come back.
  void Follow(const board::Events& events) {
    int sortedColor = -1;
    for (const Event& e : events) {
      auto& past = past_[size_t(e.stack)];
      if (e.kind == EventKind::LayerSorted) sortedColor = e.color;
      if (e.kind == EventKind::LayerAdvanced) {
        const int held = e.bySorting ? info_.stacks[size_t(e.stack)].capacity : 0;
        past.push_back(std::vector<int32_t>(size_t(held), sortedColor));
      }
      if (e.kind == EventKind::LayerRewound) past.resize(size_t(e.layer));
    }
  }

 private:
  static std::vector<int32_t> Ids(uint64_t slots, int count) {
    std::vector<int32_t> ids;
    for (int k = 0; k < count; ++k) ids.push_back(board::packed::At(slots, k));
    return ids;
  }

  board::BoardInfo info_;
  board::Rules rules_;
  board::Board s_;
  board::Selection held_;
  std::vector<std::vector<std::vector<int32_t>>> past_;
};

// The position after undo matches the one before the move in everything undo restores;
// what only opens or comes off (locks, covers, curtains, leaves) may have since.
std::string UndoDifference(const board::Board& before, const board::Board& now) {
  for (size_t i = 0; i < before.cells.size(); ++i) {
    const board::StackCell &b = before.cells[i], &n = now.cells[i];
    const std::string stack = "stack " + std::to_string(i);
    if (b.slots != n.slots || b.count != n.count) return stack + " holds other blocks";
    if (b.layer != n.layer) return stack + " is on layer " + std::to_string(n.layer) + ", not " + std::to_string(b.layer);
    if (b.locks != n.locks) return stack + " has other locks";
    if ((n.flags & ~b.flags) != 0) return stack + ": a curtain or leaves came back";
    if ((n.covered & ~b.covered) != 0) return stack + ": a cover came back";
  }
  return "";
}

class Soak {
 public:
  Soak(const SoakOptions& options, SoakReport& report) : options_(options), report_(report), rng_(options.seed) {}

  void Run() {
    for (size_t next = 0; report_.taps < options_.taps && report_.problems.size() < 20; ++next) {
      const auto& [name, level] = options_.boards[next % options_.boards.size()];
      PlayBoard(name, level);
    }
  }

 private:
  void Problem(const std::string& board, const std::string& what) {
    report_.problems.push_back(board + ", tap " + std::to_string(report_.taps) + ": " + what);
  }

  void PlayBoard(const std::string& name, const LevelData& level) {
    std::string why;
    std::optional<board::BoardInfo> info =
        board::BoardInfo::Build(level, board::SetupFromLayout(level, LevelIndexOf(name)), &why);
    ++report_.boardsPlayed;
    if (!info) return Problem(name, "the board was not built: " + why);
    SoakBoard board(std::move(*info));
    coversOff_.clear();
    const std::vector<int64_t> colours = ColourCount(board.Snapshot());
    std::uniform_real_distribution<double> roll(0, 1);
    const int64_t budget = std::min<int64_t>(options_.taps - report_.taps, std::max<int64_t>(1, options_.maxTapsPerBoard));
    int sinceMove = 0;
    for (int64_t t = 0; t < budget && sinceMove < kTapsWithoutMove; ++t) {
      if (board.Rules().LevelWon(board.Position())) {
        ++report_.boardsWon;
        return;
      }
      const double r = roll(rng_);
      ++report_.taps;
      if (r < 0.04) {
        ++report_.boosters;
        if (!Booster(board, name, r < 0.02)) return;
        ++sinceMove;
        continue;
      }
      if (r < 0.07) {
        board.Held() = {};  // a tap on empty space drops the run
        ++sinceMove;
        continue;
      }
      const int stack = PickStack(board, roll(rng_) < 0.9);
      const board::TapOutcome out = board.Rules().Tap(board.Position(), board.Held(), stack);
      if (out.run != board::TapOutcome::Run::Moves) {
        if (out.run != board::TapOutcome::Run::Kept) board.Held() = out.picked;
        ++sinceMove;
        continue;
      }
      sinceMove = 0;
      ++report_.moves;
      if (!Move(board, name, colours, stack, out.moves)) return;
    }
  }

  bool Booster(SoakBoard& board, const std::string& name, bool key) {
    const board::Board before = board.Position();
    board::Events events;
    const bool used = key ? board.Rules().UseKey(board.Position(), &events) >= 0
                          : board.Rules().UseHidden(board.Position(), &events);
    const EventKind kind = key ? EventKind::LockOpened : EventKind::CoverRemoved;
    const bool reported = std::all_of(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind; });
    if (used == events.empty() || !reported || (used == (before == board.Position()))) {
      Problem(name, std::string(key ? "the Key" : "the Hidden") + " booster and what it reports disagree");
      return false;
    }
    return CoversStayOff(board, name, key ? "the Key booster" : "the Hidden booster");
  }

  // Covers only ever come off, whatever is taken back: per stack and layer, a slot once seen
  // uncovered never shows a cover again (a block put there since came uncovered; the one
  // the file put there left it uncovered, or is still there uncovered).
  bool CoversStayOff(const SoakBoard& board, const std::string& name, const std::string& after) {
    const board::Board& s = board.Position();
    for (size_t i = 0; i < s.cells.size(); ++i) {
      const board::StackCell& c = s.cells[i];
      uint16_t& off = coversOff_[{int(i), int(c.layer)}];
      if (c.covered & off)
        return Fail(name, "stack " + std::to_string(i) + ": a cover came back on layer " + std::to_string(c.layer) +
                              " after " + after);
      off |= uint16_t(~c.covered);
    }
    return true;
  }

  // Any stack; or, when `aimed`, one a tap can do something with: a stack with blocks while
  // nothing is held, while something is mostly one that takes the run, else another stack.
  int PickStack(SoakBoard& board, bool aimed) {
    std::vector<int> choice;
    const board::Selection& held = board.Held();
    const int n = board.Info().StackCount();
    if (aimed && !held.Empty() && rng_() % 3 != 0)
      for (int i = 0; i < n; ++i)
        if (board.Rules().Movable(board.Position(), held.from, held.count, held.color, i) > 0) choice.push_back(i);
    if (aimed && choice.empty())
      for (int i = 0; i < n; ++i)
        if (held.Empty() ? board.Position().cells[size_t(i)].count > 0 : i != held.from) choice.push_back(i);
    if (choice.empty())
      for (int i = 0; i < n; ++i) choice.push_back(i);
    std::uniform_int_distribution<size_t> pick(0, choice.size() - 1);
    return choice[pick(rng_)];
  }

  // The move the held run makes onto `to`, then the checks: the colours, what the rules
  // reported, the solver's way of playing the same taps, undo, and the move made again.
  bool Move(SoakBoard& board, const std::string& name, const std::vector<int64_t>& colours, int to, int blocks) {
    const board::Rules& rules = board.Rules();
    const board::Selection held = board.Held();
    board.Held() = {};
    const board::Board before = board.Position();
    const BoardSnapshot beforeSnap = board.Snapshot();
    board::Events events;
    board::UndoRecord undo;
    const board::MoveOutcome out =
        rules.ApplyKnown(board.Position(), held.from, to, blocks, held.color, &events, &undo);
    board.Follow(events);
    const board::Board after = board.Position();
    const std::string where = " (" + std::to_string(held.from) + ">" + std::to_string(to) + ")";
    if (ColourCount(board.Snapshot()) != colours) return Fail(name, "the colours are not conserved" + where);
    const bool wonReported = std::any_of(events.begin(), events.end(), [](const Event& e) { return e.kind == EventKind::LevelWon; });
    if (events.empty() || events.front().kind != EventKind::BlocksMoved || events.front().count != blocks ||
        wonReported != out.won || out.won != rules.LevelWon(after))
      return Fail(name, "the events do not tell the move" + where);
    // The solver plays the same taps in one step; unless a booster changed the run since it
    // was picked up, it ends where the taps did.
    if (held.count == rules.PickUp(before, held.from)) {
      board::Board solverWay = before;
      if (rules.Apply(solverWay, held.from, to).blocks != blocks || solverWay != after)
        return Fail(name, "the solver's way of playing the taps ends elsewhere" + where);
    }
    if (!CoversStayOff(board, name, "the move" + where)) return false;
    if (out.won) return true;  // a won board takes no Back
    // Now and then the Hidden booster comes between the move and its undo.
    bool boosterBetween = false;
    if (board.Info().hasHidden && rng_() % 4 == 0) {
      if (!Booster(board, name, false)) return false;
      boosterBetween = true;
    }
    board::Events back;
    rules.Undo(board.Position(), undo, &back);
    board.Follow(back);
    ++report_.undos;
    if (!CoversStayOff(board, name, "undo of the move" + where)) return false;
    if (const std::string diff = UndoDifference(before, board.Position()); !diff.empty())
      return Fail(name, "undo did not restore the board" + where + ": " + diff);
    if (const std::string diff = DescribeDifference(beforeSnap, board.Snapshot()); !diff.empty())
      return Fail(name, "undo did not restore the layers" + where + ": " + diff);
    // The same taps again make the same move (undo leaves uncovered blocks uncovered: a
    // Hidden source may now give a longer run).
    const board::TapOutcome first = rules.Tap(board.Position(), {}, held.from);
    const board::TapOutcome again = rules.Tap(board.Position(), first.picked, to);
    if (StackOf(board, held.from).kind == TubeType::Hidden) {
      if (again.run != board::TapOutcome::Run::Moves) return Fail(name, "the move cannot be made again" + where);
    } else if (again.run != board::TapOutcome::Run::Moves || again.moves != blocks) {
      return Fail(name, "the move made again after undo moves otherwise" + where);
    }
    board::Events redo;
    rules.ApplyKnown(board.Position(), held.from, to, again.moves, first.picked.color, &redo);
    board.Follow(redo);
    if (!CoversStayOff(board, name, "the move made again" + where)) return false;
    if (StackOf(board, held.from).kind != TubeType::Hidden && !boosterBetween && board.Position() != after)
      return Fail(name, "the move made again after undo ended elsewhere" + where);
    return true;
  }

  static const board::StackInfo& StackOf(const SoakBoard& board, int i) { return board.Info().stacks[size_t(i)]; }

  bool Fail(const std::string& board, const std::string& what) {
    Problem(board, what);
    return false;
  }

  const SoakOptions& options_;
  SoakReport& report_;
  std::mt19937 rng_;
  std::map<std::pair<int, int>, uint16_t> coversOff_;  // per stack and layer: slots seen uncovered
};

}  // namespace

std::vector<int64_t> ColourCount(const BoardSnapshot& board) {
  std::vector<int64_t> count(size_t(kColorCount) + 1, 0);
  for (const StackSnapshot& s : board)
    for (const auto& layer : s.layers)
      for (int32_t id : layer) ++count[id >= 0 && id < kColorCount ? size_t(id) : size_t(kColorCount)];
  return count;
}

std::string DescribeDifference(const BoardSnapshot& expected, const BoardSnapshot& actual) {
  if (expected.size() != actual.size())
    return std::to_string(actual.size()) + " stacks where " + std::to_string(expected.size()) + " were";
  auto ids = [](const std::vector<int32_t>& layer) {
    std::string s = "[";
    for (size_t i = 0; i < layer.size(); ++i) s += (i ? "," : "") + std::to_string(layer[i]);
    return s + "]";
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    const StackSnapshot &e = expected[i], &a = actual[i];
    if (e.layer != a.layer)
      return "stack " + std::to_string(i) + " is on layer " + std::to_string(a.layer) + ", not " +
             std::to_string(e.layer);
    if (e.layers.size() != a.layers.size()) return "stack " + std::to_string(i) + " has another number of layers";
    for (size_t l = 0; l < e.layers.size(); ++l)
      if (e.layers[l] != a.layers[l])
        return "stack " + std::to_string(i) + " layer " + std::to_string(l) + " holds " + ids(a.layers[l]) +
               ", not " + ids(e.layers[l]);
  }
  return "";
}

std::vector<std::pair<std::string, LevelData>> BuiltInBoards(std::vector<std::string>* problems) {
  std::vector<std::pair<std::string, LevelData>> boards;
  for (const std::string& path : engine::Resources::List("datagame/Levels/")) {
    const std::string name = path.substr(path.rfind('/') + 1);
    std::string why;
    auto level = ParseLevelData(engine::Resources::Load(path).value_or(""), &why);
    if (!level) {
      problems->push_back(name + ": " + why);
      continue;
    }
    boards.emplace_back(name, std::move(*level));
  }
  return boards;
}

SoakReport RunSoak(const SoakOptions& given) {
  SoakReport report;
  SoakOptions options = given;
  if (options.boards.empty()) options.boards = BuiltInBoards(&report.problems);
  if (options.boards.empty()) {
    report.problems.push_back("no boards to play");
    return report;
  }
  const auto start = std::chrono::steady_clock::now();
  Soak(options, report).Run();
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report;
}
