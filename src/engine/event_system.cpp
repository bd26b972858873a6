#include "engine/event_system.h"

#include <algorithm>
#include <vector>

#include "engine/display.h"
#include "engine/engine.h"

namespace engine {

bool IsUiNode(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent())
    if (n->IsCanvas()) return true;
  return false;
}

CanvasRect RectOf(const Node& node) {
  Vec3 p = node.WorldPosition();
  Vec3 s = node.WorldScale();
  Vec2 size{node.size.x * std::fabs(s.x), node.size.y * std::fabs(s.y)};
  Vec2 min{p.x - node.pivot.x * size.x, p.y - node.pivot.y * size.y};
  return {min, {min.x + size.x, min.y + size.y}};
}

Vec2 EventSystem::ScreenToCanvas(Vec2 screen) {
  Engine& e = Engine::Get();
  float s = e.CanvasScale();
  if (s <= 0) return {};
  return {(screen.x - e.Screen().width * 0.5f) / s, (screen.y - e.Screen().height * 0.5f) / s};
}

Vec2 EventSystem::CanvasToScreen(Vec2 canvas) {
  Engine& e = Engine::Get();
  float s = e.CanvasScale();
  return {canvas.x * s + e.Screen().width * 0.5f, canvas.y * s + e.Screen().height * 0.5f};
}

namespace {

// Last drawn first: later siblings and children lie above their parents.
Node* HitIn(Node& n, Vec2 p) {
  if (!n.ActiveSelf() || n.IsDestroyed()) return nullptr;
  if (CanvasGroup* g = n.AsCanvasGroup(); g && !g->blocksRaycasts) return nullptr;
  auto& kids = n.Children();
  for (size_t i = kids.size(); i-- > 0;)
    if (Node* hit = HitIn(*kids[i], p)) return hit;
  if (n.IsTapTarget() && RectOf(n).Contains(p)) return &n;
  return nullptr;
}

// Where a node sits in the tree: its root's place among the live roots, then its place among
// its siblings at each level down. Comparing these gives tree order.
std::vector<size_t> TreePlace(const Node& n, const std::vector<Node*>& roots) {
  std::vector<size_t> place;
  const Node* at = &n;
  for (; at->Parent(); at = at->Parent()) {
    const auto& kids = at->Parent()->Children();
    size_t i = 0;
    while (i < kids.size() && kids[i].get() != at) ++i;
    place.push_back(i);
  }
  place.push_back(size_t(std::find(roots.begin(), roots.end(), at) - roots.begin()));
  std::reverse(place.begin(), place.end());
  return place;
}

// The handler a hit belongs to, unless a CanvasGroup on the way up turns interaction off.
PointerHandler* HandlerOf(Node* hit) {
  PointerHandler* handler = nullptr;
  for (Node* n = hit; n; n = n->Parent()) {
    if (CanvasGroup* g = n->AsCanvasGroup(); g && !g->interactable) return nullptr;
    if (!handler) handler = dynamic_cast<PointerHandler*>(n);
  }
  return handler;
}

}  // namespace

Node* EventSystem::RaycastUi(Vec2 canvasPoint) {
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  std::vector<Canvas*> found;
  e->TopLevelCanvases(found);
  std::vector<Node*> roots;
  e->ForEachLiveRoot([&](Node& r) { roots.push_back(&r); });
  // Drawn lowest sortingOrder first and, among equals, in tree order: the last one is on top.
  std::vector<std::pair<std::pair<int, std::vector<size_t>>, Canvas*>> canvases;
  for (Canvas* c : found)
    if (c->ActiveInHierarchy()) canvases.push_back({{c->sortingOrder, TreePlace(*c, roots)}, c});
  std::sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = canvases.size(); i-- > 0;)
    if (Node* hit = HitIn(*canvases[i].second, canvasPoint)) return hit;
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() {
  Engine* e = Engine::TryGet();
  return e && e->Events().overUi_;
}

Node* EventSystem::FindShownUiNode(const std::string& name) {
  Engine* e = Engine::TryGet();
  Node* found = nullptr;
  if (!e) return nullptr;
  auto visit = [&](Node& n) {
    // The last match in tree order is the one drawn on top (a popup over another popup).
    if (n.Name() == name && n.ActiveInHierarchy() && !n.IsDestroyed() && IsUiNode(n)) found = &n;
  };
  e->ForEachLiveRoot([&](Node& r) {
    visit(r);
    r.ForEachDescendant(visit);
  });
  return found;
}

Vec2 EventSystem::TapPointOf(const Node& node) {
  CanvasRect r = RectOf(node);
  return CanvasToScreen({(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2});
}

void EventSystem::Process() {
  Engine& e = Engine::Get();
  InputState& in = e.Input();
  if (!in.GetMouseButtonDown() && !in.GetMouseButton() && !in.GetMouseButtonUp()) {
    overUi_ = false;
    return;
  }
  Node* hit = RaycastUi(ScreenToCanvas(in.MousePosition()));
  overUi_ = hit != nullptr;
  if (in.GetMouseButtonDown()) {
    PointerHandler* h = hit ? HandlerOf(hit) : nullptr;
    pressedHandler_ = h;
    pressed_ = Weak<Node>(h ? dynamic_cast<Node*>(h) : nullptr);
    if (h) h->OnPointerDown();
  }
  if (in.GetMouseButtonUp()) {
    PointerHandler* h = pressed_ ? pressedHandler_ : nullptr;
    pressed_.reset();
    pressedHandler_ = nullptr;
    if (h) {
      h->OnPointerUp();
      PointerHandler* now = hit ? HandlerOf(hit) : nullptr;
      if (now == h) h->OnPointerClick();
      else h->OnPointerExit();
    }
  }
}

}  // namespace engine
