/*
 * Finds what a product id gives: a one-time pack's fixed reward list with its pack type, or for a
 * gold pack a list built from the amount at the same position in the "#"-joined text.
 */
#include "data/economy/economy_table.h"

namespace economy {

namespace {

struct PackProduct {
  const char* id;
  LimitedPackType type;
  const char* rewards;
};

// The one-time packs of the shop: their reward lists.
constexpr PackProduct kPacks[] = {
    {kProductBeginner, LimitedPackType::Beginner, "3,3000-4,60"},
    {kProductMini, LimitedPackType::Mini, "3,5000-4,180-0,6-1,6-2,6"},
    {kProductMega, LimitedPackType::Mega, "3,8000-4,360-0,12-1,12-2,12"},
    {kProductRemoveAds, LimitedPackType::NoAds, "5,1"},
    {kProductRemoveAdsBundle, LimitedPackType::NoAdsBundle, "3,600-0,3-1,3-2,3-5,1"},
};

}  // namespace

// Skips n separators and cuts up to the next one: n = 1 in "500#2500#5000" starts at 4 and takes 4
// characters. For the last amount find gives npos, and substr stops at the end of the text.
std::string NthGoldPackAmount(const std::string& amounts, size_t n) {
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    start = amounts.find('#', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  return amounts.substr(start, amounts.find('#', start) - start);
}

std::optional<Product> FindProduct(const std::string& id, const std::string& goldPackAmounts) {
  for (const PackProduct& p : kPacks)
    if (id == p.id) return Product{id, p.rewards, p.type};
  for (size_t i = 0; i < kProductGoldPacks.size(); ++i)
    if (id == kProductGoldPacks[i]) {
      const std::string amount = NthGoldPackAmount(goldPackAmounts, i);
      // A known id without an amount counts as no product, so no reward list ends in a bare "3,".
      if (amount.empty()) return std::nullopt;
      return Product{id, "3," + amount, std::nullopt};
    }
  return std::nullopt;
}

}  // namespace economy
