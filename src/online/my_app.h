#pragma once
// MyApp: the application object of a run. It lives in the first scene and survives every
// scene change: it counts the days on which the game was started, keeps the advert and
// mechanic settings the native helper pushes (read back through the config getters), starts
// the advert system, schedules the daily reminders and runs the remote config fetch.
//
// The config getters are static: the settings belong to the run, and the screens read them
// whether or not an application object is up (a designer's level file, a test).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/economy/refusal.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/singleton.h"
#include "online/iap_model.h"

class MyApp : public SingletonX<MyApp> {
 public:
  explicit MyApp(std::string name = "MyApp");

  int32_t mOpenAtt = -1;      // 0 once the advert system was started; anything else keeps adverts off
  bool mIsRemoveAds = false;  // the player bought advert removal
  bool mIsRqNotify = false;   // daily reminders already asked for in this run
  int32_t mDayReturn = 0;     // distinct days, after the first, on which the game was started
  int32_t mSttConfig = 0;     // remote config: 0 not started, 1 config asked, 2 archive asked, 3 done

  // ---- Config getters (defaults when the pushed settings lack the key) -----------------
  static int32_t GetConfigViewAds();         // "ad_gold", 2
  static int32_t GetConfigAdsMechanic();     // "ad_type", 1
  static int32_t GetConfigMultipleLevels();  // "play_stack", 0
  static int32_t GetConfigNumBooster();      // "ad_booster", 3
  static int32_t GetConfigLevelShowInter();  // "ad_inter", 9
  static int32_t GetConfigDailyGold();       // "daily_gold", 50: the daily challenge's reward
  // Forgets the values read so far, as a new run would (tests).
  static void ResetConfigCache();

  // ---- Lifecycle -----------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Days of return and the starting user properties.
  void LoadConfig();
  // Daily reminders, asked by the level flow after some won levels.
  void RequestDeviceNotify();
  void CreateDailyNotify();
  // The start of the advert system (there is no tracking prompt on this platform).
  void RequestATT();
  void ActionATT();
  void OpenTrackATT(int32_t open);

  // ---- Messages of the native helper ---------------------------------------------------
  void nativeOnDataAB(const std::string& text);
  void nativeOnCfData(const std::string& text);
  void nativeOnGetStatusATT(const std::string& text);
  void nativeOnGrandNotify(const std::string& text);
  // The advert pacing: "maxVersion-seconds-tier-openAd-openAdDay".
  void nativeOnGetFull(const std::string& text);
  void nativeOnGetFullFail(const std::string& text);

  // ---- Remote config and level data (my_app_config.cpp, my_app_download.cpp) ----------
  static constexpr double kConfigWaitSeconds = 2;    // before the fetch, and between reachability checks
  static constexpr double kFetchTimeoutSeconds = 15;  // the whole transfer of one fetch
  // The limit this object's fetches use: kFetchTimeoutSeconds, shortened by tests of what a
  // time-out does so that they need not wait 15 s of real time.
  double fetchTimeoutSeconds = kFetchTimeoutSeconds;

  // The remote config fetch, started on the first frame.
  void StartConfigFetch();
  // The game's web fetch: stCB at once, then on the frame loop succCB(body) for a response
  // with a body, else failCB. No retry. Callbacks are dropped if this object goes first.
  void LoadData(const std::string& url, std::function<void()> stCB, std::function<void()> failCB,
                std::function<void(const std::string&)> succCB);
  // Reads a fetched config and hands a newer archive to ProcessNewData.
  void ParseConfig(const std::string& bytes);
  // Level data download: decides and starts it.
  void ProcessNewData(int32_t verData, int32_t minVerData, const std::string& link, int32_t numLevel);
  // Unpacks a downloaded archive; the version keys change only when every entry is in place.
  void UnZipData(const std::string& dt, int32_t verData, int32_t numLevel);

  // ---- Purchases (my_app_purchase.cpp) ------------------------------------------------
  // The product list (empty until the store's first answer), the one action waiting for it
  // and the one waiting for a purchase answer: a newer request replaces the older action.
  //
  // An order the store reports paid is credited here, whoever asked for it (the buyer
  // waiting, a buyer whose cell is gone, or nobody: an order paid while the game was closed,
  // answered again at start), exactly once: its id is kept in the save, written in the same
  // save as the credit, and only once that save is on the disk is the order acknowledged to
  // the store. The buyer's callback then only tells the cell.
  std::vector<IAPModel> mListIapModel;
  std::function<void()> mCbIAPInfo;
  std::function<void(const std::string& productId)> mCbPurchase;  // "" on failure
  std::string mPurchaseProduct;  // the product mCbPurchase waits for
  // With no answer after this long (unscaled seconds) the loading popup goes with the
  // network message and the buyer hears of a failure; an answer after that is still credited.
  static constexpr double kPurchaseTimeout = 60;
  // Credits one paid order: the order id with what its product gives, in one save (the store
  // side installs it). A refusal credits nothing and leaves the order unacknowledged, but for
  // OrderCredited (credited before), which is only acknowledged.
  using PurchaseDelivery = std::function<economy::Outcome(const std::string& productId, const std::string& orderId)>;
  static void SetPurchaseDelivery(PurchaseDelivery delivery);
  // The product ids in the order the store is asked for them.
  static const std::vector<std::string>& ProductIds();
  void registIAP();
  void RequestInfoIAP(std::function<void()> cbFn);
  std::string GetPriceFromProduct(const std::string& id) const;  // "" when unknown
  double GetOriginalPriceFromProduct(const std::string& id) const;  // 10 when unknown
  const IAPModel* GetIAPFromProduct(const std::string& id) const;
  // Nothing at all (the callback never runs) for a product without a price text.
  void RequestPurchase(const std::string& package, std::function<void(const std::string&)> cbPurchase);
  void OnIAPRemoveAds();
  void nativeOnGetInfoInapp(const std::string& text);
  void nativeOnResultProduct(const std::string& text);
  void nativeOnRestoreProduct(const std::string& text);
  void nativeOnRestoreFail(const std::string& text);
  void nativeOnAcknowledgeProduct(const std::string& text);
  // The purchase messages, the advert removal of the save and the price lookup of the
  // purchase event; run by Awake and undone by OnDestroy.
  void InstallPurchaseHooks();
  void RemovePurchaseHooks();

 private:
  void WaitForIAPInfo(std::function<void()> cbFn);
  static int32_t ReadSetting(int32_t& cache, const char* key, int32_t fallback);
  void RegisterNativeMessages();
  // Hands the native helper's message `method` to `handler` on the frame loop.
  void Route(const char* method, void (MyApp::*handler)(const std::string&));
  engine::Routine ConfigFetch(std::string url);
  void OnPaidOrder(const std::string& sku, const std::string& order);
  void EndPurchaseWait(const std::string& answer);
  engine::Routine PurchaseTimeout(int serial);
  int purchaseSerial_ = 0;
};

// Puts the application object into `scene` (the first scene); a second one removes itself.
MyApp* InstallMyApp(engine::Scene& scene);
