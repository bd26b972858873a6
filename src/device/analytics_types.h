#pragma once
// What the analytics events of GameHelper are made of: the entries of one earn or spend
// event, and the fixed texts the game passes as reasons, locations and placements.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One entry of an earn or spend event. Type and name are reported lower-case.
struct ResourceLog {
  std::string mType;
  std::string mName;
  int32_t mAmount = 0;
  std::string mReason;
  std::string mPosition;

  ResourceLog(std::string type, std::string name, int32_t amount, std::string reason, std::string position)
      : mType(Lower(std::move(type))),
        mName(Lower(std::move(name))),
        mAmount(amount),
        mReason(std::move(reason)),
        mPosition(std::move(position)) {}

 private:
  static std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
  }
};

// One earn or spend event; emptied once it is sent.
struct ResourceLogs {
  std::vector<ResourceLog> mLsLog;
  void AddLog(ResourceLog item) { mLsLog.push_back(std::move(item)); }
};

struct ReasonTracking {
  static constexpr const char* PURCHASE = "purchase";
  static constexpr const char* REWARDS_VICTORY_ADS = "reward_victory_ads";
  static constexpr const char* CONSUME_BOOSTER = "consume_using_booster";
  static constexpr const char* CONSUME_BUY_BOOSTER = "consume_buy_booster";
  static constexpr const char* CONSUME_BUY_LIVES = "consume_buy_lives";
};

struct KeyTrackings {
  static constexpr const char* Shop = "Shop";
  static constexpr const char* MainScreen = "MainScreen";
  static constexpr const char* MiniShop = "MiniShop";
};

struct LocaltionTrackings {
  static constexpr const char* GamePlay = "GamePlay";
  static constexpr const char* MAIN_MENU = "MainMenu";
  static constexpr const char* SHOP = "Shop";
};

struct PositionTrackings {
  static constexpr const char* AddItemBack = "AddItemBack";
  static constexpr const char* AddItemKey = "AddItemKey";
  static constexpr const char* AddItemHidden = "AddItemHidden";
};

// The US-dollar price of a product of the store's product list; nothing when the product is
// not in the list; a negative value when it has no dollar price (no currency, unknown code).
using ProductPriceUsd = std::function<std::optional<double>(const std::string& productId)>;
