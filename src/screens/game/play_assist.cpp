#include "screens/game/play_assist.h"

#include <algorithm>
#include <cstdio>

#include "board/game_manager.h"
#include "board/tube.h"
#include "data/economy/booster_commands.h"
#include "data/kest_user_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/owned_callback.h"
#include "engine/prefs.h"
#include "framework/banner_lift.h"
#include "framework/card_popup.h"
#include "framework/dialog_toast.h"
#include "framework/driver_registry.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/pad_actions.h"
#include "framework/text_keys.h"
#include "framework/text_metrics.h"
#include "framework/ui_kit.h"
#include "screens/game/assist_art.h"
#include "screens/game/dead_end_notice.h"
#include "screens/game/popup_victory.h"
#include "screens/game/replay_files.h"
#include "screens/game/screen_game.h"

namespace {

using engine::Color;

constexpr std::string_view kNoticesKey = "dead_end_notices";
constexpr float kNoticeY = 420;     // between the booster bar and the board
constexpr float kSkipWidth = 200;   // beside the best solution's caption
constexpr float kHintButtonX = 275;  // right of the replay button
// The pace of a solution played on the board: the second tap follows the first as a
// player's would, and each move waits for the blocks of the one before to land.
constexpr double kBeforeMove = 0.35, kBetweenTaps = 0.3;
constexpr int kAnyKeys = 1000;

PlayAssist* g_instance = nullptr;
std::optional<std::vector<board::Move>> g_pendingReplay;
bool g_replayRunning = false;
int g_replayExit = 0;

DataUser* Wallet() {
  Kest_UserData* store = Kest_UserData::Instance();
  return store ? &store->dataUser : nullptr;
}

bool PopupCovers() {
  GM_Menu* menu = GM_Menu::Instance();
  return menu && menu->TopPopup();
}

void ShowNote(const char* key, const char* fallback) {
  if (DialogToast* toast = DialogToast::Ins()) toast->ShowToast(LocalText(key, fallback));
}

nlohmann::json DumpAssist() {
  PlayAssist* a = PlayAssist::Instance();
  if (!a) return nullptr;
  nlohmann::json marked = nlohmann::json::array();
  for (const std::string& name : a->Marks().Marked()) marked.push_back(name);
  const auto& latest = a->Latest();
  return {{"moves", a->Moves().size()},
          {"verdict", latest ? solver::VerdictName(latest->settled.verdict) : "pending"},
          {"shortest", latest && latest->settled.verdict == solver::Verdict::Finishable ? int(latest->settled.solution.size()) : -1},
          {"notice", a->Notice() && a->Notice()->Shown()},
          {"hint", marked},
          {"hintsUsed", a->HintsUsed()},
          {"watching", a->Watching()}};
}

}  // namespace

PlayAssist::PlayAssist() : Behaviour("PlayAssist") {}

PlayAssist::~PlayAssist() {
  if (g_instance == this) g_instance = nullptr;
}

PlayAssist* PlayAssist::Instance() { return g_instance; }

void PlayAssist::PlayOnStart(std::vector<board::Move> moves) {
  g_pendingReplay = std::move(moves);
  g_replayRunning = true;
  g_replayExit = 0;
}

bool PlayAssist::ReplayRunning() { return g_replayRunning; }
bool PlayAssist::BoardHeld() { return g_instance && g_instance->watching_; }
int PlayAssist::ReplayExitCode() { return g_replayExit; }

bool PlayAssist::NoticesOn() { return engine::Prefs::Get().GetInt(kNoticesKey, 1) != 0; }
void PlayAssist::SetNoticesOn(bool on) { engine::Prefs::Get().SetInt(kNoticesKey, on ? 1 : 0); }

void PlayAssist::Start() {
  g_instance = this;
  DriverRegistry::SetDumpSection("assist", DumpAssist);
  watch_ = std::make_unique<PositionWatch>(engine::OwnedCallback<void(PositionWatch::Answer)>(this, &PlayAssist::OnAnswer));
}

void PlayAssist::OnDestroy() {
  watch_.reset();  // stops the search and joins before the scene's nodes go
  marks_.Clear();
  if (g_instance == this) g_instance = nullptr;
}

void PlayAssist::Update() {
  if (!gm_) {
    GameManager* gm = GameManager::Instance;
    if (gm && gm->scr && !gm->tubes.empty()) Install(*gm);
    return;
  }
  engine::InputState& input = engine::Engine::Get().Input();
  // '?' is Shift and the '/' key on most keyboards; the key is what counts.
  const bool asked = input.GetKeyDown('/') || input.GetKeyDown('?') || pad_actions::Down(input, PadAction::Hint);
  if (asked && !PopupCovers()) Hint();
  if (asking_ && waitForAnswers && watch_) {
    watch_->WaitIdle();
    asking_ = false;
  }
}

void PlayAssist::Install(GameManager& gm) {
  gm_ = &gm;
  ScreenGame* scr = gm.scr;
  btnHint_ = ui_kit::AddButton(scr, "btnHint", assist_art::HintButtonArt(), {150, 150}, {kHintButtonX, -120, 0}, "");
  btnHint_->anchor = {0, 1};
  btnHint_->onClick.AddListener([this] { Hint(); }, this);
  // The first level teaches its own moves: no hint over its lesson.
  if (gm.mLevel == 0 && !gm.designerLevel) btnHint_->SetActive(false);

  notice_ = scr->AddChild<DeadEndNotice>();
  notice_->SetLocalPosition({0, kNoticeY, 0});
  notice_->btnRewind->onClick.AddListener([this] { Rewind(); }, this);
  notice_->btnRestart->onClick.AddListener([this] {
    notice_->Hide();
    if (gm_ && gm_->scr) gm_->scr->FuncReplay();
  }, this);
  scr->AddChild<BannerLift>()->Lift(notice_);

  // The board's hooks may outlive the assist while the scene is taken down.
  gm.onMovePlayed = engine::OwnedCallback<void(const board::Move&)>(this, &PlayAssist::OnMove);
  gm.onBoardBuilt = [before = gm.onBoardBuilt, mine = engine::OwnedCallback<void()>(this, &PlayAssist::OnBoard)] {
    if (before) before();
    mine();
  };
  gm.onLevelWon = [before = gm.onLevelWon, mine = engine::OwnedCallback<void()>(this, &PlayAssist::OnLevelWon)] {
    if (before) before();
    mine();
  };
  OnBoard();
}

void PlayAssist::OnBoard() {
  if (!gm_) return;
  moves_.clear();
  latest_.reset();
  hintWanted_ = false;
  marks_.Clear();
  if (notice_) notice_->Hide();
  if (watch_) watch_->Forget();

  // The searches judge the board the game built, from the same level and setup.
  std::string why;
  auto built = solver::SolverBoard::Build(gm_->levelData, gm_->Setup(), &why);
  board_ = built ? std::make_shared<const solver::SolverBoard>(std::move(*built)) : nullptr;
  if (!board_) engine::Log::Warning("PlayAssist: no hints on this board: " + why);

  if (watching_) {
    AskBest();
    return;
  }
  if (g_pendingReplay) {
    std::vector<board::Move> moves = std::move(*g_pendingReplay);
    g_pendingReplay.reset();
    StartCoroutine(PlayMoves(std::move(moves), true));
    return;
  }
  Ask();
}

int32_t PlayAssist::KeysHeld() const {
  const DataUser* wallet = Wallet();
  // A designer's board plays with the boosters as the screen shows them: keys are there
  // to be had, as the level's locks ask.
  return wallet ? wallet->mNumBoosterKey : 0;
}

void PlayAssist::Ask() {
  if (!board_ || !watch_) return;
  PositionWatch::Question q;
  q.board = board_;
  q.moves = moves_;
  q.options.keys = KeysHeld();
  q.options.maxStates = kMaxStates;
  q.findRewind = true;
  watch_->Ask(std::move(q));
  asking_ = true;
}

void PlayAssist::OnMove(const board::Move& move) {
  ++played_;
  moves_.push_back(move);
  latest_.reset();
  rewindWanted_ = false;
  marks_.Clear();
  if (notice_) notice_->Hide();
  if (!board_ || !gm_ || !gm_->HasModel()) return;
  // Every move went through the board's one road: the position it reached is the board's.
  if (move.kind == board::MoveKind::Pour && gm_->ReadView().Won()) {
    if (watch_) watch_->Forget();
    if (!watching_ && !g_replayRunning && gm_)
      replay_files::SaveWon(replay_files::BoardName(gm_->mLevel, gm_->mStage), moves_);
    return;
  }
  // The best solution playing needs no notice or hint.
  if (!watching_) Ask();
}

void PlayAssist::OnAnswer(PositionWatch::Answer answer) {
  if (watchQuestion_ != 0 && answer.question == watchQuestion_) {
    watchQuestion_ = 0;
    OnBest(answer);
    return;
  }
  const bool rewindFound = latest_ && latest_->rewindPending && !answer.rewindPending &&
                           latest_->question == answer.question;
  latest_ = std::move(answer);
  if (rewindFound) {
    // The notice is up already (or was dismissed): only its Rewind button waited for this.
    if (notice_ && notice_->Shown()) notice_->Show(CanRewind());
    if (rewindWanted_) {
      rewindWanted_ = false;
      Rewind();
    }
    return;
  }
  if (hintWanted_) ShowHint();
  if (latest_ && latest_->settled.verdict == solver::Verdict::CannotFinish && NoticesOn()) ShowNotice();
}

bool PlayAssist::CanRewind() const {
  // Offered while its depth is being found: the nearest position that can be finished is
  // nearly always there, and the notice does not change its layout under the player's finger.
  return latest_ && (latest_->rewindDepth.has_value() || latest_->rewindPending);
}

void PlayAssist::ShowNotice() {
  if (!notice_ || !gm_ || watching_ || rewinding_ || g_replayRunning || gm_->mGameState != GameState::Play) return;
  notice_->Show(CanRewind());
}

void PlayAssist::Hint() {
  if (!gm_ || watching_ || rewinding_ || g_replayRunning || gm_->mGameState != GameState::Play) return;
  if (btnHint_ && !btnHint_->ActiveInHierarchy()) return;
  hintWanted_ = true;
  if (latest_) ShowHint();
}

void PlayAssist::ShowHint() {
  hintWanted_ = false;
  if (!latest_ || !gm_) return;
  const solver::Settlement& s = latest_->settled;
  if (s.verdict == solver::Verdict::CannotFinish) {
    // Asked at a dead end: the notice is the answer, whatever the setting.
    notice_->Show(CanRewind());
    return;
  }
  const std::optional<board::Move> next = solver::HintOf(s);
  if (!next) {
    ShowNote("807", "No hint for this board right now.");
    return;
  }
  ++hintsUsed_;
  if (next->kind == board::MoveKind::Key) {
    marks_.ShowButton(gm_->scr ? gm_->scr->btnKey : nullptr);
    return;
  }
  const auto stack = [this](int i) { return i >= 0 && size_t(i) < gm_->tubes.size() ? gm_->tubes[size_t(i)] : nullptr; };
  marks_.ShowMove(stack(next->from), stack(next->to));
}

void PlayAssist::Rewind() {
  if (!gm_ || !gm_->scr || rewinding_ || !latest_) return;
  if (!latest_->rewindDepth) {
    rewindWanted_ = latest_->rewindPending;  // done when the depth comes
    return;
  }
  DataUser* wallet = Wallet();
  if (!wallet || wallet->mNumBoosterBack < 1) {
    // As the Back button does with none left: its advert, or the shop.
    gm_->scr->FuncBack();
    return;
  }
  if (gm_->isMoving || gm_->mGameState != GameState::Play) return;
  economy::Execute(economy::SpendBooster{BoosterItem::Back}, Kest_UserData::Instance());
  gm_->scr->ReloadItem(BoosterItem::Back);
  StartCoroutine(RewindMoves(*latest_->rewindDepth));
}

engine::Routine PlayAssist::RewindMoves(int depth) {
  rewinding_ = true;
  notice_->Hide();
  if (!gm_->HeldRun().Empty()) gm_->DeselectAndResetBalls();
  GameManager* gm = gm_;
  for (int i = 0; i < depth; ++i) {
    co_await engine::WaitWhile([gm] { return gm->isMoving; });
    if (!gm->UndoLastMove()) break;
  }
  co_await engine::WaitWhile([gm] { return gm->isMoving; });
  rewinding_ = false;
  if (latest_ && latest_->settled.verdict == solver::Verdict::CannotFinish && NoticesOn()) ShowNotice();
}

void PlayAssist::WatchBest() {
  if (!gm_ || !gm_->scr || !watch_ || watching_ || gm_->mGameState != GameState::Wait) return;
  GM_Menu* menu = GM_Menu::Instance();
  if (auto* victory = menu ? menu->GetPopupByName<PopupVictory>() : nullptr; victory && victory->IsShown())
    victory->OnCloseClick();
  watching_ = true;
  wasDesigner_ = gm_->designerLevel;
  playerMoves_ = gm_->movesMade;
  playerWin_ = gm_->wonLevel;
  // The boards won again must pay nothing: the victory flow credits only a player's board.
  gm_->designerLevel = true;
  gm_->mGameState = GameState::Play;
  gm_->movesMade = 0;
  gm_->scr->ShowMoves(0);
  // From the level's first board, with nothing left over from its stages.
  gm_->mStage = 0;
  gm_->tubeNormalCapacity = -1;
  gm_->lvContainSpecialColor = false;
  ShowShowcase(true, 0);
  bool built = false;
  if (!wasDesigner_) {
    built = gm_->LoadLevel(0);
  } else if (gm_->designerBoard) {
    gm_->BuildBoard(*gm_->designerBoard);
    built = true;
  }
  if (!built) StartCoroutine(EndWatch(false));
}

void PlayAssist::AskBest() {
  if (!board_ || !watch_) {
    StartCoroutine(EndWatch(false));
    return;
  }
  PositionWatch::Question q;
  q.board = board_;
  q.options.maxStates = kMaxStates;
  // The best solution uses no booster unless the board cannot be won without keys.
  q.options.keys = board_->hasLockers ? kAnyKeys : 0;
  watchQuestion_ = watch_->Ask(std::move(q));
  asking_ = true;
}

void PlayAssist::OnBest(const PositionWatch::Answer& answer) {
  if (!watching_) return;
  if (answer.settled.verdict != solver::Verdict::Finishable) {
    ShowNote("806", "No solution is known for this board.");
    StartCoroutine(EndWatch(false));
    return;
  }
  std::vector<board::Move> best = solver::ToMoves(answer.settled.solution);
  ShowShowcase(true, int(best.size()));
  StartCoroutine(PlayMoves(std::move(best), false));
}

void PlayAssist::SkipWatch() {
  if (!watching_ || skipping_) return;
  skipping_ = true;
  StartCoroutine(StopWatch());
}

engine::Routine PlayAssist::StopWatch() {
  GameManager* gm = gm_;
  co_await engine::WaitWhile([gm] { return gm->isMoving; });
  skipping_ = false;
  // The move in flight may have won the board: the win then ends the watch as usual.
  if (watching_ && gm->mGameState == GameState::Play) StartCoroutine(EndWatch(false));
}

void PlayAssist::OnLevelWon() {
  if (watching_) StartCoroutine(EndWatch(true));
}

engine::Routine PlayAssist::EndWatch(bool solved) {
  // After a win the victory flow reads the board's kind at once and sets its result, and
  // shows its popup 1.5 s later: the player's kind and win are back before it reads them.
  if (solved) co_await engine::Wait(0.5);
  gm_->designerLevel = wasDesigner_;
  gm_->movesMade = playerMoves_;
  gm_->wonLevel = playerWin_;
  if (gm_->scr) gm_->scr->ShowMoves(playerMoves_);
  watching_ = false;
  ShowShowcase(false, 0);
  if (solved) co_return;
  // A watch that could not play: the level stays won and the player's victory comes back.
  gm_->mGameState = GameState::Wait;
  if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShow<PopupVictory>(PanelType::Popup, ShowType::NotHide);
}

void PlayAssist::ShowShowcase(bool shown, int moves) {
  if (!gm_ || !gm_->scr) return;
  if (!showcase_) {
    showcase_ = gm_->scr->AddChild<engine::Node>("objShowcase");
    // Taps on the board and the bar wait until the solution has played.
    ui_kit::AddImage(showcase_, "TapGuard", ui_kit::BackdropArt(), {4200, 4200}, {}, true)->color = Color::Clear();
    // Where the dead-end notice shows: on the screen's bottom edge, under the board and
    // clear of a second row of stacks, whatever the window's shape.
    // The caption and its Skip share the notice's row, so the board keeps its room.
    caption_ = ui_kit::AddImage(gm_->scr, "objShowcaseCaption", assist_art::NoticePanelArt(), {620, 110},
                                {-kSkipWidth / 2 - 10, kNoticeY, 0});
    caption_->anchor = {0.5f, 0};
    ui_kit::LabelStyle text{.fontSize = 40, .color = Color::White(), .outlineWidth = 3, .outlineColor = Color{0, 0, 0, 0.25f}};
    ui_kit::AddLabel(caption_, "Text", "", text);
    gm_->scr->AddChild<BannerLift>()->Lift(caption_);
    // Above the guard: a solution of many moves takes long to watch.
    btnSkip_ = ui_kit::AddButton(gm_->scr, "btnSkipWatch", ui_kit::BlueButtonArt(), {kSkipWidth, 100},
                                 {620.f / 2 + 10, kNoticeY, 0}, LocalText("970", "Skip"), 44);
    btnSkip_->anchor = {0.5f, 0};
    btnSkip_->onClick.AddListener([this] { SkipWatch(); }, this);
    gm_->scr->AddChild<BannerLift>()->Lift(btnSkip_);
  }
  showcase_->SetActive(shown);
  btnSkip_->SetActive(shown);
  // The caption waits for the count; the guard is up from the start.
  caption_->SetActive(shown && moves > 0);
  if (auto* label = dynamic_cast<engine::TextLabel*>(caption_->Find("Text")))
    label->text = FormatText(LocalText("808", "Best solution: {0} moves"), {std::to_string(moves)});
}

engine::Routine PlayAssist::PlayMoves(std::vector<board::Move> moves, bool fromCommandLine) {
  GameManager* gm = gm_;
  auto ready = [gm] {
    if (gm->isMoving || !gm->AcceptsTaps()) return false;
    for (Tube* t : gm->tubes)
      if (t->isTransitionLayering) return false;
    return true;
  };
  std::string refused;
  auto skipped = [this, fromCommandLine] { return skipping_ && !fromCommandLine; };
  for (size_t i = 0; i < moves.size() && refused.empty() && !skipped(); ++i) {
    const board::Move m = moves[i];
    co_await engine::WaitUntil(ready);
    co_await engine::Wait(kBeforeMove);
    if (skipped()) break;
    const int64_t before = played_;
    switch (m.kind) {
      case board::MoveKind::Pour: {
        const size_t n = gm->tubes.size();
        if (size_t(m.from) >= n || size_t(m.to) >= n) break;
        gm->TapTube(gm->tubes[size_t(m.from)]);
        co_await engine::Wait(kBetweenTaps);
        gm->TapTube(gm->tubes[size_t(m.to)]);
        break;
      }
      case board::MoveKind::Key: gm->FindLockerAndOpen(); break;
      case board::MoveKind::Hidden: gm->OpenHidden(); break;
      case board::MoveKind::Undo: gm->UndoLastMove(); break;
    }
    if (played_ == before) refused = "move " + std::to_string(i + 1) + " (" + board::FormatMove(m) + ") was refused by the board";
  }
  co_await engine::WaitWhile([gm] { return gm->isMoving; });
  if (!fromCommandLine) {
    // The board went its own way: the player's victory comes back rather than a board that
    // waits for ever behind the guard.
    if (!refused.empty() && watching_) {
      engine::Log::Warning("PlayAssist: the best solution's " + refused + "; it stops");
      StartCoroutine(EndWatch(false));
    }
    co_return;
  }
  const bool won = gm->mGameState == GameState::Wait;
  if (!refused.empty()) {
    engine::Log::Error("Replay: " + refused);
    std::fprintf(stderr, "tindle: replay: %s\n", refused.c_str());
    g_replayExit = 1;
  } else {
    std::printf("replay: %zu moves played; the board is %s\n", moves.size(), won ? "won" : "not won");
    std::fflush(stdout);
  }
  // The victory shows a moment before an unattended run ends.
  co_await engine::Wait(won ? 2.0 : 0.5);
  g_replayRunning = false;
}

// ---- The settings row and the victory's lines ------------------------------------------------

namespace {

class NoticesSwitch : public engine::Behaviour {
 public:
  explicit NoticesSwitch(GM_Button* button) : Behaviour("NoticesSwitch"), button_(button) {}
  void OnEnable() override { Show(); }
  void Start() override {
    button_->onClick.AddListener([this] {
      PlayAssist::SetNoticesOn(!PlayAssist::NoticesOn());
      Show();
      if (PlayAssist* a = PlayAssist::Instance(); a && !PlayAssist::NoticesOn() && a->Notice()) a->Notice()->Hide();
    }, this);
  }

 private:
  void Show() {
    if (button_->buttonImage) button_->buttonImage->art = ui_kit::SwitchArt(PlayAssist::NoticesOn());
  }
  GM_Button* button_;
};

}  // namespace

GM_Button* AddNoticesSwitch(engine::Node* frame, engine::Vec3 at) {
  engine::Image* row = ui_kit::AddImage(frame, "btnNoticesRow", ui_kit::InsetArt(), {720, 130}, at);
  ui_kit::LabelStyle text{.fontSize = 48, .color = ui_kit::palette::kInk, .align = engine::TextAlign::Left};
  const std::string name = LocalText("805", "Dead-end notices");
  // The caption ends short of the switch, in every language: a long one is set smaller.
  constexpr float kRoom = 400;
  while (text.fontSize > 32 && text_metrics::PreferredSize(name, text.fontSize, text.bold).x > kRoom) text.fontSize -= 2;
  auto* caption = ui_kit::AddLabel(row, "Label", name, text, {-300, 0, 0});
  caption->pivot = {0, 0.5f};
  GM_Button* button = ui_kit::AddButton(row, "btnNotices", ui_kit::SwitchArt(true), {170, 90}, {240, 0, 0}, "");
  row->AddChild<NoticesSwitch>(button);
  return button;
}

VictoryAssistLines AddVictoryAssist(engine::Node* frame) {
  ui_kit::LabelStyle small{.fontSize = 38, .color = ui_kit::palette::kInk};
  VictoryAssistLines lines;
  lines.hints = ui_kit::AddLabel(frame, "txtHintsUsed", "", small);
  lines.watch = ui_kit::AddButton(frame, "btnWatchBest", ui_kit::BlueButtonArt(), {640, 100}, {},
                                  LocalText("803", "Watch the best solution"), 40);
  lines.watch->onClick.AddListener([] {
    if (PlayAssist* a = PlayAssist::Instance()) a->WatchBest();
  }, lines.watch);
  return lines;
}

void ShowVictoryAssist(const VictoryAssistLines& lines) {
  PlayAssist* a = PlayAssist::Instance();
  // The count only where hints were offered (not over the first level's lesson).
  const bool hinted = a && a->HintButton() && a->HintButton()->ActiveSelf();
  lines.hints->text = hinted ? FormatText(LocalText("804", "Hints used: {0}"), {std::to_string(a->HintsUsed())}) : "";
  lines.hints->SetActive(hinted);
  lines.watch->SetActive(a != nullptr);
}
