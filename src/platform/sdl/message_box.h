#pragma once
// A message for a player who started the game from a launcher and sees no terminal: a small
// window of the desktop's own, shown before (or without) the game's window.
#include <string>

namespace platform {

// Waits for the player to close it. False when no box can be shown (no display): the caller
// has written the same text to the log already.
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace platform
