#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tools/solver/search_context.h"
#include "tools/solver/shared_key_set.h"

namespace solver {

bool HopelessAfter(const SolverBoard& board, const SolverState& s, uint64_t changed) {
  if (board.allPlain) return false;  // no plain stack is ever beyond completing
  for (; changed; changed &= changed - 1) {
    const int i = std::countr_zero(changed);
    if (StackHopeless(board, s.cells[size_t(i)], i)) return true;
  }
  return false;
}

// The level being entered by the threads and the one they are finding. A state is its
// cells (`stride` of them) and its key; each thread adds what it finds to a part of its own.
// On boards of plain stacks without covers a cell is all in its blocks (no layer, lock,
// curtain, leaves or cover to keep, and the count is where the blocks end), and a state is
// kept as the blocks alone, in half the memory.
struct ProofSearch::Spread {
  struct Part {
    std::vector<StackCell> cells;
    std::vector<uint64_t> blocks;
    std::vector<StateKey> keys;
    size_t States() const { return keys.size(); }
  };
  // States of one part, [begin, end).
  struct Chunk {
    size_t part = 0, begin = 0, end = 0;
  };
  static constexpr size_t kChunk = 128;  // states a thread takes at a time

  SharedKeySet seen;
  size_t maxStates = 0;
  std::vector<board::SeenCovers> covers;  // as the start has them: no move adds to them
  size_t stride = 0;
  bool blocksOnly = false;
  std::vector<Part> level, next;
  std::vector<Chunk> chunks;
  std::atomic<size_t> nextChunk{0};
  // What a thread left of its chunk when the set became crowded: entered after it grows.
  std::mutex leftMutex;
  std::vector<Chunk> left;
  std::atomic<uint64_t> expanded{0};
  std::atomic<bool> won{false};
  const std::atomic<bool>* cancel = nullptr;

  // The helper threads wait between rounds for the next; the thread that runs the levels
  // works each round too.
  const SearchContext& ctx;
  std::vector<std::thread> helpers;
  std::mutex mutex;
  std::condition_variable wake, rested;
  uint64_t round = 0;
  int working = 0;
  bool closing = false;

  Spread(const SearchContext& c, size_t firstStates, size_t maxStates, int threads)
      : seen(firstStates, threads), maxStates(maxStates), next(size_t(threads)), ctx(c) {
    for (int t = 1; t < threads; ++t) helpers.emplace_back([this, t] { Helper(t); });
  }
  ~Spread() {
    {
      std::lock_guard lock(mutex);
      closing = true;
    }
    wake.notify_all();
    for (std::thread& h : helpers) h.join();
  }
  void Helper(int t) {
    uint64_t seenRound = 0;
    while (true) {
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return closing || round != seenRound; });
        if (closing) return;
        seenRound = round;
      }
      Work(next[size_t(t)]);
      {
        std::lock_guard lock(mutex);
        --working;
      }
      rested.notify_one();
    }
  }
  // One round: every thread enters states of the level until none is left, the set is
  // crowded, a win is met or the proof is called off.
  void Round() {
    {
      std::lock_guard lock(mutex);
      ++round;
      working = int(helpers.size());
    }
    wake.notify_all();
    Work(next[0]);
    std::unique_lock lock(mutex);
    rested.wait(lock, [&] { return working == 0; });
    // Between rounds: what was left goes back into the level.
    nextChunk = std::min(nextChunk.load(), chunks.size());
    chunks.insert(chunks.end(), left.begin(), left.end());
    left.clear();
  }
  bool LevelDone() const { return nextChunk.load() >= chunks.size(); }
  // The parts get room for twice the level each thread had: a part that grew while the
  // threads work would hand its old memory back to the system, which costs every
  // processor running them a flush.
  void ReserveNext() {
    size_t states = 0;
    for (const Part& p : level) states += p.States();
    const size_t room = 2 * states / next.size() + kChunk;
    for (Part& p : next) {
      p.cells.clear();
      p.blocks.clear();
      p.keys.clear();
      if (blocksOnly)
        p.blocks.reserve(room * stride);
      else
        p.cells.reserve(room * stride);
      p.keys.reserve(room);
    }
    chunks.clear();
    for (size_t p = 0; p < level.size(); ++p)
      for (size_t k = 0; k < level[p].States(); k += kChunk)
        chunks.push_back({p, k, std::min(level[p].States(), k + kChunk)});
    nextChunk = 0;
  }
  // The level found becomes the level to enter; the parts keep their memory.
  void NextLevel() {
    level.swap(next);
    next.resize(level.size());
    ReserveNext();
  }
  void Work(Part& out);

  void Keep(Part& out, const SolverState& s, const StateKey& key) const {
    if (blocksOnly) {
      for (const StackCell& c : s.cells) out.blocks.push_back(c.slots);
    } else {
      out.cells.insert(out.cells.end(), s.cells.begin(), s.cells.end());
    }
    out.keys.push_back(key);
  }
  void Load(const Part& part, size_t k, SolverState& s) const {
    if (!blocksOnly) {
      std::copy_n(part.cells.begin() + ptrdiff_t(k * stride), stride, s.cells.begin());
      return;
    }
    const uint64_t* blocks = part.blocks.data() + k * stride;
    for (size_t i = 0; i < stride; ++i) {
      s.cells[i].slots = blocks[i];
      s.cells[i].count = uint8_t((std::bit_width(blocks[i]) + 3) / 4);
    }
  }
};

void ProofSearch::Spread::Work(Part& out) {
  const SolverBoard& board = ctx.board;
  SolverState state, child;
  state.cells.resize(stride);
  state.seenCovers = covers;
  std::vector<SolverMove> moves;
  struct Found {
    SolverMove move;
    StateKey key;
  };
  std::vector<Found> found;
  StackKeyCache stackKeys;
  // On plain boards a move changes its two stacks only, and what it makes of each depends on
  // the stack and the blocks it carries (and, onto a stack, their colour): the many moves of
  // one state out of one stack, or onto one, share the new stack's key.
  struct Memo {
    uint32_t stamp = 0;
    int8_t color = 0;
    StateKey key;
  };
  std::vector<Memo> memo(size_t(2 * kMaxStacks * (kMaxCapacity + 1)));
  uint32_t stamp = 0;
  auto stackKeyAfter = [&](int i, bool onto, const SolverMove& m, const StackCell& cell) {
    Memo& e = memo[size_t((2 * i + (onto ? 1 : 0)) * (kMaxCapacity + 1) + m.blocks)];
    if (e.stamp != stamp || e.color != m.color)
      e = {stamp, m.color, StackKey(cell, board.stacks[size_t(i)].symmetryClass, board.coversMatter)};
    return e.key;
  };
  // Keys added and states entered, told to the others now and then rather than each time.
  size_t fresh = 0;
  uint64_t entered = 0;
  auto tell = [&] {
    seen.Added(fresh);
    expanded.fetch_add(entered, std::memory_order_relaxed);
    fresh = entered = 0;
  };
  while (!won.load(std::memory_order_relaxed) && !cancel->load(std::memory_order_relaxed)) {
    const size_t c = nextChunk.fetch_add(1);
    if (c >= chunks.size()) break;
    const Chunk chunk = chunks[c];
    const Part& part = level[chunk.part];
    for (size_t k = chunk.begin; k < chunk.end; ++k) {
      if (fresh >= SharedKeySet::kUntold) tell();
      // A state adds at most its moves to the set, which keeps room for that.
      if (seen.Crowded() || won.load(std::memory_order_relaxed)) {
        std::lock_guard lock(leftMutex);
        left.push_back({chunk.part, k, chunk.end});
        break;
      }
      Load(part, k, state);
      const StateKey key = part.keys[k];
      ++entered;
      ctx.moves.Generate(state, &moves);
      child = state;
      stackKeys.Reset(state);
      ++stamp;
      found.clear();
      for (SolverMove m : moves) {
        const MoveOutcome moved = PlayMove(ctx.rules, child, m);
        if (moved.changed == 0) continue;
        const RestoreOnExit restore{child, state, moved.changed};
        if (moved.won) {
          won = true;
          break;
        }
        if (HopelessAfter(board, child, moved.changed)) continue;
        StateKey childKey;
        if (board.allPlain && !m.IsKey()) {
          childKey = key;
          childKey -= stackKeys.Of(board, m.from);
          childKey -= stackKeys.Of(board, m.to);
          childKey += stackKeyAfter(m.from, false, m, child.cells[size_t(m.from)]);
          childKey += stackKeyAfter(m.to, true, m, child.cells[size_t(m.to)]);
        } else {
          childKey = ChildKey(board, key, stackKeys, child, moved.changed);
        }
        if (childKey == key) continue;
        seen.Prefetch(childKey);
        found.push_back({m, childKey});
      }
      for (Found& f : found) {
        if (!seen.Add(f.key)) continue;
        ++fresh;
        const MoveOutcome moved = PlayMove(ctx.rules, child, f.move);
        Keep(out, child, f.key);
        for (uint64_t left = moved.changed; left; left &= left - 1) {
          const size_t i = size_t(std::countr_zero(left));
          child.cells[i] = state.cells[i];
        }
      }
    }
    tell();
  }
  tell();
}

ProofSearch::ProofSearch(const SearchContext& ctx, const DiveSearch& dive, int threads) {
  spread_ = std::make_unique<Spread>(ctx, 4 * dive.Met(), ctx.maxStates, std::max(1, threads));
  Spread& sp = *spread_;
  sp.cancel = &cancel_;
  // Every state the dive met goes into the shared set (a state it met with a bound that says
  // no win, too: it is no use entering); those it has not entered make the first level.
  size_t moved = 0;
  ctx.table.ForEach([&](const TranspositionTable::Entry& e) {
    if (!e.dived) return;
    sp.seen.AddStored(e.a, e.b);
    ++moved;
  });
  sp.seen.Added(moved);
  sp.stride = size_t(ctx.board.StackCount());
  sp.blocksOnly = ctx.board.allPlain && !ctx.board.hasHidden;
  sp.level.resize(1);
  Spread::Part& first = sp.level[0];
  dive.ForEachWaiting([&](const SolverState& s, const StateKey& key) {
    if (sp.covers.empty()) sp.covers = s.seenCovers;
    sp.Keep(first, s, key);
  });
  sp.ReserveNext();
  coordinator_ = std::thread([this] { Coordinate(); });
}

ProofSearch::~ProofSearch() {
  cancel_ = true;
  if (coordinator_.joinable()) coordinator_.join();
}

ProofSearch::Outcome ProofSearch::Wait(const std::atomic<bool>* stop) {
  while (outcome_.load() == Outcome::Running) {
    if (stop && stop->load()) return Outcome::Running;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return outcome_.load();
}

uint64_t ProofSearch::Expanded() const { return spread_->expanded.load(); }

size_t ProofSearch::States() const { return spread_->seen.Size(); }

// The level loop, on the first of the proof's threads.
void ProofSearch::Coordinate() {
  Spread& sp = *spread_;
  while (!cancel_) {
    if (sp.chunks.empty()) {
      outcome_ = Outcome::NoWin;
      return;
    }
    sp.Round();
    if (sp.won) {
      outcome_ = Outcome::Won;
      return;
    }
    if (!sp.LevelDone()) {
      if (sp.seen.Crowded()) sp.seen.Grow();
      continue;
    }
    // The state limit is looked at once a level is done, when the count no longer depends
    // on who entered what (a level may take the set somewhat beyond it).
    if (sp.seen.Size() > sp.maxStates) {
      outcome_ = Outcome::Full;
      return;
    }
    sp.NextLevel();
  }
}

}  // namespace solver
