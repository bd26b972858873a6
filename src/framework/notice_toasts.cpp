#include "framework/notice_toasts.h"

#include "framework/card_popup.h"
#include "framework/dialog_toast.h"

namespace {

std::string LineText(const player_notices::Line& line) {
  std::vector<std::string> args = line.args;
  if (!line.items.empty()) {
    std::string list;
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
  toasts->ShowToast(Text(waiting.front()), kShowSeconds);
  player_notices::PopOldest();
}
