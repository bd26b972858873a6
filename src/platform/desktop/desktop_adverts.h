#pragma once
// DesktopAdverts: the advert network of the desktop build. There is no network to ask, so the
// adverts are the game's own house cards: an interstitial or rewarded advert (and the
// open-app advert) covers the window with a card promoting one of the game's features, a
// countdown and, once it may be closed, a close button "btnCloseAd"; a banner is a strip at
// the bottom of the window that the safe area makes room for.
//
// The native helper asks for adverts on the frame loop and answers through its own thread;
// the overlay is drawn by this node, which lives in the run's persistent scene above every
// interface but the toasts. Closing reports what a device would: a rewarded advert closed
// before its countdown ends gives 4, after it 5; an interstitial's close gives 7; the
// open-app advert reports "1" when it covers the game and "0" when it goes.
//
// "desktop_adverts.json" in the data folder sets the behaviour, for tests and scripted runs:
//   {"available": true,           // false: no advert is ever ready
//    "dismiss": "player",         // "player": only btnCloseAd closes; "early": closed as soon
//                                 //   as it may be; "end": closes itself when its countdown
//                                 //   ends; "never": never dismissed
//    "interstitialSeconds": 5, "rewardedSeconds": 15, "rewardedClosableAfter": 5,
//    "openAdSeconds": 3, "banner": true}
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/scene.h"

class GM_Button;

struct DesktopAdvertSettings {
  enum class Dismiss { Player, Early, End, Never };
  bool available = true;
  Dismiss dismiss = Dismiss::Player;
  double interstitialSeconds = 5;
  double rewardedSeconds = 15;
  double rewardedClosableAfter = 5;
  double openAdSeconds = 3;
  bool banner = true;
};

inline constexpr const char* kDesktopAdvertsFile = "desktop_adverts.json";

// The settings of `dataFolder`'s file; defaults when it is missing, and a log line for a
// file or a value that cannot be used.
DesktopAdvertSettings LoadDesktopAdvertSettings(const std::filesystem::path& dataFolder);

class DesktopAdverts : public engine::Behaviour {
 public:
  enum class Kind { None, Interstitial, Rewarded, OpenApp };
  // How the answers leave: (receiver, method, text), sent from the helper's thread.
  using Reply = std::function<void(const char* receiver, const char* method, std::string text)>;

  static constexpr int kSortingOrder = 950;  // above the loading cover (900), below the toasts (1000)
  static constexpr float kBannerUnits = 150;  // the strip's height in canvas units

  explicit DesktopAdverts(std::string name = "DesktopAdverts");

  void SetReply(Reply reply);
  void SetSettings(DesktopAdvertSettings settings);
  DesktopAdvertSettings Settings() const;

  // ---- The helper's calls --------------------------------------------------------------
  // True when the advert starts ("about to show" is answered at once). False when adverts
  // are unavailable or another one is on screen.
  bool ShowFull(int placement, const std::string& position);
  bool ShowGift(int placement, const std::string& position);
  void ShowOpenAd();
  void ShowBanner();
  void HideBanner();
  bool IsShowingBanner() const;
  int BannerHeightPixels() const;

  // ---- What is on screen ---------------------------------------------------------------
  Kind Showing() const;
  double SecondsLeft() const;  // of the countdown
  bool Closable() const;
  // Closes the advert on screen as the close button does; false when none may be closed.
  bool Close();
  nlohmann::json Dump() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Advert {
    Kind kind = Kind::None;
    int placement = 0;
    std::string position;
    double elapsed = 0;
    int card = 0;  // which feature the house card promotes
  };
  bool Start(Kind kind, int placement, const std::string& position);
  void Finish(int state);  // the close's answer and the overlay going
  void Send(const char* receiver, const char* method, std::string text) const;
  double Duration(Kind kind) const;
  double ClosableAt(Kind kind) const;
  void BuildOverlay();
  void ShowCard();
  void Refresh();

  mutable std::mutex lock_;
  DesktopAdvertSettings settings_;
  Reply reply_;
  Advert current_;
  bool banner_ = false;
  int shownCount_ = 0;
  int cardsShown_ = 0;
  bool dirty_ = false;  // the overlay must be rebuilt for a new advert

  engine::Canvas* canvas_ = nullptr;
  engine::Node* overlay_ = nullptr;
  engine::TextLabel* tag_ = nullptr;
  engine::TextLabel* title_ = nullptr;
  engine::TextLabel* body_ = nullptr;
  engine::TextLabel* countdown_ = nullptr;
  engine::Image* picture_ = nullptr;
  GM_Button* close_ = nullptr;
  engine::Image* banner_strip_ = nullptr;
};

// Puts the adverts' overlay into `scene` (the persistent one).
DesktopAdverts* InstallDesktopAdverts(engine::Scene& scene, DesktopAdvertSettings settings);
