#pragma once
// Colours written the way web pages write them: "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"
// (hexadecimal digits in either case), or one of the basic colour names ("red", "teal", ...).
#include <optional>
#include <string_view>

#include "engine/math.h"

std::optional<engine::Color> ParseHtmlColor(std::string_view text);
