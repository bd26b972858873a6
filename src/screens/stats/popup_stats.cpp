/*
 * Shows the player's totals, the stars per band of levels, and a sideways-scrolling plot of moves
 * against the best known. On each opening Current gathers one Summary into summary_; ShowSummary,
 * BuildBars, MaxScroll and Dump all read it, so it must be filled before the rest of OnEnable
 * runs. Bars are rebuilt each time, while band chips are kept and reused. The arrows and the drag
 * both go through ScrollTo, which keeps the offset in range and updates the arrows.
 */
#include "screens/stats/popup_stats.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "board/level/best_moves.h"
#include "board/level_result.h"
#include "data/daily_results.h"
#include "data/kest_user_data.h"
#include "engine/art_builders.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "framework/driver_registry.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/panel_registry.h"
#include "framework/text_keys.h"
#include "framework/ui_kit.h"
#include "online/my_app.h"
#include "screens/daily/daily_play.h"

namespace {

using engine::Color;
namespace pal = ui_kit::palette;
namespace art = engine::art;

constexpr engine::Vec2 kCardSize{980, 1640};
constexpr float kPlotHeight = 440;
// The window reaches from -220 to 220, so this leaves 40 units under the bars for the level
// numbers, and the tallest bar ends at 150, 70 below the top.
constexpr float kBaseline = -180;     // the bars stand on it, in the window
constexpr float kTallestBar = 330;    // the tallest bar of the plot
constexpr float kBarWidth = 24;
constexpr float kPlotY = -330;        // the window's middle on the card
// Four chips of 210 with gaps of 12 take 876 units of the 980-wide card.
constexpr int kBandsPerRow = 4;
constexpr float kBandChipWidth = 210;
constexpr float kBandsTop = 150;
// Chips are 84 high, so rows are 8 units apart. Two rows end at y 16, above the plot heading at y
// -70.
constexpr float kBandRow = 92;

// Zero stars, one star and other values share the default colour; BarBottom must follow the same
// cases for the gradient to match.
Color BarTop(int stars) {
  switch (stars) {
    case 3: return pal::kGold;
    case 2: return pal::kBlueTop;
    default: return Color::Hex(0xff9e8a);
  }
}
Color BarBottom(int stars) {
  switch (stars) {
    case 3: return pal::kGoldDeep;
    case 2: return pal::kBlueBottom;
    default: return Color::Hex(0xe5566d);
  }
}

// Each star count's picture is made on first use and kept, since a plot can hold many bars. Counts
// outside 0 to 3 take the nearest one, which also keeps the array index in range.
engine::ArtRef BarArt(int stars) {
  static engine::ArtRef made[4];
  const int i = std::clamp(stars, 0, 3);
  if (!made[i])
    made[i] = art::MakeArt("StatsBar" + std::to_string(i),
                           {art::Gradient(art::Rounded({0, 0}, {1, 1}, 0.3f, BarTop(i)), BarBottom(i))}, false);
  return made[i];
}

engine::ArtRef BestMarkArt() {
  static const engine::ArtRef a =
      art::MakeArt("StatsBest", {art::Outlined(art::Rounded({0, 0}, {1, 1}, 0.5f, pal::kInk), Color::White(), 0.25f)}, false);
  return a;
}

// Keeps nothing between calls, unlike the two functions above, so call it once per picture and not
// per bar.
engine::ArtRef PlainArt(const char* name, Color c) {
  return art::MakeArt(name, {art::Rounded({0, 0}, {1, 1}, 0.5f, c)}, false);
}

// A tile of the summary: its value large over its caption.
engine::TextLabel* AddTile(engine::Node* frame, const std::string& name, const std::string& caption, engine::Vec3 at) {
  // Only the value label is returned: the caption is fixed here, and ShowSummary rewrites the
  // value on each opening.
  engine::Image* tile = ui_kit::AddImage(frame, name, ui_kit::InsetArt(), {280, 150}, at);
  ui_kit::LabelStyle value{.fontSize = 64, .color = pal::kInk};
  ui_kit::LabelStyle small{.fontSize = 27, .color = pal::kInkSoft, .bold = false};
  auto* label = ui_kit::AddLabel(tile, "Value", "0", value, {0, 18, 0});
  ui_kit::AddLabel(tile, "Caption", caption, small, {0, -44, 0});
  return label;
}

std::string LevelsText(int32_t first, int32_t last) {
  return FormatText(LocalText("2911", "Levels {0}–{1}"), {std::to_string(first), std::to_string(last)});
}

}  // namespace

PopupStats::PopupStats() : CardPopup("PopupStats") {
  BuildCard(kCardSize, LocalText("2900", "Statistics"), "btnClose");
  const float top = 560, second = 390, x = 310;
  // The order of these tiles must match the values array in ShowSummary, which pairs them by
  // index.
  tiles_.push_back(AddTile(frame, "LevelsWon", LocalText("2901", "Levels won"), {-x, top, 0}));
  tiles_.push_back(AddTile(frame, "Stars", LocalText("2902", "Stars"), {0, top, 0}));
  tiles_.push_back(AddTile(frame, "DailyStreak", LocalText("2903", "Daily streak"), {x, top, 0}));
  tiles_.push_back(AddTile(frame, "HintsUsed", LocalText("2904", "Hints used"), {-x, second, 0}));
  tiles_.push_back(AddTile(frame, "DeadEndsMet", LocalText("2905", "Dead ends met"), {0, second, 0}));
  tiles_.push_back(AddTile(frame, "DeadEndsRewound", LocalText("2906", "Dead ends rewound"), {x, second, 0}));

  ui_kit::LabelStyle heading{.fontSize = 40, .color = pal::kInk};
  ui_kit::AddLabel(frame, "BandsHeading", LocalText("2907", "Stars by level"), heading, {0, kBandsTop + 80, 0});
  ui_kit::AddLabel(frame, "PlotHeading", LocalText("2908", "Moves against the best"), heading,
                   {0, kPlotY + kPlotHeight / 2 + 40, 0});

  ui_kit::AddImage(frame, "PlotBack", ui_kit::InsetArt(), {kPlotWidth + 40, kPlotHeight + 20}, {0, kPlotY, 0});
  plotWindow_ = frame->AddChild<engine::ClipRect>("PlotWindow");
  plotWindow_->size = {kPlotWidth, kPlotHeight};
  plotWindow_->SetLocalPosition({0, kPlotY, 0});
  plotContent_ = plotWindow_->AddChild<engine::Node>("PlotContent");
  // The axis belongs to the window and not to plotContent_, so it stays put while the bars scroll
  // and survives BuildBars, which destroys the content's children.
  ui_kit::AddImage(plotWindow_, "Baseline", PlainArt("StatsAxis", pal::kInkSoft), {kPlotWidth, 3}, {0, kBaseline, 0});
  ui_kit::LabelStyle empty{.fontSize = 36, .color = pal::kInkSoft, .bold = false};
  plotEmpty_ = ui_kit::AddLabel(plotWindow_, "PlotEmpty", LocalText("2912", "No level won yet"), empty, {0, 0, 0});

  const float buttonsY = kPlotY - kPlotHeight / 2 - 80;
  btnPlotPrev = ui_kit::AddButton(frame, "btnPlotPrev", ui_kit::BlueButtonArt(), {130, 100}, {-380, buttonsY, 0}, "<", 56);
  btnPlotNext = ui_kit::AddButton(frame, "btnPlotNext", ui_kit::BlueButtonArt(), {130, 100}, {380, buttonsY, 0}, ">", 56);
  // An arrow moves by kPageBars bars; ScrollTo shortens the last step at either end.
  btnPlotPrev->onClick.AddListener([this] { ScrollTo(scroll_ - kPageBars * kBarStep); }, this);
  btnPlotNext->onClick.AddListener([this] { ScrollTo(scroll_ + kPageBars * kBarStep); }, this);
  // The legend between the arrows.
  ui_kit::LabelStyle legend{.fontSize = 32, .color = pal::kInk, .bold = false, .align = engine::TextAlign::Left};
  // The legend uses the three-star bar as its sample; bars with fewer stars have other colours in
  // the plot.
  ui_kit::AddImage(frame, "LegendBar", BarArt(3), {kBarWidth, 50}, {-250, buttonsY, 0});
  auto* yours = ui_kit::AddLabel(frame, "LegendMoves", LocalText("2909", "Your moves"), legend, {-225, buttonsY, 0});
  yours->pivot = {0, 0.5f};
  ui_kit::AddImage(frame, "LegendBest", BestMarkArt(), {kBarStep, 10}, {60, buttonsY, 0});
  auto* best = ui_kit::AddLabel(frame, "LegendBestText", LocalText("2910", "Best"), legend, {95, buttonsY, 0});
  best->pivot = {0, 0.5f};
}

// Collects everything the screen shows into one value. The best for a level is looked up over the
// boards PlayedBoards gives for it under the current multiple-levels setting. Without a user store
// the level index counts as 0.
stats_screen::Summary PopupStats::Current() {
  Kest_UserData* store = Kest_UserData::Instance();
  LevelStats& stats = LevelStats::Get();
  const int32_t playStack = MyApp::GetConfigMultipleLevels();
  auto best = [playStack](int32_t level) {
    return best_moves::BestOf(best_moves::Shipped(), PlayedBoards(level, playStack));
  };
  return stats_screen::Summarise(stats.Results(), store ? store->dataUser.mLevel : 0, best, stats.Counts(),
                                 DailyResults::Get().Streak(DailyPlay::Today()), Kest_UserData::MAX_LEVEL);
}

void PopupStats::OnEnable() {
  CardPopup::OnEnable();
  summary_ = Current();
  ShowSummary();
  BuildBars();
  // The popup may have been closed in the middle of a drag; a flag left over would make the plot
  // jump on the next frame.
  dragging_ = false;
  // The latest levels first: the player scrolls back to the early ones.
  ScrollTo(MaxScroll());
}

void PopupStats::ShowSummary() {
  const AssistCounts& c = summary_.counts;
  // Same order and same count as tiles_. The loop below runs over tiles_, so a tile added without
  // a value here would read past the end of this array.
  const int64_t values[] = {summary_.levelsWon, summary_.stars, summary_.dailyStreak,
                            c.hintsUsed,        c.deadEndsMet,  c.deadEndsRewound};
  for (size_t i = 0; i < tiles_.size(); ++i) tiles_[i]->text = std::to_string(values[i]);

  // Chips from an earlier opening are all hidden first, then those needed are shown again, so a
  // shorter list leaves no old chip visible.
  for (engine::TextLabel* b : bands_) b->Parent()->SetActive(false);
  const size_t count = summary_.bands.size();
  for (size_t i = 0; i < count; ++i) {
    const stats_screen::StarBand& band = summary_.bands[i];
    // Chips are created only when there are more bands than before. bands_ and bandLevels_ grow
    // together, so one index names the two labels of the same chip.
    if (i >= bands_.size()) {
      engine::Image* chip =
          ui_kit::AddImage(frame, "Band" + std::to_string(i + 1), ui_kit::InsetArt(), {kBandChipWidth, 84}, {});
      ui_kit::LabelStyle small{.fontSize = 26, .color = pal::kInkSoft, .bold = false};
      bandLevels_.push_back(ui_kit::AddLabel(chip, "Levels", "", small, {0, 20, 0}));
      ui_kit::LabelStyle value{.fontSize = 34, .color = pal::kInk};
      bands_.push_back(ui_kit::AddLabel(chip, "Stars", "", value, {0, -16, 0}));
    }
    engine::TextLabel* stars = bands_[i];
    // Rows of four, each row centred: a player with few bands sees them in the middle.
    const size_t row = i / kBandsPerRow, col = i % kBandsPerRow;
    // With 6 bands the first row holds 4 and the second 2. The subtraction cannot go below zero,
    // because the row's first index is at most i, which is less than count.
    const size_t inRow = std::min<size_t>(kBandsPerRow, count - row * kBandsPerRow);
    // Chips stand 222 units apart around the middle: a row of four sits at -333, -111, 111 and
    // 333, a row of two at -111 and 111.
    const float x = (float(col) - float(inRow - 1) / 2.f) * (kBandChipWidth + 12);
    stars->Parent()->SetLocalPosition({x, kBandsTop - float(row) * kBandRow, 0});
    stars->Parent()->SetActive(true);
    // The last band can reach past the levels won: a band of 11 to 20 with 14 won reads "Levels
    // 11–14".
    bandLevels_[i]->text = LevelsText(band.first, std::min(band.last, summary_.levelsWon));
    stars->text = "\u2605 " + std::to_string(band.stars) + " / " + std::to_string(band.outOf);
  }
}

void PopupStats::BuildBars() {
  // Going from the last child to the first keeps the remaining indices valid whether or not
  // Destroy takes a child out at once.
  for (size_t i = plotContent_->ChildCount(); i-- > 0;) engine::Destroy(plotContent_->GetChild(i));
  plotEmpty_->SetActive(summary_.bars.empty());
  // One scale serves bars and best marks, so their heights compare directly. With a tallest value
  // of 66 a move is 5 units, and 40 moves make a bar of 200. The check avoids dividing by zero.
  const float scale = summary_.tallest > 0 ? kTallestBar / float(summary_.tallest) : 0;
  ui_kit::LabelStyle number{.fontSize = 22, .color = pal::kInkSoft, .bold = false};
  for (size_t i = 0; i < summary_.bars.size(); ++i) {
    const stats_screen::Bar& bar = summary_.bars[i];
    // Bar i is centred in its own step, counted from the window's left edge, so at scroll 0 the
    // first bar starts exactly at that edge.
    const float x = -kPlotWidth / 2 + kBarStep * (float(i) + 0.5f);
    auto* column = plotContent_->AddChild<engine::Node>("Bar" + std::to_string(bar.level));
    column->SetLocalPosition({x, 0, 0});
    // A level without a recorded move count gets no bar, but its best mark and number can still
    // appear.
    if (bar.moves) {
      // At least 6 units, so that a very low count stays visible. The image is placed by its
      // middle, hence the lift of h / 2 to stand it on the baseline.
      const float h = std::max(6.f, float(*bar.moves) * scale);
      ui_kit::AddImage(column, "Moves", BarArt(bar.stars), {kBarWidth, h}, {0, kBaseline + h / 2, 0});
    }
    if (bar.best) ui_kit::AddImage(column, "Best", BestMarkArt(), {kBarStep - 4, 8}, {0, kBaseline + float(*bar.best) * scale, 0});
    // Only levels 1, 5, 10, 15 and so on are numbered, to keep the labels apart.
    if (bar.level == 1 || bar.level % 5 == 0)
      ui_kit::AddLabel(column, "Number", std::to_string(bar.level), number, {0, kBaseline - 22, 0});
  }
}

// The part of the plot that does not fit in the window, or 0 when all bars fit. It must not be
// negative, since std::clamp in ScrollTo needs its upper bound to be no less than its lower one.
float PopupStats::MaxScroll() const {
  return std::max(0.f, float(summary_.bars.size()) * kBarStep - kPlotWidth);
}

// Every change of scroll_ goes through here, so the content's position and the arrows stay in step
// with it. When all bars fit, both arrows get false.
void PopupStats::ScrollTo(float offset) {
  scroll_ = std::clamp(offset, 0.f, MaxScroll());
  plotContent_->SetLocalPosition({-scroll_, 0, 0});
  btnPlotPrev->SetButtonState(scroll_ > 0);
  btnPlotNext->SetButtonState(scroll_ < MaxScroll());
}

// Returns the first and last levels whose bars are wholly inside the window, or zeros with no
// bars. Scrolled by 2.5 steps in a window 20 steps wide, first is 3 and last is 22 - 1 = 21, as
// indices into bars. The 1e-3 keeps float rounding at a whole step from dropping a bar, and the
// clamps cover a plot with fewer bars than fit.
std::pair<int32_t, int32_t> PopupStats::VisibleLevels() const {
  if (summary_.bars.empty()) return {0, 0};
  const int32_t first = int32_t(std::ceil(scroll_ / kBarStep - 1e-3f));
  const int32_t last = int32_t(std::floor((scroll_ + kPlotWidth) / kBarStep + 1e-3f)) - 1;
  const int32_t n = int32_t(summary_.bars.size());
  return {summary_.bars[size_t(std::clamp(first, 0, n - 1))].level, summary_.bars[size_t(std::clamp(last, 0, n - 1))].level};
}

void PopupStats::Update() {
  CardPopup::Update();
  FollowDrag();
}

// Turns finger movement on the canvas into card units by dividing by the frame's scale: at scale
// 0.8, 40 canvas units scroll the plot by 50. The floor of 0.01 avoids a division by zero while
// the card is scaled down to nothing.
void PopupStats::FollowDrag() {
  const engine::InputState& input = engine::Engine::Get().Input();
  const engine::Vec2 at = engine::EventSystem::ScreenToCanvas(input.MousePosition());
  // Only the press has to be inside the window; once begun, the drag goes on outside it. The
  // offset is taken from this starting point each frame, so small errors do not add up.
  if (input.GetMouseButtonDown() && engine::RectOf(*plotWindow_).Contains(at)) {
    dragging_ = true;
    dragFrom_ = at.x;
    scrollFrom_ = scroll_;
  }
  if (!dragging_) return;
  // The plot follows the finger: dragging to the right shows earlier levels.
  ScrollTo(scrollFrom_ - (at.x - dragFrom_) / std::max(0.01f, frame->LocalScale().x));
  // Checked after scrolling, so the finger's position on the release frame still counts.
  if (!input.GetMouseButton()) dragging_ = false;
}

// Describes the screen from summary_ and the current scroll. A level without moves or best keeps
// its key with a null value, so every bar has the same shape.
nlohmann::json PopupStats::Dump() const {
  nlohmann::json bands = nlohmann::json::array();
  for (const auto& b : summary_.bands)
    bands.push_back({{"first", b.first}, {"last", b.last}, {"stars", b.stars}, {"outOf", b.outOf}});
  nlohmann::json bars = nlohmann::json::array();
  for (const auto& b : summary_.bars)
    bars.push_back({{"level", b.level},
                    {"moves", b.moves ? nlohmann::json(*b.moves) : nlohmann::json()},
                    {"best", b.best ? nlohmann::json(*b.best) : nlohmann::json()},
                    {"stars", b.stars}});
  const auto [first, last] = VisibleLevels();
  return {{"shown", IsShown()},
          {"levelsWon", summary_.levelsWon},
          {"stars", summary_.stars},
          {"bands", bands},
          {"hintsUsed", summary_.counts.hintsUsed},
          {"deadEndsMet", summary_.counts.deadEndsMet},
          {"deadEndsRewound", summary_.counts.deadEndsRewound},
          {"dailyStreak", summary_.dailyStreak},
          {"bars", bars},
          {"scroll", std::round(scroll_)},
          {"maxScroll", std::round(MaxScroll())},
          {"visible", {first, last}}};
}

void RegisterStatsPopup() {
  PanelRegistry::Register<PopupStats>(PanelType::Popup, [] { return std::make_unique<PopupStats>(); });
  DriverRegistry::SetDumpSection("stats", []() -> nlohmann::json {
    GM_Menu* menu = GM_Menu::Instance();
    auto* popup = menu ? menu->GetPopupByName<PopupStats>() : nullptr;
    // The section is null unless the popup exists and is shown, so figures from an earlier opening
    // are not reported.
    if (!popup || !popup->IsShown()) return nullptr;
    return popup->Dump();
  });
}
