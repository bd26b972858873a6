#pragma once
// Scenes are node trees built by functions. The SceneManager keeps one active scene and the
// persistent scene of nodes that survive scene changes, and swaps scenes at the end of a
// frame (never in the middle of an Update pass).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& Name() const { return name_; }
  bool IsLive() const { return live_; }

  template <class T, class... Args>
  T* AddRoot(Args&&... args) {
    auto n = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = n.get();
    AdoptRoot(std::move(n));
    return raw;
  }
  Node* AdoptRoot(std::unique_ptr<Node> node);
  std::unique_ptr<Node> ReleaseRoot(Node* node);
  const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }

 private:
  friend class SceneManager;
  friend class Node;
  void SetLive(bool live);
  static void RunDestroyHooks(const std::vector<std::unique_ptr<Node>>& roots);
  std::string name_;
  bool live_ = false;
  std::vector<std::unique_ptr<Node>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

// A scene loading in the background: built at once but kept asleep; it becomes the active
// scene at the end of the first frame in which allowSceneActivation is true.
struct AsyncOperation {
  std::string sceneName;
  float progress = 0;  // 0.9 once built and waiting for activation, 1 when done
  bool allowSceneActivation = true;
  bool isDone = false;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();
  void Register(const std::string& name, SceneBuilder builder);
  bool Has(const std::string& name) const;

  // Replace the active scene at the end of this frame.
  bool LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  Scene* ActiveScene() const { return active_.get(); }
  Scene* PersistentScene() const { return persistent_.get(); }
  // How many scenes have become active so far: a change of it is a scene change.
  uint64_t Activations() const { return activations_; }
  // Keep a root node across scene changes.
  void DontDestroyOnLoad(Node* node);
  // The live scenes, persistent first.
  std::vector<Scene*> LiveScenes() const;

  // Called by the engine at the end of a frame: builds and activates pending scenes.
  void ApplyPending();
  // Destroy every scene now (engine shutdown).
  void Clear();

 private:
  std::unique_ptr<Scene> Build(const std::string& name);
  void Activate(std::unique_ptr<Scene> scene);
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> loading_;
  std::shared_ptr<AsyncOperation> loadingOp_;
  std::string pendingName_;
  uint64_t activations_ = 0;
};

}  // namespace engine
