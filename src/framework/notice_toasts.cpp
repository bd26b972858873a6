/*
 * Turns waiting notices into toasts, at most one per Update. The front of the queue is only looked
 * at until the toast can be shown, and is popped after its text has been handed over. A notice
 * held back by its kind also holds back those behind it, which keeps the order.
 */
#include "framework/notice_toasts.h"

#include <algorithm>

#include "engine/engine.h"
#include "framework/card_popup.h"
#include "framework/dialog_toast.h"

namespace {

std::string LineText(const player_notices::Line& line) {
  std::vector<std::string> args = line.args;
  if (!line.items.empty()) {
    std::string list;
    // Items may hold items of their own, hence the recursion. With one plain argument, the joined
    // list becomes args[1] and fills "{1}".
    for (const player_notices::Line& item : line.items) list += (list.empty() ? "" : ", ") + LineText(item);
    args.push_back(list);
  }
  std::string text = LocalText(line.key.c_str(), line.fallback);
  // Left to right, so an argument holding "{1}" is never itself replaced.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    bool replaced = false;
    for (size_t a = 0; a < args.size() && !replaced; ++a) {
      const std::string mark = "{" + std::to_string(a) + "}";
      if (text.compare(i, mark.size(), mark) == 0) {
        out += args[a];
        // The loop's own ++i takes the last step past the mark.
        i += mark.size() - 1;
        replaced = true;
      }
    }
    if (!replaced) out += text[i];
  }
  return out;
}

}  // namespace

std::string NoticeToasts::Text(const player_notices::Notice& notice) {
  std::string text;
  for (const player_notices::Line& line : notice.lines) text += (text.empty() ? "" : " ") + LineText(line);
  return text;
}

void NoticeToasts::Update() {
  const auto& waiting = player_notices::Waiting();
  if (waiting.empty()) return;
  DialogToast* toasts = DialogToast::Ins();
  if (!toasts || !toasts->NextIsFree()) return;
  engine::Engine* e = engine::Engine::TryGet();
  const double now = e ? double(e->TimeNow().unscaledTime) : 0;
  const std::string& kind = waiting.front().kind;
  auto last = std::find_if(shownAt_.begin(), shownAt_.end(), [&](const auto& k) { return k.first == kind; });
  // A kind shown at 10 s waits until 16 s before its next toast.
  if (last != shownAt_.end() && now - last->second < kShowSeconds) return;
  if (last == shownAt_.end()) last = shownAt_.insert(shownAt_.end(), {kind, now});
  last->second = now;
  toasts->ShowToast(Text(waiting.front()), kShowSeconds);
  player_notices::PopOldest();
}
