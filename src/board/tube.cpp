// The stack's core: building it from its record, the questions the move rules ask, adding
// and removing blocks, and which layer is current. Kind-specific behaviour lives in the
// tube_<kind>.cpp files, transitions in tube_transition.cpp, undo in tube_undo.cpp.
#include "board/tube.h"

#include <algorithm>

#include "board/ball.h"
#include "board/ball_template.h"
#include "board/tube_internal.h"
#include "engine/log.h"

using namespace tube_detail;

// ---- BallLayer ----------------------------------------------------------------------------

bool Tube::BallLayer::IsCleared() const {
  if (ballsInTube.empty()) return true;
  // A lone block never counts as sorted, not even in a one-slot stack.
  if (ballsInTube.size() == 1) return false;
  if (int32_t(ballsInTube.size()) != maxCapacity) return false;
  const Ball* first = ballsInTube[0];
  if (!first) return false;
  return std::all_of(ballsInTube.begin(), ballsInTube.end(), [&](const Ball* b) { return b && b->id == first->id; });
}

void Tube::BallLayer::ActiveLayer() {
  for (Ball* b : ballsInTube)
    if (b && b->_spriteRenderer) b->SetActive(true);
}

void Tube::BallLayer::DeactiveLayer() {
  for (Ball* b : ballsInTube)
    if (b && b->_spriteRenderer) b->SetActive(false);
}

// ---- Building -----------------------------------------------------------------------------

void Tube::InitData(const TubeData& tubeData) {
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
    layer.id = int32_t(i);
    layer.maxCapacity = maxBallCapacity;
    for (int32_t fileId : tubeData.layers[i].ballIds) {
      Ball* ball = CreateBall(this, ConvertColor(gameManager, fileId));
      if (!ball) continue;
      ball->gameManager = gameManager;
      if (tubeType == TubeType::Ice) ball->SetFrozen(true);
      layer.ballsInTube.push_back(ball);
    }
    if (tubeType == TubeType::Hidden) ApplyHiddenCoverRule(layer);
    ballLayers.push_back(std::move(layer));
  }
}

void Tube::SizeBody() {
  const float h = SlotsHeight();
  SetHeight(objStorage, h);
  SetHeight(mVisual, h + 0.12f + (maxBallCapacity == 1 ? 0.2f : 0.f));
  SetHeight(mVisualSorted, h + 0.25f);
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

std::vector<Ball*>& Tube::ballsInTube() {
  if (BallLayer* layer = CurrentLayer()) return layer->ballsInTube;
  scratch_.clear();
  return scratch_;
}

int32_t Tube::GetMaxBallCapacity() const {
  return tubeType == TubeType::Locker ? maxBallCapacity - lockCount : maxBallCapacity;
}

engine::Vec3 Tube::GetBallPosition(int32_t index) const {
  const engine::Node* base = baseBallPositionTransform ? baseBallPositionTransform : this;
  return base->WorldPosition() + engine::Vec3(0, 1, 0) * (float(index) * ballVerticalOffset);
}

engine::Vec3 Tube::GetPeakPosition() const {
  const engine::Node* base = baseBallPositionTransform ? baseBallPositionTransform : this;
  engine::Vec3 p = base->WorldPosition();
  return {p.x, p.y + ballVerticalOffset * float(maxBallCapacity) + peakHeightOffset, p.z};
}

bool Tube::CanAddBall(Ball* ball) {
  if (!ball) {
    engine::Log::Error("Kiểm tra CanAddBall với bóng null!");
    return false;
  }
  auto& balls = ballsInTube();
  const int32_t count = int32_t(balls.size());
  if (tubeType == TubeType::Locker) {
    if (count >= maxBallCapacity - lockCount) return false;
  } else {
    if (count >= maxBallCapacity) return false;
    if (tubeType == TubeType::SpecialColor) {
      const int32_t required = GetAllowedId();
      if (required >= 0 && ball->id != required) return false;
    }
  }
  if (balls.empty()) return tubeType != TubeType::Spawner;
  const Ball* top = balls.back();
  return top && top->id == ball->id;
}

bool Tube::IsCurrentLayerSortedAndFull() {
  auto& balls = ballsInTube();
  if (int32_t(balls.size()) != maxBallCapacity || balls.empty() || !balls[0]) return false;
  const int32_t color = balls[0]->id;
  return std::all_of(balls.begin(), balls.end(), [&](const Ball* b) { return b && b->id == color; });
}

bool Tube::IsTubeFullyComplete() {
  const bool complete = IsCompleteQuiet();
  if (complete && tubeType == TubeType::Spawner) engine::Log::Info("This Spawner is done");
  return complete;
}

bool Tube::IsCompleteQuiet() {
  auto everyLayerCleared = [&] {
    return std::all_of(ballLayers.begin(), ballLayers.end(), [](const BallLayer& l) { return l.IsCleared(); });
  };
  switch (tubeType) {
    case TubeType::Normal:
    case TubeType::Hidden:
      return ballsInTube().empty() || everyLayerCleared();
    case TubeType::Storage:
    case TubeType::SpecialColorToSpawner:
    case TubeType::Spawner:
      return ballsInTube().empty();
    case TubeType::Locker:
      return IsCurrentLayerSortedAndFull() && maxBallCapacity >= 3 && !IsStorageShown();
    case TubeType::Reloader:
    case TubeType::SpecialColor:
    case TubeType::SpecialColorToStorage:
    case TubeType::Curtain:
    case TubeType::Ice:
      return everyLayerCleared();
  }
  return false;
}

bool Tube::IsCurtainShown() const { return tubeType == TubeType::Curtain && IsShown(sprCurtain); }

bool Tube::IsMappleShown() const { return mappleData == 1 && IsShown(mappleHolder); }

bool Tube::IsStorageShown() const { return IsShown(objStorage); }

// ---- Moving blocks ------------------------------------------------------------------------

engine::Vec3 Tube::AddBall(Ball* ball) {
  if (!CanAddBall(ball)) return {};
  auto& balls = ballsInTube();
  balls.push_back(ball);
  if (ball->Parent() != this) ball->SetParent(this, true);
  return GetBallPosition(int32_t(balls.size()) - 1);
}

void Tube::ThrowBall(Ball* ballThrow) {
  auto& balls = ballsInTube();
  auto it = std::find(balls.begin(), balls.end(), ballThrow);
  if (it == balls.end()) return;
  balls.erase(it);
  if (!balls.empty()) return;
  switch (tubeType) {
    case TubeType::SpecialColorToSpawner: UpdateTubeSpecialColorToSpawner(true); break;
    case TubeType::SpecialColorToStorage: UpdateTubeSpecialColorToStorage(true); break;
    case TubeType::Spawner:
      if (HasFurtherLayer()) {
        SetLayerBallCurrent(idLayerBall + 1, true, true);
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
    for (auto& layer : ballLayers) {
      for (size_t k = 0; k < layer.ballsInTube.size(); ++k) {
        Ball* b = layer.ballsInTube[k];
        if (!b) continue;
        b->SetWorldPosition(GetBallPosition(int32_t(k)));
        const bool top = k + 1 == layer.ballsInTube.size();
        if (top && tubeType == TubeType::Hidden && b->IsCovered()) b->BreakHidden(false);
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
  if (!allowedData || allowedData->empty()) return -1;
  std::vector<std::string> entries;
  size_t start = 0;
  while (true) {
    const size_t comma = allowedData->find(',', start);
    entries.push_back(allowedData->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  const bool perLayerOnly = tubeType == TubeType::SpecialColorToSpawner || tubeType == TubeType::SpecialColorToStorage;
  size_t pick = 0;
  if (!perLayerOnly && entries.size() == 1)
    pick = 0;
  else if (idLayerBall >= 0 && size_t(idLayerBall) < entries.size())
    pick = size_t(idLayerBall);
  else
    return -1;  // past the list: no colour (for the other kinds a data error, read leniently)
  try {
    return ConvertColor(gameManager, std::stoi(entries[pick]));
  } catch (const std::exception&) {
    return -1;  // a level file must not hold this; the level checker reports it
  }
}
