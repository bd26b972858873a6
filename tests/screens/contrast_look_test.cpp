// The high-contrast palette reaches the lifted block too: its aura and its trail take the
// palette's colours, at once for a block already in the air, and go back with the palette.
// The colour symbols reach the curtain's medallion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/ball.h"
#include "board/ball_template.h"
#include "board/board_art.h"
#include "data/play_options.h"
#include "engine/particles.h"
#include "screens/game_fixture.h"
#include "board/block_look.h"
#include "board/tube.h"

namespace game_test {
namespace {

using ContrastLook = GameTest;

engine::ParticleBurst* TrailOf(Ball& b) { return dynamic_cast<engine::ParticleBurst*>(b.objMoveEff); }

bool SameHue(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

// Whether `c` is `base` or a lighter shade of it (mixed with white), whatever the amount.
bool ShadeOf(engine::Color c, engine::Color base) {
  const float room[3] = {1 - base.r, 1 - base.g, 1 - base.b};
  const float got[3] = {c.r - base.r, c.g - base.g, c.b - base.b};
  const int widest = int(std::max_element(room, room + 3) - room);
  if (room[widest] < 1e-3f) return SameHue(c, base);
  const float t = got[widest] / room[widest];
  if (t < -1e-3f || t > 1) return false;
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - t * room[i]) > 2e-3f) return false;
  return true;
}

// A stack whose top block can be lifted; its index.
size_t LiftableStack() {
  const auto& tubes = GameManager::Instance->tubes;
  for (size_t i = 0; i < tubes.size(); ++i)
    for (const auto& layer : tubes[i]->ballLayers)
      if (!layer.ballsInTube.empty() && layer.ballsInTube.back()) return i;
  return tubes.size();
}

TEST_F(ContrastLook, TheLiftedBlocksAuraAndTrailTakeThePaletteAtOnceAndGiveItBack) {
  StartAt(5);
  const size_t stack = LiftableStack();
  ASSERT_LT(stack, Gm().tubes.size());
  ASSERT_TRUE(Gm().TapTube(Gm().tubes[stack]));
  h->RunFor(0.3);
  ASSERT_FALSE(Gm().selectedBalls.empty());
  Ball& lifted = *Gm().selectedBalls.front();
  ASSERT_NE(lifted.auraLayer, nullptr);
  ASSERT_NE(TrailOf(lifted), nullptr);
  const int id = lifted.id;
  const engine::Color normal = board_art::BallColor(id), contrast = board_art::HighContrastColor(id);
  ASSERT_FALSE(ShadeOf(contrast, normal)) << "a colour whose palettes agree shows nothing";
  const engine::Color normalAura = lifted.auraLayer->color;
  const engine::ArtRef normalAuraArt = lifted.auraLayer->art;
  const engine::Color normalTrail = TrailOf(lifted)->startColor;
  EXPECT_TRUE(ShadeOf(normalAura, normal));
  EXPECT_TRUE(ShadeOf(normalTrail, normal));

  // Switched on with the block in the air, as a player does from the settings.
  PlayOptions::SetHighContrast(true);
  block_look::Restyle();
  EXPECT_TRUE(ShadeOf(TrailOf(lifted)->startColor, contrast)) << "the trail is made of the palette's colour";
  EXPECT_GT(TrailOf(lifted)->startColor.a, normalTrail.a) << "and stronger than the soft wisp";
  EXPECT_TRUE(ShadeOf(TrailOf(lifted)->endColor, contrast));
  EXPECT_TRUE(ShadeOf(lifted.auraLayer->color, contrast)) << "so is the aura";
  EXPECT_NE(lifted.auraLayer->art, normalAuraArt) << "with its hard rim";
  EXPECT_TRUE(SameHue(Gm().colorsOut[size_t(id)], lifted.auraLayer->color))
      << "a block lifted later takes the same aura";
  // A trail made from now on is the same as the one restyled in flight.
  const auto fresh = CreateBallTrail(id);
  EXPECT_TRUE(SameHue(dynamic_cast<engine::ParticleBurst&>(*fresh).startColor, TrailOf(lifted)->startColor));

  // Put down and lifted again: still the palette's (Select reads the board's list).
  ASSERT_TRUE(Gm().TapTube(Gm().tubes[stack]));
  h->RunFor(0.5);
  ASSERT_TRUE(Gm().TapTube(Gm().tubes[stack]));
  h->RunFor(0.3);
  ASSERT_FALSE(Gm().selectedBalls.empty());
  Ball& again = *Gm().selectedBalls.front();
  EXPECT_TRUE(ShadeOf(again.auraLayer->color, board_art::HighContrastColor(again.id)));
  EXPECT_TRUE(ShadeOf(TrailOf(again)->startColor, board_art::HighContrastColor(again.id)));

  // Both looks at once: the symbols do not undo the palette's aura.
  PlayOptions::SetColourSymbols(true);
  block_look::Restyle();
  EXPECT_TRUE(ShadeOf(TrailOf(again)->startColor, board_art::HighContrastColor(again.id)));
  EXPECT_TRUE(ShadeOf(again.auraLayer->color, board_art::HighContrastColor(again.id)));

  PlayOptions::SetHighContrast(false);
  PlayOptions::SetColourSymbols(false);
  block_look::Restyle();
  EXPECT_EQ(lifted.auraLayer->art, normalAuraArt);
  EXPECT_TRUE(SameHue(lifted.auraLayer->color, normalAura));
  EXPECT_TRUE(SameHue(TrailOf(lifted)->startColor, normalTrail));
  EXPECT_FLOAT_EQ(TrailOf(lifted)->startColor.a, normalTrail.a);
}

// A curtain's medallion shows the symbol of the colour it waits for while symbols are on,
// from the start of the level and when the option changes.
TEST_F(ContrastLook, TheCurtainsMedallionCarriesItsColoursSymbol) {
  auto symbolOf = [](Tube& t) -> engine::Sprite* {
    for (size_t i = 0; i < t.sprCurtainId->ChildCount(); ++i)
      if (auto* s = dynamic_cast<engine::Sprite*>(t.sprCurtainId->GetChild(i)); s && s->Name() == "Symbol") return s;
    return nullptr;
  };
  PlayOptions::SetColourSymbols(true);
  StartAt(212);  // level 213: the curtain's first level
  Tube* curtain = nullptr;
  for (Tube* t : Gm().tubes)
    if (t->tubeType == TubeType::Curtain) curtain = t;
  ASSERT_NE(curtain, nullptr);
  engine::Sprite* symbol = symbolOf(*curtain);
  ASSERT_NE(symbol, nullptr) << "dressed as the curtain is set up";
  EXPECT_TRUE(symbol->ActiveSelf());
  EXPECT_EQ(symbol->art, board_art::SymbolArt(curtain->customData));

  PlayOptions::SetColourSymbols(false);
  block_look::Restyle();
  EXPECT_FALSE(symbol->ActiveSelf());
  PlayOptions::SetColourSymbols(true);
  block_look::Restyle();
  EXPECT_TRUE(symbol->ActiveSelf());
  PlayOptions::SetColourSymbols(false);
}

}  // namespace
}  // namespace game_test
