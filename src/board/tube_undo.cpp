// Undo's side of the stack: the model has taken the move back; the stack takes the block
// node back out of the destination and puts it back into its source, across the layer
// changes the move caused.
#include <algorithm>

#include "board/ball.h"
#include "board/tube.h"
#include "board/tube_internal.h"
#include "engine/log.h"

using namespace tube_detail;

namespace {

bool Holds(const std::vector<Ball*>& balls, const Ball* b) {
  return std::find(balls.begin(), balls.end(), b) != balls.end();
}

void Remove(std::vector<Ball*>& balls, const Ball* b) { balls.erase(std::find(balls.begin(), balls.end(), b)); }

}  // namespace

void Tube::ReturnBall(Ball* ballReturn, bool wasComplete) {
  if (ballLayers.empty() || !ballReturn) {
    engine::Log::Error("ReturnBall: Trạng thái không hợp lệ (null lists/ball hoặc không có layers) trong Tube '" +
                       Name() + "'. Không thể thực hiện Undo.");
    return;
  }
  if (idLayerBall < 0 || idLayerBall >= int32_t(ballLayers.size())) {
    engine::Log::Error("ReturnBall: Chỉ số layer hiện tại không hợp lệ (idLayerBall = " + std::to_string(idLayerBall) +
                       ") cho Tube '" + Name() + "'.");
    return;
  }
  auto& current = ballLayers[size_t(idLayerBall)].ballsInTube;
  if (Holds(current, ballReturn)) {
    Remove(current, ballReturn);
    if (wasComplete) StartCoroutine(ReBackLayer());
    return;
  }
  const std::string color = std::to_string(ballReturn->id);
  const std::string cur = std::to_string(idLayerBall);
  if (idLayerBall == 0) {
    engine::Log::Error("ReturnBall ERROR: Không tìm thấy bóng " + color + " trong layer hiện tại (" + cur +
                       ") của Tube '" + Name() + "' để xóa khi Undo! Không có layer trước đó.");
    return;
  }
  const int32_t previous = idLayerBall - 1;
  auto& before = ballLayers[size_t(previous)].ballsInTube;
  if (!Holds(before, ballReturn)) {
    engine::Log::Error("ReturnBall ERROR: Không tìm thấy bóng " + color + " trong layer hiện tại (" + cur +
                       ") HOẶC layer trước đó (" + std::to_string(previous) + ") của Tube '" + Name() +
                       "' để xóa khi Undo!");
    return;
  }
  // The move had finished that layer and the stack has moved on: go back to it.
  Remove(before, ballReturn);
  engine::Log::Warning("ReturnBall: Bóng " + color + " không có trong layer hiện tại (" + cur +
                       "), đã tìm thấy và xóa khỏi layer trước đó (" + std::to_string(previous) + ") trong Tube '" +
                       Name() + "'.");
  SetLayerBallCurrent(previous, true, true);
  if (tubeType == TubeType::SpecialColorToSpawner) UpdateTubeSpecialColorToSpawner(false);
  if (tubeType == TubeType::SpecialColorToStorage) UpdateTubeSpecialColorToStorage(false);
}

void Tube::BackBall(Ball* ballBack) {
  if (!ballBack) return;
  const std::string color = std::to_string(ballBack->id);
  // A stack that moved on since the block left it (a spawner or special-colour stack whose
  // layer the move emptied) takes the block back into the layer the model has gone back
  // to, whether or not the layer it moved on to has room: otherwise the block would land
  // on top of a layer it never belonged to.
  const int32_t fromLayer = ModelLayer();
  const bool knownLayer = fromLayer >= 0 && fromLayer < int32_t(ballLayers.size()) && fromLayer != idLayerBall &&
                          int32_t(ballLayers[size_t(fromLayer)].ballsInTube.size()) < maxBallCapacity;
  if (knownLayer) {
    const int32_t old = idLayerBall;
    idLayerBall = fromLayer;
    engine::Log::Warning("BackBall: Tube '" + Name() + "' moved from layer " + std::to_string(fromLayer) +
                         " to layer " + std::to_string(old) + " after the move; ball " + color +
                         " goes back into layer " + std::to_string(fromLayer) + ".");
    ballLayers[size_t(fromLayer)].ballsInTube.push_back(ballBack);
    ballBack->SetActive(true);
    if (tubeType == TubeType::Spawner) FadeSpawnerBack();
    engine::Log::Info("Bal Reset Position");
    SetLayerBallCurrent(idLayerBall, true, false);
  } else if (auto& balls = ballsInTube(); int32_t(balls.size()) < maxBallCapacity) {
    balls.push_back(ballBack);
    engine::Log::Info("BackBall: Added ball " + color + " to Tube '" + Name() + "', layer " +
                      std::to_string(idLayerBall) + ".");
    ballBack->SetActive(true);
    if (tubeType == TubeType::Spawner) FadeSpawnerBack();
  } else if (idLayerBall == 0) {
    engine::Log::Error("BackBall CRITICAL ERROR: Không thể thêm bóng " + color + " vào Tube '" + Name() +
                       "'. Layer đầu tiên (0) đã đầy và không có layer trước đó để chuyển về khi Undo!");
  } else {
    const int32_t old = idLayerBall;
    idLayerBall = old - 1;
    engine::Log::Warning("BackBall: Layer " + std::to_string(old) + " của Tube '" + Name() +
                         "' đầy khi Undo. Chuyển logic về layer " + std::to_string(idLayerBall) + " để thêm bóng " +
                         color + ".");
    auto& earlier = ballLayers[size_t(idLayerBall)].ballsInTube;
    if (int32_t(earlier.size()) < maxBallCapacity) {
      earlier.push_back(ballBack);
    } else {
      engine::Log::Error("BackBall CRITICAL ERROR: Không thể thêm bóng " + color + " vào Tube '" + Name() +
                         "'. Layer hiện tại " + std::to_string(old) + " VÀ layer trước đó " +
                         std::to_string(idLayerBall) + " đều đầy khi Undo!");
      idLayerBall = old;
    }
    engine::Log::Info("Bal Reset Position");
    SetLayerBallCurrent(idLayerBall, true, false);
  }
  if (tubeType == TubeType::SpecialColorToSpawner) UpdateTubeSpecialColorToSpawner(false);
  if (tubeType == TubeType::SpecialColorToStorage) UpdateTubeSpecialColorToStorage(false);
}
