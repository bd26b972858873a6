/*
 * Looks for states the game must not be in, from two sides: the JSON state dump, and the live
 * board compared with its model. Each check returns the text of the first fault it meets, and an
 * empty optional means that none was found. Parts that a scene does not have, such as a menu, a
 * user or a board, are passed over, so the checks can run in whatever scene is up.
 */
#include "app/soak_checks.h"

#include <set>

#include "board/ball.h"
#include "board/model/packed_layer.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "data/data_user.h"

namespace soak_checks {
namespace {

std::optional<std::string> CheckPanels(const nlohmann::json& panels) {
  if (panels.is_null()) return std::nullopt;  // no menu in this scene
  for (const char* list : {"popups", "screens"}) {
    if (!panels.contains(list) || !panels[list].is_array()) return std::string("panels: no ") + list + " list";
    // A fresh set for each list: a name may stand once among the popups and once among the
    // screens.
    std::set<std::string> seen;
    for (const auto& p : panels[list]) {
      const std::string name = p.value("name", "");
      if (name.empty()) return std::string("panels: a nameless entry among the ") + list;
      if (!seen.insert(name).second) return std::string("panels: ") + name + " loaded twice among the " + list;
    }
  }
  return std::nullopt;
}

// Both bounds are allowed values. A missing key passes, while a number written with a fraction,
// even 3.0, is a fault.
std::optional<std::string> CheckCount(const nlohmann::json& user, const char* key, int64_t lo, int64_t hi) {
  if (!user.contains(key)) return std::nullopt;
  const auto& v = user[key];
  if (!v.is_number_integer()) return std::string("user: ") + key + " is not a whole number: " + v.dump();
  const int64_t n = v.get<int64_t>();
  if (n < lo || n > hi)
    return std::string("user: ") + key + " " + std::to_string(n) + " is out of [" + std::to_string(lo) + ", " +
           std::to_string(hi) + "]";
  return std::nullopt;
}

std::optional<std::string> CheckUser(const nlohmann::json& user) {
  if (!user.is_object()) return std::nullopt;
  constexpr int64_t kMaxCount = 2147483647;
  // The level stops one below the other counts, so that level + 1 still fits a 32-bit int.
  const std::pair<const char*, std::pair<int64_t, int64_t>> ranges[] = {
      {"mLevel", {0, kMaxCount - 1}},           {"mGold", {0, kMaxCount}},
      {"mLives", {0, DataUser::kMaxLives}},     {"mNumBoosterBack", {0, kMaxCount}},
      {"mNumBoosterHidden", {0, kMaxCount}},    {"mNumBoosterKey", {0, kMaxCount}},
  };
  for (const auto& [key, range] : ranges)
    if (auto fault = CheckCount(user, key, range.first, range.second)) return fault;
  return std::nullopt;
}

// While blocks move or a layer changes, picture and model may differ for a while, so comparing
// them would report false faults.
bool BoardBusy(const GameManager& gm) {
  if (gm.isMoving) return true;
  for (const Tube* t : gm.tubes)
    if (t->isTransitionLayering) return true;
  return false;
}

}  // namespace

std::optional<std::string> CheckDump(const nlohmann::json& dump) {
  if (!dump.is_object()) return "the dump is not an object";
  // DumpState writes an empty name when no scene is active, which ends here.
  if (!dump.contains("scene") || !dump["scene"].is_string() || dump["scene"].get<std::string>().empty())
    return "no scene is up";
  if (dump.contains("panels"))
    if (auto fault = CheckPanels(dump["panels"])) return fault;
  if (dump.contains("user"))
    if (auto fault = CheckUser(dump["user"])) return fault;
  if (dump.contains("board")) {
    const auto& board = dump["board"];
    if (!board.is_object() || !board.contains("tubes") || !board["tubes"].is_array()) return "board: no stacks";
  }
  return std::nullopt;
}

std::optional<std::string> CheckBoardAtRest() {
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->IsDestroyed() || BoardBusy(*gm) || !gm->BoardRules()) return std::nullopt;
  const board::Board& position = gm->Position();
  // Must come before the loop, which uses one index for both lists.
  if (position.cells.size() != gm->tubes.size())
    return "board: " + std::to_string(gm->tubes.size()) + " stacks shown, " + std::to_string(position.cells.size()) +
           " in the model";
  for (size_t i = 0; i < gm->tubes.size(); ++i) {
    Tube* t = gm->tubes[i];
    const board::StackCell& c = position.cells[i];
    auto fault = [&](const std::string& what) { return "board: stack " + std::to_string(i) + " " + what; };
    // A missing block becomes -1, so a gap shows up as a difference. Equal lists also mean equal
    // lengths, which keeps the index into ballsInTube() below within range.
    std::vector<int> shown, model;
    for (const Ball* b : t->ballsInTube()) shown.push_back(b ? b->id : -1);
    for (int k = 0; k < c.count; ++k) model.push_back(board::packed::At(c.slots, k));
    if (shown != model) return fault("shows other blocks than the model");
    if (t->idLayerBall != c.layer) return fault("shows another layer than the model");
    if (t->tubeType == TubeType::Locker && t->lockCount != c.locks) return fault("shows other locks than the model");
    for (int k = 0; k < c.count; ++k) {
      const Ball* b = t->ballsInTube()[size_t(k)];
      if (!b->IsCovered() && c.Covered(k)) return fault("shows no cover where the model has one");
      // A cover being broken stays active until its fade ends, up to 0.75 s with the effect (0.5
      // flight, 0.25 fade), though the model has already dropped it. The opposite case above gets
      // no such grace.
      if (b->IsCovered() && !b->IsUncovering() && !c.Covered(k)) return fault("shows a cover the model took off");
    }
  }
  return std::nullopt;
}

// No line is excused, so the soak driver takes the first logged error as a fault.
bool ExpectedError(const std::string&) { return false; }

}  // namespace soak_checks
