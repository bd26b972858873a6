#pragma once
// GameManager: the one board controller of a play scene, and the face of its three parts.
// It builds the stacks of a level and the board model that plays them (board/model: the
// level's BoardInfo, the position Board and the Rules).
//  - The controller: a tap or a key becomes a tap on a stack, a pour becomes a board::Move,
//    and every move of every road reaches the model through Apply, which the rules check on
//    the one position; the run held is the rules' Selection (game_manager_input.cpp,
//    game_manager_apply.cpp).
//  - The view: the stacks and blocks show what the rules' events say changed, block by block,
//    with the motions, sounds and log lines of the game; they decide nothing
//    (game_manager_moves.cpp, game_manager_undo.cpp, game_manager_boosters.cpp,
//    game_manager_effects.cpp).
//  - The level flow: the play scene's GameFlow (screens/game/level_flow.h), owned here and
//    called through the faces in game_manager_flow.cpp.
// game_manager_load.cpp builds a board and its model.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/level/game_defs.h"
#include "board/level/level_data.h"
#include "board/model/move_text.h"
#include "board/model/position_view.h"
#include "board/model/rules.h"
#include "board/model/tube_layout_choice.h"
#include "board/level_result.h"
#include "engine/behaviour.h"
#include "framework/driver_registry.h"
#include "engine/display.h"
#include "engine/math.h"
#include "engine/routine.h"

class Ball;
class GameFlow;
class ScreenGame;
class Tube;
namespace engine {
class SkeletonAnim;
}

class GameManager : public engine::Behaviour {
 public:
  // One move, as undo needs it: the moved blocks in the order they left the source (the
  // source's top block first, which is the lowest of them in the destination).
  struct Move {
    std::vector<Ball*> balls;
    Tube* sourceTube = nullptr;
    Tube* destinationTube = nullptr;
    // What the model needs to take the move back.
    board::UndoRecord undo;
  };

  // Builds a detached effect node (its owner parents and places it).
  using EffectTemplate = std::function<std::unique_ptr<engine::Node>()>;

  GameManager();
  ~GameManager() override;

  // The one controller of the play scene (null when none is up).
  inline static GameManager* Instance = nullptr;
  // Where the last lookup with setLoadFrom found its text: 1 downloaded folder, 0 built-in.
  // A record only: the loader compares the sources its lookups answer.
  inline static int32_t loadFrom = 0;

  // ---- The board model ------------------------------------------------------------------
  // The board being played as the rules see it: what never changes (the level's stacks, as
  // built from levelData and the layout) and the position now. Both change only through
  // the taps, undo and boosters below; a board whose file the rules cannot take has no
  // model (logged) and takes no taps.
  bool HasModel() const { return rules_ != nullptr; }
  const board::BoardInfo& Info() const;
  const board::Board& Position() const { return position_; }
  const board::Rules* BoardRules() const { return rules_.get(); }
  // The one position through the rules, read-only (HasModel() first).
  board::PositionView ReadView() const { return {*rules_, position_}; }
  // The run picked up, as the model sees it (empty when nothing is). It is the selection
  // itself: `selectedBalls` only names the blocks shown lifted for it.
  const board::Selection& HeldRun() const { return held_; }
  // The heights and carried-over stage facts this board's model was built with; whoever
  // else judges the board (the hints, the dead-end notice) builds from the same.
  const board::BoardSetup& Setup() const { return setup_; }

  // ---- Tap handling and moves ------------------------------------------------------------
  GameState mGameState = GameState::Play;
  bool mStarted = false;
  std::vector<Tube*> tubes;
  // The blocks shown lifted for the run held (HeldRun), top block first; empty when none is.
  std::vector<Ball*> selectedBalls;
  std::vector<Move> moveHistory;     // newest at the back
  float delayBetweenBallMoves = 0.05f;
  bool isMoving = false;
  bool _IsTutorial = false;
  int32_t mForceTube = -1;
  bool forceWait = false;
  bool forceBooster = false;
  engine::Node* objHardUi = nullptr;
  engine::Node* objSpecialUi = nullptr;

  // ---- Level flow ------------------------------------------------------------------------
  int32_t mLevel = 0;
  int32_t mStage = 0;
  bool multiLevel = false;
  LevelData levelData;
  // The level number the recreation key (R) writes into its new file (a scene value).
  int32_t targetLevelToSaveJson = 0;
  engine::Node* mHolderStage = nullptr;
  bool lvContainLocker = false, lvContainHidden = false, lvContainSpecialColor = false;
  int32_t tubeNormalCapacity = -1;
  float maxPosBallX = 0, maxPosBallY = 0;
  bool isTutLocker = false, isTutHidden = false;
  engine::Node* mBtnBoosterHidden = nullptr;
  bool isXFocus = true;
  // The remote "play_stack" setting as the play scene read it (0: play every stage).
  int32_t playStack = 0;
  // Where stacks are built; the controller's own node when null.
  engine::Node* boardRoot = nullptr;
  // Scene hooks: place the stacks of a freshly built board (the board layout; the heights
  // of the layout it answers are the model's, as the tools take them from the same choice),
  // and react once it is built (the camera fit).
  std::function<TubeLayout()> layoutTubes;
  std::function<void()> onBoardBuilt;

  // ---- The play scene (game_manager_flow.cpp) --------------------------------------------
  // Set by the play scene: the player's level with its gifts, lessons, banners and
  // introductions, a victory that pays and advances. Off in the bare board scene.
  bool playScene = false;
  // The play scene's level flow (screens/game/level_flow.h), owned here; null elsewhere.
  // The faces below hand their work to it.
  std::unique_ptr<GameFlow> flow;
  // A designer's level file in the play scene: the same rules, screen and boosters, no
  // lessons or banners, and a win changes nothing saved.
  bool designerLevel = false;
  std::optional<LevelData> designerBoard;
  ScreenGame* scr = nullptr;
  // Moves made in this level, over all its boards, as the solver counts them: a pour and a
  // Key use count one each; Back takes none back (it is a booster, not an unmade move).
  int32_t movesMade = 0;
  void CountMove();
  // Set when the level is won: the moves, the level's best and the stars (level_result.h).
  std::optional<WonLevel> wonLevel;
  // A board of this level was won by the designers' key, not by play: the win keeps nothing.
  bool boardSkipped = false;
  engine::SkeletonAnim* mAnimStage = nullptr;
  engine::Sprite* bgr = nullptr;
  engine::ArtRef sprBgHard, sprBgSpecial;

  void Start() override;
  engine::Routine QueueAction();
  engine::Routine ActiveLevelSpecial(std::function<void()> onComplete);
  engine::Routine VisualizeStage();
  // Restart the level: the play scene is built again from its opening steps.
  void RetryGame();
  // The level is lost (the give-up popup): a life is used and saved.
  void OnLoseGame(bool withPopupLose);
  // To the main scene, or (a designer's level) the same board again.
  void GoHome();
  // After a victory on the first levels: the play scene again, on the level just reached.
  void LoadNextLevel();
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void LogPlay();
  bool IsLevelHard() const;
  bool IsLevelSpecial() const;
  // The designers' keys (T wins, R recreates) in a player's level: a development build only.
  static bool DesignerKeys();

  // ---- Per-colour resources (scene values, filled by InitColorResources) -----------------
  std::vector<engine::ArtRef> ballSprites;           // block pictures
  std::vector<engine::Color> colorsOut;              // aura colours
  std::vector<EffectTemplate> moveEffTemplates;      // trail effects
  std::vector<engine::ArtRef> ballSignalSprites;     // special-colour markers
  std::vector<engine::ArtRef> deSprites;             // special-colour bases
  std::vector<engine::ArtRef> tubeSignalSprites;     // special-colour bodies
  std::vector<engine::ArtRef> curtainSignalSprites;  // by curtain colour
  std::vector<engine::ArtRef> curtainSprites;
  std::vector<engine::ArtRef> curtainFlyingSprites;
  std::vector<EffectTemplate> impactEffTemplates;    // uncovering impact, by effect index
  std::vector<EffectTemplate> moveHidEffTemplates;   // uncovering flight, by effect index

  // Fills the lists above (game_manager_effects.cpp).
  void InitColorResources();
  // The uncovering effects of a colour through the effect map, and where they start.
  EffectTemplate GetObjImpact(int id);
  EffectTemplate GetObjMoveHid(int id);
  engine::Vec3 GetPosStartMoveHid();

  // ---- Lifecycle -------------------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Colours and loading (game_manager_load.cpp) ---------------------------------------
  int32_t ConvertId(int32_t idOrigin) const;
  // Finds the stage's text (Kest_DataUtils lookups) and builds it; false when no board could
  // be read (logged).
  bool LoadLevel(int32_t stage);
  // Builds `level` as the board of the current stage: the old stacks are deactivated and
  // the history and selection start empty.
  void BuildBoard(const LevelData& level);

  // ---- Taps (game_manager_input.cpp) -----------------------------------------------------
  void HandleInput();
  // The tap rules once the pointer has been resolved: a tap on `tube`, or on nothing when
  // null (`hitOther`: on something that is not a stack). True when the tap was taken.
  bool TapTube(Tube* tube, bool hitOther = false);
  // Taps are handled in Play, outside the Hidden lesson, with no banner up and no move or
  // undo running.
  bool AcceptsTaps() const;
  void ProcessTubeTouch(Tube* tube);
  void SelectConsecutiveBalls(Tube* tube);
  int32_t CalculateMovableBallCount(Tube* destinationTube);
  void DeselectAndResetBalls();
  void DeselectAllBalls();
  engine::Routine SoundingSelect(int32_t cc);

  // ---- Moves into the model (game_manager_apply.cpp) -----------------------------------
  using PlayReply = DriverRegistry::MoveReply;
  // How a move reached the board: the second tap of a pour the player's taps made, or a
  // whole move asked for at once (a script, a replay, the best-solution watch, a booster).
  enum class Road : uint8_t { Tap, Whole };
  // The one place a move enters the model: the rules check it on the one position, change
  // it, and the stacks show what the rules said changed. A whole pour is played as the
  // player's two taps would play it (a run held elsewhere goes back first), so lessons,
  // sounds and lifts are the same on every road.
  PlayReply Apply(const board::Move& move, Road road = Road::Whole);
  // A whole move from a script or keyboard play: Apply, with a board still busy (a move
  // running, a banner up) answered Busy rather than refused.
  PlayReply PlayMove(const board::Move& move);
  // Called whenever a move is played, whoever asked for it: a pour as it starts, an undo as
  // it starts, a Key or Hidden that did something. The one place a played move is known.
  std::function<void(const board::Move&)> onMovePlayed;

  // ---- Moves and the win (game_manager_moves.cpp) ----------------------------------------
  // Shows a move the model has played: `events` is what it changed.
  engine::Routine MoveBallsSequentially(std::vector<Ball*> ballsToMove, Tube* sourceTube, Tube* destinationTube,
                                        board::Events events = {});
  void CheckLevelCompletion();
  // Next stage, or the won board (the victory flow belongs to the play scene).
  engine::Routine _GoVictory();
  // Called once when the last stage is won; the board scene logs it, the play scene opens
  // the victory flow.
  std::function<void()> onLevelWon;

  // ---- Undo and boosters (game_manager_undo.cpp, game_manager_boosters.cpp) ---------------
  bool UndoLastMove();
  // `destinationWasComplete`: the destination was complete before the undo.
  engine::Routine UndoMoveSequentially(Move lastMove, bool destinationWasComplete = false);
  bool FindLockerAndOpen();
  bool OpenHidden();
  // What a finished layer sets off, as the move's events name it, shown when the stack's
  // transition starts: the curtains of its colour open, the neighbours' leaves fall.
  bool FindCurtainAndOpen(int32_t idBall, const board::Events& effects);
  bool FindMappleAndOpen(Tube* rTube, const board::Events& effects);

  // ---- Queries for the scene and the dump ------------------------------------------------
  // The stack whose current layer holds `ball`.
  Tube* TubeOf(const Ball* ball) const;
  int32_t IndexOf(const Tube* tube) const;

 private:
  void LowerAll(const std::vector<Ball*>& balls);
  void DropRunBack(Tube* source);
  void ShowDropMarkers(Tube* picked);
  void HideAllMarkers();
  void RegisterMovePlayer();
  void MovePlayed(const board::Move& move);
  void BuildModel(const board::BoardSetup& setup);
  void SelectRun(Tube* tube, const board::Selection& run);
  void ClearHeld();
  PlayReply ApplyPour(const board::Move& move, Road road);
  PlayReply PourHeld(int32_t to);
  bool PlayUndo();
  bool PlayKey();
  bool PlayHidden();
  void React(Tube* tube, board::TapReaction reaction);

  std::unique_ptr<board::BoardInfo> info_;
  std::unique_ptr<board::Rules> rules_;  // plays by *info_
  board::BoardSetup setup_;
  board::Board position_;
  board::Selection held_;
};
