/*
 * Makes HTTP GETs on worker threads and hands the results back on whichever thread polls. A
 * request passes from Get to a new thread running Run, which calls Fetch and queues a completion;
 * Poll then joins finished threads and runs the callbacks. The request list and the completion
 * queue share one mutex, which is held neither during a transfer nor during a callback. Shutdown
 * raises an atomic flag that running transfers watch, joins them and drops what is still queued.
 * The rest answers whether the network, or one address, can be reached, with a process-wide
 * override that is consulted first.
 */
#include "engine/web.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <curl/curl.h>
#endif
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <chrono>
#include <cctype>
#include <cmath>

#include "engine/log.h"

namespace engine {

#ifdef __EMSCRIPTEN__
// In the page a transfer is the browser's fetch, made on the request's worker thread
// (web_browser_fetch.cpp); the rest of the client is the same as on the desktop.
WebResult BrowserFetch(const std::string& url, const WebHeaders& headers, double timeoutSeconds, size_t maxBytes,
                       const std::atomic<bool>& stopping);
#endif

namespace {

#ifndef __EMSCRIPTEN__
#ifdef TINDLE_VERSION
// The two literals are joined at compile time, so TINDLE_VERSION must be defined as a quoted
// string.
constexpr const char* kUserAgent = "TindleSort/" TINDLE_VERSION;
#else
constexpr const char* kUserAgent = "TindleSort";
#endif

// State of one transfer, kept on Fetch's stack and given to both libcurl callbacks as their user
// pointer. It needs no lock, since libcurl calls them on the thread that runs curl_easy_perform.
struct Transfer {
  std::string body;
  size_t maxBytes = 0;
  bool overCap = false;
  const std::atomic<bool>* stopping = nullptr;
};

// The size is tested before appending, so the body never grows past maxBytes. With a cap of 100
// and 90 bytes held, a piece of 10 is taken and one of 11 ends the transfer. libcurl reports that
// only as a write error, so overCap tells Fetch the real reason.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->maxBytes) {
    t->overCap = true;
    return 0;  // makes libcurl abort the transfer
  }
  t->body.append(data, n);
  return n;
}

// libcurl calls this regularly, also while no data arrives, so a stalled transfer still notices a
// shutdown. A non-zero return ends it with CURLE_ABORTED_BY_CALLBACK, which Fetch reports as
// "cancelled".
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

// A header line with a line break would smuggle extra headers into the request.
curl_slist* BuildHeaders(const WebHeaders& headers) {
  curl_slist* list = nullptr;
  for (const auto& [name, value] : headers) {
    std::string line = name + ": " + value;
    if (name.empty() || line.find_first_of("\r\n") != std::string::npos) {
      Log::Warning("Web: dropping malformed header \"" + name + "\"");
      continue;
    }
    list = curl_slist_append(list, line.c_str());
  }
  return list;
}

// std::to_string gives six decimals: 2.5 becomes "2.500000" and is cut to "2.5". For 30 the cut
// stops at the point, which keeps the zero of "30." before the point itself goes.
std::string Seconds(double s) {
  std::string text = std::to_string(s);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// Blocks until the transfer ends. Failures come back in `error` with ok false, and the body is
// moved into the result only on success.
WebResult Fetch(const std::string& url, const WebHeaders& headers, double timeoutSeconds, size_t maxBytes,
                const std::atomic<bool>& stopping) {
  WebResult result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "cannot start a transfer";
    return result;
  }
  Transfer t;
  t.maxBytes = maxBytes;
  t.stopping = &stopping;
  // libcurl writes here during the transfer, so the buffer has to live as long as the handle uses
  // it.
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headerList = BuildHeaders(headers);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads must not get SIGALRM
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  // Rounded up because libcurl takes 0 as no time limit: 0.0004 s becomes 1 ms rather than
  // unbounded.
  if (timeoutSeconds > 0)
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(timeoutSeconds * 1000)));
  // This refuses a body whose announced length is too large; OnBody catches one that arrives
  // without a length.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  // Progress calls are off by default, and without them OnProgress would never see the stop flag.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

  CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  // The order matters: the cap comes first because OnBody's refusal would otherwise show up as a
  // general write error. An HTTP error status is tested last, since to libcurl a 404 is a
  // completed transfer.
  if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
    result.error = "the body exceeds the limit of " + std::to_string(maxBytes) + " bytes";
  } else if (rc == CURLE_OPERATION_TIMEDOUT) {
    result.error = "timed out after " + Seconds(timeoutSeconds) + " s";
  } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
    result.error = "cancelled";
  } else if (rc != CURLE_OK) {
    result.error = errorText[0] ? errorText : curl_easy_strerror(rc);
  } else if (result.status >= 400) {
    result.error = "HTTP " + std::to_string(result.status);
  } else {
    result.ok = true;
    result.body = std::move(t.body);
  }
  // libcurl does not copy the header list, so it may be freed only after the transfer.
  curl_slist_free_all(headerList);
  curl_easy_cleanup(curl);
  return result;
}

#else
WebResult Fetch(const std::string& url, const WebHeaders& headers, double timeoutSeconds, size_t maxBytes,
                const std::atomic<bool>& stopping) {
  return BrowserFetch(url, headers, timeoutSeconds, maxBytes, stopping);
}
#endif

// Guards the override, which applies to every Web instance. An empty optional means the real state
// is looked up.
std::mutex gReachabilityMutex;
std::optional<NetworkReachability> gReachabilityOverride;

}  // namespace

// The address family matters because an interface can also be listed with a link-layer address,
// which alone does not make it usable.
bool IsUsableInterface(unsigned flags, int addressFamily) {
  bool up = (flags & IFF_UP) && (flags & IFF_RUNNING);
  return up && !(flags & IFF_LOOPBACK) && (addressFamily == AF_INET || addressFamily == AF_INET6);
}

Web::Web() {
  // libcurl's global set-up is not thread-safe; do it once, before any worker exists.
#ifndef __EMSCRIPTEN__
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
#endif
}

Web::~Web() { Shutdown(); }

// The worker keeps a pointer to its Request. A std::list never moves its elements, so the pointer
// survives other requests being added or removed.
void Web::Get(std::string url, WebHeaders headers, double timeoutSeconds, WebCallback callback) {
  std::lock_guard lock(mutex_);
  Request& r = requests_.emplace_back();
  // The worker reports under the same lock, so `r.thread` is set before it can be joined.
  r.thread = std::thread(&Web::Run, this, &r, std::move(url), std::move(headers), timeoutSeconds,
                         std::move(callback));
}

void Web::Run(Request* request, std::string url, WebHeaders headers, double timeoutSeconds,
              WebCallback callback) {
  WebResult result = Fetch(url, headers, timeoutSeconds, maxBodyBytes_.load(), stopping_);
  if (!result.ok && !stopping_) Log::Info("Web: GET " + url + " failed: " + result.error);
  // The completion and the finished flag change under one lock, so whoever sees a request finished
  // also finds its completion queued, unless a shutdown is dropping it.
  std::lock_guard lock(mutex_);
  if (!stopping_) completions_.push_back({std::move(callback), std::move(result)});
  request->finished = true;
  changed_.notify_all();
}

// Splicing moves the list node itself, so no Request is copied. `next` is taken first because a
// spliced iterator would go on through `done`.
void Web::JoinFinished() {
  std::list<Request> done;
  {
    std::lock_guard lock(mutex_);
    for (auto it = requests_.begin(); it != requests_.end();) {
      auto next = std::next(it);
      if (it->finished) done.splice(done.end(), requests_, it);
      it = next;
    }
  }
  for (Request& r : done) r.thread.join();
}

// A request that finishes after JoinFinished can still be delivered here; its thread is then
// joined by a later call. Completions that arrive while callbacks run wait for the next Poll.
int Web::Poll() {
  JoinFinished();
  std::vector<Completion> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(completions_);
  }
  // Outside the lock: a callback may start the next request.
  for (Completion& c : ready)
    if (c.callback) c.callback(std::move(c.result));
  return static_cast<int>(ready.size());
}

// A finished request counts through its completion, not its thread, so it is not counted twice.
// Two running and one queued give 3.
int Web::Pending() const {
  std::lock_guard lock(mutex_);
  int running = 0;
  for (const Request& r : requests_) running += r.finished ? 0 : 1;
  return running + static_cast<int>(completions_.size());
}

// Returns the predicate's last value, so it is true at once when nothing was started.
bool Web::WaitForCompletions(double seconds) {
  std::unique_lock lock(mutex_);
  auto allFinished = [this] {
    for (const Request& r : requests_)
      if (!r.finished) return false;
    return true;
  };
  return changed_.wait_for(lock, std::chrono::duration<double>(seconds), allFinished);
}

void Web::SetMaxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }

// The flag goes up before the joins so that transfers abort instead of running to their end. The
// joins are made without the lock, which each worker needs in order to finish. The queue is
// cleared after them, as a worker may have queued a result just before the flag rose. Lowering the
// flag lets the object take new requests.
void Web::Shutdown() {
  stopping_ = true;
  std::list<Request> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(requests_);
  }
  for (Request& r : all) r.thread.join();
  {
    std::lock_guard lock(mutex_);
    completions_.clear();
  }
  stopping_ = false;
}

NetworkReachability Web::Reachability() {
  {
    std::lock_guard lock(gReachabilityMutex);
    if (gReachabilityOverride) return *gReachabilityOverride;
  }
#ifdef __EMSCRIPTEN__
  // The page has no interfaces to look at; the browser knows whether it is online.
  if (!EM_ASM_INT({ return navigator.onLine ? 1 : 0; })) return NetworkReachability::NotReachable;
  return NetworkReachability::ReachableViaLocalAreaNetwork;
#endif
  // The loop stops at the first usable interface. An entry may have no address, so that is tested
  // before its family is read.
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool usable = false;
  for (ifaddrs* a = list; a && !usable; a = a->ifa_next)
    usable = a->ifa_addr && IsUsableInterface(a->ifa_flags, a->ifa_addr->sa_family);
  freeifaddrs(list);
  return usable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

bool Web::IsLoopbackUrl(const std::string& url) {
  size_t start = url.find("://");
  if (start == std::string::npos) return false;
  start += 3;
  std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string host;
  // An IPv6 host is bracketed because it contains colons itself: "[::1]:80" gives "::1".
  if (!authority.empty() && authority.front() == '[') {
    host = authority.substr(1, authority.find(']') - 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8, written as a dotted address.
  if (host.rfind("127.", 0) != 0) return false;
  return host.find_first_not_of("0123456789.") == std::string::npos;
}

// The lock ends with its block because Reachability() takes the same mutex, which is not
// recursive.
NetworkReachability Web::ReachabilityFor(const std::string& url) {
  {
    std::lock_guard lock(gReachabilityMutex);
    if (gReachabilityOverride) return *gReachabilityOverride;
  }
  if (IsLoopbackUrl(url)) return NetworkReachability::ReachableViaLocalAreaNetwork;
  return Reachability();
}

void Web::SetReachabilityOverride(std::optional<NetworkReachability> value) {
  std::lock_guard lock(gReachabilityMutex);
  gReachabilityOverride = value;
}

// Built on first use; its destructor at program exit joins any workers left.
Web& Web::Shared() {
  static Web web;
  return web;
}

}  // namespace engine
