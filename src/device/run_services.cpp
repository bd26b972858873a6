#include "device/run_services.h"

std::atomic<size_t> RunServices::nextId_{0};

namespace {

RunServices* g_current = nullptr;

}  // namespace

RunServices::RunServices() : displaced_(g_current) { g_current = this; }

RunServices::~RunServices() {
  // An object's destructor may still reach for the run's other objects, so each goes on its
  // own while the rest stay in place.
  while (!made_.empty()) {
    const size_t id = made_.back();
    made_.pop_back();
    std::unique_ptr<Holder> gone = std::move(owned_[id]);
    gone.reset();
  }
  if (g_current == this) {
    g_current = displaced_;
    return;
  }
  // Runs that end out of order: unlink this one from the chain of displaced runs.
  for (RunServices* r = g_current; r; r = r->displaced_)
    if (r->displaced_ == this) {
      r->displaced_ = displaced_;
      break;
    }
}

RunServices::Entered::Entered(RunServices& run) : before_(g_current) { g_current = &run; }

RunServices::Entered::~Entered() { g_current = before_; }

RunServices& RunServices::Current() {
  if (g_current) return *g_current;
  // Never destroyed: objects of the process outside a run may be reached during exit.
  static RunServices* outside = [] {
    auto* r = new RunServices;
    g_current = nullptr;  // it stands behind every run, not in front of the next one
    return r;
  }();
  return *outside;
}
