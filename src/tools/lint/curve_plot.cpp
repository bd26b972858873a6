/*
 * Draws the difficulty curve as one image: a linear chart of moves above a logarithmic chart of
 * states, sharing the same x positions. PlotCurve scans the points for the largest values, picks
 * scales from them, and then paints in layers: grid and scale labels first, bars over the grid,
 * axes over the bars. Both charts go through Bars, which takes a function turning a point into a
 * share from 0 to 1, and Panel turns that share into a pixel row. Text comes from a small built-in
 * glyph table, so no font is loaded.
 */
#include "tools/lint/curve_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lint {

namespace {

constexpr uint32_t kBackground = 0xffffff, kInk = 0x202020, kGrid = 0xe4e4e4, kMoves = 0x3b7dd8,
                   kStates = 0x3aa05a, kHard = 0xe0502a, kFailed = 0x202020;

// Glyphs five pixels wide and seven high, a row a number (the top bit is the left pixel).
struct Glyph {
  char c;
  // Only the low five bits of a row count: 17 is 10001, the two outer pixels, and 14 is 01110.
  uint8_t rows[7];
};
// The table holds capitals the labels need, not the whole alphabet. A new label with a letter
// missing here, such as B, shows a gap.
constexpr Glyph kGlyphs[] = {
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},   {'2', {14, 17, 1, 2, 4, 8, 31}},
    {'3', {30, 1, 1, 14, 1, 1, 30}},     {'4', {2, 6, 10, 18, 31, 2, 2}},  {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},    {'8', {14, 17, 17, 14, 17, 17, 14}},
    {'9', {14, 17, 17, 15, 1, 2, 12}},   {'A', {14, 17, 17, 31, 17, 17, 17}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}}, {'M', {17, 27, 21, 21, 17, 17, 17}},
    {'N', {17, 25, 21, 19, 17, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'X', {17, 17, 10, 4, 10, 17, 17}},  {'(', {2, 4, 8, 8, 8, 4, 2}},
    {')', {8, 4, 2, 2, 2, 4, 8}},
};

// Text at (x, y), its top left corner, `scale` pixels a glyph pixel; unknown characters are blanks.
void Text(RgbImage& img, int x, int y, const std::string& text, uint32_t rgb, int scale = 2) {
  for (char c : text) {
    for (const Glyph& g : kGlyphs)
      if (g.c == c)
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if ((g.rows[row] >> (4 - col)) & 1) img.Fill(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, rgb);
    // Five columns of glyph and one blank. Unknown characters advance too, which keeps TextWidth
    // right for them.
    x += 6 * scale;
  }
}

int TextWidth(const std::string& text, int scale = 2) { return int(text.size()) * 6 * scale; }

// Shortens only exact multiples, so nothing is rounded away: 10000 gives "10K", 1500 stays "1500".
std::string Short(uint64_t v) {
  if (v >= 1'000'000 && v % 1'000'000 == 0) return std::to_string(v / 1'000'000) + "M";
  if (v >= 1'000 && v % 1'000 == 0) return std::to_string(v / 1'000) + "K";
  return std::to_string(v);
}

struct Panel {
  int left, top, width, height;
  // Image rows grow downwards, so share 0 is the bottom edge and 1 the top. With top 370 and
  // height 260, a share of 0.5 gives row 500.
  int Y(double share) const { return top + height - int(std::lround(std::clamp(share, 0.0, 1.0) * height)); }
};

// Bars of `share` per level; a hard level's bar in its colour, a failed level's column hatched.
template <typename ShareFn>
void Bars(RgbImage& img, const Panel& p, const std::vector<CurvePoint>& curve, int barWidth, uint32_t color, ShareFn share) {
  for (size_t i = 0; i < curve.size(); ++i) {
    const int x = p.left + int(i) * barWidth;
    // Bars two or three pixels wide touch each other; a gap would take too much of them.
    const int gap = barWidth > 3 ? 1 : 0;
    if (curve[i].failed) {
      for (int y = p.top; y < p.top + p.height; y += 6) img.Fill(x, y, x + barWidth, y + 3, kFailed);
      continue;
    }
    img.Fill(x, p.Y(share(curve[i])), x + barWidth - gap, p.top + p.height, curve[i].hard ? kHard : color);
  }
}

// The axes lie just outside the plot area, one column to its left and one row below it, so they
// cover no bar.
void Frame(RgbImage& img, const Panel& p) {
  img.Fill(p.left - 1, p.top, p.left, p.top + p.height + 1, kInk);
  img.Fill(p.left - 1, p.top + p.height, p.left + p.width, p.top + p.height + 1, kInk);
}

}  // namespace

RgbImage PlotCurve(const std::vector<CurvePoint>& curve) {
  // An empty curve counts as one level, which keeps the division below from being by zero and
  // still draws an empty chart.
  const int n = std::max<int>(1, int(curve.size()));
  // 100 levels get bars of 12 pixels; 1000 levels would get 1 and are raised to 2, so the image
  // grows wider instead.
  const int barWidth = std::clamp(1200 / n, 2, 24);
  const int left = 80, plotWidth = n * barWidth;
  const int width = std::max(left + plotWidth + 30, 700);
  const Panel moves{left, 50, plotWidth, 260};
  const Panel states{left, 370, plotWidth, 260};
  RgbImage img(width, 700, kBackground);

  int32_t maxMoves = 1;
  uint64_t maxStates = 1;
  for (const CurvePoint& p : curve) {
    maxMoves = std::max(maxMoves, p.moves);
    maxStates = std::max(maxStates, p.states);
  }
  // Moves: a grid line every 5, 10, 20 ... moves, about five of them.
  int step = 5;
  while (maxMoves / step > 5) step *= 2;
  // The top is the next multiple above the maximum, so the tallest bar stays below the edge. For
  // 37 moves the step doubles from 5 to 10 and the top is 40; for 40 moves it is 50.
  const int topMoves = (maxMoves / step + 1) * step;
  for (int m = 0; m <= topMoves; m += step) {
    const int y = moves.Y(double(m) / topMoves);
    img.Fill(left, y, left + plotWidth, y + 1, kGrid);
    Text(img, left - 10 - TextWidth(std::to_string(m)), y - 7, std::to_string(m), kInk);
  }
  // States: a grid line per power of ten.
  const double decades = std::max(1.0, std::ceil(std::log10(double(maxStates) + 1)));
  // `power` is the label for line `d` and must grow with it. A maximum of 1500 states gives 4
  // decades, labelled 1, 10, 100, 1K and 10K.
  uint64_t power = 1;
  for (int d = 0; d <= int(decades); ++d, power *= 10) {
    const int y = states.Y(d / decades);
    img.Fill(left, y, left + plotWidth, y + 1, kGrid);
    Text(img, left - 10 - TextWidth(Short(power)), y - 7, Short(power), kInk);
  }
  Bars(img, moves, curve, barWidth, kMoves, [&](const CurvePoint& p) { return double(p.moves) / topMoves; });
  // The added 1 lets a level with 0 states have a logarithm, and a bar of no height.
  Bars(img, states, curve, barWidth, kStates,
       [&](const CurvePoint& p) { return std::log10(double(p.states) + 1) / decades; });
  // Drawn after the bars because the last stripe of a failed column reaches one row below the
  // panel, where the axis covers it.
  Frame(img, moves);
  Frame(img, states);
  Text(img, left, 16, "MOVES PER LEVEL", kInk);
  Text(img, left, 336, "STATES SEARCHED (LOG)", kInk);
  // The legend, top right.
  const int legend = std::max(left + TextWidth("MOVES PER LEVEL") + 40, width - 260);
  img.Fill(legend, 16, legend + 14, 30, kHard);
  Text(img, legend + 20, 16, "HARD", kInk);
  for (int y = 16; y < 30; y += 6) img.Fill(legend + 90, y, legend + 104, y + 3, kFailed);
  Text(img, legend + 110, 16, "FAILED", kInk);
  // Level labels under the states, a round number of levels apart and at least 60 pixels.
  int every = 1;
  // Tries 2, 5, 10, 20, 50 and so on until labels are far enough apart: bars of 24 pixels give 5,
  // bars of 2 pixels give 50.
  for (int k = 0; every * barWidth < 60; ++k) every = (k % 3 == 0 ? 2 : k % 3 == 1 ? 5 : 10) * int(std::pow(10, k / 3));
  // Starts at index 0 and then takes the last index of each group. With `every` 5 that is 0, 4, 9,
  // 14, which reads 1, 5, 10, 15 when levels run on from 1.
  for (int i = 0; i < int(curve.size()); i = (i + 1) / every * every + every - 1) {
    const int x = left + i * barWidth;
    img.Fill(x, states.top + states.height, x + 1, states.top + states.height + 6, kInk);
    // A file without a level number gets a tick but no label.
    const std::string label = curve[size_t(i)].level > 0 ? std::to_string(curve[size_t(i)].level) : std::string();
    Text(img, x - TextWidth(label) / 2, states.top + states.height + 10, label, kInk);
  }
  Text(img, left + plotWidth / 2 - TextWidth("LEVEL") / 2, 670, "LEVEL", kInk);
  return img;
}

}  // namespace lint
