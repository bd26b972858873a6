/*
 * Maps resource paths to builder functions. The table belongs to the current RunServices and is
 * fetched anew at each call, so nothing here outlives a run.
 */
#include "framework/panel_registry.h"

#include <map>

#include "device/run_services.h"

namespace {
// Registered by the run (the app at its start, a scene or a test for itself).
struct BuildersOfRun {
  // The transparent std::less<> lets find take a string_view without building a string.
  std::map<std::string, PanelRegistry::Builder, std::less<>> builders;
};

std::map<std::string, PanelRegistry::Builder, std::less<>>& Builders() {
  return RunServices::Current().Own<BuildersOfRun>().builders;
}
}  // namespace

std::string PanelRegistry::DefaultPath(PanelType type, std::string_view className) {
  std::string path(type == PanelType::Popup ? kPopupFolder : kScreenFolder);
  path += className;
  return path;
}

void PanelRegistry::Register(const std::string& path, Builder builder) { Builders()[path] = std::move(builder); }

void PanelRegistry::Unregister(const std::string& path) { Builders().erase(path); }

bool PanelRegistry::Has(std::string_view path) { return Builders().find(path) != Builders().end(); }

std::vector<std::string> PanelRegistry::Paths() {
  std::vector<std::string> out;
  // Map order, so the paths come out sorted, not in order of registration.
  for (auto& [path, builder] : Builders()) out.push_back(path);
  return out;
}

std::unique_ptr<engine::Node> PanelRegistry::Instantiate(std::string_view path) {
  auto it = Builders().find(path);
  // An empty builder counts for Has, yet yields null here.
  if (it == Builders().end() || !it->second) return nullptr;
  return it->second();
}

void PanelRegistry::Clear() { Builders().clear(); }
