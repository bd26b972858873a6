#pragma once
// The ids of the platform store's products, as the economy's table names them. The ids
// themselves are the installation's (device/config.h); what each gives is economy_table.h's.
#include <array>

#include "device/config.h"

namespace economy {

inline constexpr const char* kProductRemoveAdsBundle = Config::PACK_REMOVE_ADS_BUNDLE;
inline constexpr const char* kProductRemoveAds = Config::PACK_REMOVE_ADS;
inline constexpr const char* kProductBeginner = Config::PACK_BEGINNER;
inline constexpr const char* kProductMini = Config::PACK_MINI;
inline constexpr const char* kProductMega = Config::PACK_MEGA;
inline constexpr std::array<const char*, 6> kProductGoldPacks{Config::GOLD_SHOP_1, Config::GOLD_SHOP_2,
                                                              Config::GOLD_SHOP_3, Config::GOLD_SHOP_4,
                                                              Config::GOLD_SHOP_5, Config::GOLD_SHOP_6};

}  // namespace economy
