/*
 * Shows one of two shipped texts in a single reusable card. OpenLinkOrDocument is the way in: a
 * link goes to the platform, and without one the popup is shown through GM_Menu and ShowDocument
 * fills in the title and body. The body text comes from Text, which loads the resource, and passes
 * through Wrapped, which breaks it to the card's width.
 */
#include "store/popup_document.h"

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "framework/gm_menu.h"
#include "framework/panel_registry.h"
#include "framework/text_metrics.h"
#include "framework/ui_kit.h"

namespace {

namespace pal = ui_kit::palette;
constexpr engine::Vec2 kCardSize{980, 1400};
constexpr float kTextSize = 34;
constexpr float kTextWidth = 840;

const char* ResourceOf(PopupDocument::Kind kind) {
  return kind == PopupDocument::Kind::Terms ? "documents/terms.txt" : "documents/privacy.txt";
}

std::string TitleOf(PopupDocument::Kind kind) {
  return kind == PopupDocument::Kind::Terms ? LocalText("112", "Terms of Service") : LocalText("111", "Privacy Policy");
}

// Each paragraph wrapped to the card, a blank line between them.
std::string Wrapped(const std::string& text) {
  std::string out;
  size_t at = 0;
  // The <= allows one last pass at the very end of the text, which is then empty and skipped; at =
  // end + 1 moves past the size and ends the loop.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    // Empty lines are dropped, so a run of line breaks becomes one blank line: "a\n\n\nb" gives
    // "a\n\nb".
    if (!line.empty()) {
      if (!out.empty()) out += "\n\n";
      out += text_metrics::WrapToWidth(line, kTextSize, false, kTextWidth);
    }
    at = end + 1;
  }
  return out;
}

}  // namespace

PopupDocument::PopupDocument() : CardPopup("PopupDocument") {
  BuildCard(kCardSize, TitleOf(kind_), "btnClose");
  ui_kit::AddImage(frame, "Page", ui_kit::InsetArt(), {kCardSize.x - 60, kCardSize.y - 220}, {0, -40, 0});
  ui_kit::LabelStyle body{.fontSize = kTextSize, .color = pal::kInk, .bold = false, .align = engine::TextAlign::Left};
  // The text starts at -420 and may reach 420, inside the page image's half width of 460. It stays
  // empty until ShowDocument runs.
  txtBody = ui_kit::AddLabel(frame, "Body", "", body, {-kTextWidth / 2, -40, 0});
  txtBody->pivot = {0, 0.5f};
}

std::string PopupDocument::Text(Kind kind) {
  if (std::optional<std::string> text = engine::Resources::Load(ResourceOf(kind))) return *text;
  engine::Log::Error(std::string("PopupDocument: the built-in document \"") + ResourceOf(kind) + "\" is missing");
  return "This document is missing from this copy of the game.";
}

void PopupDocument::ShowDocument(Kind kind) {
  kind_ = kind;
  txtTitle->text = TitleOf(kind);
  txtBody->text = Wrapped(Text(kind));
}

void PopupDocument::OpenLinkOrDocument(const std::string& link, Kind kind) {
  if (!link.empty()) {
    engine::Platform::OpenURL(link);
    return;
  }
  GM_Menu* menu = GM_Menu::Instance();
  // With no menu, or when the popup cannot be shown, the click ends here quietly.
  PopupDocument* popup = menu ? menu->DoShow<PopupDocument>(PanelType::Popup, ShowType::NotHide) : nullptr;
  if (popup) popup->ShowDocument(kind);
}

void RegisterDocumentPopup() {
  PanelRegistry::Register<PopupDocument>(PanelType::Popup, [] { return std::make_unique<PopupDocument>(); });
}
