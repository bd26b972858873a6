/*
 * Ties the introduction popups to the panel system and to the levels that open them.
 * RegisterIntroPopups supplies the factories and has to run before a popup can be created through
 * the registry. ShowMechanicIntro turns a level into a kind and the kind into a popup type, which
 * GM_Menu then shows. ShownIntro finds that popup again in the menu's list, and the state dump
 * reports on it.
 */
#include "screens/intro/intro_popups.h"

#include <array>
#include <cmath>

#include "engine/log.h"
#include "framework/class_name.h"
#include "framework/driver_registry.h"
#include "framework/gm_menu.h"
#include "framework/panel_registry.h"

namespace {

template <class T>
void RegisterPopup() {
  // Only a factory is stored here; the popup itself is made when the factory is called.
  PanelRegistry::Register<T>(PanelType::Popup, [] { return std::make_unique<T>(); });
}

template <class T>
bool Show(GM_Menu& menu) {
  return menu.DoShow<T>(PanelType::Popup, ShowType::NotHide) != nullptr;
}

nlohmann::json DumpIntro() {
  PopupIntro* p = ShownIntro();
  // With no introduction showing, the section is a JSON null instead of an object.
  if (!p) return nullptr;
  nlohmann::json j = {{"shown", p->ClassName()}};
  if (engine::SkeletonAnim* anim = p->animationView) {
    j["clip"] = anim->CurrentClip();
    // Rounded to milliseconds, so 1.23456 is reported as 1.235.
    j["time"] = std::round(double(anim->ClipTime()) * 1000) / 1000;
  }
  bool trails = false;
  // One active trail is enough for true; null entries are skipped.
  for (engine::Node* t : p->objTrails) trails = trails || (t && t->ActiveSelf());
  j["trails"] = trails;
  return j;
}

}  // namespace

void RegisterIntroPopups() {
  RegisterPopup<PopupIntroStorge>();
  RegisterPopup<PopupIntroMatchStack>();
  RegisterPopup<PopupIntroSpawner>();
  RegisterPopup<PopupIntroRefresh>();
  RegisterPopup<PopupIntroIce>();
  RegisterPopup<PopupIntroCurtain>();
  RegisterPopup<PopupIntroMapple>();
  DriverRegistry::SetDumpSection("intro", DumpIntro);
}

std::optional<IntroKind> MechanicIntroOf(int32_t levelIndex) {
  // Only these exact indices open an introduction. For the rest the empty result makes
  // ShowMechanicIntro return false before it looks for the menu.
  switch (levelIndex) {
    case 7: return IntroKind::Storage;
    case 11: return IntroKind::MatchStack;
    case 31: return IntroKind::Spawner;
    case 209: return IntroKind::Ice;
    case 212: return IntroKind::Curtain;
    case 251: return IntroKind::Mapple;
    default: return std::nullopt;
  }
}

const std::string& IntroPopupName(IntroKind kind) {
  switch (kind) {
    case IntroKind::Storage: return ClassNameOf<PopupIntroStorge>();
    case IntroKind::MatchStack: return ClassNameOf<PopupIntroMatchStack>();
    case IntroKind::Spawner: return ClassNameOf<PopupIntroSpawner>();
    case IntroKind::Refresh: return ClassNameOf<PopupIntroRefresh>();
    case IntroKind::Ice: return ClassNameOf<PopupIntroIce>();
    case IntroKind::Curtain: return ClassNameOf<PopupIntroCurtain>();
    case IntroKind::Mapple: return ClassNameOf<PopupIntroMapple>();
  }
  // The function returns a reference, so the empty name must be static to outlive the call.
  static const std::string none;
  return none;
}

bool ShowMechanicIntro(int32_t levelIndex) {
  std::optional<IntroKind> kind = MechanicIntroOf(levelIndex);
  if (!kind) return false;
  GM_Menu* menu = GM_Menu::Instance();
  if (!menu) {
    engine::Log::Warning("ShowMechanicIntro: no panel manager in this scene for " + IntroPopupName(*kind));
    return false;
  }
  // GM_Menu logs a popup it cannot load.
  switch (*kind) {
    case IntroKind::Storage: return Show<PopupIntroStorge>(*menu);
    case IntroKind::MatchStack: return Show<PopupIntroMatchStack>(*menu);
    case IntroKind::Spawner: return Show<PopupIntroSpawner>(*menu);
    case IntroKind::Refresh: return Show<PopupIntroRefresh>(*menu);
    case IntroKind::Ice: return Show<PopupIntroIce>(*menu);
    case IntroKind::Curtain: return Show<PopupIntroCurtain>(*menu);
    case IntroKind::Mapple: return Show<PopupIntroMapple>(*menu);
  }
  return false;
}

// Walks the list from its end and passes over other kinds of popup, as well as introductions that
// are hidden or already destroyed but still listed. Returns null when there is no menu or no
// match.
PopupIntro* ShownIntro() {
  GM_Menu* menu = GM_Menu::Instance();
  if (!menu) return nullptr;
  // The newest shown one is the one on top.
  for (auto it = menu->popups.rbegin(); it != menu->popups.rend(); ++it)
    if (auto* p = dynamic_cast<PopupIntro*>(it->get()); p && p->IsShown() && !p->IsDestroyed()) return p;
  return nullptr;
}
