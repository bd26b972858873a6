#pragma once
// DailyPlay: a run of the day's board from the third tab. The play scene takes the board as
// it takes a designer's (no life spent or lost, nothing credited, the player's level left as
// it was); the win is settled here instead: it goes into the daily results, and the day's
// first win pays the daily reward once.
//
// Making a date's board takes 0.05 ms in the median and 5 ms for the slowest date of ten years
// (bench/daily_board.cpp), so today's board is made on the frame loop when first asked for,
// and kept for its date, without a worker or a cache on disk.
#include <cstdint>
#include <optional>
#include <string>

#include "board/level/daily_date.h"
#include "board/level_result.h"
#include "tools/daily/daily_board.h"

class DailyPlay {
 public:
  // The game clock's local date.
  static DailyDate Today();
  // The board of `date`, made once and kept while the date is the last one asked for;
  // nothing (logged) when the date has none.
  static const daily::DailyBoard* BoardOf(const DailyDate& date);

  // Starts a run of `date`'s board: the play scene loads it. False when it has none or a
  // scene is loading.
  static bool Play(const DailyDate& date);
  // The board the play scene is to build, if a daily run is on; a new scene's first win is
  // settled afresh.
  static std::optional<LevelData> SceneBoard();
  static bool Playing();
  static std::optional<DailyDate> PlayingDate();
  // The caption of the play screen during a run ("Daily 2027-01-05").
  static std::string Caption();
  // The run is over (the main scene is back).
  static void End();
  // True once after Play: the main scene opens on the daily tab when it comes back.
  static bool TakeReturnToTab();

  // The win of the run: its stars against the board's shortest, kept in the daily results
  // when earned (not by the designers' key); the day's first win pays the reward. Only the
  // first win of a scene counts: a playback of the best solution after it wins again.
  static WonLevel SettleWin(int32_t moves, bool earned);

  // The gold the last settled win paid (0: none), for the dump and the tab.
  static int32_t LastReward();

 private:
  // The run's: a new run of the game starts with none of it.
  struct OfRun {
    std::optional<daily::DailyBoard> today;
    std::optional<daily::DailyBoard> playing;
    std::optional<WonLevel> settled;
    int32_t lastReward = 0;
    bool returnToTab = false;
  };
  static OfRun& Run();
};
