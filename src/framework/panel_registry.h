#pragma once
// PanelRegistry: the built-in panel resources. Each panel class registers a builder under its
// resource path, the folder of its type followed by its class name ("Popup/PopupVictory",
// "Screen/ScreenGame"); GM_Menu instantiates the resource the first time the panel is asked
// for. An unregistered path has no resource, which is how an unknown panel yields none.
//
//   PanelRegistry::Register<PopupVictory>(PanelType::Popup, [] { return BuildPopupVictory(); });
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "framework/class_name.h"
#include "framework/panel_types.h"

class PanelRegistry {
 public:
  using Builder = std::function<std::unique_ptr<engine::Node>()>;

  // The default folders of the panel types, as GM_Menu's PathPopups and PathScreens start.
  static constexpr std::string_view kPopupFolder = "Popup/";
  static constexpr std::string_view kScreenFolder = "Screen/";
  static std::string DefaultPath(PanelType type, std::string_view className);

  // A later builder for the same path replaces the earlier one.
  static void Register(const std::string& path, Builder builder);
  template <class T>
  static void Register(PanelType type, std::function<std::unique_ptr<T>()> builder) {
    Register(DefaultPath(type, ClassNameOf<T>()), [b = std::move(builder)]() -> std::unique_ptr<engine::Node> {
      return b();
    });
  }
  static void Unregister(const std::string& path);
  static bool Has(std::string_view path);
  static std::vector<std::string> Paths();

  // A new instance of the resource, or null when there is none (or its builder made none).
  static std::unique_ptr<engine::Node> Instantiate(std::string_view path);

  static void Clear();
};
