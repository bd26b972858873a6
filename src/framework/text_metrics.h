#pragma once
// The size a text wants ("preferred size") at a font size, for layouts that fit their
// background to their text (toasts, badges). The window layer may install a measurer that
// asks the real font; without one the widths come from the advance widths of DejaVu Sans,
// the font the game draws with, so headless runs and tests lay out the same way.
#include <functional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace text_metrics {

// Width of the widest line and height of all lines, in the units of `fontSize`.
engine::Vec2 PreferredSize(std::string_view text, float fontSize, bool bold = false);

// Breaks lines at spaces so that no line is wider than `maxWidth` (a word longer than that
// keeps a line of its own).
std::string WrapToWidth(std::string_view text, float fontSize, bool bold, float maxWidth);

using Measurer = std::function<engine::Vec2(std::string_view line, float fontSize, bool bold)>;
// Measures one line; an empty function brings back the built-in widths.
void SetLineMeasurer(Measurer measurer);

// Height of one line, as a multiple of the font size.
inline constexpr float kLineHeight = 1.164f;

}  // namespace text_metrics
