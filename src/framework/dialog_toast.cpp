/*
 * Shows short messages from a fixed pool of toasts taken in strict rotation. Awake claims the
 * run's slot that Ins reads, and Start clones the template into the pool, so ShowToast shows
 * nothing before Start has run. Each new toast begins at the template's position and pushes those
 * still on screen upwards.
 */
#include "framework/dialog_toast.h"

#include "device/run_services.h"
#include "engine/log.h"
#include "framework/driver_registry.h"
#include "framework/notice_toasts.h"
#include "engine/tween_shortcuts.h"

engine::Weak<DialogToast>& DialogToast::Cached() {
  struct OfRun {
    engine::Weak<DialogToast> weak;
  };
  return RunServices::Current().Own<OfRun>().weak;
}

DialogToast* DialogToast::Ins() {
  DialogToast* d = Cached().get();
  return d && !d->IsDestroyed() ? d : nullptr;
}

namespace {
// What a scripted run sees: the texts of the toasts on screen.
nlohmann::json DumpToasts() {
  nlohmann::json shown = nlohmann::json::array();
  if (DialogToast* d = DialogToast::Ins())
    for (Toast* t : d->Toasts)
      if (t->IsShowing()) shown.push_back(t->txt->text);
  return shown;
}
}  // namespace

void DialogToast::Awake() {
  if (!Ins()) Cached() = this;
  DriverRegistry::SetDumpSection("toasts", DumpToasts);
}

void DialogToast::OnDestroy() {
  // Only the holder empties the slot, so destroying a second instance keeps the first reachable.
  if (Cached().get() == this) Cached().reset();
}

void DialogToast::Start() {
  if (!objToast) return;
  objToast->SetActive(false);
  for (int i = 0; i < poolToast; ++i) {
    std::unique_ptr<Toast> copy = objToast->Clone();
    copy->SetName(objToast->Name() + " " + std::to_string(i));
    copy->SetLocalPosition(objToast->LocalPosition());
    copy->SetActive(false);
    Toasts.push_back(static_cast<Toast*>(Adopt(std::move(copy))));
  }
}

bool DialogToast::NextIsFree() const {
  if (Toasts.empty() || poolToast <= 0) return false;
  // lastIndex starts at 0, so a pool of 3 is used in the order 1, 2, 0.
  const size_t next = size_t((lastIndex + 1) % poolToast);
  return next < Toasts.size() && !Toasts[next]->IsShowing();
}

void DialogToast::ShowToast(const std::string& txt, float seconds) {
  engine::Log::Info("ShowToast pool: " + std::to_string(Toasts.size()));
  if (Toasts.empty() || poolToast <= 0) return;
  int next = (lastIndex + 1) % poolToast;
  // poolToast is public and can differ from the number of clones made in Start.
  if (next >= int(Toasts.size())) return;
  Toast* toast = Toasts[size_t(next)];
  if (toast->IsShowing()) return;
  // Advances only when a message is shown; after a dropped one the same toast is still next.
  lastIndex = next;
  // StackAbove may have raised this toast during its last showing.
  toast->SetLocalPosition(objToast ? objToast->LocalPosition() : engine::Vec3{});
  toast->Show(txt, seconds);
  StackAbove(toast);
}

void DialogToast::StackAbove(Toast* newest) {
  // With a background 100 high and the default gap of 18, each older toast rises by 118.
  float rise = newest->BG->size.y + stackGap;
  for (Toast* t : Toasts) {
    if (t == newest || !t->IsShowing()) continue;
    engine::DOComplete(t);  // a stack still settling lands first, so each rise adds up
    engine::DOLocalMoveY(t, t->LocalPosition().y + rise, 0.2f).SetEase(engine::Ease::OutQuad).SetUpdate(true);
  }
}

DialogToast* InstallToastLayer(engine::Node& parent) {
  auto* canvas = parent.AddChild<engine::Canvas>("ToastCanvas");
  canvas->sortingOrder = 1000;
  auto* toasts = canvas->AddChild<DialogToast>();
  toasts->objToast = toasts->AddChild<Toast>();
  toasts->objToast->SetLocalPosition({0, -700, 0});
  canvas->AddChild<NoticeToasts>();
  return toasts;
}
