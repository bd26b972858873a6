#pragma once
// Shows what the data layer has to tell the player (player_notices) as toasts, in the
// game's language, in order: a notice waits while the toast it would use is still on screen,
// so none is dropped, and while one of its own kind is still shown, so the same words never
// stand twice on screen.
#include <string>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "framework/player_notices.h"

class NoticeToasts : public engine::Behaviour {
 public:
  // Long enough to read two sentences.
  static constexpr float kShowSeconds = 6;

  explicit NoticeToasts(std::string name = "NoticeToasts") : Behaviour(std::move(name)) {}
  void Update() override;

  // The notice's text in the current language (the English of the table without one).
  static std::string Text(const player_notices::Notice& notice);

 private:
  std::vector<std::pair<std::string, double>> shownAt_;  // kind, when (unscaled seconds)
};
