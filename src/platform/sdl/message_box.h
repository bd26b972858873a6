#pragma once
// A message for a player who started the game from a launcher and sees no terminal: the
// desktop's own message box, or where the desktop has none (no dialog tool, no X fonts) a
// small window of ours with the text and an OK button. Shown before, or instead of, the
// game's window.
#include <string>

namespace platform {

// Waits for the player to close it. False when no box can be shown (no display, or only an
// invisible stand-in driver): the caller has written the same text to the log already.
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace platform
