/*
 * Turns the live state of the main scene into one JSON object for the state dump. DumpHome finds
 * the controller and the menu, then hands the two panels to DumpScreen and DumpLayer, which read
 * labels, positions and active flags straight from the nodes. A panel that is not there becomes
 * null in its own entry, while a missing controller or menu makes the whole result null.
 */
#include "screens/main/home_dump.h"

#include <cmath>

#include "data/data_user.h"
#include "engine/prefs.h"
#include "framework/gm_menu.h"
#include "screens/main/bottom_layer_controller.h"
#include "screens/main/main_menu_controller.h"
#include "screens/main/popup_main_layer.h"
#include "screens/main/screen_main.h"
#include "screens/main/ui_level_element.h"
#include "screens/main/ui_scroll_level.h"
#include "store/text_infinity_time.h"

namespace {

const char* HeartStateName(GameHeartState s) {
  switch (s) {
    case GameHeartState::Full: return "Full";
    case GameHeartState::Infinity: return "Infinity";
    case GameHeartState::Refilling: return "Refilling";
  }
  return "";
}

// Keeps one decimal, so 12.34 becomes 123.4, then 123, then 12.3, and tiny float differences stay
// out of the dump.
float Rounded(float v) { return std::round(v * 10) / 10; }

nlohmann::json DumpScreen(ScreenMain* screen) {
  if (!screen) return nullptr;
  nlohmann::json markers = nlohmann::json::array();
  for (UiLevelElement* m : screen->uiScrollLevel->elements) {
    if (!m->ActiveSelf()) continue;
    // The holder is the markers' parent, so the sum gives a height in the strip window: a marker
    // at 100 under a holder at -300 reads -200.
    markers.push_back({{"level", m->Level()},
                       {"text", m->txtLevel->text},
                       {"y", Rounded(m->LocalPosition().y + screen->contentHolder->LocalPosition().y)},
                       {"badges", m->ShownBadges()},
                       {"stars", m->StarsShown()},
                       {"replay", m->Replayable()}});
  }
  return {{"shown", screen->IsShown()},
          {"textLv", screen->textLv->text},
          {"playArt", screen->ShownPlayArt()},
          {"holderY", Rounded(screen->contentHolder->LocalPosition().y)},
          {"markers", markers},
          {"devTools", screen->devTools->ActiveSelf()}};
}

nlohmann::json DumpLayer(PopupMainLayer* layer) {
  if (!layer) return nullptr;
  nlohmann::json out = {{"shown", layer->IsShown()}};
  out["gold"] = layer->mResources.empty() ? "" : layer->mResources[0].txtValue->text;
  // Without a lives counter the "lives" key is left out, not set to null.
  if (TextInfinityTime* lives = layer->lives)
    out["lives"] = {{"state", HeartStateName(lives->heartState)},
                    {"count", lives->txtNormal->text},
                    {"timer", lives->txt->text},
                    {"add", lives->objAdd->ActiveSelf()}};
  // Both a missing tab bar and a bar with nothing selected give an empty tab name.
  BottomButton* tab = layer->controller ? layer->controller->currentSelected : nullptr;
  out["tab"] = tab ? BottomLayerController::TypeName(tab->buttonType) : "";
  return out;
}

}  // namespace

nlohmann::json DumpHome() {
  MainMenuController* controller = MainMenuController::Instance();
  GM_Menu* menu = GM_Menu::Instance();
  if (!controller || !menu) return nullptr;
  return {{"screenMain", DumpScreen(menu->GetScreenByName<ScreenMain>())},
          {"mainLayer", DumpLayer(menu->GetPopupByName<PopupMainLayer>())},
          {"lastPlay", engine::Prefs::Get().GetInt(DataUser::KEY_LAST_PLAY, -1)},
          {"chargedQuitLife", controller->chargedQuitLife}};
}
