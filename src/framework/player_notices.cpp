/*
 * A first-in, first-out queue holding at most one notice of each kind.
 */
#include "framework/player_notices.h"

#include <algorithm>

namespace player_notices {

namespace {
std::vector<Notice>& Queue() {
  static std::vector<Notice> queue;
  return queue;
}
}  // namespace

void Post(Notice notice) {
  std::vector<Notice>& q = Queue();
  auto same = std::find_if(q.begin(), q.end(), [&](const Notice& n) { return n.kind == notice.kind; });
  // The newer notice takes over the older one's place: with A, B waiting, a new A is still shown
  // before B.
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
