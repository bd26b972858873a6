#pragma once
// PlayAssist: the helps of the play scene that know where the board stands. It keeps the
// moves of the board being played (a replay of it), asks PositionWatch after every move
// whether the level can still be finished with the Key boosters the player holds, and:
//  - shows the dead-end notice when it cannot (unless the player turned notices off), whose
//    Rewind takes back moves to the nearest position that can, for one Back booster;
//  - shows a hint (the button beside the settings, or the key '?') for the next move of a
//    shortest way to finish, and counts the hints used in the level;
//  - keeps the moves of every won board in the data folder, and plays a shortest solution,
//    or a replay file, on the real board.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/level_result.h"
#include "engine/behaviour.h"
#include "engine/routine.h"
#include "screens/game/hint_marks.h"
#include "screens/game/position_watch.h"

class DeadEndNotice;
class GameManager;
class GM_Button;
namespace engine {
class Image;
class TextLabel;
}

class PlayAssist : public engine::Behaviour {
 public:
  PlayAssist();
  ~PlayAssist() override;

  // The play scene's (null when none is up).
  static PlayAssist* Instance();

  // A replay for the next play scene to play on its board (`tindle --replay`).
  static void PlayOnStart(std::vector<board::Move> moves);
  // A `--replay` run still playing (the app keeps an unattended run alive until it ends),
  // and how it ended: 0 every move played, 1 the board refused one.
  static bool ReplayRunning();
  static int ReplayExitCode();

  // On a virtual clock the frame after a move waits for the answer, so a scripted run
  // sees the notice and the hint on the same frames every time. The window never waits.
  static inline bool waitForAnswers = false;
  // The search limit of a settle: beyond it nothing is said about the position.
  static constexpr size_t kMaxStates = 1'000'000;

  // The player's setting (default on).
  static bool NoticesOn();
  static void SetNoticesOn(bool on);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The hint button and the '?' key.
  void Hint();
  // The notice's Rewind: one Back booster (or, with none, the Back button's advert or shop).
  void Rewind();
  // The victory popup's "Watch the best solution": the level's boards from the first, each
  // played by a shortest solution of its own with the board's real motion and the stage
  // changes between them; the win it ends in pays nothing, and the victory shows again.
  void WatchBest();

  int32_t HintsUsed() const { return hintsUsed_; }
  const std::vector<board::Move>& Moves() const { return moves_; }
  // The answer about the position on the board, once it has come.
  const std::optional<PositionWatch::Answer>& Latest() const { return latest_; }
  const HintMarks& Marks() const { return marks_; }
  DeadEndNotice* Notice() const { return notice_; }
  GM_Button* HintButton() const { return btnHint_; }
  bool Watching() const { return watching_; }
  // Stops the best solution playing: the board's move in flight lands, then the player's
  // victory comes back as it was.
  void SkipWatch();
  // A solution is playing on the board: the screen's keys and buttons wait until it ends.
  static bool BoardHeld();

 private:
  void Install(GameManager& gm);
  void OnBoard();
  void OnMove(const board::Move& move);
  void OnAnswer(PositionWatch::Answer answer);
  bool CanRewind() const;
  void OnLevelWon();
  void Ask();
  void ShowHint();
  void ShowNotice();
  int32_t KeysHeld() const;
  engine::Routine RewindMoves(int depth);
  engine::Routine PlayMoves(std::vector<board::Move> moves, bool fromCommandLine);
  void AskBest();
  void OnBest(const PositionWatch::Answer& answer);
  engine::Routine EndWatch(bool solved);
  engine::Routine StopWatch();
  void ShowShowcase(bool shown, int moves);

  GameManager* gm_ = nullptr;
  std::unique_ptr<PositionWatch> watch_;
  std::shared_ptr<const solver::SolverBoard> board_;
  std::vector<board::Move> moves_;
  std::optional<PositionWatch::Answer> latest_;
  HintMarks marks_;
  DeadEndNotice* notice_ = nullptr;
  GM_Button* btnHint_ = nullptr;
  engine::Node* showcase_ = nullptr;   // the tap guard while a solution plays
  engine::Image* caption_ = nullptr;  // and its caption
  GM_Button* btnSkip_ = nullptr;      // and the way out of it
  int32_t hintsUsed_ = 0;
  int64_t played_ = 0;  // moves the board took (every kind)
  bool hintWanted_ = false;
  bool rewinding_ = false;
  bool rewindWanted_ = false;  // Rewind pressed before its depth was found
  bool watching_ = false;
  bool skipping_ = false;  // the solution stops before its next move
  // What the player's win left, put back once the best solution has played.
  bool wasDesigner_ = false;
  int32_t playerMoves_ = 0;
  std::optional<WonLevel> playerWin_;
  uint64_t watchQuestion_ = 0;
  bool asking_ = false;
};

// The settings popup's row that turns the dead-end notices on and off.
GM_Button* AddNoticesSwitch(engine::Node* frame, engine::Vec3 at);
// The victory popup's count of hints and its "Watch the best solution" button: built once
// (the popup places them), then shown for the level just won, or hidden where they do not
// apply.
struct VictoryAssistLines {
  engine::TextLabel* hints = nullptr;
  GM_Button* watch = nullptr;
};
VictoryAssistLines AddVictoryAssist(engine::Node* frame);
void ShowVictoryAssist(const VictoryAssistLines& lines);
