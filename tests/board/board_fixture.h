#pragma once
// A board under test: a level (inline JSON or a fixture file) played in the "Board" scene
// on the harness's virtual clock, with taps handed straight to the board controller.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/ball.h"
#include "board/board_scene.h"
#include "board/game_manager.h"
#include "board/level/level_data.h"
#include "board/tube.h"
#include "engine/log.h"
#include "support/harness.h"

namespace board_test {

// Game colour ids of file colour ids, so expectations can be written as the level file is.
inline std::vector<int> File(std::vector<int> fileIds) {
  for (int& id : fileIds) id = ConvertFileColorId(id);
  return fileIds;
}

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(TINDLE_FIXTURES) + "/levels/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class BoardTest : public ::testing::Test {
 protected:
  testing_support::Harness h;
  engine::LogCapture log;
  GameManager* gm = nullptr;

  void Load(const std::string& json) {
    std::string why;
    auto level = ParseLevelData(json, &why);
    ASSERT_TRUE(level) << why;
    RegisterBoardScene(h.Engine().Scenes(), *level);
    h.LoadScene("Board");
    gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
  }
  void LoadFile(const std::string& name) { Load(ReadFixture(name)); }

  Tube* T(int i) { return gm->tubes.at(size_t(i)); }
  // A tap on stack i taken by the board (false when refused), then one frame.
  bool Tap(int i) {
    bool taken = gm->TapTube(T(i));
    h.Frames(1);
    return taken;
  }
  bool TapEmpty() {
    bool taken = gm->TapTube(nullptr);
    h.Frames(1);
    return taken;
  }
  // Runs the clock until no move, undo, transition or restore is running.
  void Idle(double limit = 10) {
    for (double t = 0; t < limit; t += testing_support::Harness::kStep) {
      if (!Busy()) return;
      h.Frames(1);
    }
    ADD_FAILURE() << "the board never came to rest";
  }
  bool Busy() {
    if (gm->isMoving) return true;
    for (Tube* t : gm->tubes) {
      if (t->isTransitionLayering || t->isBackingLayer) return true;
      for (const auto& layer : t->ballLayers)
        for (const Ball* b : layer.ballsInTube)
          if (b && b->IsFlying()) return true;
    }
    return false;
  }
  // Tap i, then j, and let the move play out.
  void Move(int i, int j) {
    Tap(i);
    Tap(j);
    Idle();
  }

  static std::vector<int> Ids(const std::vector<Ball*>& balls) {
    std::vector<int> ids;
    for (const Ball* b : balls) ids.push_back(b ? b->id : -1);
    return ids;
  }
  std::vector<int> Current(int i) { return Ids(T(i)->ballsInTube()); }
  std::vector<int> LayerIds(int i, int layer) { return Ids(T(i)->ballLayers.at(size_t(layer)).ballsInTube); }
  std::vector<int> Selected() { return Ids(gm->selectedBalls); }
};

}  // namespace board_test
