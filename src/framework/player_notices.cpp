#include "framework/player_notices.h"

#include <algorithm>

#include "device/run_services.h"

namespace player_notices {

namespace {
struct QueueOfRun {
  std::vector<Notice> queue;
};

std::vector<Notice>& Queue() { return RunServices::Current().Own<QueueOfRun>().queue; }
}  // namespace

void Post(Notice notice) {
  std::vector<Notice>& q = Queue();
  auto same = std::find_if(q.begin(), q.end(), [&](const Notice& n) { return n.kind == notice.kind; });
  if (same != q.end()) {
    *same = std::move(notice);
  } else {
    q.push_back(std::move(notice));
  }
}

const std::vector<Notice>& Waiting() { return Queue(); }

void PopOldest() {
  if (!Queue().empty()) Queue().erase(Queue().begin());
}

void Clear() { Queue().clear(); }

}  // namespace player_notices
