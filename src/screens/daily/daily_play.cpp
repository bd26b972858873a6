/*
 * Carries one daily run from the tab to the play scene and back, in a state struct owned by the
 * current RunServices. Play copies the date's board into that state and loads the play scene,
 * SceneBoard hands over the level, and SettleWin records and pays the win. End drops the board and
 * the settled win but keeps the last reward and the return flag.
 */
#include "screens/daily/daily_play.h"

#include <utility>

#include "data/daily_results.h"
#include "data/level_stats.h"
#include "device/run_services.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "framework/card_popup.h"
#include "framework/text_keys.h"
#include "online/loading_manager.h"
#include "screens/daily/daily_reward.h"

DailyPlay::OfRun& DailyPlay::Run() { return RunServices::Current().Own<OfRun>(); }

int32_t DailyPlay::LastReward() { return Run().lastReward; }

bool DailyPlay::Playing() { return Run().playing.has_value(); }

DailyDate DailyPlay::Today() {
  engine::Engine* e = engine::Engine::TryGet();
  // Without an engine the clock reads 0 seconds.
  return DailyDate::FromLocalSeconds(e ? e->LocalSeconds() : 0);
}

const daily::DailyBoard* DailyPlay::BoardOf(const DailyDate& date) {
  // One board is cached, so a returned pointer holds only until another date's board replaces it.
  if (Run().today && Run().today->date == date) return &*Run().today;
  std::string why;
  std::optional<daily::DailyBoard> made = daily::MakeDailyBoard(date, &why);
  if (!made) {
    engine::Log::Error("Daily board: " + date.Text() + " has no board: " + why);
    return nullptr;
  }
  Run().today = std::move(made);
  return &*Run().today;
}

bool DailyPlay::Play(const DailyDate& date) {
  LoadingManager* loader = LoadingManager::Instance();
  if (!loader || loader->IsLoading()) return false;
  const daily::DailyBoard* board = BoardOf(date);
  if (!board) return false;
  // A copy, so the run keeps its board when the cache moves on to another date.
  Run().playing = *board;
  Run().settled.reset();
  Run().lastReward = 0;
  Run().returnToTab = true;
  engine::Log::Info("Daily board: playing " + board->id + " (shortest " + std::to_string(board->shortest) + ")");
  loader->LoadScene(LoadingManager::scenePlay, false, true);
  return true;
}

std::optional<LevelData> DailyPlay::SceneBoard() {
  if (!Run().playing) return std::nullopt;
  Run().settled.reset();
  return Run().playing->level;
}

std::optional<DailyDate> DailyPlay::PlayingDate() {
  if (!Run().playing) return std::nullopt;
  return Run().playing->date;
}

std::string DailyPlay::Caption() {
  return FormatText(LocalText("2820", "Daily {0}"), {Run().playing ? Run().playing->date.Text() : std::string()});
}

void DailyPlay::End() {
  Run().playing.reset();
  Run().settled.reset();
}

bool DailyPlay::TakeReturnToTab() { return std::exchange(Run().returnToTab, false); }

WonLevel DailyPlay::SettleWin(int32_t moves, bool earned) {
  // A repeated win gets the first answer back, before anything is recorded or paid.
  if (Run().settled) return *Run().settled;
  WonLevel w;
  w.moves = moves;
  w.earned = earned;
  // Outside a daily run only the moves and the earned flag are filled in, and nothing is kept as
  // settled.
  if (!Run().playing) return w;
  w.number = Run().playing->level.levelNumber;
  w.best = Run().playing->shortest;
  // A win in fewer moves than the proof (a Key spent) is the best known for this play.
  if (earned && moves > 0 && moves < *w.best) w.best = moves;
  // With a shortest of 20 and an earned win in 18, best is now 18, so the stars compare 18 with
  // 18.
  w.stars = earned ? StarsFor(moves, *w.best) : 0;
  if (earned) {
    DailyResults& results = DailyResults::Get();
    const DailyResults::Win win = results.RecordWin(Run().playing->date, moves, w.stars);
    w.newRecord = win.better;
    // The reward shown stays 0 when Credit refuses, although the date is already marked.
    if (results.MarkRewarded(Run().playing->date)) {
      const int32_t gold = daily_reward::Gold();
      Run().lastReward = daily_reward::Credit(Run().playing->date.Days(), gold) ? gold : 0;
    }
    if (const std::optional<DailyResult> kept = results.Result(Run().playing->date))
      w.record = LevelResult{kept->moves, kept->stars};
  }
  Run().settled = w;
  return w;
}
