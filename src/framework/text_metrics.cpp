/*
 * Estimates how much room a text takes and breaks it to fit a width. Text is split at newlines,
 * each line is measured by the installed measurer or else by the built-in table, and wrapping
 * repeats that measurement for every word it tries to add. Both public functions share the same
 * line measure, so a wrapped text and its computed size agree.
 */
#include "framework/text_metrics.h"

#include <algorithm>
#include <vector>

namespace text_metrics {
namespace {

// DejaVu Sans advance widths of the printable ASCII characters, in 1/2048 of the em.
constexpr int kAdvance[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,   // ' ' .. '/'
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,  // '0' .. '?'
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,  // '@' .. 'O'
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,  // 'P' .. '_'
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,  // '`' .. 'o'
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716,        // 'p' .. '~'
};
// Letters outside ASCII (Vietnamese, Cyrillic, ...) take the width of an average letter.
constexpr int kOtherAdvance = 1250;
constexpr float kBoldWidening = 1.08f;

// The one measurer of the process, created on first use; while it is empty, LineWidth falls back
// to the table.
Measurer& Installed() {
  static Measurer m;
  return m;
}

// Sums table units and scales them: "@" is 2048 units, so at size 100 it is 100 wide, or 108 in
// bold. Control characters add nothing, and a two-byte letter counts once, by its lead byte.
float BuiltInWidth(std::string_view line, float fontSize, bool bold) {
  int units = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c >= 0x20 && c < 0x7f) units += kAdvance[c - 0x20];
    else if ((c & 0xc0) != 0x80 && c >= 0x80) units += kOtherAdvance;  // one per UTF-8 lead byte
  }
  return float(units) / 2048.f * fontSize * (bold ? kBoldWidening : 1.f);
}

float LineWidth(std::string_view line, float fontSize, bool bold) {
  if (Installed()) return Installed()(line, fontSize, bold).x;
  return BuiltInWidth(line, fontSize, bold);
}

// Always returns at least one line, and a trailing newline adds an empty one: "a\n" gives "a" and
// "". The views point into `text`, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace

void SetLineMeasurer(Measurer measurer) { Installed() = std::move(measurer); }

engine::Vec2 PreferredSize(std::string_view text, float fontSize, bool bold) {
  // Without this an empty text would still get the height of one line.
  if (text.empty()) return {0, 0};
  float width = 0;
  auto lines = Lines(text);
  for (std::string_view line : lines) width = std::max(width, LineWidth(line, fontSize, bold));
  return {width, float(lines.size()) * fontSize * kLineHeight};
}

std::string WrapToWidth(std::string_view text, float fontSize, bool bold, float maxWidth) {
  std::string out;
  for (std::string_view line : Lines(text)) {
    if (!out.empty()) out += '\n';
    std::string current;
    size_t pos = 0;
    // `<=` lets an empty line, or the empty word after a trailing space, take its turn.
    while (pos <= line.size()) {
      size_t space = line.find(' ', pos);
      std::string_view word = line.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
      std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
      // Breaks only when the line already holds a word, so an overlong word is kept whole. With
      // built-in widths at size 100, "@ @" is about 232 wide and "@ @ @" about 364, so a limit of
      // 250 gives "@ @" and then "@".
      if (!current.empty() && LineWidth(candidate, fontSize, bold) > maxWidth) {
        out += current + '\n';
        current = std::string(word);
      } else {
        current = std::move(candidate);
      }
      if (space == std::string_view::npos) break;
      pos = space + 1;
    }
    out += current;
  }
  return out;
}

}  // namespace text_metrics
