// Curtain stacks stay closed until a layer of the curtain's colour is sorted anywhere on the
// board (the model's rule); every curtain the model opened then flies up and away.
#include "board/tube.h"
#include "board/block_look.h"
#include "board/tube_internal.h"
#include "engine/log.h"
#include "engine/tween_shortcuts.h"

using namespace tube_detail;

void Tube::SetupCurtain() {
  if (tubeType != TubeType::Curtain) return;
  const float h = SlotsHeight();
  if (customData < 0 || customData >= kColorCount)
    engine::Log::Warning("Tube '" + Name() + "': curtain colour " + std::to_string(customData) +
                         " has no pictures; the curtain opens for no colour.");
  SetArt(sprCurtainId, ArtAt(ColorList(gameManager, &GameManager::curtainSignalSprites), customData));
  SetLocalPos(sprCurtainId, {0, h - 0.7f, 0});
  SetShown(sprCurtainId, true);
  block_look::DressCurtain(*this);
  SetArt(sprCurtain, ArtAt(ColorList(gameManager, &GameManager::curtainSprites), customData));
  SetHeight(sprCurtain, h + 1.75f);
  SetShown(sprCurtain, true);
  SetArt(sprCurtainVisualFlying, ArtAt(ColorList(gameManager, &GameManager::curtainFlyingSprites), customData));
  SetHeight(sprCurtainVisualFlying, h + 1.75f);
  SetShown(sprCurtainVisualFlying, false);
}

bool Tube::OpenCurtain() {
  if (!IsShown(sprCurtain)) return false;
  SetShown(sprCurtain, false);
  SetShown(sprCurtainId, false);
  if (engine::Sprite* flying = sprCurtainVisualFlying) {
    flying->SetActive(true);
    // Reduce motion: the curtain fades where it hung instead of flying off.
    if (MotionSettings::Lively()) engine::DOLocalMoveY(flying, flying->LocalPosition().y + 2.f, Paced(0.5f));
    engine::DOFade(flying, 0.f, Paced(0.5f)).OnComplete([flying] { flying->SetActive(false); });
  }
  return true;
}
