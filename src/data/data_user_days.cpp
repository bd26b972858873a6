/*
 * Starts a new day when the start of today lies after the start of the saved login day; InitData
 * then moves mTimeLogin on before OnNewDay, so the save made there already holds the new time.
 */
#include "data/data_user.h"
#include "device/game_helper.h"
#include "engine/prefs.h"

void DataUser::InitData() {
  const int64_t now = GameHelper::SystemCurrentSecond();
  const bool first = mTimeLogin <= 0;
  int64_t newLogin = now;
  if (!first) {
    newLogin = GameHelper::GetTimeStartDay(now);
    // The same day, or a clock set back: no new day until the clock passes the saved one.
    if (GameHelper::GetTimeStartDay(mTimeLogin) >= newLogin) {
      CheckLive();
      return;
    }
  }
  mTimeLogin = newLogin;
  OnNewDay(first);
  SaveData();
  CheckLive();
}

void DataUser::OnNewDay(bool first) {
  engine::Prefs::Get().SetInt(KEY_VIEW_ADS_PER_DAY, 0);
  if (!first) {
    ++mDayLogin;
    // Counts days returned, not days elapsed: with 2 returns before, this is the third and sends
    // af_d3, however long the gap was.
    const int32_t returnsBefore = mDayReturn++;
    const char* retention = returnsBefore == 0   ? "af_d1"
                            : returnsBefore == 2 ? "af_d3"
                            : returnsBefore == 6 ? "af_d7"
                                                 : nullptr;
    if (retention) {
      GameHelper::LogFirEventWithParams(retention, "");
      GameHelper::LogAFEvent(retention, "");
    }
  }
  if (mDayLogin > 6) {
    mDayLogin = 0;
    mSttDayLogin.fill(0);
  }
  mBoughtLive = 0;
  SaveData();
}
