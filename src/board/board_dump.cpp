/*
 * Builds two JSON sections from the live controller each time a dump is asked for, and keeps
 * nothing between calls. DumpBoard gives the play state and hands each stack to DumpTube.
 * DumpLayout projects each stack's world box through the main camera, then FromTop flips it to
 * top-left pixels; the bars are already pixel rectangles and are only flipped.
 */
#include "board/board_dump.h"

#include <cmath>

#include "board/ball.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "board/board_layout_hooks.h"

namespace {

nlohmann::json DumpTube(Tube& t) {
  nlohmann::json layers = nlohmann::json::array(), covered = nlohmann::json::array();
  for (const auto& layer : t.ballLayers) {
    nlohmann::json ids = nlohmann::json::array(), cov = nlohmann::json::array();
    // Both lists grow together, so an index names the same block in each; a null entry gives -1
    // and false, which keeps later indices in place.
    for (const Ball* b : layer.ballsInTube) {
      ids.push_back(b ? b->id : -1);
      cov.push_back(b && b->IsCovered());
    }
    layers.push_back(std::move(ids));
    covered.push_back(std::move(cov));
  }
  const engine::Vec3 p = t.WorldPosition();
  return {{"name", t.Name()},
          {"type", TubeTypeName(t.tubeType)},
          {"capacity", t.maxBallCapacity},
          {"layer", t.idLayerBall},
          {"layers", std::move(layers)},
          {"covered", std::move(covered)},
          {"locks", t.lockCount},
          {"curtain", t.IsCurtainShown()},
          {"leaves", t.IsMappleShown()},
          {"complete", t.IsCompleteQuiet()},
          {"transition", t.isTransitionLayering},
          {"x", p.x},
          {"y", p.y}};
}

}  // namespace

nlohmann::json DumpBoard(GameManager& gm) {
  nlohmann::json selected = nlohmann::json::array();
  for (const Ball* b : gm.selectedBalls) selected.push_back(b ? b->id : -1);
  nlohmann::json tubes = nlohmann::json::array();
  for (Tube* t : gm.tubes) tubes.push_back(DumpTube(*t));
  // mLevel counts from zero, so level file 4 is held as 3 and shown as 4.
  return {{"state", GameStateName(gm.mGameState)},
          {"moving", gm.isMoving},
          {"level", gm.mLevel + 1},
          {"stage", gm.mStage},
          {"selected", std::move(selected)},
          {"history", gm.moveHistory.size()},
          {"tubes", std::move(tubes)}};
}

namespace {

nlohmann::json FromTop(const PixelRect& r, float windowHeight) {
  // Keeps one decimal: 12.34 becomes 123.4, then 123, then 12.3.
  const auto round = [](float v) { return std::round(v * 10) / 10; };
  // The upper edge becomes the distance from the window's top: a Top() of 300 in an 800 pixel
  // window gives 500.
  return nlohmann::json::array({round(r.x), round(windowHeight - r.Top()), round(r.w), round(r.h)});
}

}  // namespace

nlohmann::json DumpLayout(GameManager& gm) {
  engine::Engine* e = engine::Engine::TryGet();
  engine::Camera* camera = engine::Camera::main();
  // Without an engine or a main camera nothing can be projected, so the section is JSON null.
  if (!e || !camera) return nullptr;
  const float h = float(e->Screen().height);
  nlohmann::json stacks = nlohmann::json::array(), bars = nlohmann::json::object();
  for (Tube* t : gm.tubes)
    if (t) stacks.push_back(FromTop(board_fit::ToPixels(*camera, StackBox(*t)), h));
  // With no fitter, bars stays an empty object.
  if (BoardFitter* fitter = FitterOf(gm))
    for (const OverlayBar& b : fitter->Bars()) bars[b.name] = FromTop(b.rect, h);
  return {{"window", {e->Screen().width, e->Screen().height}}, {"stacks", std::move(stacks)}, {"bars", std::move(bars)}};
}
