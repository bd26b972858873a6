/*
 * Applies the player's palette and symbol choices to blocks and curtains. Restyle refreshes
 * GameManager's per-colour lists, then walks the live node trees and calls Dress or DressCurtain
 * on what it finds. Both can run again on the same object: they find the symbol child by its name,
 * reuse it, and switch it off when it is not wanted.
 */
#include "board/block_look.h"

#include "board/ball.h"
#include "board/ball_template.h"
#include "board/board_art.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "data/play_options.h"
#include "engine/engine.h"

namespace block_look {
namespace {

constexpr const char* kSymbolName = "Symbol";
// Over the block and its mark, under the hidden cover (3) so a covered block keeps its secret.
constexpr int kSymbolOrder = 1;

// Searches direct children only. The name is the sole link to the symbol, as no field points to
// it; renaming the child would make the next call add a second one.
engine::Sprite* SymbolOf(engine::Node& parts) {
  for (size_t i = 0; i < parts.ChildCount(); ++i)
    if (auto* s = dynamic_cast<engine::Sprite*>(parts.GetChild(i)); s && s->Name() == kSymbolName) return s;
  return nullptr;
}

// The aura and the trail exist once the block was first picked up.
void DressSelection(Ball& ball) {
  if (ball.auraLayer) {
    ball.auraLayer->art = board_art::BallAuraArt();
    ball.auraLayer->color = board_art::AuraColor(ball.id);
  }
  // The cast gives null both when there is no trail yet and when the trail is not a single
  // particle burst; either way nothing is recoloured.
  if (auto* trail = dynamic_cast<engine::ParticleBurst*>(ball.objMoveEff)) ColourBallTrail(*trail, ball.id);
}

}  // namespace

void Dress(Ball& ball) {
  if (ball._spriteRenderer) ball._spriteRenderer->art = board_art::BallArt(ball.id);
  DressSelection(ball);
  // The same parent the template uses for the other parts, so the symbol changes drawing layer
  // together with the picture.
  engine::Node& parts = ball.sortingGroup ? static_cast<engine::Node&>(*ball.sortingGroup) : ball;
  engine::Sprite* symbol = SymbolOf(parts);
  const bool on = PlayOptions::ColourSymbols();
  if (!on) {
    if (symbol) symbol->SetActive(false);
    return;
  }
  if (!symbol) {
    symbol = parts.AddChild<engine::Sprite>(kSymbolName);
    symbol->sortingLayer = "Ball";
    symbol->sortingOrder = kSymbolOrder;
    symbol->size = {board_art::kBallSize, board_art::kBallSize};
    const engine::Vec3 at = ball._spriteRenderer ? ball._spriteRenderer->LocalPosition()
                                                 : engine::Vec3{0, board_art::kSlotHeight * 0.5f, 0};
    symbol->SetLocalPosition(at);
  }
  // Set on each call and not just at creation, because the symbol's ink depends on the palette.
  symbol->art = board_art::SymbolArt(ball.id);
  symbol->SetActive(true);
}

void DressCurtain(Tube& tube) {
  engine::Sprite* medallion = tube.sprCurtainId;
  if (!medallion || tube.tubeType != TubeType::Curtain) return;
  engine::Sprite* symbol = SymbolOf(*medallion);
  // A negative customData shows no symbol. An id past the last colour still gets one, since
  // SymbolArt maps it to the unknown colour's shape.
  const bool on = PlayOptions::ColourSymbols() && tube.customData >= 0;
  if (!on) {
    if (symbol) symbol->SetActive(false);
    return;
  }
  if (!symbol) {
    symbol = medallion->AddChild<engine::Sprite>(kSymbolName);
    symbol->sortingLayer = medallion->sortingLayer;
    // Placed relative to the medallion, so the symbol stays just above it whatever order the
    // medallion has.
    symbol->sortingOrder = medallion->sortingOrder + 1;
    symbol->size = {medallion->size.x * 0.78f, medallion->size.y * 0.78f};
  }
  symbol->art = board_art::SymbolArt(tube.customData);
  symbol->SetActive(true);
}

void Restyle() {
  engine::Engine* e = engine::Engine::TryGet();
  if (!e) return;
  if (GameManager* gm = GameManager::Instance) {
    // Blocks given a picture from this list later would otherwise still show the previous palette.
    for (size_t id = 0; id < gm->ballSprites.size(); ++id) gm->ballSprites[id] = board_art::BallArt(int(id));
    // A block picked up later takes its aura colour from here.
    for (size_t id = 0; id < gm->colorsOut.size(); ++id) gm->colorsOut[id] = board_art::AuraColor(int(id));
  }
  e->ForEachLiveRoot([](engine::Node& root) {
    root.ForEachDescendant([](engine::Node& n) {
      if (auto* ball = dynamic_cast<Ball*>(&n); ball && !ball->IsDestroyed()) Dress(*ball);
      if (auto* tube = dynamic_cast<Tube*>(&n); tube && !tube->IsDestroyed()) DressCurtain(*tube);
    });
  });
}

}  // namespace block_look
