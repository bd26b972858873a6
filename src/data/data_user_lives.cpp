/*
 * Runs the refill clock and the unlimited-lives window. LoseInGame adds a missing life and starts
 * the clock if none is running, CheckLive later takes missing lives off by the time passed, and
 * AddLivesByMinute opens a window during which a loss costs no life. Of these three, only
 * CheckLive saves.
 */
#include <algorithm>
#include <limits>

#include "data/data_user.h"
#include "data/notify_index.h"
#include "device/game_helper.h"
#include "engine/prefs.h"

namespace {

// Saved times are whatever the file said; sums and differences with them stay in 64 bits.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // An addition overflows only when both numbers have the same sign, so the sign of b tells which
  // end to return.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t diff = 0;
  if (!__builtin_sub_overflow(a, b, &diff)) return diff;
  // Taking away a negative b can only overflow upwards, hence the test the other way round from
  // SaturatingAdd.
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

void Reschedule(NotifyIndex id, const char* title, const char* body, int64_t delaySeconds) {
  GameHelper::notificationRemove(int(id));
  GameHelper::notificationEvent(title, body, delaySeconds, int(id));
}

}  // namespace

void DataUser::SetLivesProperty() const {
  GameHelper::SetFirUserProperty("balance_heart", std::to_string(int64_t(kMaxLives) - mLives));
}

bool DataUser::IsInfinityLives() const { return GameHelper::SystemCurrentSecond() < mLivesInfinity; }

LivesState DataUser::GetLivesState() const {
  if (IsInfinityLives()) return LivesState::Infinity;
  return mLives <= 0 ? LivesState::Full : LivesState::Refilling;
}

void DataUser::CheckLive() {
  const int64_t now = GameHelper::SystemCurrentSecond();
  // A life comes back only once the clock is strictly past its time.
  if (mNextTimeAddLive >= now) return;
  const int64_t late = SaturatingSub(now, mNextTimeAddLive);
  const int64_t extraPeriods = late / mDeltaRefill;
  const int32_t before = mLives;
  // The due time itself gives one life back and each whole period after it another. With 5
  // missing, due at 1000 and now 3500: late is 2500, which is two extra periods, so 2 stay missing
  // and the next is due at 3500 - 100 + 1200 = 4600.
  const int64_t missing = int64_t(mLives) - extraPeriods - 1;
  if (missing > 0) {
    mLives = int32_t(missing);
    // The next life keeps the phase of the clock, however long the app was closed.
    mNextTimeAddLive = now - late % mDeltaRefill + mDeltaRefill;
  } else {
    mLives = 0;
  }
  if (mLives != before) SetLivesProperty();
  SaveData();
}

void DataUser::LoseInGame() {
  const int64_t now = GameHelper::SystemCurrentSecond();
  if (now >= mLivesInfinity) {
    const int32_t before = mLives;
    mLives = mLives >= kMaxLives ? kMaxLives : mLives + 1;
    // A countdown already running is kept, so a second loss does not push the first life back.
    if (now >= mNextTimeAddLive) mNextTimeAddLive = now + mDeltaRefill;
    if (mLives == kMaxLives)
      Reschedule(NotifyIndex::OneLife, "One life is restored! ❤️", "Let's play! ❤️🔥", mDeltaRefill);
    Reschedule(NotifyIndex::FullLife, "Your lives are full! ❤️", "Enjoy the challenge now! 🧠",
               int64_t(mLives) * mDeltaRefill);
    if (mLives != before) SetLivesProperty();
  }
  engine::Prefs::Get().SetInt(KEY_LAST_PLAY, -1);
  winStreak = 0;
  GameHelper::SetFirUserProperty("win_streak", std::to_string(winStreak));
  if (loseStrike < std::numeric_limits<int32_t>::max()) ++loseStrike;
  GameHelper::SetFirUserProperty("lose_streak", std::to_string(loseStrike));
}

void DataUser::AddLivesByMinute(int32_t minute) {
  const int64_t now = GameHelper::SystemCurrentSecond();
  mLivesInfinity = SaturatingAdd(std::max(now, mLivesInfinity), int64_t(minute) * 60);
}
