#pragma once
// Every price and amount of the game's economy in one place: what a booster, a refill or a
// product costs or gives, what a win, an advert or the day's challenge pays. The popups show
// these numbers and the commands charge and credit them; nothing else holds its own copy.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "board/level/game_defs.h"
#include "data/data_user.h"
#include "data/economy/products.h"

namespace economy {

// ---- Gold prices -------------------------------------------------------------------------
// Boosters sold for gold in the buy-item popup, by BoosterItem (Back, Key, Hidden), and how
// many one purchase gives.
inline constexpr std::array<int32_t, 3> kBoosterPrices{450, 700, 950};
inline constexpr int32_t kBoostersPerPurchase = 3;
// All missing lives back at once (the store's GPRICE_LIVES).
inline constexpr int32_t kLivesRefillPrice = 450;

// ---- Gold paid -----------------------------------------------------------------------------
// The last stage of a level won.
inline constexpr int32_t kWinGold = 20;
// The victory popup's advert: as much again.
inline constexpr int32_t kVictoryAdvertGold = kWinGold;
// The buy-item popup's advert.
inline constexpr int32_t kBuyItemAdvertGold = 250;

// ---- Amounts the remote config may set -------------------------------------------------
// Its key in the config and what holds without it (or with a value the game cannot use).
struct ConfigAmount {
  const char* key;
  int32_t fallback;
};
// Boosters of the kind asked for, for an advert watched from an empty booster button.
inline constexpr ConfigAmount kBoostersPerAdvert{"ad_booster", 3};
// Gold adverts of the buy-item popup a player may watch in one local day.
inline constexpr ConfigAmount kGoldAdvertsPerDay{"ad_gold", 2};
// The daily challenge's reward, once per local calendar date.
inline constexpr ConfigAmount kDailyRewardGold{"daily_gold", 50};

// ---- Products of the platform store ----------------------------------------------------
// The gold of each gold pack, in the order above, as the game hub keeps it ("#"-joined).
inline constexpr const char* kGoldPackAmounts = "500#2500#5000#12500#25000#50000";

// What a product gives: its reward list, and for a one-time pack the pack it marks bought.
struct Product {
  std::string id;
  std::string rewards;
  std::optional<LimitedPackType> pack;
};
// The product of that id; none for an id the game does not sell. The gold packs' amounts are
// read from `goldPackAmounts` (the hub's text, which the remote config may change).
std::optional<Product> FindProduct(const std::string& id, const std::string& goldPackAmounts = kGoldPackAmounts);
// The n-th amount of a "#"-joined list ("" past its end).
std::string NthGoldPackAmount(const std::string& goldPackAmounts, size_t n);

}  // namespace economy
