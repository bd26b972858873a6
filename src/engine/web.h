#pragma once
// HTTP GET for the remote config and the level-data archive. A request runs on a worker
// thread; its completion is queued and its callback runs inside Poll(), which the engine's
// frame loop calls once per frame (a frame task), so game code only ever sees results on
// the frame loop. Whatever thread calls Poll() is the thread the callbacks run on.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

struct WebResult {
  bool ok = false;   // a response arrived with an HTTP status below 400
  long status = 0;   // 0 when no response arrived
  std::string body;  // empty unless ok: a failed fetch never keeps a partial body
  std::string error; // why it failed; empty when ok
};

using WebHeaders = std::vector<std::pair<std::string, std::string>>;
using WebCallback = std::function<void(WebResult)>;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// An interface counts for reachability when it is up and running, is not the loopback and
// carries an IPv4 or IPv6 address.
bool IsUsableInterface(unsigned flags, int addressFamily);

class Web {
 public:
  static constexpr size_t kDefaultMaxBodyBytes = size_t(64) << 20;

  Web();
  ~Web();  // Shutdown()
  Web(const Web&) = delete;
  Web& operator=(const Web&) = delete;

  // Starts a GET of an http or https address. `timeoutSeconds` bounds the whole transfer
  // (0 or less: no bound). Redirects are followed.
  void Get(std::string url, WebHeaders headers, double timeoutSeconds, WebCallback callback);

  // Runs the callbacks of the requests that finished since the last call; returns how many.
  int Poll();

  // Requests started and not yet delivered by Poll().
  int Pending() const;
  // Blocks until every started request has finished (its callback waits for Poll) or the
  // time is up; true when none is left running. For tests and headless runs.
  bool WaitForCompletions(double seconds);

  // Bodies are refused beyond this many bytes, whether or not the server announced a length.
  void SetMaxBodyBytes(size_t bytes);

  // Aborts running transfers and joins their threads. Their callbacks, and those of
  // finished requests still waiting for Poll(), are dropped: the frame loop has ended.
  void Shutdown();

  // The device's network state, or the forced value when one is set (tests, --offline).
  static NetworkReachability Reachability();
  // The reachability that matters for fetching `url`: the forced value when one is set, else
  // reachable for a loopback host (localhost, 127.x, ::1: a file host on this machine needs
  // no network), else Reachability().
  static NetworkReachability ReachabilityFor(const std::string& url);
  static bool IsLoopbackUrl(const std::string& url);
  static void SetReachabilityOverride(std::optional<NetworkReachability> value);

  // The instance the app polls every frame.
  static Web& Shared();

 private:
  struct Request {
    std::thread thread;
    bool finished = false;
  };
  struct Completion {
    WebCallback callback;
    WebResult result;
  };
  void Run(Request* request, std::string url, WebHeaders headers, double timeoutSeconds, WebCallback callback);
  void JoinFinished();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::list<Request> requests_;
  std::vector<Completion> completions_;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> maxBodyBytes_{kDefaultMaxBodyBytes};
};

}  // namespace engine
