#pragma once
// GameEvent: a list of listeners that can be raised without knowing who listens. Panels hear
// about purchases and resource changes through the static events of GM_GlobalEvent without
// holding references to each other.
//
// Listeners are added with an owner and removed by it (when it is disabled or destroyed):
// the events are static and outlive scenes. An owner that is a node is watched as well: its
// listeners are skipped, and dropped, once it is gone, so a forgotten removal cannot call
// into a dead panel. Raising runs the listeners present when it began; one removed
// meanwhile is skipped.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/owned_callback.h"

template <class... Args>
class GameEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener(id); RemoveListeners(owner) drops all of an owner's.
  int AddListener(Listener fn, const void* owner = nullptr) { return Add(std::move(fn), owner, engine::OwnerLife()); }
  int AddListener(Listener fn, const engine::Node* owner) {
    return Add(std::move(fn), owner, engine::OwnerLife(owner));
  }
  void RemoveListener(int id) {
    Drop([id](const Entry& e) { return e.id == id; });
  }
  void RemoveListeners(const void* owner) {
    Drop([owner](const Entry& e) { return e.owner == owner; });
  }
  void RemoveAllListeners() {
    Drop([](const Entry&) { return true; });
  }

  bool HasListeners() const { return !entries_.empty(); }
  size_t ListenerCount() const { return entries_.size(); }

  // With no listener this does nothing.
  void Invoke(Args... args) {
    auto snapshot = entries_;
    bool ownerGone = false;
    for (auto& e : snapshot) {
      if (e->removed || !e->fn) continue;
      if (!e->life.Alive()) {
        ownerGone = true;
        continue;
      }
      e->fn(args...);
    }
    if (ownerGone) Drop([](const Entry& e) { return !e.life.Alive(); });
  }

 private:
  struct Entry {
    int id;
    const void* owner;
    Listener fn;
    engine::OwnerLife life;
    bool removed = false;
  };
  int Add(Listener fn, const void* owner, engine::OwnerLife life) {
    auto entry = std::make_shared<Entry>(Entry{nextId_++, owner, std::move(fn), std::move(life)});
    entries_.push_back(entry);
    return entry->id;
  }
  template <class Pred>
  void Drop(Pred pred) {
    for (auto& e : entries_)
      if (pred(*e)) e->removed = true;
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};
