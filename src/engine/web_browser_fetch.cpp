// The web client's transfer in the page: the browser's fetch, made synchronously on the
// request's own worker thread (a worker may block; the page's main thread never does), so
// the queue, Poll and the callbacks on the frame loop are those of the desktop client.
#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/web.h"

namespace engine {

WebResult BrowserFetch(const std::string& url, const WebHeaders& headers, double timeoutSeconds, size_t maxBytes,
                       const std::atomic<bool>& stopping) {
  WebResult result;
  if (stopping) {
    result.error = "cancelled";
    return result;
  }
  // A header line with a line break would smuggle extra headers into the request.
  std::vector<std::string> kept;
  for (const auto& [name, value] : headers) {
    if (name.empty() || (name + value).find_first_of("\r\n") != std::string::npos) {
      Log::Warning("Web: dropping malformed header \"" + name + "\"");
      continue;
    }
    kept.push_back(name);
    kept.push_back(value);
  }
  std::vector<const char*> headerList;
  for (const std::string& s : kept) headerList.push_back(s.c_str());
  headerList.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
  attr.requestHeaders = headerList.data();
  if (timeoutSeconds > 0) attr.timeoutMSecs = static_cast<unsigned long>(std::ceil(timeoutSeconds * 1000));

  const auto start = std::chrono::steady_clock::now();
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) {
    result.error = "cannot start a transfer";
    return result;
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.status = fetch->status;
  if (fetch->status == 0) {
    // The browser says nothing more of a failed fetch than that no response came.
    result.error = timeoutSeconds > 0 && took >= timeoutSeconds ? "timed out" : "no response (network error)";
  } else if (fetch->numBytes > maxBytes) {
    result.error = "the body exceeds the limit of " + std::to_string(maxBytes) + " bytes";
  } else if (fetch->status >= 400) {
    result.error = "HTTP " + std::to_string(fetch->status);
  } else if (stopping) {
    result.error = "cancelled";
  } else {
    result.ok = true;
    result.body.assign(fetch->data, size_t(fetch->numBytes));
  }
  emscripten_fetch_close(fetch);
  return result;
}

}  // namespace engine

#endif
