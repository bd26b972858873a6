#pragma once
// NativeHelper: the platform's side of adverts, analytics, notifications, the store page,
// purchases and vibration. The game never calls it directly: it goes through the static
// wrappers AdsHelper and GameHelper, which forward to the helper installed in NativeBridge.
//
// Calls are made on the frame loop. Replies are not results: a helper answers later, from
// any thread, by sending a NativeMessage (receiver object, method name, text) through
// NativeBridge::Send, which hands it to the frame loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The scene objects that receive the helper's messages.
inline constexpr const char* kReceiverMyApp = "MyApp";
inline constexpr const char* kReceiverAdsManager = "AdsManager";

struct NativeMessage {
  std::string receiver;  // kReceiverMyApp or kReceiverAdsManager
  std::string method;    // e.g. "nativeOnShowFull"
  std::string text;      // the method's one text argument, possibly empty
};

class NativeHelper {
 public:
  virtual ~NativeHelper() = default;

  // ---- AdsHelper ------------------------------------------------------------------------
  // bottomInset: the bottom safe-area inset in pixels, rounded up.
  virtual void initAds(int bottomInset, bool isRqChl, int tierAds) = 0;
  virtual void requestBanner() = 0;
  virtual void requestOpenAd() = 0;
  virtual void showOpenAd() = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual bool isShowingBanner() = 0;
  virtual int getHeightBanner() = 0;  // pixels
  virtual void requestAdsFull(int placement) = 0;
  virtual void requestAdsGift(int placement) = 0;
  // True when the advert starts; its results follow as "nativeOnShowFull"/"nativeOnShowGift".
  virtual bool showFullWithType(int placement, const std::string& position) = 0;
  virtual bool showGiftWithType(int placement, const std::string& position) = 0;
  // Whether a rewarded advert could be shown now, so that an offer of one is not made in
  // vain; a helper that cannot tell says yes.
  virtual bool isGiftReady(int placement) {
    (void)placement;
    return true;
  }

  // ---- GameHelper -----------------------------------------------------------------------
  virtual void rate() = 0;
  virtual void registObserver() = 0;
  virtual void getIdxShowAds() = 0;  // answered by "nativeOnGetFull" or "nativeOnGetFullFail"
  virtual bool getReboot() = 0;      // true: the daily notifications must be scheduled again
  virtual void vibrationTime(int64_t milliseconds, int amplitude) = 0;  // amplitude -1: default
  virtual void logAFEvent(const std::string& event, const std::string& text) = 0;
  virtual void logFirEventWithParams(const std::string& event, const std::string& paramsJson) = 0;
  virtual void setFirUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void notificationDaily(const std::string& title, const std::string& body, int hour, int minute, int id) = 0;
  virtual void notificationEvent(const std::string& title, const std::string& body, int64_t delaySeconds, int id) = 0;
  virtual void notificationRemove(int id) = 0;
  virtual void requestInfoIAP(const std::string& productIds) = 0;  // ids joined by "-"
  virtual void purchaseProduct(const std::string& productId) = 0;
  // The game has credited the order and saved the credit: the store may consider it
  // delivered ("nativeOnAcknowledgeProduct" follows). A store that needs no acknowledgement
  // ignores it.
  virtual void acknowledgeProduct(const std::string& orderId) { (void)orderId; }
};

// NativeBridge: holds the current native helper and routes its messages to the game.
//
// Receivers ("MyApp", "AdsManager") register one handler per method name. A helper sends a
// message from whatever thread it answers on; the bridge queues it on the Loom, and the
// handler runs on the frame loop of the next frame. A message nobody receives is logged and
// dropped: the helper is outside the game and may send what this build does not know.
class NativeBridge {
 public:
  using Handler = std::function<void(const std::string& text)>;

  // Frame loop. The helper stays owned by the caller and must outlive its installation;
  // installing one also makes sure a Loom exists before the helper's threads answer.
  static void SetHelper(NativeHelper* helper);
  static NativeHelper* Helper();
  // The helper for a wrapper's call, or nullptr: without a helper the call is skipped, and
  // the first skip (until a helper is installed) says so in the log.
  static NativeHelper* HelperFor(std::string_view call);

  // Frame loop. A later registration for the same receiver and method replaces the earlier
  // one; Unregister(owner) drops every handler registered with that owner.
  static void Register(const std::string& receiver, const std::string& method, Handler handler,
                       const void* owner = nullptr);
  static void Unregister(const void* owner);
  static bool HasHandler(const std::string& receiver, const std::string& method);
  // No helper and no handlers, as at the start of a run.
  static void Reset();

  // Any thread: deliver on the frame loop, after the messages sent before it.
  static void Send(NativeMessage message);
  static void Send(std::string receiver, std::string method, std::string text);

  // Frame loop: run the message's handler now. False (and a log line) when nobody takes it.
  static bool Deliver(const NativeMessage& message);

  // Any thread. A helper holds the token while work that will answer is under way (the file
  // write before a purchase answer, an advert stand-in's reply); with the messages sent and
  // not yet delivered, that is what AnswersAwaited() counts. A run on a virtual clock keeps
  // real time meanwhile, so the answer lands when it would for a player.
  static std::shared_ptr<void> AwaitAnswer();
  static bool AnswersAwaited();
};
