#pragma once
// Shows what the data layer has to tell the player (player_notices) as toasts, in the
// game's language, one at a time and in order: a notice waits while the toast it would use
// is still on screen, so none is dropped.
#include <string>

#include "data/player_notices.h"
#include "engine/behaviour.h"

class NoticeToasts : public engine::Behaviour {
 public:
  // Long enough to read two sentences.
  static constexpr float kShowSeconds = 6;

  explicit NoticeToasts(std::string name = "NoticeToasts") : Behaviour(std::move(name)) {}
  void Update() override;

  // The notice's text in the current language (the English of the table without one).
  static std::string Text(const player_notices::Notice& notice);
};
