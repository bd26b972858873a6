#pragma once
// tindle-tools validate: checks every built-in level (and its stage files) as the game will
// load it: it reads, its kind is the catalogue's, a multi-stage level has both stages, its
// boards lay out and fit the camera, the lessons and introductions have what their scripts
// need, every board can be won without boosters, and the difficulty rises along the game
// with the hard levels clearly above their neighbours. One line per level, then a summary.
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kValidateCommandSummary = "Check every built-in level: kind, stages, layout, solvable, difficulty";

// `args` are the words after "validate". Exit codes: 0 every level passes, 1 some level or
// the difficulty curve fails, 2 bad arguments.
int RunValidateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
