#include "screens/daily/daily_play.h"

#include <utility>

#include "data/daily_results.h"
#include "data/level_stats.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "framework/card_popup.h"
#include "framework/text_keys.h"
#include "online/loading_manager.h"
#include "screens/daily/daily_reward.h"

DailyDate DailyPlay::Today() {
  engine::Engine* e = engine::Engine::TryGet();
  return DailyDate::FromLocalSeconds(e ? e->LocalSeconds() : 0);
}

const daily::DailyBoard* DailyPlay::BoardOf(const DailyDate& date) {
  if (today_ && today_->date == date) return &*today_;
  std::string why;
  std::optional<daily::DailyBoard> made = daily::MakeDailyBoard(date, &why);
  if (!made) {
    engine::Log::Error("Daily board: " + date.Text() + " has no board: " + why);
    return nullptr;
  }
  today_ = std::move(made);
  return &*today_;
}

bool DailyPlay::Play(const DailyDate& date) {
  LoadingManager* loader = LoadingManager::Instance();
  if (!loader || loader->IsLoading()) return false;
  const daily::DailyBoard* board = BoardOf(date);
  if (!board) return false;
  playing_ = *board;
  settled_.reset();
  lastReward_ = 0;
  returnToTab_ = true;
  engine::Log::Info("Daily board: playing " + board->id + " (shortest " + std::to_string(board->shortest) + ")");
  loader->LoadScene(LoadingManager::scenePlay, false, true);
  return true;
}

std::optional<LevelData> DailyPlay::SceneBoard() {
  if (!playing_) return std::nullopt;
  settled_.reset();
  return playing_->level;
}

std::optional<DailyDate> DailyPlay::PlayingDate() {
  if (!playing_) return std::nullopt;
  return playing_->date;
}

std::string DailyPlay::Caption() {
  return FormatText(LocalText("2820", "Daily {0}"), {playing_ ? playing_->date.Text() : std::string()});
}

void DailyPlay::End() {
  playing_.reset();
  settled_.reset();
}

bool DailyPlay::TakeReturnToTab() { return std::exchange(returnToTab_, false); }

WonLevel DailyPlay::SettleWin(int32_t moves, bool earned) {
  if (settled_) return *settled_;
  WonLevel w;
  w.moves = moves;
  w.earned = earned;
  if (!playing_) return w;
  w.number = playing_->level.levelNumber;
  w.best = playing_->shortest;
  // A win in fewer moves than the proof (a Key spent) is the best known for this play.
  if (earned && moves > 0 && moves < *w.best) w.best = moves;
  w.stars = earned ? StarsFor(moves, *w.best) : 0;
  if (earned) {
    DailyResults& results = DailyResults::Get();
    const DailyResults::Win win = results.RecordWin(playing_->date, moves, w.stars);
    w.newRecord = win.better;
    if (results.MarkRewarded(playing_->date)) {
      const int32_t gold = daily_reward::Gold();
      lastReward_ = daily_reward::Credit(playing_->date.Days(), gold) ? gold : 0;
    }
    if (const std::optional<DailyResult> kept = results.Result(playing_->date))
      w.record = LevelResult{kept->moves, kept->stars};
  }
  settled_ = w;
  return w;
}
