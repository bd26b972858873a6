/*
 * Applies edits to a level held by value. An edit checks its arguments against the current level,
 * changes a copy and hands it to Commit, which compares the two, records the old one for undo and
 * moves the new one in. A refusal on the way leaves level and history as they were and keeps only
 * its reason. Required colours are stored in the stack as one comma-separated text, so the edits
 * that add or remove layers, change the kind or set such a colour expand it to one colour a layer,
 * change that list and write it back.
 */
#include "screens/studio/level_edits.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace studio {
namespace {

// Empty entries are kept so that positions still match layers: "3,,5" gives "3", "" and "5", and
// an empty text gives one empty entry.
std::vector<std::string> SplitEntries(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// Trims spaces and tabs at both ends, then demands that the number fills the rest: " 7 " gives 7,
// "7x" and a blank entry give -1. A number too large for int32_t gives -1 too, as from_chars then
// leaves v untouched.
int32_t ParseEntry(const std::string& raw) {
  const size_t a = raw.find_first_not_of(" \t");
  const size_t b = raw.find_last_not_of(" \t");
  if (a == std::string::npos) return -1;
  int32_t v = -1;
  const char* first = raw.data() + a;
  const char* last = raw.data() + b + 1;
  if (std::from_chars(first, last, v).ptr != last) return -1;
  return v;
}

bool PerLayerKind(TubeType kind) {
  return kind == TubeType::SpecialColorToSpawner || kind == TubeType::SpecialColorToStorage;
}

// Writes the colours back in the shortest form the game reads the same way. Per-layer kinds
// read a missing entry as no colour; the others read one entry as every layer's colour, so
// their list stays whole.
std::optional<std::string> WriteRequired(TubeType kind, std::vector<int32_t> colors) {
  if (PerLayerKind(kind))
    while (!colors.empty() && colors.back() == -1) colors.pop_back();
  // An empty list passes this test as well, so colors.front() below has an entry to read.
  if (std::all_of(colors.begin(), colors.end(), [](int32_t c) { return c == -1; })) return std::nullopt;
  const bool allSame = std::all_of(colors.begin(), colors.end(), [&](int32_t c) { return c == colors.front(); });
  if (!PerLayerKind(kind) && allSame) return std::to_string(colors.front());
  std::string out;
  for (size_t i = 0; i < colors.size(); ++i) out += (i ? "," : "") + std::to_string(colors[i]);
  return out;
}

}  // namespace

bool UsesRequiredColors(TubeType kind) {
  return kind == TubeType::SpecialColor || PerLayerKind(kind);
}

// Gives one colour a layer whatever the text holds: surplus entries are ignored and missing ones
// stay -1. With three layers, "3" reads as 3,3,3 for a SpecialColor stack but as 3,-1,-1 for a
// per-layer kind.
std::vector<int32_t> RequiredColors(const TubeData& tube) {
  std::vector<int32_t> out(tube.layers.size(), -1);
  if (!tube.allowedData || tube.allowedData->empty()) return out;
  const std::vector<std::string> entries = SplitEntries(*tube.allowedData);
  for (size_t l = 0; l < out.size(); ++l) {
    if (!PerLayerKind(tube.Type()) && entries.size() == 1) {
      out[l] = ParseEntry(entries[0]);
    } else if (l < entries.size()) {
      out[l] = ParseEntry(entries[l]);
    }
  }
  return out;
}

// Establishes that every stack has a layer; AddStack, RemoveLayer and Replace keep it so.
LevelEdits::LevelEdits(StudioLevel start) : current_(std::move(start)) {
  // A file without stacks cannot be read, but the studio may start from nothing.
  for (TubeData& t : current_.level.tubes)
    if (t.layers.empty()) t.layers.emplace_back();
}

// Returns false so that a check can refuse and leave in one statement. The reason stays until the
// next refusal, commit, undo or redo.
bool LevelEdits::Refuse(std::string why) {
  refusal_ = std::move(why);
  return false;
}

// Indices count from 0 and the messages from 1: index 2 on a board of two stacks is refused as
// stack 3.
bool LevelEdits::ValidStack(int stack) {
  if (stack >= 0 && size_t(stack) < current_.level.tubes.size()) return true;
  return Refuse("there is no stack " + std::to_string(stack + 1));
}

bool LevelEdits::ValidLayer(int stack, int layer) {
  if (!ValidStack(stack)) return false;
  if (layer >= 0 && size_t(layer) < current_.level.tubes[size_t(stack)].layers.size()) return true;
  return Refuse("stack " + std::to_string(stack + 1) + " has no layer " + std::to_string(layer + 1));
}

// An edit that ends where it began, such as setting a capacity to its present value, is refused
// here and costs neither a history step nor the steps waiting for redo. The comparison has to come
// before current_ is moved into the history.
bool LevelEdits::Commit(StudioLevel next) {
  refusal_.clear();
  if (next.level.levelNumber == current_.level.levelNumber && next.flags == current_.flags &&
      SerializeLevelData(next.level) == SerializeLevelData(current_.level))
    return Refuse("nothing changes");
  undo_.push_back(std::move(current_));
  // The 501st step pushes out the oldest. Undo and Redo need no such check, as they only pass
  // steps between the two lists and the sum of both stays the same.
  if (undo_.size() > kMaxHistory) undo_.erase(undo_.begin());
  redo_.clear();
  current_ = std::move(next);
  ++revision_;
  return true;
}

// The revision rises here as well instead of going back to its old value, so one number never
// stands for two different levels.
bool LevelEdits::Undo() {
  if (undo_.empty()) return Refuse("nothing to undo");
  redo_.push_back(std::move(current_));
  current_ = std::move(undo_.back());
  undo_.pop_back();
  ++revision_;
  refusal_.clear();
  return true;
}

bool LevelEdits::Redo() {
  if (redo_.empty()) return Refuse("nothing to redo");
  undo_.push_back(std::move(current_));
  current_ = std::move(redo_.back());
  redo_.pop_back();
  ++revision_;
  refusal_.clear();
  return true;
}

bool LevelEdits::AddStack(int after, TubeType kind, int32_t capacity) {
  if (current_.level.tubes.size() >= size_t(kMaxLevelTubes))
    return Refuse("a board holds at most " + std::to_string(kMaxLevelTubes) + " stacks");
  if (capacity < 1 || capacity > kMaxTubeCapacity)
    return Refuse("a capacity is 1 to " + std::to_string(kMaxTubeCapacity));
  StudioLevel next = current_;
  TubeData tube;
  tube.tubeType = int32_t(kind);
  tube.maxBallCapacity = capacity;
  tube.layers.emplace_back();
  auto& tubes = next.level.tubes;
  // With three stacks, `after` 0 inserts at index 1, while 2, -1 or 3 all put the new stack at the
  // end.
  const size_t at = (after >= 0 && size_t(after) < tubes.size()) ? size_t(after) + 1 : tubes.size();
  tubes.insert(tubes.begin() + std::ptrdiff_t(at), std::move(tube));
  return Commit(std::move(next));
}

bool LevelEdits::RemoveStack(int stack) {
  if (!ValidStack(stack)) return false;
  if (current_.level.tubes.size() == 1) return Refuse("a board keeps at least one stack");
  StudioLevel next = current_;
  next.level.tubes.erase(next.level.tubes.begin() + stack);
  return Commit(std::move(next));
}

bool LevelEdits::SetKind(int stack, TubeType kind) {
  if (!ValidStack(stack)) return false;
  if (int32_t(kind) < 0 || int32_t(kind) >= kTubeTypeCount) return Refuse("no such kind of stack");
  StudioLevel next = current_;
  TubeData& t = next.level.tubes[size_t(stack)];
  // The required colours mean something else per kind: read under the old kind, written
  // under the new one, so each layer keeps the colour it showed.
  const std::vector<int32_t> required = RequiredColors(t);
  t.tubeType = int32_t(kind);
  // Three layers under "3" were read as 3,3,3 for a SpecialColor stack and become "3,3,3" for a
  // per-layer kind. A kind that uses no required colours loses the text.
  t.allowedData = UsesRequiredColors(kind) ? WriteRequired(kind, required) : std::nullopt;
  // Leaving the Curtain kind forgets the curtain's colour, so changing back later starts without
  // one; only an undo brings it back.
  if (kind != TubeType::Curtain) t.allowedBallId = -1;
  return Commit(std::move(next));
}

bool LevelEdits::SetCapacity(int stack, int32_t capacity) {
  if (!ValidStack(stack)) return false;
  if (capacity < 1 || capacity > kMaxTubeCapacity)
    return Refuse("a capacity is 1 to " + std::to_string(kMaxTubeCapacity));
  const TubeData& t = current_.level.tubes[size_t(stack)];
  // Blocks are not cut to fit: while a layer holds 4 blocks, a capacity of 3 is refused.
  for (const LayerData& layer : t.layers)
    if (layer.ballIds.size() > size_t(capacity))
      return Refuse("a layer of stack " + std::to_string(stack + 1) + " holds " + std::to_string(layer.ballIds.size()) +
                    " blocks");
  StudioLevel next = current_;
  next.level.tubes[size_t(stack)].maxBallCapacity = capacity;
  return Commit(std::move(next));
}

bool LevelEdits::AddLayer(int stack, int after) {
  if (!ValidStack(stack)) return false;
  const TubeData& t = current_.level.tubes[size_t(stack)];
  if (t.layers.size() >= size_t(kMaxTubeLayers))
    return Refuse("a stack holds at most " + std::to_string(kMaxTubeLayers) + " layers");
  StudioLevel next = current_;
  TubeData& nt = next.level.tubes[size_t(stack)];
  // Read before the insert, while list and layers have the same length. The new layer then gets -1
  // at its own index and the others keep their colours: on two SpecialColor layers, "3" becomes
  // "3,3,-1" when one is added at the end.
  std::vector<int32_t> required = RequiredColors(nt);
  const size_t at = (after >= 0 && size_t(after) < nt.layers.size()) ? size_t(after) + 1 : nt.layers.size();
  nt.layers.insert(nt.layers.begin() + std::ptrdiff_t(at), LayerData{});
  if (UsesRequiredColors(nt.Type())) {
    required.insert(required.begin() + std::ptrdiff_t(at), -1);
    nt.allowedData = WriteRequired(nt.Type(), required);
  }
  return Commit(std::move(next));
}

bool LevelEdits::RemoveLayer(int stack, int layer) {
  if (!ValidLayer(stack, layer)) return false;
  if (current_.level.tubes[size_t(stack)].layers.size() == 1) return Refuse("a stack keeps at least one layer");
  StudioLevel next = current_;
  TubeData& t = next.level.tubes[size_t(stack)];
  // Read while the layer still exists, so that list and layers each lose the entry at the same
  // index and stay in step.
  std::vector<int32_t> required = RequiredColors(t);
  t.layers.erase(t.layers.begin() + layer);
  if (UsesRequiredColors(t.Type())) {
    required.erase(required.begin() + layer);
    t.allowedData = WriteRequired(t.Type(), required);
  }
  return Commit(std::move(next));
}

bool LevelEdits::SetBlock(int stack, int layer, int slot, int32_t color) {
  if (!ValidLayer(stack, layer)) return false;
  if (color < -1 || color >= kColorCount) return Refuse("no such colour");
  const TubeData& t = current_.level.tubes[size_t(stack)];
  if (slot < 0 || slot >= t.maxBallCapacity) return Refuse("stack " + std::to_string(stack + 1) + " has no slot " +
                                                            std::to_string(slot + 1));
  StudioLevel next = current_;
  std::vector<int32_t>& ids = next.level.tubes[size_t(stack)].layers[size_t(layer)].ballIds;
  if (color < 0) {
    if (size_t(slot) >= ids.size()) return Refuse("that slot is empty");
    ids.erase(ids.begin() + slot);
  } else if (size_t(slot) < ids.size()) {
    ids[size_t(slot)] = color;
  } else {
    // Here ids.size() <= slot < maxBallCapacity, so the append cannot pass the capacity. With two
    // blocks in a layer of capacity 4, slots 2 and 3 both add the third block.
    ids.push_back(color);
  }
  return Commit(std::move(next));
}

bool LevelEdits::SetCurtainColor(int stack, int32_t color) {
  if (!ValidStack(stack)) return false;
  if (current_.level.tubes[size_t(stack)].Type() != TubeType::Curtain) return Refuse("only a Curtain stack has a curtain");
  if (color < -1 || color >= kColorCount) return Refuse("no such colour");
  StudioLevel next = current_;
  next.level.tubes[size_t(stack)].allowedBallId = color;
  return Commit(std::move(next));
}

bool LevelEdits::SetLeaves(int stack, bool leaves) {
  if (!ValidStack(stack)) return false;
  StudioLevel next = current_;
  next.level.tubes[size_t(stack)].mappleData = leaves ? 1 : 0;
  return Commit(std::move(next));
}

bool LevelEdits::SetRequiredColor(int stack, int layer, int32_t color) {
  if (!ValidLayer(stack, layer)) return false;
  TubeData t = current_.level.tubes[size_t(stack)];
  if (!UsesRequiredColors(t.Type())) return Refuse("a " + std::string(TubeTypeName(t.Type())) + " stack wants no colour");
  if (color < -1 || color >= kColorCount) return Refuse("no such colour");
  std::vector<int32_t> required = RequiredColors(t);
  // ValidLayer has checked the index, and the list has one entry a layer. Giving the middle of
  // three SpecialColor layers colour 5 turns "3" into "3,5,3".
  required[size_t(layer)] = color;
  StudioLevel next = current_;
  next.level.tubes[size_t(stack)].allowedData = WriteRequired(t.Type(), required);
  return Commit(std::move(next));
}

bool LevelEdits::SetLevelNumber(int32_t number) {
  if (number < 1 || number > 99999) return Refuse("a level number is 1 to 99999");
  StudioLevel next = current_;
  next.level.levelNumber = number;
  return Commit(std::move(next));
}

bool LevelEdits::SetFlags(LevelFlags flags) {
  StudioLevel next = current_;
  next.flags = flags;
  return Commit(std::move(next));
}

// Stricter than the constructor, which accepts a level without stacks. The flags are replaced
// along with the level, and one undo restores both.
bool LevelEdits::Replace(StudioLevel level) {
  if (level.level.tubes.empty()) return Refuse("a level without stacks");
  for (TubeData& t : level.level.tubes)
    if (t.layers.empty()) t.layers.emplace_back();
  return Commit(std::move(level));
}

}  // namespace studio
