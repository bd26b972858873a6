/*
 * Turns each refusal into the fixed text that wallet::LogRefusal puts after the command's name.
 * The texts are string literals, so the returned pointer stays valid and the caller frees nothing.
 */
#include "data/economy/refusal.h"

namespace economy {

const char* RefusalText(Refusal refusal) {
  // There is no default case, which lets a compiler warn when a new refusal has no text here.
  switch (refusal) {
    case Refusal::None: return "done";
    case Refusal::NoSaveStore: return "no save store is running";
    case Refusal::UnknownBooster: return "no such booster";
    case Refusal::BadAmount: return "the amount is not one the game pays or charges";
    case Refusal::NotEnoughGold: return "not enough gold";
    case Refusal::GoldCap: return "the wallet would hold more gold than it can";
    case Refusal::BoosterCap: return "the booster count would pass 99,999";
    case Refusal::NoBoosterLeft: return "no booster of that kind is left";
    case Refusal::LivesFull: return "no life is missing";
    case Refusal::AdvertLimitReached: return "the gold adverts of the day are used up";
    case Refusal::WinAlreadyCredited: return "that win was credited already";
    case Refusal::NoOrderId: return "the order has no id";
    case Refusal::OrderCredited: return "that order was credited before";
    case Refusal::UnknownProduct: return "this build does not sell that product";
    case Refusal::NothingToCredit: return "the reward list gives nothing the wallet holds";
    case Refusal::RewardGrantedToday: return "the daily reward of that date was granted already";
  }
  // Reached when the value matches no case, so the function still returns a usable string and not
  // null.
  return "refused";
}

}  // namespace economy
