// Spawner stacks feed blocks: nothing is dropped on them, their layers come out one after
// another, and a spent spawner fades to half opacity.
#include "board/ball.h"
#include "board/board_art.h"
#include "board/tube.h"
#include "board/tube_internal.h"
#include "engine/tween_shortcuts.h"
#include "framework/sound_manager.h"

using namespace tube_detail;

// Dresses a stack that hands out its layers one after another: the body picture, the head, a
// counter of layers still to come, and the half-opacity look once it is spent. The counter is
// worked out from idLayerBall, so it has to be refreshed after the shown layer changes. The body
// picture falls back to the board art's own when the template gave none.
engine::ArtRef Tube::SpawnerBodyPicture() const {
  return spriteTubeSpawner ? spriteTubeSpawner : board_art::SpawnerBodyArt();
}

// With 3 layers and idLayerBall 0 this gives 2, and on the last layer 0. With no layers and index
// 0 it gives -1, which is why the holder's visibility is tested with > 0.
int32_t Tube::RemainingLayers() const { return int32_t(ballLayers.size()) - 1 - idLayerBall; }

void Tube::SetupSpawner() {
  if (tubeType != TubeType::Spawner) return;
  if (txtSpawnerRemaining) {
    txtSpawnerRemaining->text = std::to_string(RemainingLayers());
    txtSpawnerRemaining->SetActive(true);
    SetShown(txtSpawnerRemaining->Parent(), true);
  }
  SetShown(objHeadSpawner, true);
  SetShown(botVisual, false);
  SetArt(mVisual, SpawnerBodyPicture());
}

void Tube::UpdateTextTubeSpawner() {
  if (!txtSpawnerRemaining) return;
  const int32_t remaining = RemainingLayers();
  txtSpawnerRemaining->text = std::to_string(remaining);
  SetShown(txtSpawnerRemaining->Parent(), remaining > 0);
}

void Tube::EffAppearLayerBall() {
  for (Ball* b : ballsInTube()) {
    if (!b) continue;
    engine::DOKill(b);
    // The new layer pops in; reduce motion shows it in place.
    if (!MotionSettings::Lively()) {
      b->SetLocalScale(1.f);
      continue;
    }
    b->SetLocalScale(0.f);
    engine::DOScale(b, 1.f, Paced(0.25f)).SetEase(engine::Ease::OutBack);
  }
}

void Tube::ShowSpentSpawner() {
  if (txtSpawnerRemaining) SetShown(txtSpawnerRemaining->Parent(), false);
  FadeSprites(mVisual, 0.5f, 0.5f);
  FadeSprites(objHeadSpawner, 0.5f, 0.5f);
  PlaySfx(SoundName::Merge, GM_SoundManager::PlayType::Single);
}

void Tube::FadeSpawnerBack() {
  FadeSprites(mVisual, 1.f, 0.25f);
  FadeSprites(objHeadSpawner, 1.f, 0.25f);
}
