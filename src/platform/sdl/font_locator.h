#pragma once
// Where the game's font lives on this machine: DejaVu Sans (regular or bold) at its usual
// Debian path, or wherever fontconfig says it is.
#include <string>

namespace platform {

// The font file, or "" when neither the usual paths nor fontconfig know one.
std::string FindFontFile(bool bold);

}  // namespace platform
