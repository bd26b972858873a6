#pragma once
// The ids of the platform store's products. What each gives is economy_table.h's.
#include <array>

namespace economy {

inline constexpr const char* kProductRemoveAdsBundle = "com.tindleblocks.removeadsbundle";
inline constexpr const char* kProductRemoveAds = "com.tindleblocks.removeads";
inline constexpr const char* kProductBeginner = "com.tindleblocks.beginnerbundle";
inline constexpr const char* kProductMini = "com.tindleblocks.minibundle";
inline constexpr const char* kProductMega = "com.tindleblocks.megabundle";
inline constexpr std::array<const char*, 6> kProductGoldPacks{
    "com.tindleblocks.goldpack1", "com.tindleblocks.goldpack2", "com.tindleblocks.goldpack3",
    "com.tindleblocks.goldpack4", "com.tindleblocks.goldpack5", "com.tindleblocks.goldpack6"};

}  // namespace economy
