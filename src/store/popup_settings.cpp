/*
 * Builds the settings card in its constructor, binds the buttons in Start and keeps three switch
 * pictures in step with the flags in GM_LocalData. A tap changes the saved flag first, then
 * UpdateState reads the flags back and swaps the art, so the picture follows the stored value.
 * Inside a level the popup puts the game in the Wait state in OnEnable and back to Play in
 * OnDisable. Closing is delayed: OnCloseClick starts a routine that plays the motions backwards
 * before the panel itself is closed.
 */
#include "store/popup_settings.h"

#include "board/game_manager.h"
#include "data/gm_local_data.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "framework/dialog_toast.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/panel_registry.h"
#include "framework/s_fade_ui.h"
#include "framework/s_scale_ui.h"
#include "framework/sound_manager.h"
#include "framework/ui_kit.h"
#include "hub/world_messenger.h"
#include "online/config.h"
#include "screens/game/play_assist.h"
#include "screens/game/popup_give_up.h"

namespace {

namespace pal = ui_kit::palette;
constexpr float kCloseAfter = 0.25f;

// One setting row: its name on the left, the switch on the right.
GM_Button* AddSwitchRow(engine::Node* frame, const std::string& name, const std::string& label, float y,
                        engine::Image** art) {
  engine::Image* row = ui_kit::AddImage(frame, name + "Row", ui_kit::InsetArt(), {720, 130}, {0, y, 0});
  ui_kit::LabelStyle text{.fontSize = 52, .color = pal::kInk, .align = engine::TextAlign::Left};
  // The left-middle pivot makes the caption grow rightwards from x -300, 60 units inside the edge
  // of the 720 wide row, whatever the length of the translated text.
  auto* caption = ui_kit::AddLabel(row, "Label", label, text, {-300, 0, 0});
  caption->pivot = {0, 0.5f};
  GM_Button* button = ui_kit::AddButton(row, name, ui_kit::SwitchArt(true), {170, 90}, {240, 0, 0}, "");
  *art = button->buttonImage;
  return button;
}

}  // namespace

PopupSettings::PopupSettings() : CardPopup("PopupSettings") {
  BuildCard({860, 1120}, LocalText("106", "Settings"), "btnX");
  btnX = btnCloseCard;
  for (size_t i = 0; i < 3; ++i) {
    sprOn[i] = ui_kit::SwitchArt(true);
    sprOff[i] = ui_kit::SwitchArt(false);
  }
  // Rows step down by 145 (250, 105, -40, then -185 for the notices), which leaves 15 between
  // these 130 tall rows. The notices switch has no slot in switches_, so UpdateState does not
  // touch it.
  btnBgMusic = AddSwitchRow(frame, "btnBgMusic", LocalText("107", "Music"), 250, &switches_[0]);
  btnBgSfx = AddSwitchRow(frame, "btnBgSfx", LocalText("108", "Sound"), 105, &switches_[1]);
  btnShake = AddSwitchRow(frame, "btnShake", LocalText("109", "Vibration"), -40, &switches_[2]);
  btnNotices = AddNoticesSwitch(frame, {0, -185, 0});

  btnLang = ui_kit::AddButton(frame, "btnLang", ui_kit::BlueButtonArt(), {350, 120}, {-185, -335, 0},
                              LocalText("110", "Language"), 46);
  btnPolicy = ui_kit::AddButton(frame, "btnPolicy", ui_kit::BlueButtonArt(), {350, 120}, {185, -335, 0},
                                LocalText("111", "Privacy Policy"), 38);
  btnFeedback = ui_kit::AddButton(frame, "btnFeedback", ui_kit::BlueButtonArt(), {340, 120}, {0, -405, 0}, "", 46);

  mLayOutGame = frame->AddChild<engine::Node>("mLayOutGame");
  btnHome = ui_kit::AddButton(mLayOutGame, "btnHome",
                              ui_kit::ButtonArt(engine::Color::Hex(0xff8a8a), engine::Color::Hex(0xe5484d),
                                                engine::Color::Hex(0xb03035)),
                              {480, 140}, {0, -480, 0}, LocalText("105", "Home"), 60);

  moveUi = frame->AddChild<SScaleUi>("moveUi");
  moveUi->isCallOnEnable = true;
  // The targets are the rows, reached as the parents of the switch buttons, so caption and switch
  // scale together.
  moveUi->mElements = {{.mTarget = btnBgMusic->Parent(), .mDuration = 0.35f, .mTimeNext = 0.06f},
                       {.mTarget = btnBgSfx->Parent(), .mDuration = 0.35f, .mTimeNext = 0.06f},
                       {.mTarget = btnShake->Parent(), .mDuration = 0.35f}};
}

// Callers use GameManager::Instance unchecked once this returns true, so the null test has to stay
// part of it.
bool PopupSettings::InLevel() { return WorldMessenger::isInPlayScene && GameManager::Instance != nullptr; }

void PopupSettings::Start() {
  CardPopup::Start();
  btnBgMusic->onClick.AddListener([this] {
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
    if (DialogToast* toast = DialogToast::Ins()) toast->ShowToast(LocalText("114", "Coming Soon"));
  }, this);
  btnPolicy->onClick.AddListener([this] { OpenPolicy(); }, this);
  btnHome->onClick.AddListener([] {
    if (GM_Menu* menu = GM_Menu::Instance())
      if (auto* popup = menu->DoShow<PopupGiveUp>(PanelType::Popup, ShowType::NotHide)) popup->InitData(false);
  }, this);
  UpdateState();
}

void PopupSettings::OnEnable() {
  CardPopup::OnEnable();
  // A popup shown again must accept a new close: with closing_ still true from the last time,
  // OnCloseClick would return at once.
  closing_ = false;
  btnFeedback->SetActive(false);
  mLayOutGame->SetActive(InLevel());
  if (InLevel()) GameManager::Instance->mGameState = GameState::Wait;
  UpdateState();
}

void PopupSettings::OnDisable() {
  GM_Panel::OnDisable();
  if (InLevel()) GameManager::Instance->mGameState = GameState::Play;
}

void PopupSettings::UpdateState() {
  const bool states[3] = {GM_LocalData::GetStatusMusic(), GM_LocalData::GetStatusSfx(), GM_LocalData::GetStatusSshake()};
  for (size_t i = 0; i < 3; ++i)
    if (switches_[i]) switches_[i]->art = states[i] ? sprOn[i] : sprOff[i];
}

std::array<bool, 3> PopupSettings::ShownStates() const {
  std::array<bool, 3> out{};
  // Reads the picture shown, not the saved flag; a missing switch counts as off.
  for (size_t i = 0; i < 3; ++i) out[i] = switches_[i] && switches_[i]->art == sprOn[i];
  return out;
}

void PopupSettings::OpenPolicy() {
  const std::string& link = Config::Settings().LINK_POLICY;
  if (link.empty()) {
    engine::Log::Warning("PopupSettings: no address is set for the privacy policy");
    return;
  }
  engine::Platform::OpenURL(link);
}

void PopupSettings::OnCloseClick() {
  // Further taps during the motion are dropped, so one showing starts a single closing routine.
  if (closing_) return;
  closing_ = true;
  StartCoroutine(CloseAfterMotion());
}

engine::Routine PopupSettings::CloseAfterMotion() {
  moveUi->Reverse();
  if (dimFade) dimFade->FadeOut();
  // Real time, so the wait does not depend on the speed of game time.
  co_await engine::WaitRealtime(kCloseAfter);
  // Has to be the base version: this class's own OnCloseClick would see closing_ set and return,
  // and the panel would stay open.
  GM_Panel::OnCloseClick();
}

void RegisterSettingsPopup() {
  PanelRegistry::Register<PopupSettings>(PanelType::Popup, [] { return std::make_unique<PopupSettings>(); });
}
