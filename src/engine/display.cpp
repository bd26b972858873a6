/*
 * Keeps two program-wide lists: the sorting layer names, whose position is their draw rank, and
 * the canvases that exist. Each list is created on first use, so it is ready however early it is
 * asked for. Canvases add and remove themselves.
 */
#include "engine/display.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Background", "Default", "Tube", "Ball", "ballmove", "Effect", "Top"};
  return layers;
}
}  // namespace

void SetSortingLayers(std::vector<std::string> backToFront) { Layers() = std::move(backToFront); }

const std::vector<std::string>& SortingLayers() { return Layers(); }

int SortingLayerIndex(const std::string& name) {
  auto& l = Layers();
  auto it = std::find(l.begin(), l.end(), name);
  if (it != l.end()) return int(it - l.begin());
  auto def = std::find(l.begin(), l.end(), "Default");
  // With the starting list an unknown name gives 1, the place of "Default"; a list without
  // "Default" gives 0, the backmost.
  return def == l.end() ? 0 : int(def - l.begin());
}

namespace {
std::vector<Canvas*>& CanvasList() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

Canvas::Canvas(std::string name) : Node(std::move(name)) { CanvasList().push_back(this); }

Canvas::~Canvas() { std::erase(CanvasList(), this); }

const std::vector<Canvas*>& Canvas::All() { return CanvasList(); }

}  // namespace engine
