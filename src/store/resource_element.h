#pragma once
// ResourceElement: one resource counter of the interface (the gold of the main screen's bar).
// A plain record held by the panel that shows it; its counting runs as a routine on the
// behaviour handed in (`monoBehaviour`), so it stops with that panel.
//
// The counter shows a whole number; LerpValue counts from what it shows now, so a second count
// started mid-way carries on from the number on screen instead of jumping back.
#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/routine.h"
#include "framework/gm_global_event.h"

class GM_Button;

struct ResourceElement {
  static constexpr float kLerpSeconds = 1;

  MainResource mRes = MainResource::Gold;
  engine::TextLabel* txtValue = nullptr;
  engine::Behaviour* monoBehaviour = nullptr;

  // Shows the current balance of the counter's resource at once (stopping a count).
  void ForceSnapValue(engine::Behaviour* runner);
  // Counts from the number shown to `target` over one second of game time.
  void LerpValue(int32_t target, engine::Behaviour* runner);
  // Shows `value` at once (stopping a count).
  void SetValue(int32_t value);

  // The number the counter shows (0 when it shows none).
  int32_t ShownValue() const;
  bool IsCounting() const { return counting_.IsRunning(); }

  // The current balance of a resource in the wallet (0 without a save store).
  static int32_t CurrentValue(MainResource res);

 private:
  void Stop();
  engine::RoutineHandle counting_;
};

// The look of a gold counter: a dark pill (the button named `buttonName`, the way to more gold)
// with the coin on its left, the number, and a green "+" on its right. Returns the counter
// bound to its label; `coinIcon` and `button` receive the coin image and the button.
ResourceElement BuildGoldCounter(engine::Node* parent, const std::string& buttonName, engine::Vec3 position,
                                 engine::Image** coinIcon, GM_Button** button);

// The green "+" badge of the resource bar's counters.
engine::ArtRef PlusBadgeArt();
