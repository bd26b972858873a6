/*
 * Turns moves into their one-line text and back, and reads and writes whole replays. ParseReplay
 * cuts the text into lines and hands each to ParseMove, which leaves the two stack numbers to
 * ParseStack; the first bad line empties the result and ends the reading. What FormatReplay writes
 * parses back to the same moves as long as the stack numbers lie in 0..kMaxMoveStack and no
 * comment holds a line break.
 */
#include "board/model/move_text.h"

#include <charconv>

namespace board {
namespace {

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool ParseStack(std::string_view s, int& out) {
  s = Trim(s);
  // Three characters are enough for kMaxMoveStack; "007" still reads as 7.
  if (s.empty() || s.size() > 3) return false;
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The end test refuses leftovers: "3x" yields 3 but stops before the x.
  if (ec != std::errc() || end != s.data() + s.size() || value < 0 || value > kMaxMoveStack) return false;
  out = value;
  return true;
}

}  // namespace

std::string FormatMove(const Move& move) {
  switch (move.kind) {
    case MoveKind::Key: return "key";
    case MoveKind::Hidden: return "hidden";
    case MoveKind::Undo: return "undo";
    case MoveKind::Pour: break;
  }
  return std::to_string(move.from) + ">" + std::to_string(move.to);
}

bool ParseMove(std::string_view text, Move& out) {
  text = Trim(text);
  if (text == "key") return out = Move::Key(), true;
  if (text == "hidden") return out = Move::Hidden(), true;
  if (text == "undo") return out = Move::Undo(), true;
  const size_t arrow = text.find('>');
  if (arrow == std::string_view::npos) return false;
  int from = 0, to = 0;
  if (!ParseStack(text.substr(0, arrow), from) || !ParseStack(text.substr(arrow + 1), to)) return false;
  out = Move::Pour(from, to);
  return true;
}

Replay ParseReplay(std::string_view text) {
  Replay replay;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    // Without this case a last line lacking a newline would loop forever, since npos + 1 wraps to
    // 0.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before the skip below, so an error names the line as an editor numbers it.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    Move move;
    if (!ParseMove(line, move)) {
      replay.moves.clear();
      replay.error = "line " + std::to_string(lineNumber) + ": \"" + std::string(line.substr(0, 40)) +
                     "\" is not a move (expected FROM>TO, key, hidden or undo)";
      return replay;
    }
    replay.moves.push_back(move);
  }
  return replay;
}

std::string FormatReplay(const std::vector<Move>& moves, const std::vector<std::string>& comment) {
  std::string out;
  for (const std::string& line : comment) out += "# " + line + "\n";
  for (const Move& move : moves) out += FormatMove(move) + "\n";
  return out;
}

}  // namespace board
