/*
 * Connects the game with the native side in both directions. Outgoing calls fetch the helper from
 * an atomic pointer; incoming messages are queued on Loom by Send and handed by Deliver to the
 * handler registered for their receiver and method. One shared state holds the helper, the routes
 * under a lock and a count of answers still expected.
 */
#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "device/loom.h"
#include "device/native_helper.h"
#include "engine/log.h"

namespace {

// The owner is only compared, in Unregister, and not dereferenced.
struct Route {
  NativeBridge::Handler handler;
  const void* owner;
};

struct BridgeState {
  std::atomic<NativeHelper*> helper{nullptr};
  std::atomic<int> answersUnderWay{0};  // tokens held and messages sent, not yet delivered
  std::atomic<bool> missingLogged{false};
  std::mutex routesLock;
  std::map<std::pair<std::string, std::string>, Route> routes;
};

BridgeState& State() {
  static BridgeState* state = new BridgeState;  // helper threads may still send during exit
  return *state;
}

}  // namespace

void NativeBridge::SetHelper(NativeHelper* helper) {
  // The dispatcher must exist before the helper is visible, since its replies may come from other
  // threads, which cannot make one.
  if (helper) Loom::Instance();
  State().helper.store(helper);
  State().missingLogged.store(false);
}

NativeHelper* NativeBridge::Helper() { return State().helper.load(); }

NativeHelper* NativeBridge::HelperFor(std::string_view call) {
  if (NativeHelper* h = State().helper.load()) return h;
  // exchange returns the old value, so of several threads arriving together just one logs.
  // SetHelper and Reset arm the warning again.
  if (!State().missingLogged.exchange(true))
    engine::Log::Warning("NativeBridge: no native helper; '" + std::string(call) +
                         "' and the native calls after it are skipped");
  return nullptr;
}

void NativeBridge::Register(const std::string& receiver, const std::string& method, Handler handler,
                            const void* owner) {
  Loom::Instance();  // replies must find a dispatcher already on the frame loop
  std::lock_guard lock(State().routesLock);
  // A second registration for the same pair replaces the first, owner included.
  State().routes[{receiver, method}] = Route{std::move(handler), owner};
}

void NativeBridge::Unregister(const void* owner) {
  std::lock_guard lock(State().routesLock);
  std::erase_if(State().routes, [owner](const auto& entry) { return entry.second.owner == owner; });
}

bool NativeBridge::HasHandler(const std::string& receiver, const std::string& method) {
  std::lock_guard lock(State().routesLock);
  return State().routes.count({receiver, method}) > 0;
}

// The answer count is left alone: tokens still held will lower it themselves, and zeroing it would
// drive it negative.
void NativeBridge::Reset() {
  State().helper.store(nullptr);
  State().missingLogged.store(false);
  std::lock_guard lock(State().routesLock);
  State().routes.clear();
}

void NativeBridge::Send(NativeMessage message) {
  // Counted until its handler has run (or the message is dropped with the queue at exit).
  std::shared_ptr<void> underWay = AwaitAnswer();
  // The route is looked up when the action runs, so a receiver removed in the meantime no longer
  // gets the message.
  Loom::Queue([message = std::move(message), underWay = std::move(underWay)] { Deliver(message); });
}

std::shared_ptr<void> NativeBridge::AwaitAnswer() {
  BridgeState& state = State();
  state.answersUnderWay.fetch_add(1);
  // The pointer owns nothing; its deleter lowers the count once the last copy is gone, so copying
  // a token does not count twice.
  return std::shared_ptr<void>(&state, [](void* s) { static_cast<BridgeState*>(s)->answersUnderWay.fetch_sub(1); });
}

bool NativeBridge::AnswersAwaited() { return State().answersUnderWay.load() > 0; }

void NativeBridge::Send(std::string receiver, std::string method, std::string text) {
  Send(NativeMessage{std::move(receiver), std::move(method), std::move(text)});
}

bool NativeBridge::Deliver(const NativeMessage& message) {
  Handler handler;
  {
    std::lock_guard lock(State().routesLock);
    auto it = State().routes.find({message.receiver, message.method});
    // Copied out, so the handler stays alive even if it unregisters itself while running.
    if (it != State().routes.end()) handler = it->second.handler;
  }
  if (!handler) {
    engine::Log::Warning("NativeBridge: nobody receives " + message.receiver + "." + message.method +
                         "; the message was dropped");
    return false;
  }
  // Called outside the lock: a handler may register or unregister receivers itself.
  handler(message.text);
  return true;
}
