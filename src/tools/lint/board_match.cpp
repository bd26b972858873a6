/*
 * Decides which boards are the same puzzle under other colours and another stack order.
 * PrepareMatch reduces a level to its stacks and a fingerprint, the sorted stack keys that Refine
 * settles on. SamePuzzle rejects differing fingerprints at once and otherwise has Matcher search
 * for an actual renaming. FindDuplicates buckets boards by fingerprint, so the search runs only
 * inside a bucket. Colour ids must lie below kColorCount or be -1, which PrepareMatch ensures,
 * because they index the class and map arrays.
 */
#include "tools/lint/board_match.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string_view>

namespace lint {

namespace {

bool HasRequiredColors(int32_t kind) {
  const TubeType t = static_cast<TubeType>(kind);
  return t == TubeType::SpecialColor || t == TubeType::SpecialColorToSpawner || t == TubeType::SpecialColorToStorage;
}

std::vector<int32_t> RequiredEntries(const std::optional<std::string>& data) {
  std::vector<int32_t> out;
  if (!data || data->empty()) return out;
  std::string_view rest = *data;
  while (true) {
    const size_t comma = rest.find(',');
    std::string_view entry = rest.substr(0, comma);
    while (!entry.empty() && (entry.front() == ' ' || entry.front() == '\t')) entry.remove_prefix(1);
    while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t')) entry.remove_suffix(1);
    int32_t v = -1;
    std::from_chars(entry.data(), entry.data() + entry.size(), v);
    // An entry that is blank, not a number or out of range still takes its place as -1, so later
    // entries keep their positions: "2,,x" gives 2, -1, -1.
    out.push_back(v < 0 || v >= kColorCount ? -1 : v);
    if (comma == std::string_view::npos) return out;
    rest.remove_prefix(comma + 1);
  }
}

// A stack written with each colour replaced by its class: equal texts for stacks that play
// alike once the classes are taken as the colours.
std::string StackKey(const MatchStack& s, const std::vector<int>& colorClass) {
  // With colours 5 and 2 in classes 1 and 2, a stack of kind 0, capacity 4 and one layer 5, 5, 2
  // reads "0/4/-/|1,1,2,". The commas keep 1, 12 apart from 11, 2, and the bars keep the layer
  // boundaries.
  auto c = [&](int32_t id) { return id < 0 ? std::string("-") : std::to_string(colorClass[size_t(id)]); };
  std::string key = std::to_string(s.kind) + "/" + std::to_string(s.capacity) + (s.leaves ? "L" : "") + "/" + c(s.curtain) + "/";
  for (int32_t r : s.required) key += c(r) + ",";
  for (const auto& layer : s.layers) {
    key += "|";
    for (int32_t id : layer) key += c(id) + ",";
  }
  return key;
}

// Ranks of `keys`: equal keys share a rank, ranks follow the keys' order.
template <typename Key>
std::vector<int> Ranks(const std::vector<Key>& keys) {
  // Keys b, a, b get the ranks 1, 0, 1.
  std::vector<Key> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::vector<int> ranks;
  for (const Key& k : keys) ranks.push_back(int(std::lower_bound(sorted.begin(), sorted.end(), k) - sorted.begin()));
  return ranks;
}

int Distinct(const std::vector<int>& v) {
  std::vector<int> s = v;
  std::sort(s.begin(), s.end());
  return int(std::unique(s.begin(), s.end()) - s.begin());
}

// Colour classes and stack keys refined against each other until neither splits further.
// Every step reads only classes and positions inside a stack, never a colour's id or a
// stack's place, so a renamed and reordered board ends with the same classes.
void Refine(const std::vector<MatchStack>& stacks, std::vector<int>* colorClass, std::vector<std::string>* keys) {
  colorClass->assign(kColorCount, 0);
  int colorClasses = 0, stackClasses = 0;
  while (true) {
    keys->clear();
    for (const MatchStack& s : stacks) keys->push_back(StackKey(s, *colorClass));
    const std::vector<int> stackClass = Ranks(*keys);
    // Each colour by its old class and every place it appears: (stack class, layer, slot).
    std::vector<std::pair<int, std::vector<std::vector<int>>>> signature(kColorCount);
    // The old class leads the signature, so colours once told apart stay apart and classes can
    // only split.
    for (int32_t id = 0; id < kColorCount; ++id) signature[size_t(id)].first = (*colorClass)[size_t(id)];
    for (size_t i = 0; i < stacks.size(); ++i) {
      const MatchStack& s = stacks[i];
      auto at = [&](int32_t id, int a, int b) {
        if (id >= 0) signature[size_t(id)].second.push_back({stackClass[i], a, b});
      };
      // The curtain and the required colours use layers -2 and -1, which no block has, so a
      // colour's different roles are not confused.
      at(s.curtain, -2, 0);
      for (size_t l = 0; l < s.required.size(); ++l) at(s.required[l], -1, int(l));
      for (size_t l = 0; l < s.layers.size(); ++l)
        for (size_t k = 0; k < s.layers[l].size(); ++k) at(s.layers[l][k], int(l), int(k));
    }
    // Places were gathered in stack order; sorting them removes that order from the comparison.
    for (auto& sig : signature) std::sort(sig.second.begin(), sig.second.end());
    *colorClass = Ranks(signature);
    const int newColors = Distinct(*colorClass), newStacks = Distinct(stackClass);
    // Since classes only split, unchanged counts mean unchanged classes. The counts start at 0, so
    // at least two passes run.
    if (newColors == colorClasses && newStacks == stackClasses) break;
    colorClasses = newColors;
    stackClasses = newStacks;
  }
}

// The search for a renaming: stack `i` of `a` (taken in fingerprint order) onto an unused
// stack of `b` of the same refined key, the colour maps growing both ways as blocks meet.
class Matcher {
 public:
  // Keeps references to both boards, which must outlive the matcher; -1 in the colour maps means
  // not yet paired.
  Matcher(const MatchBoard& a, const MatchBoard& b, std::vector<std::string> aKeys, std::vector<std::string> bKeys)
      : a_(a), b_(b), aKeys_(std::move(aKeys)), bKeys_(std::move(bKeys)), used_(b.stacks.size(), false) {
    for (size_t i = 0; i < a.stacks.size(); ++i) order_.push_back(i);
    std::sort(order_.begin(), order_.end(), [&](size_t x, size_t y) { return aKeys_[x] < aKeys_[y]; });
    ab_.fill(-1);
    ba_.fill(-1);
  }

  bool Run(size_t depth = 0) {
    if (depth == order_.size()) return true;
    const size_t i = order_[depth];
    for (size_t j = 0; j < b_.stacks.size(); ++j) {
      if (used_[j] || bKeys_[j] != aKeys_[i]) continue;
      // Fits may pair some colours before it meets a mismatch, and a deeper Run may fail after a
      // good fit. Both cases fall through to the restore below, so the next candidate starts from
      // the same maps.
      const auto savedAb = ab_, savedBa = ba_;
      if (Fits(a_.stacks[i], b_.stacks[j])) {
        used_[j] = true;
        if (Run(depth + 1)) return true;
        used_[j] = false;
      }
      ab_ = savedAb;
      ba_ = savedBa;
    }
    return false;
  }

 private:
  bool Pair(int32_t x, int32_t y) {
    if (x < 0 || y < 0) return x == y;
    // A new pair needs both sides free. Once 1 is paired with 4, asking for 2 with 4 records
    // nothing and fails the check below, so two colours cannot merge into one.
    if (ab_[size_t(x)] < 0 && ba_[size_t(y)] < 0) {
      ab_[size_t(x)] = y;
      ba_[size_t(y)] = x;
    }
    return ab_[size_t(x)] == y && ba_[size_t(y)] == x;
  }

  bool Fits(const MatchStack& x, const MatchStack& y) {
    if (x.kind != y.kind || x.capacity != y.capacity || x.leaves != y.leaves || !Pair(x.curtain, y.curtain) ||
        x.required.size() != y.required.size() || x.layers.size() != y.layers.size())
      return false;
    for (size_t l = 0; l < x.required.size(); ++l)
      if (!Pair(x.required[l], y.required[l])) return false;
    for (size_t l = 0; l < x.layers.size(); ++l) {
      if (x.layers[l].size() != y.layers[l].size()) return false;
      for (size_t k = 0; k < x.layers[l].size(); ++k)
        if (!Pair(x.layers[l][k], y.layers[l][k])) return false;
    }
    return true;
  }

  const MatchBoard& a_;
  const MatchBoard& b_;
  std::vector<std::string> aKeys_, bKeys_;
  std::vector<bool> used_;
  std::vector<size_t> order_;
  std::array<int32_t, kColorCount> ab_{}, ba_{};
};

// The keys come back in stack order, which Matcher needs and the sorted fingerprint no longer has.
std::vector<std::string> RefinedKeys(const MatchBoard& board) {
  std::vector<int> classes;
  std::vector<std::string> keys;
  Refine(board.stacks, &classes, &keys);
  return keys;
}

}  // namespace

MatchBoard PrepareMatch(const LevelData& level) {
  MatchBoard board;
  for (const TubeData& t : level.tubes) {
    MatchStack s;
    s.kind = t.tubeType;
    s.capacity = t.maxBallCapacity;
    s.leaves = t.mappleData == 1;
    if (t.Type() == TubeType::Curtain && t.allowedBallId >= 0 && t.allowedBallId < kColorCount) s.curtain = t.allowedBallId;
    if (HasRequiredColors(t.tubeType)) s.required = RequiredEntries(t.allowedData);
    for (const LayerData& l : t.layers) {
      s.layers.emplace_back();
      // An id out of range becomes -1 instead of being dropped, so the blocks after it keep their
      // slots.
      for (int32_t id : l.ballIds) s.layers.back().push_back(id >= 0 && id < kColorCount ? id : -1);
    }
    board.stacks.push_back(std::move(s));
  }
  std::vector<std::string> keys = RefinedKeys(board);
  std::sort(keys.begin(), keys.end());
  for (const std::string& k : keys) board.fingerprint += k + "\n";
  return board;
}

bool SamePuzzle(const MatchBoard& a, const MatchBoard& b) {
  // Equal fingerprints are necessary but do not settle the matter; the equal stack counts let Run
  // stop once every stack of `a` is placed.
  if (a.fingerprint != b.fingerprint || a.stacks.size() != b.stacks.size()) return false;
  return Matcher(a, b, RefinedKeys(a), RefinedKeys(b)).Run();
}

std::vector<std::vector<size_t>> FindDuplicates(const std::vector<MatchBoard>& boards) {
  std::map<std::string, std::vector<size_t>> byFingerprint;
  for (size_t i = 0; i < boards.size(); ++i) byFingerprint[boards[i].fingerprint].push_back(i);
  std::vector<std::vector<size_t>> groups;
  for (const auto& [fingerprint, members] : byFingerprint) {
    std::vector<std::vector<size_t>> found;
    for (size_t i : members) {
      // Sameness carries over from board to board, so comparing with a group's first member is
      // enough. If 0, 2 and 5 share a fingerprint and only 0 and 5 match, the groups are {0, 5}
      // and {2}, and the single one is dropped.
      auto same = std::find_if(found.begin(), found.end(), [&](const auto& g) { return SamePuzzle(boards[g[0]], boards[i]); });
      if (same != found.end()) same->push_back(i);
      else found.push_back({i});
    }
    for (auto& g : found)
      if (g.size() > 1) groups.push_back(std::move(g));
  }
  // The map yields groups in fingerprint order; this puts them in order of their first index.
  std::sort(groups.begin(), groups.end());
  return groups;
}

}  // namespace lint
