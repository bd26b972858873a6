// The stack's core: building it from its record, the questions the move rules ask, adding
// and removing blocks, and which layer is current. Kind-specific behaviour lives in the
// tube_<kind>.cpp files, transitions in tube_transition.cpp, undo in tube_undo.cpp.
#include "board/tube.h"

#include <algorithm>

#include "board/ball.h"
#include "board/ball_template.h"
#include "board/tube_internal.h"
#include "board/model/board_info.h"
#include "board/model/rules.h"
#include "engine/log.h"
#include "device/config.h"

using namespace tube_detail;

// ---- BallLayer ----------------------------------------------------------------------------

void Tube::BallLayer::ActiveLayer() {
  // Null entries and blocks without a sprite renderer are passed over and keep the state they had.
  for (Ball* b : ballsInTube)
    if (b && b->_spriteRenderer) b->SetActive(true);
}

void Tube::BallLayer::DeactiveLayer() {
  for (Ball* b : ballsInTube)
    if (b && b->_spriteRenderer) b->SetActive(false);
}

// ---- Building -----------------------------------------------------------------------------

void Tube::InitData(const TubeData& tubeData) {
  // The kind and the capacity have to be copied before anything else: the sizing, the choice of
  // parts to show and BuildLayers all read them from the members, not from the record.
  mappleData = tubeData.mappleData;
  tubeType = tubeData.Type();
  maxBallCapacity = tubeData.maxBallCapacity;
  allowedData = tubeData.allowedData;
  customData = ConvertColor(gameManager, tubeData.allowedBallId);
  ballLayers.clear();

  SizeParts();
  SetShown(objPlaceable, false);
  SetShown(objNotPlace, false);
  SetShown(objReloaderLine, tubeType == TubeType::Reloader);
  SetShown(objStorage, tubeType == TubeType::Storage);

  SetupLockers();
  SetupCurtain();
  SetupIce();
  SetupMapple();

  BuildLayers(tubeData);
  if (ballLayers.empty())
    engine::Log::Warning("Tube '" + Name() + "' không có BallLayers nào được định nghĩa.");
  else
    SetLayerBallCurrent(0, true, true);

  SetupSpawner();
  SetupSpecialColor();
  SizeBody();
  if (tubeType == TubeType::Reloader || tubeType == TubeType::SpecialColor) UpdateViewArrow(true);
}

void Tube::SizeParts() {
  const float h = SlotsHeight();
  if (box2d) {
    box2d->size.y = h + 0.2f;
    // Keeps the lower edge at -0.2 whatever the capacity. With h = 4 the size is 4.2 and the
    // offset 1.9, so a box centred on its offset runs from -0.2 to 4.
    box2d->offset.y = (h + 0.2f) / 2 - 0.2f;
  }
  if (mVisualReloaderMask) {
    engine::Vec3 s = mVisualReloaderMask->LocalScale();
    mVisualReloaderMask->SetLocalScale({s.x, scaleOfMaskPerBall * float(maxBallCapacity), s.z});
    mVisualReloaderMask->SetActive(false);
  }
  if (mVisualReloader) {
    mVisualReloader->SetLocalPosition({0, h, 0});
    mVisualReloader->size.y = h + 0.5f;
  }
}

void Tube::BuildLayers(const TubeData& tubeData) {
  for (size_t i = 0; i < tubeData.layers.size(); ++i) {
    BallLayer layer;
    // The id must equal the index in ballLayers: CurrentLayer uses idLayerBall as an index, while
    // SetLayerBallCurrent compares it with the id. A layer without blocks is added too, so the
    // numbers stay those of the record.
    layer.id = int32_t(i);
    layer.maxCapacity = maxBallCapacity;
    for (int32_t fileId : tubeData.layers[i].ballIds) {
      Ball* ball = CreateBall(this, ConvertColor(gameManager, fileId));
      // A block that could not be created leaves no gap: the ones after it move down one slot,
      // since the slot is the index in the list.
      if (!ball) continue;
      ball->gameManager = gameManager;
      if (tubeType == TubeType::Ice) ball->SetFrozen(true);
      layer.ballsInTube.push_back(ball);
    }
    ballLayers.push_back(std::move(layer));
  }
}

void Tube::SizeBody() {
  const float h = SlotsHeight();
  SetHeight(objStorage, h);
  SetHeight(mVisual, h + 0.12f + (maxBallCapacity == 1 ? 0.2f : 0.f));
  SetHeight(mVisualSorted, h + 0.25f);
  // Scales the height already there by the gaps between slots: 4 slots give 3 times, a single slot
  // gives 0. Unlike the heights set around it, this builds on the old value, so it counts on
  // running once per stack.
  if (visualLine) visualLine->size.y *= float(maxBallCapacity - 1);
  if (sprIceVisual) sprIceVisual->size = {mVisual ? mVisual->size.x : sprIceVisual->size.x, h + 0.12f};
  SetHeight(objHeadSpawner, h + 0.82f);
  if (txtSpawnerRemaining) SetLocalPos(txtSpawnerRemaining->Parent(), {0, h + 0.5f, 0});
}

// ---- Queries ------------------------------------------------------------------------------

Tube::BallLayer* Tube::CurrentLayer() {
  if (idLayerBall < 0 || idLayerBall >= int32_t(ballLayers.size())) return nullptr;
  return &ballLayers[size_t(idLayerBall)];
}

// With no current layer this returns a list emptied on each call, so callers can read it without a
// null check, but a block added to it would be lost. PutBall tests CurrentLayer for that reason.
std::vector<Ball*>& Tube::ballsInTube() {
  if (BallLayer* layer = CurrentLayer()) return layer->ballsInTube;
  scratch_.clear();
  return scratch_;
}

// The stack's cell in the rules' position, or null when it plays on no board. The queries below
// ask the model when there is a cell and fall back on the stack's own fields when there is none.
const board::StackCell* Tube::ModelCell() const {
  if (!gameManager || !gameManager->HasModel() || boardIndex < 0) return nullptr;
  const auto& cells = gameManager->Position().cells;
  // An index in range is not enough: the board's stack at that index must be this very one, or the
  // answer would describe another stack.
  if (size_t(boardIndex) >= cells.size() || size_t(boardIndex) >= gameManager->tubes.size() ||
      gameManager->tubes[size_t(boardIndex)] != this)
    return nullptr;
  return &cells[size_t(boardIndex)];
}

// The layer the rules are on, as opposed to idLayerBall, the one shown. The model changes at once
// on a move, so it can be ahead while blocks are still leaving the picture.
int32_t Tube::ModelLayer() const {
  const board::StackCell* cell = ModelCell();
  return cell ? int32_t(cell->layer) : idLayerBall;
}

// A stack on its own (no board) plays by no rules: every slot is usable.
int32_t Tube::GetMaxBallCapacity() const {
  const board::StackCell* cell = ModelCell();
  if (!cell) return maxBallCapacity;
  return gameManager->BoardRules()->Capacity(*cell, gameManager->Info().stacks[size_t(boardIndex)]);
}

engine::Vec3 Tube::GetBallPosition(int32_t index) const {
  const engine::Node* base = baseBallPositionTransform ? baseBallPositionTransform : this;
  // Index 0 sits on the base point and each further slot is one ballVerticalOffset higher. The
  // index is not checked against the capacity.
  return base->WorldPosition() + engine::Vec3(0, 1, 0) * (float(index) * ballVerticalOffset);
}

engine::Vec3 Tube::GetPeakPosition() const {
  const engine::Node* base = baseBallPositionTransform ? baseBallPositionTransform : this;
  engine::Vec3 p = base->WorldPosition();
  // Uses the full capacity, not GetMaxBallCapacity, so locks on a Locker do not lower the peak.
  return {p.x, p.y + ballVerticalOffset * float(maxBallCapacity) + peakHeightOffset, p.z};
}

bool Tube::CanAddBall(Ball* ball) {
  if (!ball) {
    engine::Log::Error("Kiểm tra CanAddBall với bóng null!");
    return false;
  }
  // On a board Accepts settles both colour and room; a stack on its own looks at room alone.
  if (ModelCell()) return gameManager->BoardRules()->Accepts(gameManager->Position(), boardIndex).Takes(ball->id);
  return int32_t(ballsInTube().size()) < maxBallCapacity;
}

bool Tube::IsTubeFullyComplete() {
  const bool complete = IsCompleteQuiet();
  if (complete && tubeType == TubeType::Spawner) engine::Log::Info("This Spawner is done");
  return complete;
}

// The same answer without the log line. Off the board, complete simply means that the current
// layer is empty.
bool Tube::IsCompleteQuiet() {
  if (ModelCell()) return gameManager->BoardRules()->StackComplete(gameManager->Position(), boardIndex);
  return ballsInTube().empty();
}

bool Tube::IsCurtainShown() const {
  // The cell decides on a board, even while the curtain's picture is still fading; the picture
  // counts only for a stack on its own.
  if (const board::StackCell* cell = ModelCell()) return cell->CurtainShown();
  return tubeType == TubeType::Curtain && IsShown(sprCurtain);
}

bool Tube::IsMappleShown() const {
  if (const board::StackCell* cell = ModelCell()) return cell->LeavesShown();
  return mappleData == 1 && IsShown(mappleHolder);
}

bool Tube::IsStorageShown() const { return IsShown(objStorage); }

// ---- Moving blocks ------------------------------------------------------------------------

engine::Vec3 Tube::AddBall(Ball* ball) {
  if (!CanAddBall(ball)) return {};
  return PutBall(ball);
}

// Adds the block without asking about colour or room; AddBall is the one that asks. It returns the
// world position of the new top slot, index 2 for a third block, but does not place the block
// there.
engine::Vec3 Tube::PutBall(Ball* ball) {
  auto& balls = ballsInTube();
  if (!CurrentLayer()) return {};
  balls.push_back(ball);
  if (ball->Parent() != this) ball->SetParent(this, true);
  return GetBallPosition(int32_t(balls.size()) - 1);
}

void Tube::ThrowBall(Ball* ballThrow) {
  auto& balls = ballsInTube();
  auto it = std::find(balls.begin(), balls.end(), ballThrow);
  // A block that is not in the shown layer changes nothing, so the steps for an emptied layer
  // cannot run a second time for it.
  if (it == balls.end()) return;
  balls.erase(it);
  if (!balls.empty()) return;
  // The last block of the shown layer has left: a supply shows the layer the model brought
  // up, or its spent look.
  switch (tubeType) {
    case TubeType::SpecialColorToSpawner: UpdateTubeSpecialColorToSpawner(true); break;
    case TubeType::SpecialColorToStorage: UpdateTubeSpecialColorToStorage(true); break;
    case TubeType::Spawner:
      // With layer 0 shown and the model on 1, layer 1 is brought up. Equal numbers mean no
      // further layer came. Off the board ModelLayer returns idLayerBall itself, so an emptied
      // Spawner there goes straight to its spent look.
      if (ModelLayer() > idLayerBall) {
        SetLayerBallCurrent(ModelLayer(), true, true);
        EffAppearLayerBall();
        UpdateTextTubeSpawner();
      } else {
        ShowSpentSpawner();
      }
      break;
    default: break;
  }
}

void Tube::SetLayerBallCurrent(int32_t id, bool reloadOther, bool reloadBallPos) {
  if (id < 0 || id >= int32_t(ballLayers.size())) {
    engine::Log::Error("SetLayerBallCurrent: ID layer không hợp lệ (" + std::to_string(id) + ") cho Tube '" + Name() +
                       "'.");
    return;
  }
  // Set before the rest because CurrentLayer and GetAllowedId read it: whatever is called below
  // and asks them must get the new layer. A bad id has already returned, leaving the old layer
  // current.
  idLayerBall = id;
  if (tubeType == TubeType::SpecialColor) RepictureSpecialColor();
  for (auto& layer : ballLayers) {
    if (layer.id == id)
      layer.ActiveLayer();
    else
      layer.DeactiveLayer();
  }
  ReloadPosition(reloadOther, reloadBallPos);
}

void Tube::ReloadPosition(bool reloadOther, bool reloadBallPos) {
  if (reloadBallPos) {
    // Hidden layers are placed as well, so their blocks already stand in their slots when the
    // layer is shown. A null entry is skipped but still counts as a slot.
    for (auto& layer : ballLayers) {
      for (size_t k = 0; k < layer.ballsInTube.size(); ++k) {
        Ball* b = layer.ballsInTube[k];
        if (!b) continue;
        b->SetWorldPosition(GetBallPosition(int32_t(k)));
      }
    }
  }
  if (!reloadOther) return;
  switch (tubeType) {
    case TubeType::SpecialColor: ReloadPosSignal(); break;
    case TubeType::SpecialColorToSpawner: UpdateTubeSpecialColorToSpawner(false); break;
    case TubeType::SpecialColorToStorage: UpdateTubeSpecialColorToStorage(false); break;
    default: break;
  }
}

int32_t Tube::GetAllowedId() const {
  // Goes by the layer shown, not the model's. The video flag counts only for a stack that has a
  // game manager.
  return board::RequiredColor(tubeType, allowedData, idLayerBall, gameManager && Config::BUILD_VIDEO_EDT_ON);
}

// ---- The level's start --------------------------------------------------------------------

void Tube::ShowInitialState() {
  const board::StackCell* cell = ModelCell();
  if (!cell) return;
  const board::StackInfo& info = gameManager->Info().stacks[size_t(boardIndex)];
  // A Locker smaller than the level's ordinary stacks is a locked storage: it is drawn with
  // the storage frame and never completes by sorting.
  if (tubeType == TubeType::Locker) SetShown(objStorage, info.lockerFrame);
  if (tubeType != TubeType::Hidden) return;
  // Stops at the shorter of the two lists, since the blocks come from the stack's record and the
  // covers from the board's info.
  for (size_t L = 0; L < ballLayers.size() && L < info.layers.size(); ++L) {
    auto& balls = ballLayers[L].ballsInTube;
    for (size_t k = 0; k < balls.size(); ++k)
      if (balls[k]) balls[k]->SetCovered((info.layers[L].covered >> k) & 1u);
  }
}
