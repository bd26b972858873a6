#include "tools/soak/board_soak.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "board/ball.h"
#include "board/board_scene.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "framework/driver_registry.h"

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kRestFrames = 60 * 30;    // no move or undo takes half a minute
constexpr int kTapsWithoutMove = 120;  // a board that gives no move for so long is left

BoardSnapshot Snapshot(const GameManager& gm) {
  BoardSnapshot board;
  for (const Tube* t : gm.tubes) {
    StackSnapshot s;
    s.layer = t->idLayerBall;
    for (const auto& layer : t->ballLayers) {
      std::vector<int32_t> ids;
      for (const Ball* b : layer.ballsInTube) ids.push_back(b ? b->id : -1);
      s.layers.push_back(std::move(ids));
    }
    board.push_back(std::move(s));
  }
  return board;
}

// One board in its own engine, as a headless run plays it.
class SoakBoard {
 public:
  SoakBoard(const LevelData& level) {
    engine_.Screen().width = 540;
    engine_.Screen().height = 960;
    engine_.SetClockOrigin(1732579200, 0);
    RegisterBoardScene(engine_.Scenes(), level);
    engine_.Scenes().LoadScene("Board");
    Frames(1);
    gm_ = GameManager::Instance;
  }
  ~SoakBoard() {
    engine_.Shutdown();
    DriverRegistry::Clear();
  }

  GameManager* Gm() const { return gm_; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine_.Input().BeginFrame();
      engine_.Frame(kStep);
    }
  }

  bool Busy() const {
    if (gm_->isMoving) return true;
    for (const Tube* t : gm_->tubes) {
      if (t->isTransitionLayering || t->isBackingLayer) return true;
      for (const auto& layer : t->ballLayers)
        for (const Ball* b : layer.ballsInTube)
          if (b && b->IsFlying()) return true;
    }
    return false;
  }

  // One frame for the tap, then the clock until the board is at rest.
  bool Settle() {
    Frames(1);
    for (int i = 0; i < kRestFrames; ++i) {
      if (!Busy()) return true;
      Frames(1);
    }
    return false;
  }

 private:
  engine::Engine engine_;
  GameManager* gm_ = nullptr;
};

class Soak {
 public:
  Soak(const SoakOptions& options, SoakReport& report) : options_(options), report_(report), rng_(options.seed) {}

  void Run() {
    const int sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors_.emplace_back(line);
    });
    for (size_t next = 0; report_.taps < options_.taps && report_.problems.size() < 20; ++next) {
      const auto& [name, level] = options_.boards[next % options_.boards.size()];
      PlayBoard(name, level);
    }
    engine::Log::RemoveSink(sink);
  }

 private:
  void Problem(const std::string& board, const std::string& what) {
    report_.problems.push_back(board + ", tap " + std::to_string(report_.taps) + ": " + what);
  }

  bool TakeErrors(const std::string& board) {
    if (errors_.empty()) return true;
    for (const std::string& e : errors_) Problem(board, "error logged: " + e);
    errors_.clear();
    return false;
  }

  void PlayBoard(const std::string& name, const LevelData& level) {
    SoakBoard board(level);
    ++report_.boardsPlayed;
    GameManager* gm = board.Gm();
    if (!gm || gm->tubes.empty()) return Problem(name, "the board was not built");
    const std::vector<int64_t> colours = ColourCount(Snapshot(*gm));
    std::uniform_real_distribution<double> roll(0, 1);
    const int64_t budget = std::min<int64_t>(options_.taps - report_.taps, std::max<int64_t>(1, options_.maxTapsPerBoard));
    int sinceMove = 0;
    for (int64_t t = 0; t < budget && sinceMove < kTapsWithoutMove; ++t) {
      if (gm->mGameState != GameState::Play) {
        ++report_.boardsWon;
        return;
      }
      const BoardSnapshot before = Snapshot(*gm);
      const size_t historyBefore = gm->moveHistory.size();
      const double r = roll(rng_);
      ++report_.taps;
      if (r < 0.04) {
        ++report_.boosters;
        if (r < 0.02) gm->FindLockerAndOpen();
        else gm->OpenHidden();
      } else if (r < 0.07) {
        gm->TapTube(nullptr);
      } else {
        gm->TapTube(PickStack(*gm, roll(rng_) < 0.9));
      }
      if (!board.Settle()) return Problem(name, "the board never came to rest");
      if (!TakeErrors(name)) return;
      if (gm->moveHistory.size() <= historyBefore) {
        ++sinceMove;
        continue;
      }
      sinceMove = 0;
      ++report_.moves;
      if (!CheckMove(board, name, colours, before)) return;
    }
  }

  // Any stack; or, when `aimed`, one a tap can do something with: a stack with blocks while
  // nothing is lifted, another stack than the lifted run's while something is.
  Tube* PickStack(const GameManager& gm, bool aimed) {
    std::vector<Tube*> choice;
    const Tube* lifted = gm.selectedBalls.empty() ? nullptr : gm.TubeOf(gm.selectedBalls.front());
    if (aimed)
      for (Tube* t : gm.tubes)
        if (lifted ? t != lifted : !t->ballsInTube().empty()) choice.push_back(t);
    if (choice.empty()) choice = gm.tubes;
    std::uniform_int_distribution<size_t> pick(0, choice.size() - 1);
    return choice[pick(rng_)];
  }

  // After a move: the colours, then Back, then the same move again, which must end as the
// first one did.
  bool CheckMove(SoakBoard& board, const std::string& name, const std::vector<int64_t>& colours,
                 const BoardSnapshot& before) {
    GameManager* gm = board.Gm();
    const BoardSnapshot after = Snapshot(*gm);
    if (ColourCount(after) != colours) {
      Problem(name, "the colours are not conserved");
      return false;
    }
    if (gm->mGameState != GameState::Play) return true;  // a won board takes no Back
    const GameManager::Move move = gm->moveHistory.back();
    const int32_t from = gm->IndexOf(move.sourceTube), to = gm->IndexOf(move.destinationTube);
    if (!gm->UndoLastMove()) {
      Problem(name, "Back refused to take the move back");
      return false;
    }
    ++report_.undos;
    if (!board.Settle()) {
      Problem(name, "the board never came to rest after Back");
      return false;
    }
    if (!TakeErrors(name)) return false;
    if (const std::string diff = DescribeDifference(before, Snapshot(*gm)); !diff.empty()) {
      Problem(name, "Back did not restore the board (move " + std::to_string(from) + " -> " + std::to_string(to) +
                        "): " + diff);
      return false;
    }
    // The same taps again make the same move.
    gm->TapTube(gm->tubes[size_t(from)]);
    board.Frames(1);
    gm->TapTube(gm->tubes[size_t(to)]);
    if (!board.Settle()) {
      Problem(name, "the board never came to rest after the move was made again");
      return false;
    }
    if (!TakeErrors(name)) return false;
    // Back leaves uncovered blocks uncovered: a Hidden source may now give a longer run.
    if (move.sourceTube->tubeType == TubeType::Hidden) return true;
    if (const std::string diff = DescribeDifference(after, Snapshot(*gm)); !diff.empty()) {
      Problem(name, "the move made again after Back ended elsewhere (" + std::to_string(from) + " -> " +
                        std::to_string(to) + "): " + diff);
      return false;
    }
    return true;
  }

  const SoakOptions& options_;
  SoakReport& report_;
  std::mt19937 rng_;
  std::vector<std::string> errors_;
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
