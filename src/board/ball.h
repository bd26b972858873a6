#pragma once
// Ball: one block on the board. The model (Tube, GameManager) moves blocks between stacks at
// once and never waits; a Ball only catches up visually: it is lifted and shaken when picked
// up, lowered when dropped, flies in three legs to its new slot, loses its hidden cover and
// plays its done effect when its layer is finished.
//
// The node's origin is the bottom of its slot (the point GetBallPosition gives); the picture
// stands centred half a slot above it, so rotations tilt the block about its foot.
//
// The block template (ball_template.h) builds the display parts and assigns the fields.
// Per-colour pictures and effects come from GameManager when one exists (ballSprites,
// colorsOut, moveEffTemplates, GetObjImpact / GetObjMoveHid / GetPosStartMoveHid), and from
// board_art otherwise, so a block also works outside a board (tests, tools). GameManager's
// lists are filled by InitColorResources (game_manager_effects.cpp) from board_art.h.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/particles.h"
#include "engine/routine.h"
#include "engine/tween.h"

class GameManager;
class Tube;

class Ball : public engine::Behaviour {
 public:
  explicit Ball(std::string name = "Ball") : Behaviour(std::move(name)) {}

  // ---- Fields, in their declared order -------------------------------------------------
  int32_t id = 0;                                // game colour id 0..13
  float moveSpeed = 8;                           // flight speed, world units per second
  engine::Sprite* _spriteRenderer = nullptr;     // the block picture
  engine::Sprite* hiddenLayer = nullptr;         // the hidden cover; shown = covered
  engine::Sprite* auraLayer = nullptr;           // the selection aura
  engine::Node* objOutline = nullptr;            // the selection outline
  engine::Node* objMoveEff = nullptr;            // the trail effect, created on first SetSprite
  engine::ParticleBurst* fxDone = nullptr;       // the done effect
  float selectYOffset = 1;                       // lift height when picked up
  float selectAnimDuration = 0.25f;              // seconds of the lift and of the return to rest
  float selectShakeDuration = 2;                 // seconds of one shake cycle
  float selectShakeStrength = 10;                // degrees about the view axis
  engine::Vec3 originalScale{1, 1, 1};           // local scale when created
  float originalLocalRotation = 0;               // local rotation (degrees) when created
  engine::TweenHandle shakeTween, moveYTween;    // the running shake and lift
  engine::SortingGroup* sortingGroup = nullptr;  // "Ball" at rest, "ballmove" picked up or flying
  engine::Node* objIce = nullptr;                // the ice overlay
  // The board the block belongs to (its per-colour pictures and effects); null for a block
  // built on its own, which then takes them from board_art.
  GameManager* gameManager = nullptr;

  // ---- Lifecycle -----------------------------------------------------------------------
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- Operations ----------------------------------------------------------------------
  // Gives the block its picture and, the first time, its colour's trail effect.
  void SetSprite(engine::ArtRef sprite);

  void Select();
  void Deselect();
  void StopSelectionEffectsInstantly();

  // Starts the flight to `targetPosition` (a world point, the slot AddBall gave) and makes
  // the block a child of `destinationTube`. A flight still running is ended first.
  void MoveTo(engine::Vec3 targetPosition, Tube* sourceTube, Tube* destinationTube);
  // The flight routines: up over the higher of the two peaks, across, down into the slot.
  engine::Routine MoveSequence(engine::Vec3 startTubeTop, engine::Vec3 endTubeTop, engine::Vec3 finalPosition,
                               Tube* destinationTube);
  // One straight leg in world space, linear, at `moveSpeed` but never longer than 0.2 s, both
  // at 1x game speed.
  engine::Routine MoveToPosition(engine::Vec3 targetPosition);
  engine::Routine MoveToPosition(engine::Vec3 targetPosition, float duration);

  // Uncovers the block: a fade of the cover, after a per-colour effect flew in from the
  // Hidden booster button when `withEff`. Does nothing when not covered or already uncovering.
  void BreakHidden(bool withEff);
  // The done effect of a finished layer.
  void PlayDone();

  // ---- Queries and small helpers for the stack code -------------------------------------
  // Covered from the moment the cover is shown until its fade has ended.
  bool IsCovered() const;
  // True from BreakHidden until the cover has faded; a booster must not pick this block again.
  bool IsUncovering() const { return uncovering_; }
  // Shows the hidden cover at full opacity, or takes it off at once (no effect).
  void SetCovered(bool covered);
  // Shows or hides the ice overlay.
  void SetFrozen(bool frozen);
  bool IsFrozen() const;
  // True while a flight runs (from MoveTo until the block rests in its slot).
  bool IsFlying() const { return flying_; }
  // The world point the running flight ends at (the last target when not flying).
  engine::Vec3 FlightTarget() const { return flightTarget_; }
  // Seconds one leg of `distance` world units takes, at the chosen game speed.
  float LegDuration(float distance) const;
  // The seconds and legs of the last flight started (reduce motion: one short slide).
  float FlightSeconds() const { return flightSeconds_; }
  int32_t FlightLegs() const { return flightLegs_; }

 private:
  void FindSpriteRenderer();
  void SetDrawingLayer(const char* layer);
  // `felt`: the landing pulses the phone; a block put away unseen (hidden, or at the end of
  // the scene) lands silently.
  void EndFlightAtOnce(bool felt);
  void Land(Tube* destinationTube, bool felt);
  void StrikeCover();
  void FadeCoverOut(bool hitSound);
  engine::Node* TopAncestor();
  engine::Node* AdoptEffect(std::unique_ptr<engine::Node> effect, engine::Vec3 at);

  engine::TweenHandle rotateTween_, scaleTween_;  // Deselect's return to rest
  engine::RoutineHandle flight_;
  engine::Weak<Tube> flightDestination_;
  engine::Vec3 flightTarget_{};
  bool flying_ = false;
  float flightSeconds_ = 0;
  int32_t flightLegs_ = 0;
  void EnsureTrail();
  bool uncovering_ = false;
};
