/*
 * Builds the settings card in the constructor and afterwards only refreshes it. Start wires the
 * buttons: a switch wired there writes its stored setting first and then calls UpdateState, which
 * repaints the pictures from the store, so the card keeps no copy of a setting. OnEnable refits
 * the card to being inside a level or not and puts a running game on wait, and OnDisable sets it
 * back to play. Closing takes two steps, the reversed entry motion and then the panel's own close,
 * with closing_ holding off a second press in between.
 */
#include "screens/popup_settings.h"

#include "board/block_look.h"
#include "board/game_manager.h"
#include "device/gm_local_data.h"
#include "data/play_options.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/panel_registry.h"
#include "framework/s_fade_ui.h"
#include "framework/s_scale_ui.h"
#include "framework/sound_manager.h"
#include "framework/ui_kit.h"
#include "hub/world_messenger.h"
#include "device/config.h"
#include "screens/game/play_assist.h"
#include "screens/game/popup_give_up.h"
#include "store/popup_controls.h"
#include "store/popup_document.h"
#include "store/popup_language.h"

namespace {

namespace pal = ui_kit::palette;
// Real seconds between the start of the closing motion and the close of the panel itself.
constexpr float kCloseAfter = 0.25f;
constexpr engine::Vec2 kCardSize{860, 1640};
// Outside a level the card has no home control: it is shorter by that row.
constexpr float kHomeRow = 170;

// One setting row: its name on the left, the switch on the right.
GM_Button* AddSwitchRow(engine::Node* frame, const std::string& name, const std::string& label, float y,
                        engine::Image** art) {
  // The row is the button's parent, which lets the constructor animate caption and switch together
  // through Parent().
  engine::Image* row = ui_kit::AddImage(frame, name + "Row", ui_kit::InsetArt(), {720, 130}, {0, y, 0});
  ui_kit::LabelStyle text{.fontSize = 48, .color = pal::kInk, .align = engine::TextAlign::Left};
  auto* caption = ui_kit::AddLabel(row, "Label", label, text, {-300, 0, 0});
  // With the pivot on its left edge the caption starts at x -300, 60 units inside the 720-wide
  // row, however long the translated text is.
  caption->pivot = {0, 0.5f};
  // The "on" picture is only a start value; UpdateState replaces it with the stored state.
  GM_Button* button = ui_kit::AddButton(row, name, ui_kit::SwitchArt(true), {170, 90}, {240, 0, 0}, "");
  *art = button->buttonImage;
  return button;
}

}  // namespace

PopupSettings::PopupSettings() : CardPopup("PopupSettings") {
  BuildCard(kCardSize, LocalText("106", "Settings"), "btnX");
  btnX = btnCloseCard;
  for (size_t i = 0; i < 3; ++i) {
    sprOn[i] = ui_kit::SwitchArt(true);
    sprOff[i] = ui_kit::SwitchArt(false);
  }
  // Rows are 130 high and placed 135 apart (600, 465, 330 and so on down to -210), which leaves 5
  // units between them. The index into switches_ must match the order of states in UpdateState.
  btnBgMusic = AddSwitchRow(frame, "btnBgMusic", LocalText("107", "Music"), 600, &switches_[0]);
  btnBgSfx = AddSwitchRow(frame, "btnBgSfx", LocalText("108", "Sound"), 465, &switches_[1]);
  btnShake = AddSwitchRow(frame, "btnShake", LocalText("109", "Vibration"), 330, &switches_[2]);
  // How the board reads and is played.
  btnSymbols = AddSwitchRow(frame, "btnSymbols", LocalText("850", "Colour symbols"), 195, &options_[0]);
  btnContrast = AddSwitchRow(frame, "btnContrast", LocalText("851", "High contrast"), 60, &options_[1]);
  btnKeyLabels = AddSwitchRow(frame, "btnKeyLabels", LocalText("852", "Key labels"), -75, &options_[2]);
  // This switch is in neither switches_ nor options_, so UpdateState does not repaint it.
  btnNotices = AddNoticesSwitch(frame, {0, -210, 0});

  btnLang = ui_kit::AddButton(frame, "btnLang", ui_kit::BlueButtonArt(), {350, 120}, {-185, -355, 0},
                              LocalText("110", "Language"), 46);
  btnPolicy = ui_kit::AddButton(frame, "btnPolicy", ui_kit::BlueButtonArt(), {350, 120}, {185, -355, 0},
                                LocalText("111", "Privacy Policy"), 38);
  btnControls = ui_kit::AddButton(frame, "btnControls", ui_kit::BlueButtonArt(), {720, 120}, {0, -495, 0},
                                  LocalText("853", "Controls"), 46);
  btnFeedback = ui_kit::AddButton(frame, "btnFeedback", ui_kit::BlueButtonArt(), {340, 120}, {0, -425, 0}, "", 46);

  // The home button hangs on a node of its own, so OnEnable shows or hides it by that node.
  mLayOutGame = frame->AddChild<engine::Node>("mLayOutGame");
  btnHome = ui_kit::AddButton(mLayOutGame, "btnHome",
                              ui_kit::ButtonArt(engine::Color::Hex(0xff8a8a), engine::Color::Hex(0xe5484d),
                                                engine::Color::Hex(0xb03035)),
                              {480, 140}, {0, -660, 0}, LocalText("105", "Home"), 60);

  moveUi = frame->AddChild<SScaleUi>("moveUi");
  moveUi->isCallOnEnable = true;
  moveUi->mElements = {{.mTarget = btnBgMusic->Parent(), .mDuration = 0.35f, .mTimeNext = 0.06f},
                       {.mTarget = btnBgSfx->Parent(), .mDuration = 0.35f, .mTimeNext = 0.06f},
                       {.mTarget = btnShake->Parent(), .mDuration = 0.35f, .mTimeNext = 0.06f},
                       {.mTarget = btnSymbols->Parent(), .mDuration = 0.35f, .mTimeNext = 0.06f},
                       {.mTarget = btnContrast->Parent(), .mDuration = 0.35f, .mTimeNext = 0.06f},
                       {.mTarget = btnKeyLabels->Parent(), .mDuration = 0.35f, .mTimeNext = 0.06f},
                       {.mTarget = btnNotices->Parent(), .mDuration = 0.35f}};
  // Must stay after the last child is added to the frame: FitCard moves only what is recorded
  // here, at the positions of the full-height card.
  for (size_t i = 0; i < frame->ChildCount(); ++i) cardLayout_.push_back({frame->GetChild(i), frame->GetChild(i)->LocalPosition()});
}

// Positions are computed from cardLayout_, not from where the parts are now, so repeated openings
// do not add up. Without the home row the height goes from 1640 to 1470 and the top edge from 820
// to 735; the music row goes from 600 to 515 and stays 220 below that edge.
void PopupSettings::FitCard(bool withHome) {
  // The card shrinks from the bottom: everything on it moves down by half of what it loses.
  const float trim = withHome ? 0 : kHomeRow;
  frame->size = {kCardSize.x, kCardSize.y - trim};
  for (auto& [node, at] : cardLayout_) node->SetLocalPosition({at.x, at.y - trim / 2, at.z});
}

// The null check matters to OnEnable and OnDisable, which use GameManager::Instance directly once
// this returns true.
bool PopupSettings::InLevel() { return WorldMessenger::isInPlayScene && GameManager::Instance != nullptr; }

void PopupSettings::Start() {
  CardPopup::Start();
  btnBgMusic->onClick.AddListener([this] {
    // The setter takes no value, so the new state is read back from the store for both the picture
    // and the sound manager. Without a sound manager the setting is still stored.
    GM_LocalData::SetStatusMusic();
    UpdateState();
    if (GM_SoundManager* sounds = GM_SoundManager::Instance()) sounds->SetBackgroundMusicState(GM_LocalData::GetStatusMusic());
  }, this);
  btnBgSfx->onClick.AddListener([this] {
    GM_LocalData::SetStatusSfx();
    UpdateState();
  }, this);
  btnShake->onClick.AddListener([this] {
    GM_LocalData::SetStatusSshake();
    UpdateState();
  }, this);
  btnLang->onClick.AddListener([] {
    if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShow<PopupLanguage>(PanelType::Popup, ShowType::NotHide);
  }, this);
  btnPolicy->onClick.AddListener([this] { OpenPolicy(); }, this);
  btnSymbols->onClick.AddListener([this] {
    // The option is written before Restyle and UpdateState, so both run with the new value.
    PlayOptions::SetColourSymbols(!PlayOptions::ColourSymbols());
    block_look::Restyle();
    UpdateState();
  }, this);
  btnContrast->onClick.AddListener([this] {
    PlayOptions::SetHighContrast(!PlayOptions::HighContrast());
    block_look::Restyle();
    UpdateState();
  }, this);
  btnKeyLabels->onClick.AddListener([this] {
    PlayOptions::SetKeyLabels(!PlayOptions::KeyLabels());
    UpdateState();
  }, this);
  btnControls->onClick.AddListener([] {
    if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShow<PopupControls>(PanelType::Popup, ShowType::NotHide);
  }, this);
  btnHome->onClick.AddListener([] {
    // DoShow may give no popup, and InitData is then skipped.
    if (GM_Menu* menu = GM_Menu::Instance())
      if (auto* popup = menu->DoShow<PopupGiveUp>(PanelType::Popup, ShowType::NotHide)) popup->InitData(false);
  }, this);
  UpdateState();
}

void PopupSettings::OnEnable() {
  CardPopup::OnEnable();
  // closing_ is still true after an earlier close, and OnCloseClick returns at once while it is;
  // without this reset a popup shown again could not be closed by its button.
  closing_ = false;
  btnFeedback->SetActive(false);
  // This and FitCard must get the same answer, or the home button would hang below a shortened
  // card.
  mLayOutGame->SetActive(InLevel());
  FitCard(InLevel());
  if (InLevel()) GameManager::Instance->mGameState = GameState::Wait;
  UpdateState();
}

void PopupSettings::OnDisable() {
  GM_Panel::OnDisable();
  // InLevel is asked again because the level can be gone by the time the popup is disabled.
  if (InLevel()) GameManager::Instance->mGameState = GameState::Play;
}

void PopupSettings::UpdateState() {
  const bool states[3] = {GM_LocalData::GetStatusMusic(), GM_LocalData::GetStatusSfx(), GM_LocalData::GetStatusSshake()};
  // ShownStates recognises "on" by comparing with sprOn, so these pictures must come from sprOn
  // and sprOff.
  for (size_t i = 0; i < 3; ++i)
    if (switches_[i]) switches_[i]->art = states[i] ? sprOn[i] : sprOff[i];
  const std::array<bool, 3> options = OptionStates();
  for (size_t i = 0; i < 3; ++i)
    if (options_[i]) options_[i]->art = ui_kit::SwitchArt(options[i]);
}

std::array<bool, 3> PopupSettings::OptionStates() {
  return {PlayOptions::ColourSymbols(), PlayOptions::HighContrast(), PlayOptions::KeyLabels()};
}

// Reads the pictures rather than the store, so it reports what the card displays; a missing image
// counts as off.
std::array<bool, 3> PopupSettings::ShownStates() const {
  std::array<bool, 3> out{};
  for (size_t i = 0; i < 3; ++i) out[i] = switches_[i] && switches_[i]->art == sprOn[i];
  return out;
}

void PopupSettings::OpenPolicy() {
  PopupDocument::OpenLinkOrDocument(Config::Settings().LINK_POLICY, PopupDocument::Kind::Privacy);
}

void PopupSettings::OnCloseClick() {
  // A second press during the closing motion is dropped, so only one CloseAfterMotion runs.
  if (closing_) return;
  closing_ = true;
  StartCoroutine(CloseAfterMotion());
}

engine::Routine PopupSettings::CloseAfterMotion() {
  moveUi->Reverse();
  if (dimFade) dimFade->FadeOut();
  co_await engine::WaitRealtime(kCloseAfter);
  // Calls the base class directly: this class's own OnCloseClick would return at once because
  // closing_ is set.
  GM_Panel::OnCloseClick();
}

// Also registers the controls, language and document popups, which are opened from this card.
void RegisterSettingsPopup() {
  PanelRegistry::Register<PopupSettings>(PanelType::Popup, [] { return std::make_unique<PopupSettings>(); });
  RegisterControlsPopup();
  RegisterLanguagePopup();
  RegisterDocumentPopup();
}
