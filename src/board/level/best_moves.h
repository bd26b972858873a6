#pragma once
// The shortest solution of every built-in board, as the validator's solver proved it,
// shipped with the levels as "datagame/best_moves.json" (written by `tindle-tools
// best-moves`; `tindle-tools validate` fails when it no longer matches the levels). A
// board with a lesson is counted along the lesson's steps (the Key lesson's move and Key
// use, the Hidden booster), since every player meeting the lesson plays them first.
//
//   {"format": "tindle-best-moves", "version": 1,
//    "boards": {"Level_12": {"moves": 31, "shortest": true, "digest": "<16 hex digits>"}, ...}}
//
// Each board carries the digest of the level text it was solved from: a downloaded level
// that replaced a built-in one has another text, so its best is not known rather than wrong.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct BoardBest {
  int32_t moves = 0;
  bool shortest = true;  // false: the search limit stopped it; `moves` is an upper bound
  uint64_t digest = 0;   // of the level text
};

using BestMovesTable = std::map<std::string, BoardBest>;  // by board name ("Level_12a")

namespace best_moves {

constexpr const char* kResource = "datagame/best_moves.json";
constexpr std::string_view kFormat = "tindle-best-moves";
constexpr int kVersion = 1;

// FNV-1a, 64 bits: stable across builds and machines, unlike std::hash.
uint64_t Digest(std::string_view text);

std::string Write(const BestMovesTable& table);
std::optional<BestMovesTable> Parse(std::string_view text, std::string* error);

// The table shipped with the game (read once; empty, and logged, when it does not read).
const BestMovesTable& Shipped();

// The best of a level played as these boards (name, text as loaded), in the order played:
// the sum of their shortest solutions, or nothing when a board is not in the table or its
// text is not the one the table was made from.
std::optional<int32_t> BestOf(const BestMovesTable& table, const std::vector<std::pair<std::string, std::string>>& boards);

}  // namespace best_moves
