#pragma once
// The catalogue's lists are written as text: integers separated by commas. A piece that is
// not an integer (an empty piece after the final comma, a typo, an out-of-range number) is
// skipped, so one bad entry never costs the rest of the list.
#include <cstdint>
#include <string_view>
#include <vector>

std::vector<int32_t> ParseConfigList(std::string_view text);
