#pragma once
// GM_Menu: the panel manager of a scene. It finds, loads, shows and hides panels by their
// class; panels are matched by the class's simple name, which is also their resource name
// (PanelRegistry). A panel is loaded the first time any operation asks for it and stays
// loaded, on or off, until the scene goes; the menu never destroys panels.
//
//   GM_Menu::Instance()->DoShow<PopupVictory>(PanelType::Popup, ShowType::NotHide);
//
// A panel without a resource, or whose resource lacks the class, makes DoShow and DoHide
// stop with an error in the log before they show, hide or call back; they then return null
// (false), and the caller returns from its handler.
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "framework/class_name.h"
#include "framework/gm_panel.h"
#include "framework/panel_registry.h"

class GM_Menu : public engine::Behaviour {
 public:
  explicit GM_Menu(std::string name = "GM_Menu") : Behaviour(std::move(name)) {}

  // The menu of the loaded scene, found again after a scene change.
  static GM_Menu* Instance();

  // Scene values.
  std::string PathPopups{PanelRegistry::kPopupFolder};
  std::string PathScreens{PanelRegistry::kScreenFolder};
  engine::Node* popupHolder = nullptr;
  engine::Node* screenHolder = nullptr;

  // Loaded so far, in load order.
  std::vector<engine::Weak<GM_Panel>> popups;
  std::vector<engine::Weak<GM_Panel>> screens;

  // Find or load the panel and show it; screens shown with DissmissCurrent hide every other
  // loaded screen.
  template <class T>
  T* DoShow(PanelType panelType, ShowType showType) {
    T* panel = GetPanel<T>(panelType);
    if (!panel) return Fail<T>("DoShow", panelType);
    Present(panel, panelType, showType, true);
    return panel;
  }
  // By class name, for a subsystem that shows another's panel without building against it:
  //   menu->DoShowByName(PanelType::Popup, "PopupMoreLives", ShowType::NotHide);
  GM_Panel* DoShowByName(PanelType panelType, const std::string& className, ShowType showType);
  // The out form: hands the panel to the caller first and never hides other screens.
  template <class T>
  T* DoShow(T*& panel, PanelType panelType, ShowType showType) {
    panel = GetPanel<T>(panelType);
    if (!panel) return Fail<T>("DoShow", panelType);
    Present(panel, panelType, showType, false);
    return panel;
  }
  // Find or load the panel, close it (its own OnCloseClick), then call OnClosed at once,
  // before any closing effect has ended.
  template <class T>
  bool DoHide(PanelType panelType, std::function<void()> OnClosed = nullptr) {
    T* panel = GetPanel<T>(panelType);
    if (!panel) return Fail<T>("DoHide", panelType) != nullptr;
    panel->OnCloseClick();
    if (OnClosed) OnClosed();
    return true;
  }

  // The first loaded popup or screen of class T, or null; these never load.
  template <class T>
  T* GetPopupByName() {
    return dynamic_cast<T*>(FindLoaded(PanelType::Popup, ClassNameOf<T>()));
  }
  template <class T>
  T* GetScreenByName() {
    return dynamic_cast<T*>(FindLoaded(PanelType::Screen, ClassNameOf<T>()));
  }

  // Hide every loaded panel of that type except `p`, in load order.
  void HideExeption(PanelType panelType, GM_Panel* p);

  // The loaded panel of class T, else a new instance of its resource under the holder of
  // its type; null when there is no resource or it does not carry a T.
  template <class T>
  T* GetPanel(PanelType panelType) {
    if (GM_Panel* loaded = FindLoaded(panelType, ClassNameOf<T>())) return dynamic_cast<T*>(loaded);
    engine::Node* instance = Load(panelType, ClassNameOf<T>());
    T* panel = dynamic_cast<T*>(instance);
    if (panel) Loaded(panelType).push_back(engine::Weak<GM_Panel>(panel));
    return panel;
  }

  const std::string& PathOf(PanelType panelType) const {
    return panelType == PanelType::Popup ? PathPopups : PathScreens;
  }

  // The shown popup drawn on top, or null.
  GM_Panel* TopPopup();
  // The back key goes to the top popup, or to the shown screen when no popup is up.
  void HandleBackKey();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<engine::Weak<GM_Panel>>& Loaded(PanelType panelType) {
    return panelType == PanelType::Popup ? popups : screens;
  }
  GM_Panel* FindLoaded(PanelType panelType, const std::string& className);
  // Instantiates the resource under the holder; null without a resource.
  engine::Node* Load(PanelType panelType, const std::string& className);
  void Present(GM_Panel* panel, PanelType panelType, ShowType showType, bool dismissScreens);
  template <class T>
  T* Fail(const char* operation, PanelType panelType) {
    ReportMissing(operation, panelType, ClassNameOf<T>());
    return nullptr;
  }
  void ReportMissing(const char* operation, PanelType panelType, const std::string& className);

  static engine::Weak<GM_Menu>& Cached();  // the run's (RunServices)
};
