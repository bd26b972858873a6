#pragma once
// The keys of the text table ("assets/localization.json") that the game asks for, by meaning.
// "{0}" and "{1}" in a text are filled by the caller (FormatText).
#include <initializer_list>
#include <string>
#include <string_view>

namespace text_keys {

// Advert and lives messages the code asks for directly.
inline constexpr const char* kNoAdvert = "145";          // a rewarded advert cannot start
inline constexpr const char* kAdvertClosedEarly = "146";  // closed before its end
inline constexpr const char* kLivesFull = "147";          // lives are already full

// Captions of screens and popups.
inline constexpr const char* kLevelN = "100";       // "Level {0}"
inline constexpr const char* kLevelNCaps = "101";   // "LEVEL {0}"
inline constexpr const char* kPlay = "102";
inline constexpr const char* kContinue = "103";
inline constexpr const char* kRetry = "104";
inline constexpr const char* kHome = "105";
inline constexpr const char* kSettings = "106";
inline constexpr const char* kMusic = "107";
inline constexpr const char* kSound = "108";
inline constexpr const char* kVibration = "109";
inline constexpr const char* kLanguage = "110";
inline constexpr const char* kPrivacyPolicy = "111";
inline constexpr const char* kTermsOfService = "112";
inline constexpr const char* kAccept = "113";
inline constexpr const char* kComingSoon = "114";
inline constexpr const char* kShop = "115";
inline constexpr const char* kPolicyBody = "116";
inline constexpr const char* kVictory = "117";
inline constexpr const char* kLevelComplete = "118";
inline constexpr const char* kGiveUp = "119";
inline constexpr const char* kLoseALife = "120";
inline constexpr const char* kRestartLevel = "121";
inline constexpr const char* kLeaveLevel = "122";
inline constexpr const char* kMoreLives = "123";
inline constexpr const char* kRefillLives = "124";
inline constexpr const char* kNextLifeIn = "125";
inline constexpr const char* kFull = "126";
inline constexpr const char* kFree = "127";
inline constexpr const char* kBuy = "128";
inline constexpr const char* kGetMore = "129";
inline constexpr const char* kBoosterBack = "130";
inline constexpr const char* kBoosterBackInfo = "131";
inline constexpr const char* kBoosterKey = "132";
inline constexpr const char* kBoosterKeyInfo = "133";
inline constexpr const char* kBoosterHidden = "134";
inline constexpr const char* kBoosterHiddenInfo = "135";
inline constexpr const char* kRewards = "136";
inline constexpr const char* kClaim = "137";
inline constexpr const char* kTimesN = "138";       // "x{0}"
inline constexpr const char* kWatchVideo = "139";
inline constexpr const char* kPlusGold = "140";     // "+{0} Gold"
inline constexpr const char* kRemovedAds = "141";
inline constexpr const char* kRemoveAds = "142";
inline constexpr const char* kNoAds = "143";
inline constexpr const char* kBestValue = "144";
inline constexpr const char* kStageN = "148";
inline constexpr const char* kUnlimitedLives = "149";
inline constexpr const char* kMinutesN = "150";     // "{0}m"
inline constexpr const char* kGold = "151";
inline constexpr const char* kLives = "152";
inline constexpr const char* kOutOfGold = "153";
inline constexpr const char* kBuyFail = "154";
inline constexpr const char* kLoading = "155";

// Lesson hints of the first levels, in the order of their idText (0..3), then the boosters.
inline constexpr const char* kTutFirst[4] = {"160", "161", "162", "163"};
inline constexpr const char* kTutKey = "164";
inline constexpr const char* kTutHidden = "165";

// Mechanic introductions: title and one-line explanation, in the order storage, special
// colour, spawner, reloader, ice, curtain, maple.
inline constexpr const char* kIntroTitle[7] = {"170", "171", "172", "173", "174", "175", "176"};
inline constexpr const char* kIntroInfo[7] = {"180", "181", "182", "183", "184", "185", "186"};
inline constexpr const char* kIntroGotIt = "187";  // the button that closes an introduction

// Shop packs.
inline constexpr const char* kBeginnerBundle = "190";
inline constexpr const char* kMiniBundle = "191";
inline constexpr const char* kMegaBundle = "192";
inline constexpr const char* kGoldPack = "193";
inline constexpr const char* kLimitedOffer = "194";

}  // namespace text_keys

// Replaces "{0}", "{1}", ... with the arguments, as the texts of the table expect.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);
