#pragma once
// Why a command changed nothing. The caller decides what the player sees (the mini shop, a
// toast, nothing); the refusal is also logged once with its text.
#include <cstdint>

namespace economy {

enum class Refusal {
  None,
  NoSaveStore,         // no save store runs: nothing can be kept
  UnknownBooster,      // not Back, Key or Hidden
  BadAmount,           // a price or amount below what the command accepts
  NotEnoughGold,       // the balance is below the price
  GoldCap,             // the balance would pass the most the wallet holds
  BoosterCap,          // the count would pass the most a booster holds (99,999)
  NoBoosterLeft,       // spending a booster the player has none of
  LivesFull,           // refilling when no life is missing
  AdvertLimitReached,  // the gold adverts of the day are used up
  WinAlreadyCredited,  // the won level is no longer the player's level
  NoOrderId,           // a paid order without an id cannot be kept from repeating
  OrderCredited,       // that order was credited before
  UnknownProduct,      // a product this build does not sell
  NothingToCredit,     // a reward list with no element the wallet holds
  RewardGrantedToday,  // the daily reward of that date (or a later one) was granted
};

// A short English text for logs ("not enough gold").
const char* RefusalText(Refusal refusal);

// What a command did: nothing, for the reason given, or its change, saved once.
struct Outcome {
  Refusal refusal = Refusal::None;
  // The main amount credited or charged (gold, boosters, lives), for the caller's effects.
  int32_t amount = 0;

  bool Done() const { return refusal == Refusal::None; }
  explicit operator bool() const { return Done(); }
};

inline Outcome Refused(Refusal r) { return Outcome{r, 0}; }

}  // namespace economy
