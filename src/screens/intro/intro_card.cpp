/*
 * Lays out the card that the introductions share and fills in its words. BuildIntroCard creates
 * the nodes with an empty title and explanation, and RefreshIntroCardTexts writes them afterwards,
 * so it can run again whenever the language changes. The refresh reaches the labels through the
 * panel's own fields, not through the returned IntroCard, and skips those that are null. A title
 * that is too long gets a smaller font, while a long explanation is wrapped.
 */
#include "screens/intro/intro_card.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/engine.h"
#include "framework/gm_button.h"
#include "framework/localization_manager.h"
#include "framework/s_fade_ui.h"
#include "framework/text_keys.h"
#include "framework/text_metrics.h"
#include "framework/ui_kit.h"
#include "screens/intro/intro_art.h"

namespace {

using engine::Color;
using engine::Vec3;
namespace pal = ui_kit::palette;

// Card layout, canvas units of the reference screen.
constexpr engine::Vec2 kCardSize{900, 1280};
constexpr Vec3 kCardAt{0, 10, 0};
// Heights are measured from the middle of the card, whose edges lie at 640 and -640. The ribbon,
// 190 tall, sticks out 80 above the top. The stage covers 510 to -130 and the button -398 to -558,
// which leaves the explanation the gap between them.
constexpr float kRibbonY = 625;
constexpr float kStageY = 190;
constexpr float kInfoY = -262;
constexpr float kButtonY = -478;
constexpr float kTitleWidth = 620;  // inside the ribbon's folds
constexpr float kInfoWidth = 760;
constexpr float kTitleFont = 74, kInfoFont = 46;

// What the player reads when the text table lacks a line.
struct Fallback {
  const char* title;
  const char* info;
};
// Rows are picked by int(kind), so they must follow the order of IntroKind, as must the
// kIntroTitle and kIntroInfo keys. A new kind needs its row here too.
constexpr std::array<Fallback, 7> kEnglish = {{
    {"New: Storage Stack", "Park blocks here. A storage stack never needs to be sorted."},
    {"New: Color Stack", "This stack only takes blocks of the colour it shows."},
    {"New: Spawner", "A spawner feeds new blocks into the board."},
    {"New: Reloader", "A reloader fills up again with its next layer."},
    {"New: Ice", "Blocks dropped on ice can never be taken back."},
    {"New: Curtain", "Sort the colour on the curtain to open it."},
    {"New: Maple Leaves", "Maple leaves fall when a stack next to them is sorted."},
}};

std::string Text(const char* key, const char* fallback) {
  // A missing manager and an empty table entry both lead to the English fallback, so `fallback`
  // must not be null.
  if (LocalizationManager* lm = LocalizationManager::Instance()) {
    std::string t = lm->GetLocalizedValue(key);
    if (!t.empty()) return t;
  }
  return fallback;
}

// The largest size up to `font` at which `text` fits on one line of `width`.
float FitFont(const std::string& text, float font, float width) {
  // Takes the width to grow in step with the font size: a title 775 wide at size 74 gets 74 * 620
  // / 775 = 59.2. Empty text measures no wider than the limit and keeps `font`, so there is no
  // division by zero.
  float w = text_metrics::PreferredSize(text, font, true).x;
  return w > width ? font * width / w : font;
}

// Lines of about equal length, so no word is left alone on the last line.
std::string Balanced(const std::string& text) {
  float total = text_metrics::PreferredSize(text, kInfoFont, false).x;
  if (total <= kInfoWidth) return text;
  // A text 1000 wide needs 2 lines and is wrapped at 1000 / 2 * 1.12 = 560 instead of 760. The
  // extra 12% leaves room for words that do not split evenly; without it a further line could
  // appear. At 1500 the result would be 840, so the full width caps it.
  float lines = std::ceil(total / kInfoWidth);
  return text_metrics::WrapToWidth(text, kInfoFont, false, std::min(kInfoWidth, total / lines * 1.12f));
}

}  // namespace

IntroCard BuildIntroCard(PopupIntro& panel) {
  IntroCard card;
  panel.onEnableFx = OnEnableFx::Scale;
  panel.easeTypeOnEnable = engine::Ease::OutBack;
  panel.easeTypeOnDisable = engine::Ease::InBack;
  panel.mTimeDoFx = 0.3f;
  panel.originalMainFramePosition = kCardAt;
  panel.size = {engine::Engine::kReferenceWidth, engine::Engine::kReferenceHeight};

  auto* group = panel.AddChild<engine::CanvasGroup>("Group");
  // The dim takes the taps that would otherwise reach the game screen under the popup.
  auto* dim = group->AddChild<engine::CanvasGroup>("Dim");
  ui_kit::AddImage(dim, "Backdrop", ui_kit::BackdropArt(), {4000, 3200}, {}, true);
  card.dimFade = panel.AddChild<SFadeUi>("DimIn");
  card.dimFade->mCanvas = dim;
  card.dimFade->mTimeFading = 0.25f;
  card.dimFade->callOnEnable = true;

  engine::Image* frame = ui_kit::AddImage(group, "MainFrame", ui_kit::CardArt(), kCardSize, kCardAt, true);

  engine::Image* ribbon = ui_kit::AddImage(frame, "Ribbon", ui_kit::RibbonArt(), {820, 190}, {0, kRibbonY, 0});
  ui_kit::LabelStyle titleStyle{.fontSize = kTitleFont, .color = Color::White(), .outlineWidth = 6,
                                .outlineColor = Color::Hex(0xa8304e)};
  card.title = ui_kit::AddLabel(ribbon, "Title", "", titleStyle, {0, 22, 0});

  // The window the demonstration plays in; its clip keeps flying parts inside it.
  ui_kit::AddImage(frame, "StageFrame", intro_art::StageArt(), kIntroStageSize, {0, kStageY, 0});
  auto* clip = frame->AddChild<engine::ClipRect>("Stage");
  // The clip is 8 units smaller than the stage picture on each side, so moving parts do not cover
  // its rim, which is about 6 units wide.
  clip->size = {kIntroStageSize.x - 16, kIntroStageSize.y - 16};
  clip->SetLocalPosition({0, kStageY, 0});
  card.stage = clip;

  ui_kit::LabelStyle infoStyle{.fontSize = kInfoFont, .color = pal::kInk, .bold = false};
  card.info = ui_kit::AddLabel(frame, "Info", "", infoStyle, {0, kInfoY, 0});

  card.btnClose = ui_kit::AddButton(frame, "btnClose", ui_kit::GreenButtonArt(), {480, 160}, {0, kButtonY, 0},
                                    Text(text_keys::kIntroGotIt, "Got it!"), 70);
  card.btnClose->multiScale = 0.92f;
  card.btnClose->multiDuration = 0.12f;

  // Runs once all the card's children are in place, so whatever it looks for in the tree already
  // exists.
  panel.AutoSetup();
  return card;
}

void RefreshIntroCardTexts(PopupIntro& panel, IntroKind kind) {
  const int i = int(kind);
  if (panel.txtTitle) {
    panel.txtTitle->text = Text(text_keys::kIntroTitle[i], kEnglish[size_t(i)].title);
    // Fitting starts from kTitleFont, not from the label's present size. Otherwise a long title in
    // one language would leave the next, shorter one small.
    panel.txtTitle->fontSize = FitFont(panel.txtTitle->text, kTitleFont, kTitleWidth);
  }
  if (panel.txtInfo) panel.txtInfo->text = Balanced(Text(text_keys::kIntroInfo[i], kEnglish[size_t(i)].info));
  if (GM_Button* b = panel.btnClose; b && b->buttonText) b->buttonText->text = Text(text_keys::kIntroGotIt, "Got it!");
}
