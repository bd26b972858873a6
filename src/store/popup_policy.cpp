/*
 * Asks for consent with three buttons: two open the texts to read and leave this popup open, and
 * the third accepts. OnAcceptClick does its work in a fixed order: it stores the answer, runs the
 * ATT step if that is pending, lifts the store's mForceWait and closes.
 */
#include "store/popup_policy.h"

#include "data/kest_user_data.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "framework/gm_button.h"
#include "framework/panel_registry.h"
#include "framework/text_metrics.h"
#include "framework/ui_kit.h"
#include "device/config.h"
#include "online/my_app.h"
#include "store/popup_document.h"

namespace pal = ui_kit::palette;

PopupPolicy::PopupPolicy() : CardPopup("PopupPolicy") {
  // Low enough that the ribbon clears the game's name on the start screen behind it.
  originalMainFramePosition = {0, -150, 0};
  BuildCard({900, 1000}, LocalText("200", "Welcome!"), "");
  ui_kit::LabelStyle body{.fontSize = 46, .color = pal::kInk, .bold = false};
  // Wrapped with the label's own font size, so both must change together; 740 in a card 900 wide
  // leaves 80 on each side.
  const std::string text = text_metrics::WrapToWidth(
      LocalText("116", "Please read and accept our Terms of Service and Privacy Policy to play."),
      body.fontSize, false, 740);
  ui_kit::AddLabel(frame, "Body", text, body, {0, 250, 0});
  btnTerms = ui_kit::AddButton(frame, "btnTerms", ui_kit::BlueButtonArt(), {560, 130}, {0, 40, 0},
                               LocalText("112", "Terms of Service"), 50);
  btnPolicy = ui_kit::AddButton(frame, "btnPolicy", ui_kit::BlueButtonArt(), {560, 130}, {0, -120, 0},
                                LocalText("111", "Privacy Policy"), 50);
  btnAccept = ui_kit::AddButton(frame, "btnAccept", ui_kit::GreenButtonArt(), {470, 150}, {0, -330, 0},
                                LocalText("113", "Accept"), 66);
  btnTerms->onClick.AddListener([this] { OpenLinkClick(0); }, this);
  btnPolicy->onClick.AddListener([this] { OpenLinkClick(1); }, this);
  btnAccept->onClick.AddListener([this] { OnAcceptClick(); }, this);
}

void PopupPolicy::OpenLinkClick(int index) {
  // Any index other than 0 means the privacy policy. The same test picks the shipped document
  // below, so the link and its fallback have to stay paired.
  const std::string& link = index == 0 ? Config::Settings().LINK_TERMS : Config::Settings().LINK_POLICY;
  PopupDocument::OpenLinkOrDocument(link, index == 0 ? PopupDocument::Kind::Terms : PopupDocument::Kind::Privacy);
}

void PopupPolicy::OnAcceptClick() {
  engine::Prefs& prefs = engine::Prefs::Get();
  prefs.SetInt(Config::KEY_POLICY, 1);
  // Saved before anything else happens, so the answer is kept even if the game closes during the
  // steps that follow.
  prefs.Save();
  if (MyApp* app = MyApp::Instance(); app && app->mOpenAtt == 1) app->ActionATT();
  // Lifted only after the answer is saved and ActionATT has been called.
  if (Kest_UserData* store = Kest_UserData::Instance()) store->mForceWait = false;
  OnCloseClick();
}

void RegisterPolicyPopup() {
  PanelRegistry::Register<PopupPolicy>(PanelType::Popup, [] { return std::make_unique<PopupPolicy>(); });
  // Registered along with this popup because the two reading buttons open it when their link is
  // empty.
  RegisterDocumentPopup();
}
