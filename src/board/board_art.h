#pragma once
// Procedural pictures of the board: every block, stack part and special-stack element is a
// list of shapes, so the game needs no picture files. Pictures are made once and shared.
//
// Sizes: a picture fills its node's rectangle, so the node's size (world units) decides how
// big it is drawn. The stack template sizes parts for one slot; the stack's InitData resizes
// them for its capacity.
#include <array>
#include <functional>
#include <memory>

#include "engine/display.h"
#include "engine/particles.h"
#include "engine/skeleton.h"

// A scene-value template: builds a fresh, detached copy of an object (an effect, a trail)
// that the caller adopts as a child or a scene root.
using ObjectTemplate = std::function<std::unique_ptr<engine::Node>()>;

namespace board_art {

// ---- Geometry of the templates ----------------------------------------------------------
constexpr float kSlotHeight = 1.0f;   // the stack's ballVerticalOffset
constexpr float kBallSize = 0.86f;    // a block's picture, centred half a slot above its foot
constexpr float kTubeWidth = 1.18f;   // body width, room around a block on both sides
constexpr float kTubePadding = 0.2f;  // room above and below the slots in interface pictures
inline float TubeHeight(int slots) { return slots * kSlotHeight + kTubePadding * 2; }

// ---- Blocks ------------------------------------------------------------------------------
// The fourteen block colours, indexed by game colour id. Chosen to stay apart for players
// with common colour-vision differences where the pairs allow it.
engine::Color BallColor(int colorId);
// The high-contrast palette: hues further apart and lightness in strong steps.
engine::Color HighContrastColor(int colorId);
// A glossy block of that colour, with a faint mark of its own so colours that look alike to
// some players still differ (an unknown id gets a neutral grey); in the high-contrast
// palette while the player asks for it.
engine::ArtRef BallArt(int colorId);
// The bold symbol drawn over a block of that colour while colour symbols are on: a shape
// of its own per colour, told apart by its outline alone (block_symbols.cpp).
engine::ArtRef SymbolArt(int colorId);
// A block's colour in the palette the player chose (normal or high contrast): what its
// trail and aura are made of.
engine::Color BlockColor(int colorId);
// Where a moving block's trail starts: a pale wisp of its colour, or in high contrast the
// palette's colour itself, nearly opaque.
engine::Color TrailColor(int colorId);
// The aura colour of a picked-up block (GameManager's colorsOut), in the palette chosen.
engine::Color AuraColor(int colorId);
// The glow round a picked-up block, tinted by the aura colour: soft, or in high contrast
// stronger and with a dark rim that keeps it apart from a neighbour of a like colour.
engine::ArtRef BallAuraArt();
engine::ArtRef BallOutlineArt();  // bright ring around a picked-up block
engine::ArtRef HiddenCoverArt();  // the "?" block over a hidden one
engine::ArtRef BallIceArt();      // frost over a frozen block

// ---- Stacks ------------------------------------------------------------------------------
// Parts that grow with the stack are drawn to stand on their foot (pivot at the bottom).
engine::ArtRef TubeArt();                       // glass body (spriteTubeNormal)
engine::ArtRef TubeBaseArt();                   // base (spriteDeNormal)
engine::ArtRef TubeSignalArt(int colorId);      // body of a special-colour layer (tubeSignalSprites)
engine::ArtRef TubeBaseSignalArt(int colorId);  // base of a special-colour layer (deSprites)
engine::ArtRef BallSignalArt(int colorId);      // marker of the required colour (ballSignalSprites)
engine::ArtRef SortedGlowArt();                 // the sorted overlay
engine::ArtRef SlotLineArt();                   // the faint spine behind the slots
engine::ArtRef StorageFrameArt();
engine::ArtRef SpawnerBodyArt();  // the body of a spawner (spriteTubeSpawner)
engine::ArtRef SpawnerHeadArt();  // the spawner's housing (sprVisualSpawner)
engine::ArtRef ReloaderLineArt();
engine::ArtRef ReloaderShutterArt();  // the reloader's lid that sweeps a layer away
engine::ArtRef ReloaderGearArt();
engine::ArtRef MultiLayerArt();
engine::ArtRef ArrowArt(bool up);
engine::ArtRef HighlightArt();
engine::ArtRef PlaceableArt();                 // tutorial "can drop here"
engine::ArtRef NotPlaceArt();                  // tutorial "cannot drop here"
engine::ArtRef IceTubeArt();                   // frosted glass over an Ice stack
engine::ArtRef CurtainArt(int colorId);        // curtainSprites
engine::ArtRef CurtainSignalArt(int colorId);  // curtainSignalSprites
engine::ArtRef CurtainFlyingArt(int colorId);  // curtainFlyingSprites
engine::ArtRef LockArt(int picture);           // 0: the top lock, 1: the others
engine::ArtRef LockFrameArt();
engine::ArtRef MappleLeafArt();

// ---- Element visuals the stack code creates per slot -------------------------------------
// A lock on one slot of a Locker stack, built under `parent` (the Locker object, standing at
// the slot's foot). The Locker keeps these as mFx, mLockObj, its frame sprite and sprVisuals.
struct LockerVisual {
  engine::Sprite* frame = nullptr;             // the slot's bars; fade out when unlocked
  engine::Sprite* lockObj = nullptr;           // the padlock (mLockObj); grows and hides when unlocked
  engine::ParticleBurst* fx = nullptr;         // sparks of the unlock (mFx)
  std::array<engine::ArtRef, 2> sprVisuals{};  // 0: top lock, 1: the others
};
LockerVisual CreateLockerVisual(engine::Node* parent);

// A maple leaf over one slot, built as child 0 of `parent` (the MappleLeaf object, standing
// at the slot's foot): the returned anim is that child (mirror it with scale (-1, 1, 1)) and
// has the clips "click" (a shiver when tapped) and "end" (falls and fades).
engine::SkeletonAnim* CreateMappleLeafVisual(engine::Node* parent);

// ---- Effects ----------------------------------------------------------------------------
// Indexed by effect index: the burst where a Hidden booster strikes a block, and the spark
// that flies there from the booster button.
constexpr int kEffectCount = 6;
ObjectTemplate HiddenImpactTemplate(int effectIndex);
ObjectTemplate HiddenFlyTemplate(int effectIndex);
// The effect index of a block colour; an id above 13 is used as the index directly.
int HiddenEffectIndex(int colorId);
// The colour of each effect index.
engine::Color EffectColor(int effectIndex);

}  // namespace board_art
