/*
 * Shows a level as a still picture: RegisterPreviewScene puts a camera and a board in a scene, and
 * the board builds one node tree per stack, frames them all and answers the state dump and the
 * stack locator. Nothing here moves a ball or changes the level. The board keeps its own copy of
 * the level, and both the drawing and the dump read from that copy. The callbacks it installs in
 * DriverRegistry point back at the board, so they last exactly from Awake to OnDestroy.
 */
#include "app/preview_board.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/board_art.h"
#include "engine/camera.h"
#include "engine/display.h"
#include "engine/physics.h"
#include "framework/driver_registry.h"

namespace {

// Distance between the centres of neighbouring stacks, in world units; the row layout and the
// camera fit must use the same value.
constexpr float kSpacing = 1.25f;

// The node belongs to the scene tree and the data points into the board's level_.tubes. That
// vector must not grow or shrink once the tubes are built, or the pointers dangle.
struct PreviewTube {
  engine::Node* node = nullptr;
  const TubeData* data = nullptr;
};

// Keeps the dump and the stack locator pointing at this scene while it is up.
class PreviewBoard : public engine::Behaviour {
 public:
  PreviewBoard(LevelData level) : Behaviour("Board"), level_(std::move(level)) {}

  void Awake() override {
    int n = int(level_.tubes.size());
    int tallest = 1;
    for (auto& t : level_.tubes) tallest = std::max(tallest, t.maxBallCapacity);
    // Centres the row on x = 0: five stacks stand at -2.5, -1.25, 0, 1.25 and 2.5, four at -1.875,
    // -0.625, 0.625 and 1.875.
    for (int i = 0; i < n; ++i) BuildTube(i, (i - (n - 1) / 2.f) * kSpacing);
    FitCamera(n, tallest);
    DriverRegistry::SetStackLocator([this](int i) -> std::optional<engine::Vec3> {
      if (i < 0 || i >= int(tubes_.size())) return std::nullopt;
      return tubes_[i].node->WorldPosition();
    });
    DriverRegistry::SetDumpSection("board", [this] { return Dump(); });
  }

  // Both callbacks captured this board, so they are taken out before it goes; a later dump or
  // locate would otherwise call into a destroyed object.
  void OnDestroy() override {
    DriverRegistry::SetStackLocator(nullptr);
    DriverRegistry::RemoveDumpSection("board");
  }

 private:
  void BuildTube(int i, float x) {
    const TubeData& data = level_.tubes[i];
    // Bounds the drawn height: a capacity of 0 still gives a tube of one slot and 20 gives 16. The
    // dump reports the capacity as the level has it.
    int slots = std::clamp(data.maxBallCapacity, 1, 16);
    float h = board_art::TubeHeight(slots);
    auto* tube = AddChild<engine::Node>("Tube" + std::to_string(i));
    tube->SetLocalPosition({x, 0, 0});
    auto* body = tube->AddChild<engine::Sprite>("mVisual");
    body->art = board_art::TubeArt();
    body->size = {board_art::kTubeWidth, h};
    body->sortingLayer = "Tube";
    auto* base = tube->AddChild<engine::Sprite>("botVisual");
    base->art = board_art::TubeBaseArt();
    base->size = {board_art::kTubeWidth + 0.2f, 0.22f};
    // Centred on the tube's bottom edge; the higher sorting order draws it over the body, which
    // shares its layer.
    base->SetLocalPosition({0, -h / 2, 0});
    base->sortingLayer = "Tube";
    base->sortingOrder = 1;
    auto* box = tube->AddChild<engine::BoxCollider2D>("box2d");
    box->size = {board_art::kTubeWidth + 0.2f, h + 0.4f};
    // Only the first layer is drawn, and balls beyond the slot count are left out. The dump lists
    // the ids of every layer.
    if (!data.layers.empty()) {
      const auto& ids = data.layers.front().ballIds;
      for (size_t s = 0; s < ids.size() && int(s) < slots; ++s) {
        auto* ball = tube->AddChild<engine::Sprite>("Ball");
        ball->art = board_art::BallArt(ConvertFileColorId(ids[s]));
        ball->size = {board_art::kBallSize, board_art::kBallSize};
        // The first id lies at the bottom: ball s is centred s + 0.5 slots above the padding,
        // measured from the tube's lower edge.
        ball->SetLocalPosition({0, -h / 2 + board_art::kTubePadding + board_art::kSlotHeight * (s + 0.5f), 0});
        ball->sortingLayer = "Ball";
      }
    }
    tubes_.push_back({tube, &data});
  }

  void FitCamera(int n, int tallest) {
    auto* cam = engine::Camera::main();
    if (!cam) return;
    float halfW = (n * kSpacing) / 2 + 0.6f;
    float halfH = board_art::TubeHeight(tallest) / 2 + 1.5f;
    // The orthographic size is half the visible height, so the half width is divided by the aspect
    // to compare with it. Five stacks need 3.725 to each side, which at 540 by 960 (aspect 0.5625)
    // asks for about 6.62. The 0.1 floor keeps a zero aspect from dividing by zero.
    cam->orthographicSize = std::max({4.f, halfH, halfW / std::max(0.1f, cam->Aspect())});
  }

  nlohmann::json Dump() const {
    nlohmann::json tubes = nlohmann::json::array();
    for (auto& t : tubes_) {
      nlohmann::json layers = nlohmann::json::array();
      for (auto& l : t.data->layers) {
        nlohmann::json ids = nlohmann::json::array();
        // Uses the same conversion as the drawing, so the dump names the colours on screen and not
        // the ids of the file.
        for (int id : l.ballIds) ids.push_back(ConvertFileColorId(id));
        layers.push_back(ids);
      }
      engine::Vec3 p = t.node->WorldPosition();
      tubes.push_back({{"name", t.node->Name()},
                       {"type", TubeTypeName(t.data->Type())},
                       {"capacity", t.data->maxBallCapacity},
                       {"layer", 0},
                       {"layers", layers},
                       {"x", p.x},
                       {"y", p.y}});
    }
    // State, stage and layer are constants, since no game runs behind this board.
    return {{"state", GameStateName(GameState::Play)},
            {"level", level_.levelNumber},
            {"stage", 0},
            {"tubes", tubes}};
  }

  LevelData level_;
  std::vector<PreviewTube> tubes_;
};

}  // namespace

void RegisterPreviewScene(engine::SceneManager& scenes, LevelData level) {
  scenes.Register("Preview", [level = std::move(level)](engine::Scene& s) {
    // The camera comes before the board, whose Awake looks up the main camera and skips the fit
    // when there is none.
    auto* cam = s.AddRoot<engine::Camera>("Main Camera");
    cam->backgroundColor = engine::Color::Hex(0x1d2748);
    // Copies the captured level, so the registered scene can be loaded again with the same board.
    s.AddRoot<PreviewBoard>(level);
  });
}

LevelData BuiltInPreviewLevel() {
  LevelData level;
  level.levelNumber = 1;
  // File colour ids; three colours of four, two empty stacks.
  const std::vector<std::vector<int32_t>> stacks = {{0, 1, 2, 0}, {1, 2, 0, 1}, {2, 0, 1, 2}, {}, {}};
  for (auto& ids : stacks) {
    TubeData t;
    // An empty stack also gets one layer, with no balls in it. The capacity stays at TubeData's
    // default.
    t.layers.push_back({ids});
    level.tubes.push_back(t);
  }
  return level;
}
