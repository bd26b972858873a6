// Special-colour stacks mark the colour each layer wants with a marker, a tinted body and a
// tinted base. SpecialColor takes only that colour; SpecialColorToSpawner alternates target
// layers with supply layers like a spawner's; SpecialColorToStorage alternates coloured
// layers with storage layers.
#include "board/ball.h"
#include "board/tube.h"
#include "board/tube_internal.h"
#include "engine/log.h"
#include "engine/tween_shortcuts.h"
#include "framework/sound_manager.h"

using namespace tube_detail;

namespace {

bool MarksColour(TubeType t) {
  return t == TubeType::SpecialColor || t == TubeType::SpecialColorToSpawner || t == TubeType::SpecialColorToStorage;
}

// The count's label is shown and hidden through its parent; a missing label gives null, which
// SetShown ignores.
engine::Node* TextHolder(engine::TextLabel* label) { return label ? label->Parent() : nullptr; }

}  // namespace

void Tube::PlaceSignalAboveTop() {
  if (!sprSpecialColor) return;
  const int32_t count = int32_t(ballsInTube().size());
  // Two slots above the top block: with 3 blocks that is index 4, and an empty layer gives index
  // 2.
  sprSpecialColor->SetWorldPosition(GetBallPosition((count > 0 ? count - 1 : 0) + 2));
}

// A colour outside one of the lists leaves that part's previous picture in place, since SetArt
// ignores a null picture.
void Tube::ShowSignalPictures(int32_t color) {
  SetArt(sprSpecialColor, ArtAt(ColorList(gameManager, &GameManager::ballSignalSprites), color));
  SetArt(botVisual, ArtAt(ColorList(gameManager, &GameManager::deSprites), color));
  SetArt(mVisual, ArtAt(ColorList(gameManager, &GameManager::tubeSignalSprites), color));
}

void Tube::SetupSpecialColor() {
  if (tubeType != TubeType::SpecialColor) return;
  const int32_t c = GetAllowedId();
  if (c < 0) {
    engine::Log::Warning("Tube '" + Name() + "': a SpecialColor stack needs a required colour on its first layer.");
    return;
  }
  PlaceSignalAboveTop();
  SetShown(sprSpecialColor, true);
  SetArt(sprSpecialColor, ArtAt(ColorList(gameManager, &GameManager::ballSignalSprites), c));
  SetArt(botVisual, ArtAt(ColorList(gameManager, &GameManager::deSprites), c));
}

// A layer without a required colour goes back to the plain base and body kept in spriteDeNormal
// and spriteTubeNormal.
void Tube::RepictureSpecialColor() {
  const int32_t c = GetAllowedId();
  if (c < 0) {
    SetShown(sprSpecialColor, false);
    SetArt(botVisual, spriteDeNormal);
    SetArt(mVisual, spriteTubeNormal);
    return;
  }
  PlaceSignalAboveTop();
  ShowSignalPictures(c);
}

void Tube::ReloadPosSignal() {
  if (!MarksColour(tubeType) || !sprSpecialColor) return;
  const int32_t count = int32_t(ballsInTube().size());
  // The marker shows only while a slot is free and the layer wants a colour: at capacity 4 it
  // shows with 3 blocks and hides with 4.
  sprSpecialColor->SetActive(count < maxBallCapacity && GetAllowedId() != -1);
  engine::DOKill(sprSpecialColor);
  // Slides to the next free slot, so 3 blocks send it to index 3. The kill above stops an earlier
  // slide from pulling against this one.
  engine::DOMove(sprSpecialColor, GetBallPosition(count), Paced(0.25f));
}

void Tube::HideHead() {
  // Does nothing for a missing or already hidden head, so repeated calls do not replay the shrink.
  if (!IsShown(objHeadSpawner)) return;
  engine::Node* head = objHeadSpawner;
  // The fade stops the part's running tweens, so it goes first and the scale after it.
  FadeSprites(head, 0.f, 0.5f);
  head->SetLocalScale(1.f);
  // The head is deactivated only once the shrink ends; doing it earlier would cut the animation
  // off.
  engine::DOScale(head, 0.f, Paced(0.5f)).SetEase(engine::Ease::Linear).OnComplete([head] { head->SetActive(false); });
}

void Tube::ShowHead() {
  if (!objHeadSpawner || IsShown(objHeadSpawner)) return;
  engine::Node* head = objHeadSpawner;
  head->SetActive(true);
  // HideHead leaves the pictures at zero opacity, so they must fade back in as the head grows.
  FadeSprites(head, 1.f, 0.5f);
  head->SetLocalScale(0.f);
  engine::DOScale(head, 1.f, Paced(0.5f)).SetEase(engine::Ease::OutBack);
}

void Tube::HideStorageFrame() {
  if (!IsShown(objStorage)) return;
  engine::Node* frame = objStorage;
  FadeSprites(frame, 0.f, 0.5f);
  frame->SetLocalScale(1.f);
  engine::DOScale(frame, 0.f, Paced(0.5f)).SetEase(engine::Ease::Linear).OnComplete([frame] { frame->SetActive(false); });
}

void Tube::ShowStorageFrame() {
  if (!objStorage || IsShown(objStorage)) return;
  engine::Node* frame = objStorage;
  frame->SetActive(true);
  FadeSprites(frame, 1.f, 0.5f);
  frame->SetLocalScale(0.f);
  engine::DOScale(frame, 1.f, Paced(0.5f)).SetEase(engine::Ease::OutBack);
}

// Redraws the stack for its shown layer, first moving to the model's layer when withChangeLayer is
// set. A layer with a required colour gets the marker and arrow; one without is a supply layer
// with the head and count.
void Tube::UpdateTubeSpecialColorToSpawner(bool withChangeLayer) {
  if (tubeType != TubeType::SpecialColorToSpawner) return;
  if (withChangeLayer) {
    // The emptied layer gives way to the one the model brought up, or the supply is spent.
    if (ModelLayer() <= idLayerBall) {
      SetShown(TextHolder(txtSpawnerRemaining), false);
      FadeSprites(mVisual, 0.5f, 0.5f);
      FadeSprites(objHeadSpawner, 0.5f, 0.5f);
      PlaySfx(SoundName::Merge, GM_SoundManager::PlayType::Single);
      return;
    }
    // This must come before the rest, because the required colour, the marker's slot and the
    // remaining count are all read from the shown layer.
    SetLayerBallCurrent(ModelLayer(), true, true);
  }
  const int32_t c = GetAllowedId();
  if (c != -1) {
    SetShown(botVisual, true);
    ShowSignalPictures(c);
    ReloadPosSignal();
    HideHead();
    SetShown(TextHolder(txtSpawnerRemaining), false);
    ActiveArrow();
    return;
  }
  DeactiveArrow();
  SetShown(botVisual, false);
  SetArt(mVisual, SpawnerBodyPicture());
  SetShown(sprSpecialColor, false);
  ShowHead();
  // Counts the layers after the shown one: with 5 layers and index 1 showing, 5 - 1 - 1 = 3. On
  // the last layer it is 0 and the holder is hidden.
  const int32_t remaining = RemainingLayers();
  if (txtSpawnerRemaining) {
    txtSpawnerRemaining->text = std::to_string(remaining);
    txtSpawnerRemaining->SetActive(true);
  }
  SetShown(TextHolder(txtSpawnerRemaining), remaining > 0);
}

void Tube::UpdateTubeSpecialColorToStorage(bool withChangeLayer) {
  if (tubeType != TubeType::SpecialColorToStorage) return;
  // Without a later layer in the model the stack stays on its current one and is simply redrawn;
  // unlike the spawner kind, nothing fades here.
  if (withChangeLayer && ModelLayer() > idLayerBall) SetLayerBallCurrent(ModelLayer(), true, true);
  const int32_t c = GetAllowedId();
  if (c != -1) {
    ShowSignalPictures(c);
    ReloadPosSignal();
    HideStorageFrame();
    ActiveArrow();
    return;
  }
  DeactiveArrow();
  SetArt(botVisual, spriteDeNormal);
  SetArt(mVisual, spriteTubeNormal);
  SetShown(sprSpecialColor, false);
  ShowStorageFrame();
}
