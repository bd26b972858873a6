/*
 * Turns script text into a list of commands, one for each line that is neither blank nor a
 * comment. A line is checked for control bytes, split into words and matched on its first word;
 * each branch then checks its operands and fills just the ScriptCommand fields its operation uses.
 * Parsing is all or nothing: the first bad line discards the commands gathered so far. Key and pad
 * names become engine codes here, so a misspelt name fails before the run begins.
 */
#include "app/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "board/model/move_text.h"
#include "engine/input.h"

namespace {

// Splits at runs of whitespace, so no word is ever empty and a blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word must be a number: "3x" fails because parsing stops before its end, and "2.5"
// fails for an integer. from_chars ignores the locale and takes no leading space or plus sign.
template <class T>
bool ParseNumber(const std::string& s, T* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative values, which a plain char may hold
  // for bytes above 0x7f.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The line as an error message may quote it: control bytes escaped, never raw.
std::string Printable(const std::string& line) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (char ch : line) {
    const auto c = static_cast<unsigned char>(ch);
    // Byte 0x1b becomes \x1b: the high four bits pick '1', the low four 'b'. A tab is escaped here
    // as well, although HasControlByte accepts it.
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// Bytes from 0x80 up pass, so UTF-8 text in names and paths is accepted.
bool HasControlByte(const std::string& line) {
  for (char ch : line) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

// Strips one modifier per call and recurses on the rest: "ctrl+shift+tab" yields the tab code with
// both flags set, in either order of modifiers. An unknown key after a modifier gives 0, not the
// bare flag.
int KeyCodeFromName(const std::string& raw) {
  // "ctrl+z", "shift+tab": the modifiers in front, then the key.
  for (auto [prefix, flag] : {std::pair{"ctrl+", int(engine::KeyCtrl)}, std::pair{"shift+", int(engine::KeyShift)}}) {
    const std::string p = prefix;
    if (raw.size() > p.size() && Lower(raw.substr(0, p.size())) == p) {
      const int key = KeyCodeFromName(raw.substr(p.size()));
      return key ? (key | flag) : 0;
    }
  }
  // Letters fold to lower case, so "Z" and "z" give the same code; a capital does not add the
  // shift flag.
  if (raw.size() == 1) {
    unsigned char c = static_cast<unsigned char>(raw[0]);
    return std::isprint(c) ? std::tolower(c) : 0;
  }
  std::string n = Lower(raw);
  static const std::pair<const char*, int> kNames[] = {
      {"escape", engine::KeyEscape}, {"esc", engine::KeyEscape},   {"return", engine::KeyReturn},
      {"enter", engine::KeyReturn},  {"space", engine::KeySpace},  {"backspace", engine::KeyBackspace},
      {"tab", engine::KeyTab},       {"left", engine::KeyLeft},    {"right", engine::KeyRight},
      {"up", engine::KeyUp},         {"down", engine::KeyDown},    {"f1", engine::KeyF1},
      {"f2", engine::KeyF2},         {"f3", engine::KeyF3},        {"f4", engine::KeyF4},
      {"f5", engine::KeyF5},
  };
  for (auto& [name, code] : kNames)
    if (n == name) return code;
  return 0;
}

int PadButtonFromName(const std::string& raw) {
  using engine::PadButton;
  static const std::pair<const char*, PadButton> kNames[] = {
      {"a", PadButton::A},       {"b", PadButton::B},        {"x", PadButton::X},
      {"y", PadButton::Y},       {"start", PadButton::Start}, {"back", PadButton::Back},
      {"lb", PadButton::LeftShoulder}, {"rb", PadButton::RightShoulder}, {"up", PadButton::Up},
      {"down", PadButton::Down}, {"left", PadButton::Left},  {"right", PadButton::Right},
  };
  const std::string n = Lower(raw);
  for (auto& [name, button] : kNames)
    if (n == name) return int(button);
  return -1;
}

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string* error) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Captures by reference, so the message carries the line and number current when it is called.
  // `error` may be null.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why + " (\"" + Printable(line) + "\")";
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    // getline drops only the newline. Without this, the carriage return of a CRLF file would count
    // as a control character and fail the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (HasControlByte(line)) return fail("the line holds a control character");
    auto w = Words(line);
    // '#' opens a comment only as the first character of the first word; "tap 3 # note" fails for
    // its extra words.
    if (w.empty() || w[0][0] == '#') continue;
    ScriptCommand c{};
    c.line = number;
    const std::string& op = w[0];
    // Counts the operands after the command word, so args(0) means the command stands alone.
    auto args = [&](size_t n) { return w.size() == n + 1; };
    if (op == "tap") {
      if (!args(1) || !ParseNumber(w[1], &c.index) || c.index < 0) return fail("tap takes a stack index");
      c.op = ScriptOp::Tap;
    } else if (op == "tapxy") {
      if (!args(2) || !ParseNumber(w[1], &c.x) || !ParseNumber(w[2], &c.y)) return fail("tapxy takes X and Y pixels");
      c.op = ScriptOp::TapXY;
    } else if (op == "move") {
      // "move 3 7" is the pour 3>7; otherwise the words are the move's own text form.
      std::string text;
      // Two plain numbers need the '>' put in, since joining 3 and 7 would read "37". Joining
      // serves the spaced form: "move 3 > 7" also becomes "3>7".
      int from = 0, to = 0;
      if (args(2) && ParseNumber(w[1], &from) && ParseNumber(w[2], &to))
        text = w[1] + ">" + w[2];
      else
        for (size_t i = 1; i < w.size(); ++i) text += w[i];
      board::Move move;
      if (w.size() < 2 || !board::ParseMove(text, move))
        return fail("move takes two stack numbers (move 3 7 or move 3>7), key, hidden or undo");
      c.op = ScriptOp::Move;
      c.text = board::FormatMove(move);
    } else if (op == "button") {
      if (w.size() < 2) return fail("button takes a node name");
      c.op = ScriptOp::Button;
      c.text = line.substr(line.find(w[1]));
      while (!c.text.empty() && std::isspace(static_cast<unsigned char>(c.text.back()))) c.text.pop_back();
    } else if (op == "key") {
      if (!args(1) || !(c.key = KeyCodeFromName(w[1]))) return fail("key takes one key name");
      c.op = ScriptOp::Key;
      c.text = w[1];
    } else if (op == "pad") {
      if (!args(1) || (c.key = PadButtonFromName(w[1])) < 0) return fail("pad takes one button name");
      c.op = ScriptOp::Pad;
      c.text = w[1];
    } else if (op == "wait") {
      // from_chars accepts "nan", and NaN is neither below 0 nor above 86400, so the range tests
      // alone would let it through.
      if (!args(1) || !ParseNumber(w[1], &c.seconds) || !std::isfinite(c.seconds) || c.seconds < 0 ||
          c.seconds > 86400)
        return fail("wait takes seconds from 0 to 86400");
      c.op = ScriptOp::Wait;
    } else if (op == "frames") {
      if (!args(1) || !ParseNumber(w[1], &c.frames) || c.frames < 0 || c.frames > 5'184'000)
        return fail("frames takes a count");
      c.op = ScriptOp::Frames;
    } else if (op == "dump") {
      if (!args(0)) return fail("dump takes nothing");
      c.op = ScriptOp::Dump;
    } else if (op == "screenshot") {
      if (w.size() < 2) return fail("screenshot takes a file path");
      c.op = ScriptOp::Screenshot;
      c.text = line.substr(line.find(w[1]));
      while (!c.text.empty() && std::isspace(static_cast<unsigned char>(c.text.back()))) c.text.pop_back();
    } else {
      return fail("unknown command \"" + op + "\"");
    }
    out.push_back(std::move(c));
  }
  // A script of only blanks and comments returns an empty list, which is a success and distinct
  // from nullopt.
  return out;
}
