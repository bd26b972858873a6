/*
 * Finds, loads, shows and hides a scene's panels and routes the back key to one of them. A request
 * by class name searches the list of its panel type; on a miss the resource is instantiated under
 * a holder node and a weak reference joins that list, which later lookups, the dump and the back
 * key all read.
 */
#include "framework/gm_menu.h"

#include "device/run_services.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "framework/driver_registry.h"
#include "framework/pad_actions.h"
#include "framework/popup_key_focus.h"

engine::Weak<GM_Menu>& GM_Menu::Cached() {
  struct OfRun {
    engine::Weak<GM_Menu> weak;
  };
  return RunServices::Current().Own<OfRun>().weak;
}

GM_Menu* GM_Menu::Instance() {
  // The weak reference can still reach a menu already marked destroyed, so both conditions are
  // tested before reuse.
  if (GM_Menu* cached = Cached().get(); cached && !cached->IsDestroyed()) return cached;
  engine::Engine* e = engine::Engine::TryGet();
  Cached() = e ? e->FindObjectOfType<GM_Menu>() : nullptr;
  return Cached().get();
}

namespace {
// What a scripted run sees of the panels: each loaded one and whether it is shown.
nlohmann::json DumpPanels() {
  GM_Menu* menu = GM_Menu::Instance();
  if (!menu) return nullptr;
  auto list = [](const std::vector<engine::Weak<GM_Panel>>& panels) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& weak : panels)
      if (GM_Panel* p = weak.get()) out.push_back({{"name", p->ClassName()}, {"shown", p->IsShown()}});
    return out;
  };
  // Pairs that begin with a string make nlohmann build an object here, not an array.
  return {{"popups", list(menu->popups)}, {"screens", list(menu->screens)}};
}
}  // namespace

void GM_Menu::Awake() {
  // The scene's own menu wins over one cached from a scene that is going away.
  if (!Cached() || Cached()->IsDestroyed()) Cached() = this;
  // DumpPanels looks the menu up at each call, so the registered function is not tied to this
  // instance.
  DriverRegistry::SetDumpSection("panels", DumpPanels);
  AddChild<PopupKeyFocus>();
}

GM_Panel* GM_Menu::DoShowByName(PanelType panelType, const std::string& className, ShowType showType) {
  GM_Panel* panel = FindLoaded(panelType, className);
  if (!panel) {
    panel = dynamic_cast<GM_Panel*>(Load(panelType, className));
    if (panel) Loaded(panelType).push_back(engine::Weak<GM_Panel>(panel));
  }
  if (!panel) {
    ReportMissing("DoShow", panelType, className);
    return nullptr;
  }
  Present(panel, panelType, showType, true);
  return panel;
}

void GM_Menu::Update() {
  const engine::InputState& input = engine::Engine::Get().Input();
  // Joined with ||, so Esc and the pad's back button pressed in one frame close one popup, not
  // two.
  if (input.GetKeyDown(engine::KeyEscape) || pad_actions::Down(input, PadAction::Back)) HandleBackKey();
}

GM_Panel* GM_Menu::TopPopup() {
  // A popup shown with NotHide is moved to the end of its holder, so the last shown child of
  // the holder is the one drawn on top.
  engine::Node* holder = popupHolder ? popupHolder : this;
  const auto& children = holder->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* panel = dynamic_cast<GM_Panel*>(it->get());
    // The lookup keeps out panels that are not listed as popups, such as screens when both types
    // fall back to the menu as their holder.
    if (panel && panel->IsShown() && !panel->IsDestroyed() && FindLoaded(PanelType::Popup, panel->ClassName()) == panel)
      return panel;
  }
  return nullptr;
}

void GM_Menu::HandleBackKey() {
  if (GM_Panel* top = TopPopup()) {
    // The popup consumes the key even if its handler does nothing; the screen beneath is not
    // asked.
    top->OnBackKey(true);
    return;
  }
  for (auto& weak : std::vector<engine::Weak<GM_Panel>>(screens))
    if (GM_Panel* p = weak.get(); p && p->IsShown() && !p->IsDestroyed()) {
      p->OnBackKey(false);
      return;
    }
}

void GM_Menu::OnDestroy() {
  // When scenes change, a newer menu may already be cached, and it must survive the old one's end.
  if (Cached().get() == this) Cached().reset();
}

GM_Panel* GM_Menu::FindLoaded(PanelType panelType, const std::string& className) {
  for (auto& weak : Loaded(panelType))
    if (GM_Panel* p = weak.get(); p && !p->IsDestroyed() && p->ClassName() == className) return p;
  return nullptr;
}

engine::Node* GM_Menu::Load(PanelType panelType, const std::string& className) {
  // Nothing is inserted between folder and class name, so the folder value must bring its own
  // separator.
  std::string path = PathOf(panelType) + className;
  std::unique_ptr<engine::Node> made = PanelRegistry::Instantiate(path);
  if (!made) return nullptr;
  engine::Node* holder = panelType == PanelType::Popup ? popupHolder : screenHolder;
  if (!holder) holder = this;  // a menu without holders still keeps what it loads
  return holder->Adopt(std::move(made));
}

void GM_Menu::Present(GM_Panel* panel, PanelType panelType, ShowType showType, bool dismissScreens) {
  // Set before Show, so a NotHide panel is already last among its siblings when its enable handler
  // runs.
  panel->SetShowType(showType);
  if (dismissScreens && panelType == PanelType::Screen && showType == ShowType::DissmissCurrent)
    HideExeption(PanelType::Screen, panel);
  panel->Show();
}

// A null `p` spares nobody: every loaded panel of the type is hidden.
void GM_Menu::HideExeption(PanelType panelType, GM_Panel* p) {
  // Hiding runs disable handlers, which may load panels; walk a copy.
  auto loaded = Loaded(panelType);
  for (auto& weak : loaded)
    if (GM_Panel* other = weak.get(); other && other != p) other->Hide();
}

void GM_Menu::ReportMissing(const char* operation, PanelType panelType, const std::string& className) {
  std::string path = PathOf(panelType) + className;
  std::string why = PanelRegistry::Has(path) ? "\" does not carry the class" : "\" does not exist";
  engine::Log::Error(std::string("GM_Menu.") + operation + "<" + className + ">: the resource \"" + path + why);
}
