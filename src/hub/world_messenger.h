#pragma once
// WorldMessenger: the game hub. One object for the whole run of the game, kept across scene
// changes: the level catalogue (which levels are hard, which introduce a mechanic), the item
// icons, and the static values that carry results from one scene to the next.
//
// The catalogue is two texts that the scene may replace before the hub first runs; they are
// parsed once, then read through the lists.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/level/game_defs.h"
#include "board/level/level_catalogue.h"
#include "data/economy/economy_table.h"
#include "engine/display.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "framework/singleton.h"

class RewardData;
class UiElementInShopPack;

class WorldMessenger : public SingletonX<WorldMessenger> {
 public:
  // Level kind codes, as the level map shows them.
  static constexpr int32_t CFG_LEVEL_NORMAL = LevelKind::CFG_LEVEL_NORMAL;
  static constexpr int32_t CFG_LEVEL_STACK = LevelKind::CFG_LEVEL_STACK;
  static constexpr int32_t CFG_LEVEL_SPECIAL = LevelKind::CFG_LEVEL_SPECIAL;
  static constexpr int32_t CFG_LEVEL_SPAWNER = LevelKind::CFG_LEVEL_SPAWNER;
  static constexpr int32_t CFG_LEVEL_MATCH_COLOR = LevelKind::CFG_LEVEL_MATCH_COLOR;
  static constexpr int32_t CFG_LEVEL_CURTAIN = LevelKind::CFG_LEVEL_CURTAIN;
  static constexpr int32_t CFG_LEVEL_ICE = LevelKind::CFG_LEVEL_ICE;
  static constexpr int32_t CFG_LEVEL_MAPPLE = LevelKind::CFG_LEVEL_MAPPLE;

  // The built-in catalogue (board/level/level_catalogue.h).
  static constexpr const char* kDefaultConfigLevels = kBuiltInConfigLevels;
  static constexpr const char* kDefaultConfigHard = kBuiltInConfigHard;

  // An item icon: the picture shown for item id mId.
  struct ItemIcon {
    int32_t mId = 0;
    engine::ArtRef spr;
  };

  explicit WorldMessenger(std::string name = "WorldMessenger");

  // ---- Scene values ----------------------------------------------------------------------
  std::string configLevels = kDefaultConfigLevels;
  std::string configHard = kDefaultConfigHard;
  std::vector<ItemIcon> dataItem;  // the item pictures of reward lists (DefaultItemIcons)
  // The small item-and-amount view of pack contents (SpawnVisualItemList).
  std::function<std::unique_ptr<UiElementInShopPack>()> elementInShopPack;
  // Where flying gold, lives and level rewards land; set by the screens that show them.
  engine::Weak<engine::Node> mCoinTop, mLiveTop, mPlayBtn;
  // A development build saves all player data on the space key.
  bool developmentBuild = false;

  // ---- Parsed catalogue ------------------------------------------------------------------
  std::vector<int32_t> listConfigLevels;
  std::vector<int32_t> listConfigLevelsHard;

  // ---- Shared state of the whole run (none of it saved) ----------------------------------
  inline static bool isInPlayScene = false;
  inline static bool isFirstPlay = true;
  inline static bool isEffectCoin = false;
  inline static int32_t moreGold = economy::kWinGold;
  inline static std::string mDataMiniGold = economy::kGoldPackAmounts;
  // Back to the values of a fresh launch.
  static void ResetSharedValues();

  // ---- Lifecycle -------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- Catalogue -------------------------------------------------------------------------
  void LoadConfigLevels();
  void LoadConfigHard();
  // `level` is the zero-based level index.
  bool IsLevelHard(int32_t level) const;
  // The kind code of a zero-based level index; a level past the list is normal.
  int32_t GetLevelKind(int32_t level) const;
  // The icon of an item id; none for an id the table does not have.
  engine::ArtRef GetItemSprite(int32_t id) const;

  // ---- Rewards -----------------------------------------------------------------------------
  // Grants a reward list: one earn event, then the reward popup, which credits, saves, shows
  // the items and runs actionEndRw when it closes. Where no reward popup can open (a scene
  // without a panel manager) the list is still credited and saved, and actionEndRw runs.
  void GetRw(const RewardData& rewardData, std::function<void()> actionEndRw, const std::string& loc,
             const std::string& reason);
  // One elementInShopPack view under `holder` per element of the list, in order; the views,
  // for the caller to lay out.
  std::vector<UiElementInShopPack*> SpawnVisualItemList(const std::string& mInput, engine::Node* holder);
};

// Puts the hub into `scene` (the first scene, or the persistent one); a second hub removes
// itself, so calling this again after a scene change is harmless.
WorldMessenger* InstallWorldMessenger(engine::Scene& scene);
