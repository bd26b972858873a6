#pragma once
// The small round badge that names a gamepad button beside what it works: "A" on the lit
// button of a popup, "X" on the Back booster. Shown only while a pad is in use.
#include "engine/display.h"
#include "engine/math.h"
#include "framework/pad_actions.h"

namespace pad_badge {

// The badge's picture: a coloured disc for a face button, a dark pill for the others.
engine::ArtRef Art(PadAction action);
// Its width for a badge `height` tall: a pill is wider for a longer caption.
float Width(PadAction action, float height);

// An interface badge under `parent`, its middle at `at` in the parent's canvas units; it
// takes no taps. Named "PadBadge".
engine::Node* Add(engine::Node& parent, PadAction action, engine::Vec2 at, float height = 62);

}  // namespace pad_badge
