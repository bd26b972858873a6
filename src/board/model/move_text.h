#pragma once
// A move of the board as text, the one form the solver prints, the scripted driver takes
// and a replay file lists: "3>7" (tap stack 3, then stack 7; stacks numbered from 0 as in
// the level file), "key", "hidden" (the Key and Hidden boosters) and "undo" (the Back
// booster).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace board {

enum class MoveKind : uint8_t { Pour, Key, Hidden, Undo };

struct Move {
  MoveKind kind = MoveKind::Pour;
  int from = -1;  // Pour only
  int to = -1;    // Pour only

  static Move Pour(int from, int to) { return {MoveKind::Pour, from, to}; }
  static Move Key() { return {MoveKind::Key}; }
  static Move Hidden() { return {MoveKind::Hidden}; }
  static Move Undo() { return {MoveKind::Undo}; }

  bool operator==(const Move&) const = default;
};

// The highest stack number a move may name (the level format's stacks fit well below it).
constexpr int kMaxMoveStack = 255;

std::string FormatMove(const Move& move);
// Reads one move; surrounding blanks and blanks around '>' are allowed, the words are
// lower case. False (and `out` untouched) for anything else.
bool ParseMove(std::string_view text, Move& out);

// A replay file: one move a line; blank lines and lines starting with '#' are skipped.
struct Replay {
  std::vector<Move> moves;
  std::string error;  // empty when the whole text was read; else what and on which line
  bool Ok() const { return error.empty(); }
};

Replay ParseReplay(std::string_view text);
// `comment` lines (without their '#') come first, then a move a line.
std::string FormatReplay(const std::vector<Move>& moves, const std::vector<std::string>& comment = {});

}  // namespace board
