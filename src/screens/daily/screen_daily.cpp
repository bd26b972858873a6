/*
 * Builds the daily tab once in the constructor and refills it from the date, the day's board and
 * the stored results. Refresh fixes the shown date first; the board preview, calendar, play button
 * and dump then all work from that date. Preview pictures are pooled and the 42 calendar cells are
 * reused, so a refresh changes texts, pictures and visibility instead of rebuilding the tree.
 * While the panel lives, it also answers for the "daily" section of the driver's dump.
 */
#include "screens/daily/screen_daily.h"

#include <nlohmann/json.hpp>

#include "board/board_art.h"
#include "data/daily_results.h"
#include "engine/engine.h"
#include "framework/card_popup.h"
#include "framework/driver_registry.h"
#include "framework/gm_button.h"
#include "framework/panel_registry.h"
#include "framework/text_keys.h"
#include "framework/ui_kit.h"
#include "screens/daily/daily_art.h"
#include "screens/daily/daily_play.h"
#include "screens/daily/daily_reward.h"

namespace {

using engine::Color;
constexpr const char* kDumpSection = "daily";

// Heights are measured from the panel's centre with y upwards, so the rows run from the title at
// 640 down to the calendar, whose sixth row lies at -245 - 5 * 84 = -665.
constexpr float kTitleY = 640, kDateY = 560;
constexpr float kPreviewY = 380, kPreviewHeight = 250;
constexpr float kBestY = 210, kYoursY = 150, kPlayY = 50, kStreakY = -60;
constexpr float kMonthY = -130, kWeekdaysY = -185, kFirstRowY = -245, kRowStep = 84;
constexpr float kCellWidth = 132, kCellHeight = 78;

// Twelve stacks at this step span 11 * 80 + 66 = 946, just inside the 960 wide preview card; a
// wider step or a longer board needs a new look at these sizes.
constexpr float kBlock = 50, kBlockStep = 54, kStackWidth = 66, kStackStep = 80;

// Text keys and English fallbacks are both indexed by month - 1, so the two tables must keep the
// same order.
const char* const kMonthKeys[12] = {"2830", "2831", "2832", "2833", "2834", "2835",
                                    "2836", "2837", "2838", "2839", "2840", "2841"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Starting with one empty part means the result is never empty: "" gives one empty string and
// "a,,b" gives three parts, the middle one empty.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == sep) parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

std::string MonthTitle(const DailyDate& d) {
  // The month must be 1 to 12, as it indexes both tables unchecked.
  return LocalText(kMonthKeys[d.month - 1], kMonthNames[d.month - 1]) + " " + std::to_string(d.year);
}

// Taking the array by reference to exactly three images makes the compiler reject any other
// length. Stars beyond the count get the unlit picture; whether they are visible is left to the
// caller.
void ShowStars(engine::Image* const (&stars)[3], int32_t count) {
  for (int i = 0; i < 3; ++i) stars[i]->art = i < count ? ui_kit::StarArt(ui_kit::palette::kGold) : ui_kit::StarOffArt();
}

}  // namespace

ScreenDaily::ScreenDaily() : GM_Panel("ScreenDaily") {
  size = {engine::Engine::kReferenceWidth, engine::Engine::kReferenceHeight};
  auto* group = AddChild<engine::CanvasGroup>("Group");
  ui_kit::AddImage(group, "Sky", ui_kit::SkyArt(), {4000, 3200});

  ui_kit::LabelStyle title{.fontSize = 80, .color = Color::White(), .outlineWidth = 7, .outlineColor = Color::Hex(0x1b1640)};
  txtTitle = ui_kit::AddLabel(group, "txtTitle", LocalText("2821", "Daily Challenge"), title, {0, kTitleY, 0});
  ui_kit::LabelStyle plain{.fontSize = 44, .color = Color::White(), .outlineWidth = 4, .outlineColor = Color::Hex(0x1b1640)};
  txtDate = ui_kit::AddLabel(group, "txtDate", "", plain, {0, kDateY, 0});

  ui_kit::AddImage(group, "PreviewCard", ui_kit::InsetArt(), {960, kPreviewHeight + 40}, {0, kPreviewY, 0});
  preview = group->AddChild<engine::Node>("Preview");
  preview->SetLocalPosition({0, kPreviewY, 0});

  ui_kit::LabelStyle best{.fontSize = 50, .color = ui_kit::palette::kGold, .outlineWidth = 5, .outlineColor = Color::Hex(0x1b1640)};
  txtBest = ui_kit::AddLabel(group, "txtBest", "", best, {0, kBestY, 0});
  txtYours = ui_kit::AddLabel(group, "txtYours", "", plain, {-70, kYoursY, 0});
  for (int i = 0; i < 3; ++i)
    yourStars[i] = ui_kit::AddImage(group, "YourStar" + std::to_string(i), ui_kit::StarOffArt(), {52, 52},
                                    {300 + 56 * float(i), kYoursY, 0});

  btnDailyPlay = ui_kit::AddButton(group, "btnDailyPlay", ui_kit::GreenButtonArt(), {460, 140}, {0, kPlayY, 0},
                                   LocalText("2825", "Play"), 66);
  btnDailyPlay->multiScale = 0.93f;
  txtStreak = ui_kit::AddLabel(group, "txtStreak", "", best, {0, kStreakY, 0});

  txtMonth = ui_kit::AddLabel(group, "txtMonth", "", plain, {0, kMonthY, 0});
  const std::vector<std::string> weekdays = Split(LocalText("2827", "M,T,W,T,F,S,S"), ',');
  ui_kit::LabelStyle weekday{.fontSize = 34, .color = Color::White().WithAlpha(0.8f)};
  // Columns are centred on the fourth day, from x -396 to 396. A translation with fewer than seven
  // parts leaves the remaining labels empty instead of reading past the list.
  for (int col = 0; col < 7; ++col)
    ui_kit::AddLabel(group, "Weekday" + std::to_string(col), col < int(weekdays.size()) ? weekdays[size_t(col)] : "",
                     weekday, {(float(col) - 3) * kCellWidth, kWeekdaysY, 0});

  auto* calendar = group->AddChild<engine::Node>("Calendar");
  ui_kit::LabelStyle number{.fontSize = 32, .color = ui_kit::palette::kInk};
  // Cells run row by row: cell 9 is row 1, column 2, at x -132 and y -329. Which day a cell stands
  // for is decided later, in ShowCalendar.
  for (int i = 0; i < kCalendarCells; ++i) {
    DayCell cell;
    const int row = i / 7, col = i % 7;
    cell.root = calendar->AddChild<engine::Node>("Day" + std::to_string(i));
    cell.root->SetLocalPosition({(float(col) - 3) * kCellWidth, kFirstRowY - float(row) * kRowStep, 0});
    // The tile is 122 by 78 in a grid of 132 by 84, which leaves gaps of 10 across and 6 down.
    cell.tile = ui_kit::AddImage(cell.root, "Tile", daily_art::DayTileArt(false, false), {kCellWidth - 10, kCellHeight});
    cell.number = ui_kit::AddLabel(cell.root, "Number", "", number, {0, 12, 0});
    for (int s = 0; s < 3; ++s)
      cell.stars[s] = ui_kit::AddImage(cell.root, "Star" + std::to_string(s), ui_kit::StarOffArt(), {24, 24},
                                       {(float(s) - 1) * 26, -22, 0});
    cells.push_back(cell);
  }
  AutoSetup();
}

void ScreenDaily::Awake() {
  GM_Panel::Awake();
  DriverRegistry::SetDumpSection(kDumpSection, [this] { return Dump(); });
}

// The registered function holds `this`, so the section has to go before the panel does.
void ScreenDaily::OnDestroy() { DriverRegistry::RemoveDumpSection(kDumpSection); }

void ScreenDaily::Start() {
  GM_Panel::Start();
  btnDailyPlay->onClick.AddListener([this] { PlayDaily(); }, this);
  Refresh();
}

void ScreenDaily::OnEnable() {
  GM_Panel::OnEnable();
  // Coming back to the tab rereads everything, so a win just settled shows its moves, stars and
  // streak.
  Refresh();
}

void ScreenDaily::Refresh() {
  // Set before ShowBoard and ShowCalendar, which both read it. Asking the clock separately in each
  // could mix two dates around midnight.
  shownDate_ = DailyPlay::Today();
  txtDate->text = shownDate_.Text();
  ShowBoard();
  const int32_t streak = DailyResults::Get().Streak(shownDate_);
  // One day has its own text for the singular; 0 goes through the plural form.
  txtStreak->text = streak == 1 ? LocalText("2842", "Streak: 1 day")
                                : FormatText(LocalText("2826", "Streak: {0} days"), {std::to_string(streak)});
  ShowCalendar();
}

void ScreenDaily::ShowBoard() {
  // Everything pooled is hidden first and only what this board needs is shown again. After a board
  // of ten stacks, one of eight leaves the last two hidden.
  for (engine::Image* image : stackImages_) image->SetActive(false);
  for (engine::Image* image : blockImages_) image->SetActive(false);
  const daily::DailyBoard* board = DailyPlay::BoardOf(shownDate_);
  // Without a board the button disappears, so no run can be started from the tab.
  btnDailyPlay->SetActive(board != nullptr);
  if (!board) {
    txtBest->text = LocalText("2829", "No board today");
    txtYours->text = "";
    for (engine::Image* s : yourStars) s->SetActive(false);
    return;
  }
  txtBest->text = FormatText(LocalText("2822", "Best: {0} moves"), {std::to_string(board->shortest)});
  const std::optional<DailyResult> mine = DailyResults::Get().Result(shownDate_);
  // A stored result alone is not enough: it carries its own won flag, and moves and stars are
  // shown only when that is set.
  const bool won = mine && mine->won;
  txtYours->text = won ? FormatText(LocalText("2823", "Your best: {0} moves"), {std::to_string(mine->moves)})
                       : FormatText(LocalText("2824", "First win: +{0} gold"), {std::to_string(daily_reward::Gold())});
  for (engine::Image* s : yourStars) s->SetActive(won);
  if (won) ShowStars(yourStars, mine->stars);

  // The stacks side by side, blocks from the bottom up, in the board's own pictures.
  const auto& tubes = board->level.tubes;
  // Centres the row on the preview: five stacks give -160, so they stand at -160, -80, 0, 80 and
  // 160.
  const float left = -(float(tubes.size()) - 1) * kStackStep / 2;
  // The blocks start at -125 + 20 = -105, relative to the preview's centre.
  const float bottom = -kPreviewHeight / 2 + 20;
  size_t block = 0;
  for (size_t t = 0; t < tubes.size(); ++t) {
    const float x = left + float(t) * kStackStep;
    // Each block takes 54 and the frame adds 12 in all: a capacity of 4 gives 4 * 54 + 12 = 228.
    const float height = float(tubes[t].maxBallCapacity) * kBlockStep + 12;
    // `t` rises by one at a time, so the pool is short by at most one picture here and the index
    // below is valid.
    if (t == stackImages_.size())
      stackImages_.push_back(
          ui_kit::AddImage(preview, "Stack" + std::to_string(t), daily_art::PreviewStackArt(), {kStackWidth, height}));
    engine::Image* stack = stackImages_[t];
    // A reused picture may come from a board with another capacity, so its height is set again
    // each time.
    stack->size = {kStackWidth, height};
    // Lowering the centre by 6 shares the frame's extra 12 between both ends: at height 228 it
    // spans -111 to 117 around blocks filling -105 to 111.
    stack->SetLocalPosition({x, bottom + height / 2 - 6, 0});
    stack->SetActive(true);
    // The first layer alone is drawn, and each stack must have at least one.
    const std::vector<int32_t>& ids = tubes[t].layers.front().ballIds;
    // `block` keeps counting across the stacks, because all of them draw from one pool; `i`
    // restarts and gives the height within the stack.
    for (size_t i = 0; i < ids.size(); ++i, ++block) {
      if (block == blockImages_.size())
        blockImages_.push_back(ui_kit::AddImage(preview, "Block" + std::to_string(block), nullptr, {kBlock, kBlock}));
      engine::Image* image = blockImages_[block];
      // New pictures are pooled without art, and reused ones still have their old colour, so the
      // art is set in either case.
      image->art = board_art::BallArt(ConvertFileColorId(ids[i]));
      image->SetLocalPosition({x, bottom + kBlockStep / 2 + float(i) * kBlockStep, 0});
      image->SetActive(true);
    }
  }
}

void ScreenDaily::ShowCalendar() {
  txtMonth->text = MonthTitle(shownDate_);
  const DailyDate first{shownDate_.year, shownDate_.month, 1};
  const int32_t offset = first.Weekday();
  const int32_t days = DailyDate::DaysInMonth(shownDate_.year, shownDate_.month);
  const DailyResults& results = DailyResults::Get();
  for (int i = 0; i < kCalendarCells; ++i) {
    DayCell& cell = cells[size_t(i)];
    // Shifts the cell index by the weekday of the 1st: with an offset of 2, cell 2 is day 1 and
    // cell 31 is day 30. Even an offset of 6 with 31 days needs only 37 of the 42 cells.
    const int32_t day = i - offset + 1;
    // Day 0 marks a cell outside the month. It is hidden and skipped, here and in Dump, so its old
    // number and stars do not matter.
    cell.day = day >= 1 && day <= days ? day : 0;
    cell.root->SetActive(cell.day != 0);
    if (!cell.day) continue;
    const std::optional<DailyResult> r = results.Result({shownDate_.year, shownDate_.month, day});
    const bool won = r && r->won;
    cell.tile->art = daily_art::DayTileArt(won, day == shownDate_.day);
    cell.number->text = std::to_string(day);
    for (engine::Image* s : cell.stars) s->SetActive(won);
    if (won) ShowStars(cell.stars, r->stars);
  }
}

// Starts the board on show, even if the clock has passed midnight since the last refresh.
void ScreenDaily::PlayDaily() { DailyPlay::Play(shownDate_); }

nlohmann::json ScreenDaily::Dump() const {
  // Though const, this may make the board and replace the cached one in DailyPlay, if another date
  // was asked for since.
  const daily::DailyBoard* board = DailyPlay::BoardOf(shownDate_);
  const DailyResults& results = DailyResults::Get();
  const std::optional<DailyResult> mine = results.Result(shownDate_);
  nlohmann::json calendar = nlohmann::json::array();
  for (const DayCell& cell : cells) {
    if (!cell.day) continue;
    const std::optional<DailyResult> r = results.Result({shownDate_.year, shownDate_.month, cell.day});
    calendar.push_back({{"day", cell.day},
                        {"won", r && r->won},
                        {"stars", r && r->won ? r->stars : 0},
                        {"today", cell.day == shownDate_.day}});
  }
  // Values that do not exist are null (boardId and best without a board, yourMoves before a win),
  // while counts such as stacks and stars fall back to 0.
  return {{"shown", IsShown()},
          {"date", shownDate_.Text()},
          {"boardId", board ? nlohmann::json(board->id) : nlohmann::json(nullptr)},
          {"best", board ? nlohmann::json(board->shortest) : nlohmann::json(nullptr)},
          {"stacks", board ? board->level.tubes.size() : 0},
          {"won", mine && mine->won},
          {"yourMoves", mine && mine->won ? nlohmann::json(mine->moves) : nlohmann::json(nullptr)},
          {"yourStars", mine && mine->won ? mine->stars : 0},
          {"rewarded", mine && mine->rewarded},
          {"reward", daily_reward::Gold()},
          {"streak", results.Streak(shownDate_)},
          {"month", MonthTitle(shownDate_)},
          {"calendar", calendar}};
}

void RegisterScreenDaily() {
  PanelRegistry::Register<ScreenDaily>(PanelType::Screen, [] { return std::make_unique<ScreenDaily>(); });
}
