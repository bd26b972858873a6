#pragma once
// TextInfinityTime: the lives counter of the main screen. It shows the lives state every
// frame — the hearts left and the time to the next one while lives refill, the time left of
// unlimited lives, or "Full" — brings lives back when their time has come, and opens the
// more-lives popup when tapped while lives refill.
#include <array>
#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/display.h"

class DataUser;
class GM_Button;

enum class GameHeartState : int { Full = 0, Infinity = 1, Refilling = 2 };

class TextInfinityTime : public engine::Behaviour {
 public:
  explicit TextInfinityTime(std::string name = "TextInfinityTime") : Behaviour(std::move(name)) {}

  // Scene values.
  GameHeartState heartState = GameHeartState::Full;
  engine::TextLabel* txt = nullptr;        // the timer, or "Full"
  engine::TextLabel* txtNormal = nullptr;  // the count of lives
  engine::Node* objAdd = nullptr;          // the invitation to buy lives
  engine::Image* imgHeart = nullptr;
  std::array<engine::ArtRef, 2> sprHearts{};  // 0 a normal heart, 1 the unlimited heart
  GM_Button* btnOpen = nullptr;               // the counter's tap target
  int64_t mTimeEnd = 0;
  DataUser* dataUser = nullptr;  // found in the save store when not set

  void Start() override;
  void Update() override;

  // The state of `user` now (unlimited lives first, then full, else refilling).
  static GameHeartState StateOf(const DataUser& user);
  // Shows the current state; run every frame.
  void Refresh();
  // The more-lives popup, only while lives refill.
  void OpenMiniShopLive();

 private:
  DataUser* User();
};

// The heart with the unlimited sign, for sprHearts[1].
engine::ArtRef InfinityHeartArt();

// The lives counter's look: a dark pill (the button named `buttonName`) with the heart and
// its count on the left, the timer, and a green "+" (objAdd) on the right.
TextInfinityTime* BuildLivesCounter(engine::Node* parent, const std::string& buttonName, engine::Vec3 position);
