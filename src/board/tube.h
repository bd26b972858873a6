#pragma once
// Tube: one stack on the board as the player sees it. It owns its block nodes, grouped into
// the layers of the level file; only the layer it shows is active. The rules are the board
// model's (board/model, played by GameManager): the questions below (may a block be added,
// is the stack complete, is its curtain or are its leaves still on) read the model's
// position, and the stack's own lists follow what the model changed, block by block, with
// its layer transitions run as routines on its own node.
//
// The stack template (tube_template.h) creates the node and its display parts and assigns
// the display-part fields below; parts a kind does not use stay null or inactive. InitData
// sizes the parts for the stack's capacity, so the template builds them for one unit.
//
// Geometry: the stack's origin (or baseBallPositionTransform) is the foot of slot 0 and
// "up" is +y. InitData resizes parts by setting their `size` (world units), so parts that
// grow with the stack's height keep their pivot at their foot (pivot.y = 0) and stand on
// the origin; the base (botVisual) rests at local y -0.15 and sinks to -0.1 when the last
// layer is done.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/level/game_defs.h"
#include "board/level/level_data.h"
#include "board/model/board_events.h"
#include "board/model/board_state.h"
#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/math.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/routine.h"

class Ball;
class GameManager;
class Locker;
class MappleLeaf;

class Tube : public engine::Behaviour {
 public:
  // One layer of the stack.
  class BallLayer {
   public:
    int32_t id = 0;                  // its index in ballLayers
    std::vector<Ball*> ballsInTube;  // index 0 = bottom slot
    int32_t maxCapacity = 0;         // the stack's capacity when the layer was built

    void ActiveLayer();
    void DeactiveLayer();
  };

  explicit Tube(std::string name = "Tube") : Behaviour(std::move(name)) {}

  // ---- Model fields, in their declared order -------------------------------------------
  std::vector<BallLayer> ballLayers;
  TubeType tubeType = TubeType::Normal;
  int32_t maxBallCapacity = 4;
  engine::Node* baseBallPositionTransform = nullptr;  // slot 0; the stack itself when null
  float ballVerticalOffset = 1.0f;
  int32_t idLayerBall = 0;
  float peakHeightOffset = 0.5f;
  int32_t customData = -1;  // curtain colour (game id)
  std::optional<std::string> allowedData;
  int32_t mappleData = 0;
  int32_t lockCount = 0;
  std::vector<Locker*> lockers;  // bottom one first
  bool isTransitionLayering = false;
  std::vector<MappleLeaf*> mappleLeaves;
  bool isBackingLayer = false;

  // The board this stack belongs to, handed over when the board builds it; null for a stack
  // built on its own (tests, tools), which then converts colours with the plain table and
  // has no per-colour pictures.
  GameManager* gameManager = nullptr;
  // Its index in the board (the level file's order), -1 on its own.
  int32_t boardIndex = -1;
  // What the layer this stack just finished sets off (curtains opened, leaves fallen), as
  // the move's events name it; shown when its transition starts.
  board::Events finishEffects;

  // ---- Display parts (assigned by the stack template; null when absent) -----------------
  engine::Sprite *sprSpecialColor = nullptr, *mVisual = nullptr, *botVisual = nullptr, *mVisualSorted = nullptr,
                 *sprCurtain = nullptr, *sprCurtainId = nullptr, *sprCurtainVisualFlying = nullptr,
                 *sprIceVisual = nullptr, *sprVisualSpawner = nullptr;
  engine::Node *objPlaceable = nullptr, *objNotPlace = nullptr, *objHeadSpawner = nullptr,
               *objReloaderLine = nullptr, *mVisualReloader = nullptr, *mVisualReloaderMask = nullptr,
               *objStorage = nullptr, *visualLine = nullptr, *visualMultiLayerReloader = nullptr,
               *arrowDown = nullptr, *arrowUp = nullptr, *objHighlight = nullptr, *objHighlight2 = nullptr,
               *objIce = nullptr, *mappleHolder = nullptr;
  engine::TextLabel* txtSpawnerRemaining = nullptr;
  engine::BoxCollider2D* box2d = nullptr;
  engine::ParticleBurst* ppSnow = nullptr;
  // The pictures the stack swaps back to when a special-colour layer ends, and the body
  // picture of a supply (spawner) layer.
  engine::ArtRef spriteTubeNormal, spriteDeNormal, spriteTubeSpawner;
  float scaleOfMaskPerBall = 0.35f;

  // ---- Building --------------------------------------------------------------------------
  void InitData(const TubeData& tubeData);
  // Once the board's model is built: the covers and the lock frame as the level starts.
  void ShowInitialState();

  // ---- Queries ---------------------------------------------------------------------------
  // The shown layer's blocks. Without layers (or with the index out of range) a scratch
  // empty list that is cleared on every call, so adding to it changes nothing.
  std::vector<Ball*>& ballsInTube();
  // The rules' answers (board/model) for this stack in the board's position. A stack on its
  // own, outside a board, has no rules: every slot is usable, any block fits while a slot
  // is free, it is complete when empty, and its curtain and leaves are what it shows.
  int32_t GetMaxBallCapacity() const;
  engine::Vec3 GetBallPosition(int32_t index) const;
  engine::Vec3 GetPeakPosition() const;
  // The required colour of the shown layer, read from allowedData as the model reads it.
  int32_t GetAllowedId() const;
  bool CanAddBall(Ball* ball);
  bool IsTubeFullyComplete();
  // The same answer without the spawner's log line, for dumps and displays that ask often.
  bool IsCompleteQuiet();
  // This stack in the model's position, or null when it is not on a played board.
  const board::StackCell* ModelCell() const;
  bool HasFurtherLayer() const { return idLayerBall + 1 < int32_t(ballLayers.size()); }
  bool IsCurtainShown() const;
  bool IsMappleShown() const;
  // The storage frame as drawn (a Locker drawn as a locked storage, a storage layer).
  bool IsStorageShown() const;

  // ---- Moving blocks ---------------------------------------------------------------------
  engine::Vec3 AddBall(Ball* ball);
  void ThrowBall(Ball* ballThrow);
  // Puts a block the model has already moved here into the next slot of the shown layer and
  // gives the slot; the move routine's half of AddBall, which asks nothing.
  engine::Vec3 PutBall(Ball* ball);
  void SetLayerBallCurrent(int32_t id, bool reloadOther, bool reloadBallPos);
  void ReloadPosition(bool reloadOther, bool reloadBallPos);

  // ---- Layer transitions -----------------------------------------------------------------
  // Called on the destination after every move: `sorted`, the move finished the layer
  // (the model's LayerSorted), starts the transition.
  void ReloadLayerBall(bool sorted);
  engine::Routine ApplyTransitionLayer(std::function<void()> actDone);
  engine::Routine ReBackLayer();
  void UpdateViewArrow(bool isInitialize);
  void ActiveArrow();
  void DeactiveArrow();
  void SetHighlight(bool isActive);

  // ---- Undo ------------------------------------------------------------------------------
  // `wasComplete`: the stack was complete before the undo (its sorted look is taken back).
  void ReturnBall(Ball* ballReturn, bool wasComplete = false);
  void BackBall(Ball* ballBack);

  // ---- Special elements ------------------------------------------------------------------
  // The lowest lock left opens (the Key the model has used on this stack).
  bool OpenLocker();
  // The cover the model took off slot `slot` of the shown layer comes off: with the flying
  // effect (the Hidden booster), or the plain fade after a move out of the stack.
  void UncoverSlot(int32_t slot, bool withEff);
  // Takes off the covers of the shown layer that the model has already taken off.
  void ShowModelCovers();
  // The curtain flies away and the leaves fall (the model has opened them); false when
  // they were already gone.
  bool OpenCurtain();
  bool OpenMapple();
  void PlayLeafAnim();
  void ReloadPosSignal();
  void UpdateTextTubeSpawner();
  void EffAppearLayerBall();
  void UpdateTubeSpecialColorToSpawner(bool withChangeLayer);
  void UpdateTubeSpecialColorToStorage(bool withChangeLayer);
  // The snow of an Ice stack, played when a pick-up is refused.
  void PlaySnow();

 private:
  // Kind set-up steps of InitData.
  void SizeParts();
  void SetupLockers();
  void SetupCurtain();
  void SetupIce();
  void SetupMapple();
  void BuildLayers(const TubeData& tubeData);
  void SetupSpawner();
  void SetupSpecialColor();
  void SizeBody();
  // The model's layer for this stack (the shown one when there is no model).
  int32_t ModelLayer() const;
  void RepictureSpecialColor();
  void ShowSpentSpawner();
  void FadeSpawnerBack();
  engine::ArtRef SpawnerBodyPicture() const;
  int32_t RemainingLayers() const;
  void PlaceSignalAboveTop();
  void ShowSignalPictures(int32_t color);
  void HideHead();
  void ShowHead();
  void HideStorageFrame();
  void ShowStorageFrame();
  float SlotsHeight() const { return ballVerticalOffset * maxBallCapacity; }
  BallLayer* CurrentLayer();

  std::vector<Ball*> scratch_;
};
