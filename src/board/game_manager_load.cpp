// Building a board: the level text of a stage is found (downloaded or built in), read into
// records, and one stack is built per record.
#include <algorithm>

#include "board/ball.h"
#include "board/game_flow.h"
#include "board/game_manager.h"
#include "board/kest_data_utils.h"
#include "board/tube.h"
#include "board/tube_template.h"
#include "engine/log.h"
#include "engine/tween_shortcuts.h"
#include "device/config.h"

namespace {

// LevelPath(3, "a") gives "Levels/Level_3a"; the first stage uses an empty suffix.
std::string LevelPath(int32_t shownNumber, const char* suffix) {
  return "Levels/Level_" + std::to_string(shownNumber) + suffix;
}

}  // namespace

bool GameManager::LoadLevel(int32_t stage) {
  const int32_t n = mLevel + 1;
  std::string text;
  if (stage == 1) {
    text = Kest_DataUtils::GetDataClientByFolder(LevelPath(n, "a"), false);
    engine::Log::Info("Load Stage 2");
    if (flow) flow->StageShown(1);
  } else if (stage == 2) {
    text = Kest_DataUtils::GetDataClientByFolder(LevelPath(n, "b"), false);
    if (flow) flow->StageShown(2);
    engine::Log::Info("Load Stage 3");
  } else {
    Kest_DataUtils::Found main = Kest_DataUtils::GetLevelText(LevelPath(n, ""), true);
    const Kest_DataUtils::Found stageA = Kest_DataUtils::GetLevelText(LevelPath(n, "a"), true);
    text = std::move(main.text);
    // The stages count only when they come from where the main board came from.
    if (!stageA.text.empty() && stageA.source == main.source) {
      if (playStack == 0) {
        if (flow) flow->StageShown(0);
        multiLevel = true;
      }
      else
        text = Kest_DataUtils::GetDataClientByFolder(LevelPath(n, "b"), false);
    }
  }
  std::string why;
  auto level = text.empty() ? std::nullopt : ParseLevelData(text, &why);
  if (!level) {
    engine::Log::Error("LoadLevel: level " + std::to_string(n) + " stage " + std::to_string(stage) +
                       (text.empty() ? std::string(" has no level file") : " cannot be read: " + why) + ".");
    return false;
  }
  mStage = stage;
  BuildBoard(*level);
  return true;
}

void GameManager::BuildBoard(const LevelData& level) {
  for (Tube* t : tubes) t->SetActive(false);
  lvContainLocker = false;
  lvContainHidden = false;
  tubes.clear();
  moveHistory.clear();
  selectedBalls.clear();
  ClearHeld();

  levelData = level;
  // What the stages before this one leave for its lock frames.
  board::BoardSetup setup;
  setup.tubeNormalCapacity = tubeNormalCapacity;
  setup.specialColorBefore = lvContainSpecialColor;
  setup.keepFileColors = Config::BUILD_VIDEO_EDT_ON;
  for (const TubeData& record : levelData.tubes) {
    if (record.Type() == TubeType::Normal) {
      tubeNormalCapacity = record.maxBallCapacity;
      break;
    }
  }

  engine::Node* parent = (mStage > 0 && mHolderStage) ? mHolderStage : (boardRoot ? boardRoot : this);
  for (size_t i = 0; i < levelData.tubes.size(); ++i) {
    const TubeData& record = levelData.tubes[i];
    Tube* tube = CreateTube(parent, "Tube" + std::to_string(i));
    tube->gameManager = this;
    tube->boardIndex = int32_t(i);
    tube->SetLocalPosition({2.f * float(i) - 5.f, 0, 0});
    tube->InitData(record);
    tubes.push_back(tube);
    if (record.Type() == TubeType::SpecialColor) lvContainSpecialColor = true;
    if (record.Type() == TubeType::Hidden) lvContainHidden = true;
    if (record.Type() == TubeType::Locker) lvContainLocker = true;
  }

  const TubeLayout placed = layoutTubes ? layoutTubes() : TubeLayout{};
  // The rows the layout stands the stacks in decide whose leaves a finished layer drops.
  setup.stackHeights = StackHeightsOf(placed, tubes.size());
  BuildModel(setup);
  for (Tube* t : tubes) t->ShowInitialState();

  maxPosBallX = 0;
  maxPosBallY = 0;
  _IsTutorial = mLevel < 3;
  for (Tube* t : tubes) {
    t->ReloadPosition(true, true);
    maxPosBallX = std::max(maxPosBallX, t->WorldPosition().x);
    maxPosBallY = std::max(maxPosBallY, t->GetPeakPosition().y);
    for (auto& layer : t->ballLayers)
      for (Ball* b : layer.ballsInTube)
        if (b && b->id >= 0 && b->id < int32_t(ballSprites.size())) b->SetSprite(ballSprites[size_t(b->id)]);
  }

  if (mStage > 0 && mHolderStage) {
    mHolderStage->SetLocalPosition({15, 0, 0});
    engine::DOLocalMove(mHolderStage, {0, 0, 0}, 1.f);
  }
  if (flow) flow->BoardBuilt();
  if (onBoardBuilt) onBoardBuilt();
  // A board may be complete before any move (a file already sorted); the test after each
  // move would never run, and the board would wait in Play for ever.
  CheckLevelCompletion();
}

void GameManager::BuildModel(const board::BoardSetup& setup) {
  rules_.reset();
  info_.reset();
  setup_ = setup;
  std::string why;
  std::optional<board::BoardInfo> info = board::BoardInfo::Build(levelData, setup, &why);
  if (!info) {
    engine::Log::Error("BuildBoard: level " + std::to_string(mLevel + 1) + " cannot be played: " + why + ".");
    position_ = {};
    return;
  }
  info_ = std::make_unique<board::BoardInfo>(std::move(*info));
  rules_ = std::make_unique<board::Rules>(*info_);
  position_ = board::Board::Initial(*info_);
}

// Without a model this gives an empty BoardInfo, so callers need no null test. A reference to a
// real one lasts only until the next BuildModel.
const board::BoardInfo& GameManager::Info() const {
  static const board::BoardInfo kNone;
  return info_ ? *info_ : kNone;
}
