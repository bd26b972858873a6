#pragma once
// PopupStats: the statistics screen, opened by the settings' "Statistics" button. It shows
// the levels won, the stars (in all and by band of levels), the helps the player took (hints
// used, dead ends met and rewound), the daily streak, and a plot of every won level's moves
// against its best — a bar a level, the best marked across it — that scrolls sideways by
// dragging or by its arrow buttons (btnPlotPrev, btnPlotNext). The dump reads it under
// "stats".
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/card_popup.h"
#include "screens/stats/stats_summary.h"

class GM_Button;
namespace engine {
class ClipRect;
class Image;
class TextLabel;
}

class PopupStats : public CardPopup {
 public:
  static constexpr float kBarStep = 36;    // canvas units from one level's bar to the next
  static constexpr float kPlotWidth = 780;
  static constexpr int kPageBars = 10;    // an arrow press moves the plot this many levels

  PopupStats();

  GM_Button* btnPlotPrev = nullptr;
  GM_Button* btnPlotNext = nullptr;

  void OnEnable() override;
  void Update() override;

  // The summary of the current data folder, as the screen shows it.
  static stats_screen::Summary Current();
  const stats_screen::Summary& Shown() const { return summary_; }

  // The plot's sideways offset: 0 shows level 1 at the left edge; the largest shows the last.
  float Scroll() const { return scroll_; }
  float MaxScroll() const;
  void ScrollTo(float offset);
  // The level numbers whose bars are wholly in view.
  std::pair<int32_t, int32_t> VisibleLevels() const;

  nlohmann::json Dump() const;

 private:
  void ShowSummary();
  void BuildBars();
  void FollowDrag();

  stats_screen::Summary summary_;
  std::vector<engine::TextLabel*> tiles_;  // values: levels won, stars, streak, hints, dead ends, rewound
  std::vector<engine::TextLabel*> bands_;       // each band's stars
  std::vector<engine::TextLabel*> bandLevels_;  // and its levels
  engine::ClipRect* plotWindow_ = nullptr;
  engine::Node* plotContent_ = nullptr;
  engine::TextLabel* plotEmpty_ = nullptr;
  float scroll_ = 0;
  bool dragging_ = false;
  float dragFrom_ = 0, scrollFrom_ = 0;
};

void RegisterStatsPopup();
