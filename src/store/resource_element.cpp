/*
 * Keeps a gold number on a label, either set at once or counted up or down by a coroutine. The
 * label's text is the only record of the number shown: LerpValue reads its start from there, and
 * each change of value first stops a running count so that two never write to the same label.
 */
#include "store/resource_element.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/kest_user_data.h"
#include "engine/art_builders.h"
#include "engine/time.h"
#include "framework/gm_button.h"
#include "framework/ui_kit.h"

namespace {

// Works on the label alone and holds no pointer to the ResourceElement, so the record can be
// copied while a count runs. Going from 100 to 500, the label reads 200 after a quarter of a
// second. Fractions are cut off and steps below 0 show as 0, while the last write is the exact
// target.
engine::Routine CountTo(engine::TextLabel* label, int32_t start, int32_t target) {
  double elapsed = 0;
  for (;;) {
    elapsed += engine::Time::deltaTime();
    if (elapsed >= ResourceElement::kLerpSeconds) break;
    const double t = std::min(1.0, elapsed / ResourceElement::kLerpSeconds);
    const double shown = double(start) + double(target - start) * t;
    label->text = std::to_string(std::max<int64_t>(0, int64_t(shown)));
    co_await engine::NextFrame();
  }
  label->text = std::to_string(target);
}

}  // namespace

int32_t ResourceElement::CurrentValue(MainResource res) {
  Kest_UserData* store = Kest_UserData::Instance();
  if (!store) return 0;
  switch (res) {
    case MainResource::Gold: return store->dataUser.mGold;
  }
  // Reached by a resource without a case above; a new MainResource value needs its own case or its
  // counter reads 0.
  return 0;
}

int32_t ResourceElement::ShownValue() const {
  if (!txtValue) return 0;
  int32_t value = 0;
  const std::string& t = txtValue->text;
  // Only leading digits are read, so the label must hold a plain number: "1,200" would give 1.
  // Empty text or a number too large for int32_t gives 0.
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() ? value : 0;
}

void ResourceElement::Stop() {
  // The coroutine has to be stopped on the behaviour that started it, so callers run Stop before
  // they replace monoBehaviour.
  if (monoBehaviour && counting_.IsRunning()) monoBehaviour->StopCoroutine(counting_);
  counting_ = {};
}

void ResourceElement::SetValue(int32_t value) {
  Stop();
  if (txtValue) txtValue->text = std::to_string(value);
}

void ResourceElement::ForceSnapValue(engine::Behaviour* runner) {
  Stop();
  monoBehaviour = runner;
  if (txtValue) txtValue->text = std::to_string(CurrentValue(mRes));
}

void ResourceElement::LerpValue(int32_t target, engine::Behaviour* runner) {
  const int32_t start = ShownValue();
  Stop();
  monoBehaviour = runner;
  if (!txtValue) return;
  // A runner that is switched off cannot count: the counter shows the end at once.
  if (!runner || !runner->IsEnabled()) {
    txtValue->text = std::to_string(target);
    return;
  }
  // The handle is kept so that the next Stop can find this count.
  counting_ = runner->StartCoroutine(CountTo(txtValue, start, target));
}

engine::ArtRef PlusBadgeArt() {
  using namespace engine::art;
  using engine::Color;
  auto art = std::make_shared<engine::SpriteArt>();
  art->name = "ui/PlusBadge";
  // The darker ellipse sits 0.08 lower than the bright one and shows as a lip beneath it; the two
  // crossed bars form the plus.
  art->parts = {Part(engine::ShapeKind::Ellipse, {0, -0.05f}, {1, 0.95f}, ui_kit::palette::kGreenLip),
                Outlined(Gradient(Part(engine::ShapeKind::Ellipse, {0, 0.03f}, {1, 0.95f}, ui_kit::palette::kGreenTop),
                                  ui_kit::palette::kGreenBottom),
                         Color::White(), 0.07f),
                Rounded({0, 0.03f}, {0.52f, 0.14f}, 0.5f, Color::White()),
                Rounded({0, 0.03f}, {0.14f, 0.52f}, 0.5f, Color::White())};
  art->shadow = true;
  art->shadowOffset = {0, -0.05f};
  static engine::ArtRef shared = art;
  return shared;
}

ResourceElement BuildGoldCounter(engine::Node* parent, const std::string& buttonName, engine::Vec3 position,
                                 engine::Image** coinIcon, GM_Button** button) {
  using engine::Color;
  // The whole pill is the button: players tap the number as often as the "+".
  GM_Button* pill = ui_kit::AddButton(parent, buttonName,
                                      ui_kit::PillArt(Color{0.08f, 0.06f, 0.16f, 0.6f}, Color::White().WithAlpha(0.25f)),
                                      {330, 92}, position, "");
  pill->multiScale = 0.96f;
  // The coin reaches from -216 to -104 while the pill begins at -165, so it overhangs the left end
  // by 51 units; the plus overhangs the right end by 33.
  engine::Image* coin = ui_kit::AddImage(pill, "Coin", ui_kit::CoinArt(), {112, 112}, {-160, 2, 0});
  ui_kit::LabelStyle style{.fontSize = 54, .color = Color::White(), .outlineWidth = 4, .outlineColor = Color{0, 0, 0, 0.4f}};
  ResourceElement element;
  element.mRes = MainResource::Gold;
  // The text starts as "0", so a LerpValue made before any other call counts up from zero.
  element.txtValue = ui_kit::AddLabel(pill, "Value", "0", style, {0, 0, 0});
  ui_kit::AddImage(pill, "Plus", PlusBadgeArt(), {72, 72}, {162, 0, 0});
  if (coinIcon) *coinIcon = coin;
  if (button) *button = pill;
  return element;
}
