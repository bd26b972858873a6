#include "board/board_layout_hooks.h"

#include "board/board_art.h"
#include "board/board_dump.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "framework/driver_registry.h"
#include "board/tube_layout.h"

namespace {

constexpr float kHalfWidth = board_art::kTubeWidth / 2 + 0.21f;  // the touch box's half width
// The touch box reaches 0.2 under slot 0; the stack's key label hangs 0.4 under that and is
// 0.54 tall, and shows whenever the keyboard is in use.
constexpr float kBelowFoot = 0.2f + 0.4f + 0.27f + 0.05f;
// A lifted top block stands on the last slot's top; its picture is centred half a slot up.
constexpr float kAboveSlots = 0.5f + board_art::kBallSize / 2;

bool Under(const engine::Node& node, const engine::Node& holder) {
  for (const engine::Node* p = node.Parent(); p; p = p->Parent())
    if (p == &holder) return true;
  return false;
}

}  // namespace

WorldBox StackBox(const Tube& tube) {
  const engine::Node* base = tube.baseBallPositionTransform ? tube.baseBallPositionTransform : &tube;
  const engine::Vec3 foot = base->WorldPosition();
  const float slots = tube.ballVerticalOffset * float(tube.maxBallCapacity);
  return {foot.x - kHalfWidth, foot.y - kBelowFoot, foot.x + kHalfWidth, foot.y + slots + kAboveSlots};
}

WorldBox BoardBox(const GameManager& gm) {
  // A stage slides in from the side with its holder: measure where it comes to rest.
  engine::Vec3 slide{};
  if (gm.mHolderStage) slide = gm.mHolderStage->LocalPosition();
  WorldBox box;
  for (const Tube* t : gm.tubes) {
    if (!t) continue;
    WorldBox b = StackBox(*t);
    if (gm.mHolderStage && Under(*t, *gm.mHolderStage)) {
      b.minX -= slide.x, b.maxX -= slide.x;
      b.minY -= slide.y, b.maxY -= slide.y;
    }
    box.Add(b);
  }
  return box;
}

BoardFitter* FitterOf(const GameManager& gm) {
  for (size_t i = 0; i < gm.ChildCount(); ++i)
    if (auto* f = dynamic_cast<BoardFitter*>(gm.GetChild(i))) return f;
  return nullptr;
}

void InstallBoardLayout(GameManager& gm, OverlayBarSource bars) {
  GameManager* controller = &gm;
  gm.layoutTubes = [controller] { return LayoutTubes(controller->tubes, controller->mLevel); };
  BoardFitter* fitter = gm.AddChild<BoardFitter>(std::move(bars));
  engine::Weak<BoardFitter> weak(fitter);
  gm.onBoardBuilt = [controller, weak] {
    if (BoardFitter* f = weak.get()) f->SetBoard(BoardBox(*controller));
  };
  DriverRegistry::SetDumpSection("layout", [controller] { return DumpLayout(*controller); });
}
