/*
 * Owns scenes as lists of root nodes and switches between them. Load requests only record a name
 * or an operation; ApplyPending later builds the scene asleep, then Activate destroys the old one
 * and wakes the new one. Whether a scene is live decides if nodes added to it wake at once and if
 * destroy hooks run when it is destroyed.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

// OnDisable for every node of the scene, then OnDestroy, as when a scene is closed.
void Scene::RunDestroyHooks(const std::vector<std::unique_ptr<Node>>& roots) {
  std::vector<Node*> nodes;
  for (auto& r : roots) {
    nodes.push_back(r.get());
    r->ForEachDescendant([&](Node& n) { nodes.push_back(&n); });
  }
  // Every node is marked before the first hook runs, so a hook that looks at another node of the
  // scene already finds it pending.
  for (Node* n : nodes) n->destroyPending_ = true;
  for (Node* n : nodes) n->OnDeactivated();
  for (Node* n : nodes) n->OnDestroying();
}

Scene::~Scene() {
  if (live_) RunDestroyHooks(roots_);
  // Children first, in reverse, so nothing outlives what it points at.
  while (!roots_.empty()) roots_.pop_back();
}

Node* Scene::AdoptRoot(std::unique_ptr<Node> node) {
  Node* raw = node.get();
  raw->parent_ = nullptr;
  raw->scene_ = this;
  roots_.push_back(std::move(node));
  // A root moved over from another live scene is already live and must not be woken a second time.
  if (live_ && !raw->live_) raw->PropagateLive(true);
  return raw;
}

std::unique_ptr<Node> Scene::ReleaseRoot(Node* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == node; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  out->scene_ = nullptr;
  return out;
}

void Scene::SetLive(bool live) {
  if (live_ == live) return;
  live_ = live;
  // Snapshot: Awake may add roots.
  std::vector<Node*> roots;
  for (auto& r : roots_) roots.push_back(r.get());
  for (Node* r : roots) r->PropagateLive(live);
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  persistent_->SetLive(true);
}

SceneManager::~SceneManager() { Clear(); }

void SceneManager::Clear() {
  loading_.reset();
  active_.reset();
  persistent_.reset();
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool SceneManager::Has(const std::string& name) const { return builders_.count(name) > 0; }

bool SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
    return false;
  }
  pendingName_ = name;
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
    return nullptr;
  }
  loading_.reset();
  loadingOp_ = std::make_shared<AsyncOperation>();
  loadingOp_->sceneName = name;
  return loadingOp_;
}

void SceneManager::DontDestroyOnLoad(Node* node) {
  // persistent_ is null once Clear has run.
  if (!node || !persistent_) return;
  Node* root = node;
  while (root->Parent()) root = root->Parent();
  Scene* from = root->OwnerScene();
  if (from == persistent_.get() || !from) return;
  if (auto owned = from->ReleaseRoot(root)) persistent_->AdoptRoot(std::move(owned));
}

std::vector<Scene*> SceneManager::LiveScenes() const {
  std::vector<Scene*> out;
  if (persistent_) out.push_back(persistent_.get());
  if (active_) out.push_back(active_.get());
  return out;
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name) {
  auto scene = std::make_unique<Scene>(name);
  // The scene is not live yet, so roots the builder adds stay asleep until SetLive. at() throws
  // for an unregistered name; both load calls check Has first.
  builders_.at(name)(*scene);
  return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  // The old scene goes first, so its OnDestroy runs before the new scene's Awake.
  active_.reset();
  active_ = std::move(scene);
  ++activations_;
  active_->SetLive(true);
}

void SceneManager::ApplyPending() {
  if (!pendingName_.empty()) {
    // Emptied before building, so a LoadScene made by the builder or by a waking node is kept for
    // the next call.
    std::string name = std::move(pendingName_);
    pendingName_.clear();
    Activate(Build(name));
  }
  if (loadingOp_) {
    // Waking nodes may call LoadSceneAsync and replace loadingOp_. This copy keeps the finished
    // operation valid, and the comparison below leaves a newer one in place.
    auto op = loadingOp_;
    // Takes at least two calls: the first builds and sets 0.9, a later one activates and sets 1.
    if (!loading_) {
      loading_ = Build(op->sceneName);
      op->progress = 0.9f;
    } else if (op->allowSceneActivation) {
      Activate(std::move(loading_));
      op->progress = 1;
      op->isDone = true;
      if (loadingOp_ == op) loadingOp_.reset();
    }
  }
}

}  // namespace engine
