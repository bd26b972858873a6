/*
 * Builds three rows of a field and a button, and runs one action for each: starting a level,
 * recolouring the background, and vibrating. Each action reads its field when its button is
 * pressed and does nothing further if the text does not parse. The chosen background is kept
 * outside the popup, so it can still be read after the popup is gone.
 */
#include "screens/video/popup_video_editor.h"

#include <charconv>

#include "data/kest_user_data.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "framework/gm_button.h"
#include "framework/panel_registry.h"
#include "framework/ui_input_field.h"
#include "framework/ui_kit.h"
#include "device/game_helper.h"
#include "online/loading_manager.h"
#include "screens/video/html_color.h"

namespace {

namespace pal = ui_kit::palette;

// One value for the whole run, held in a function-local static and empty until a colour has been
// applied.
std::optional<engine::Color>& ChosenBackground() {
  static std::optional<engine::Color> chosen;
  return chosen;
}

// Succeeds only if the number takes up the whole text. "12" passes; "12a", " 12" and "" fail. The
// output may be written even on failure, as with "12a", so callers must check the result first.
template <class T>
bool ParseWhole(std::string_view text, T* out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size();
}

// One row: a caption over a field and the button that uses it.
UiInputField* AddRow(engine::Node* frame, float y, const std::string& caption, const std::string& fieldName,
                     UiInputField::ContentType type, const std::string& placeholder, const std::string& buttonName,
                     const std::string& buttonText, GM_Button** button) {
  ui_kit::LabelStyle style{.fontSize = 40, .color = pal::kInkSoft, .bold = false};
  ui_kit::AddLabel(frame, "Caption" + fieldName, caption, style, {-130, y + 80, 0});
  UiInputField* field = BuildInputField(frame, fieldName, {460, 100}, {-130, y, 0}, type, placeholder, 48);
  *button = ui_kit::AddButton(frame, buttonName, ui_kit::BlueButtonArt(), {250, 110}, {250, y, 0}, buttonText, 44);
  return field;
}

}  // namespace

PopupVideoEditor::PopupVideoEditor() : CardPopup("PopupVideoEditor") {
  BuildCard({900, 1000}, LocalText("505", "Video Editor"), "btnClose");
  inputFieldLv = AddRow(frame, 230, LocalText("502", "Level"), "inputFieldLv", UiInputField::ContentType::IntegerNumber, "12",
                        "btnPlayLevel", LocalText("102", "Play"), &btnPlayLevel);
  inputFieldLv->characterLimit = 3;
  inputFieldColor = AddRow(frame, -20, LocalText("506", "Background (hex)"), "inputFieldColor",
                           UiInputField::ContentType::HexColor, "1d2748", "btnChangeBg", LocalText("507", "Apply"),
                           &btnChangeBg);
  // Eight characters cover RRGGBBAA, since ChangeBg adds the '#' itself.
  inputFieldColor->characterLimit = 8;
  inputFieldHaptic = AddRow(frame, -270, LocalText("508", "Haptic (ms,amplitude)"), "inputFieldHaptic",
                            UiInputField::ContentType::NumberList, "40,128", "btnPlayHaptic", LocalText("509", "Vibrate"),
                            &btnPlayHaptic);
  inputFieldHaptic->characterLimit = 12;
  btnPlayLevel->onClick.AddListener([this] { PlayLevel(); }, this);
  btnChangeBg->onClick.AddListener([this] { ChangeBg(); }, this);
  btnPlayHaptic->onClick.AddListener([this] { PlayHaptic(); }, this);
}

void PopupVideoEditor::PlayLevel() {
  Kest_UserData* store = Kest_UserData::Instance();
  if (!store) return;
  const std::string& text = inputFieldLv->text();
  int n = 0;
  if (!ParseWhole(text, &n) || n < 1 || n > Kest_UserData::MAX_LEVEL) {
    engine::Log::Warning("PopupVideoEditor: \"" + text + "\" is not a level from 1 to " +
                         std::to_string(Kest_UserData::MAX_LEVEL));
    return;
  }
  // Typing 12 stores index 11. The index is set and saved before the play scene is loaded.
  store->dataUser.mLevel = n - 1;
  store->SaveData();
  if (LoadingManager* loader = LoadingManager::Instance()) loader->LoadScene(LoadingManager::scenePlay, false, true);
}

void PopupVideoEditor::ChangeBg() {
  // The added '#' means only hex digits are accepted here: "red" becomes "#red" and is refused,
  // though the parser knows the name.
  std::optional<engine::Color> color = ParseHtmlColor("#" + inputFieldColor->text());
  if (!color) return;
  // Stored before the camera is looked up, so the choice is kept even when there is no main
  // camera.
  ChosenBackground() = *color;
  if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = *color;
}

void PopupVideoEditor::PlayHaptic() {
  const std::string& text = inputFieldHaptic->text();
  const size_t comma = text.find(',');
  int64_t milliseconds = 0;
  int amplitude = 0;
  // The text is split at the first comma, and both halves must be whole numbers: "40,128" gives 40
  // and 128, while "40, 128" fails on the space and "40,1,2" on its second comma. The missing
  // comma is tested first, so the substr calls run only with a valid position.
  if (comma == std::string::npos || !ParseWhole(std::string_view(text).substr(0, comma), &milliseconds) ||
      !ParseWhole(std::string_view(text).substr(comma + 1), &amplitude) || milliseconds < 0) {
    engine::Log::Warning("PopupVideoEditor: \"" + text + "\" is not milliseconds,amplitude");
    return;
  }
  GameHelper::Vibration(milliseconds, amplitude);
}

std::optional<engine::Color> PopupVideoEditor::BackgroundOverride() { return ChosenBackground(); }
void PopupVideoEditor::ResetBackgroundOverride() { ChosenBackground().reset(); }

void RegisterPopupVideoEditor() {
  PanelRegistry::Register<PopupVideoEditor>(PanelType::Popup, [] { return std::make_unique<PopupVideoEditor>(); });
}
