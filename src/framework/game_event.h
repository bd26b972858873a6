#pragma once
// GameEvent: a list of listeners that can be raised without knowing who listens. Panels hear
// about purchases and resource changes through the static events of GM_GlobalEvent without
// holding references to each other.
//
// Listeners are added with an owner and removed by it (when it is disabled or destroyed):
// the events are static and outlive scenes, so a forgotten listener would call into a dead
// panel. Raising runs the listeners present when it began; one removed meanwhile is skipped.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

template <class... Args>
class GameEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener(id); RemoveListeners(owner) drops all of an owner's.
  int AddListener(Listener fn, const void* owner = nullptr) {
    auto entry = std::make_shared<Entry>(Entry{nextId_++, owner, std::move(fn)});
    entries_.push_back(entry);
    return entry->id;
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
    for (auto& e : snapshot)
      if (!e->removed && e->fn) e->fn(args...);
  }

 private:
  struct Entry {
    int id;
    const void* owner;
    Listener fn;
    bool removed = false;
  };
  template <class Pred>
  void Drop(Pred pred) {
    for (auto& e : entries_)
      if (pred(*e)) e->removed = true;
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};
