#pragma once
// The replays kept in the data folder: every won board's moves, one file a board
// ("replays/Level_12.txt", "replays/Level_12a.txt" for its second stage), in the move text
// form, written atomically so a crash never leaves half a file.
#include <filesystem>
#include <string>
#include <vector>

#include "board/model/move_text.h"

namespace replay_files {

// The board's file name as the level files name it: Level_N, Level_Na, Level_Nb.
std::string BoardName(int levelIndex, int stage);
std::filesystem::path PathOf(const std::string& boardName);
// The moves as the game counts them: pours and Key uses (an undo or the Hidden booster is
// not a move).
int CountedMoves(const std::vector<board::Move>& moves);
// Keeps the moves of a won board, its first line saying how many moves won it; false
// (logged) when the disk refuses.
bool SaveWon(const std::string& boardName, const std::vector<board::Move>& moves);
// The same, only where no replay is kept or the kept one took more moves (a won level played
// again keeps its best); true when it was written.
bool SaveIfFewer(const std::string& boardName, const std::vector<board::Move>& moves);

}  // namespace replay_files
