/*
 * Plays random input into the engine and checks the game between steps. Each BeforeFrame call
 * either sends a pending release, counts down the wait, or, once both are done, checks what the
 * last step left and then acts again. Every choice comes from the one seeded generator through
 * Roll, so an added, dropped or reordered roll changes all later choices of a seed. The wall clock
 * only decides when to stop. Logged errors arrive through a sink that other threads may call, and
 * are gathered under a lock until the next check.
 */
#include "app/soak_driver.h"

#include <chrono>
#include <sstream>

#include "app/script.h"
#include "app/script_runner.h"
#include "app/soak_checks.h"
#include "engine/camera.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "framework/driver_registry.h"
#include "platform/desktop/desktop_adverts.h"
#include "platform/desktop/desktop_test_store.h"

namespace {

// The steady clock never jumps when the system time is set, so the run keeps its length.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Keys a player reaches for, and the designers' ones; Shift+T (straight to the win) often,
// so that sessions pass through victories and scene changes.
const char* const kKeys[] = {"escape", "return", "space", "tab",    "shift+tab", "left",  "right",   "up",
                             "down",   "shift+t", "shift+t", "shift+t", "shift+r", "ctrl+z", "1",     "2",
                             "3",      "h",       "u",       "z",       "backspace", "f1"};

}  // namespace

SoakDriver::SoakDriver(double seconds, uint64_t seed, DesktopAdverts* adverts, DesktopTestStore* store)
    : seconds_(seconds),
      seed_(seed),
      rng_(seed),
      adverts_(adverts),
      store_(store),
      errorsLock_(std::make_shared<std::mutex>()),
      errors_(std::make_shared<std::vector<std::string>>()) {
  // Lines come from any thread; the sink holds its own references to what it fills.
  logSink_ = engine::Log::AddSink([lock = errorsLock_, errors = errors_](engine::LogLevel level, std::string_view text) {
    // Runs on the logging thread, so it only stores the text; judging it is left to BeforeFrame.
    if (level != engine::LogLevel::Error) return;
    std::lock_guard<std::mutex> hold(*lock);
    errors->emplace_back(text);
  });
}

SoakDriver::~SoakDriver() { engine::Log::RemoveSink(logSink_); }

std::string SoakDriver::Summary() const {
  std::ostringstream s;
  s << step_ << " steps, " << sceneChanges_ << " scene changes, " << advertsShown_ << " adverts (" << stackTaps_ << " stack taps, " << buttonPresses_ << " buttons, " << keys_ << " keys, "
    << anywhereTaps_ << " taps anywhere, " << pauses_ << " pauses, " << shuffles_ << " stand-in changes), seed "
    << seed_;
  return s.str();
}

// BeforeFrame lifts the pointer at the same point on its next call, and the wait set by Act starts
// to count only after that.
void SoakDriver::Press(engine::Engine& e, engine::Vec2 screen) {
  e.Input().PointerDown(screen);
  releasePending_ = true;
  releaseAt_ = screen;
}

SoakDriver::Status SoakDriver::BeforeFrame(engine::Engine& e) {
  if (startedAt_ < 0) {
    startedAt_ = SteadySeconds();
    ShuffleStandIns();
  }
  if (releasePending_) {
    e.Input().PointerUp(releaseAt_);
    releasePending_ = false;
    return Status::Running;
  }
  if (framesLeft_ > 0) {
    --framesLeft_;
    return Status::Running;
  }
  // The step before has played out: check what it left.
  std::optional<std::string> fault;
  {
    std::lock_guard<std::mutex> hold(*errorsLock_);
    for (const std::string& line : *errors_)
      if (!soak_checks::ExpectedError(line)) {
        fault = "an error was logged: " + line;
        break;
      }
    // Emptied under the same lock, so that the next check sees only lines logged after this one.
    errors_->clear();
  }
  if (!fault) {
    // With exceptions off, text that does not parse gives a discarded value, which CheckDump
    // reports as not an object.
    const nlohmann::json dump = nlohmann::json::parse(DumpState(e), nullptr, false);
    fault = soak_checks::CheckDump(dump);
    // CheckDump has made sure that the name is a non-empty string. scene_ starts empty, so the
    // first scene counts as a change too.
    if (!fault && dump["scene"] != scene_) {
      scene_ = dump["scene"];
      ++sceneChanges_;
    }
  }
  const bool advertUp = adverts_ && adverts_->Showing() != DesktopAdverts::Kind::None;
  // Counts only the change from none to showing, as seen at the checks: an advert that stays up
  // over several steps counts once.
  if (advertUp && !advertUp_) ++advertsShown_;
  advertUp_ = advertUp;
  if (!fault) fault = soak_checks::CheckBoardAtRest();
  if (fault) {
    // step_ has not moved on yet, so it names the step that left the fault. Step 0 means that the
    // fault was there before the first action.
    error_ = "seed " + std::to_string(seed_) + " step " + std::to_string(step_) + " (after " + lastAction_ +
             "): " + *fault;
    return Status::Failed;
  }
  // Tested after the checks, so the last step is verified before the run ends.
  if (SteadySeconds() - startedAt_ >= seconds_) return Status::Done;
  ++step_;
  Act(e);
  return Status::Running;
}

void SoakDriver::Act(engine::Engine& e) {
  const int roll = Roll(100);
  if (roll < 35) {
    if (!TapStack(e)) TapAnywhere(e);
  } else if (roll < 70) {
    if (!PressButton(e)) TapAnywhere(e);
  } else if (roll < 85) {
    PressKey(e);
  } else if (roll < 92) {
    TapAnywhere(e);
  } else if (roll < 98) {
    ++pauses_;
    lastAction_ = "a pause";
    // From 30 to 269 frames; returning here keeps the shorter wait below from replacing it.
    framesLeft_ = 30 + Roll(240);
    return;
  } else {
    ShuffleStandIns();
  }
  // Most steps follow quickly (taps in the middle of moves and fades), some after a while.
  framesLeft_ = Roll(4) == 0 ? 20 + Roll(60) : Roll(12);
}

bool SoakDriver::TapStack(engine::Engine& e) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  // Counts up to the first index that is not found, 64 at most, so stacks must be numbered from 0
  // without gaps. Zero has to leave before Roll, whose range would be empty.
  int stacks = 0;
  while (stacks < 64 && DriverRegistry::LocateStack(stacks)) ++stacks;
  if (stacks == 0) return false;
  const int index = Roll(stacks);
  auto world = DriverRegistry::LocateStack(index);
  if (!world) return false;
  ++stackTaps_;
  lastAction_ = "a tap on stack " + std::to_string(index);
  Press(e, cam->WorldToScreenPoint(*world).xy());
  return true;
}

bool SoakDriver::PressButton(engine::Engine& e) {
  std::vector<engine::Node*> shown;
  e.ForEachLiveRoot([&](engine::Node& root) {
    auto visit = [&](engine::Node& n) {
      if (n.IsTapTarget() && n.ActiveInHierarchy() && !n.IsDestroyed()) shown.push_back(&n);
    };
    visit(root);
    root.ForEachDescendant(visit);
  });
  if (shown.empty()) return false;
  engine::Node* n = shown[size_t(Roll(int(shown.size())))];
  ++buttonPresses_;
  lastAction_ = "a press of " + n->Name();
  Press(e, engine::EventSystem::TapPointOf(*n));
  return true;
}

void SoakDriver::PressKey(engine::Engine& e) {
  // Three of the 22 entries are shift+t, so it makes up about one key press in seven.
  const char* name = kKeys[Roll(int(std::size(kKeys)))];
  ++keys_;
  lastAction_ = std::string("the key ") + name;
  e.Input().KeyDown(KeyCodeFromName(name));
}

void SoakDriver::TapAnywhere(engine::Engine& e) {
  const engine::ScreenInfo& screen = e.Screen();
  // Roll needs at least 1, so a screen without a size gives 0.
  const float x = float(Roll(std::max(1, screen.width))), y = float(Roll(std::max(1, screen.height)));
  ++anywhereTaps_;
  lastAction_ = "a tap at " + std::to_string(int(x)) + "," + std::to_string(int(y));
  Press(e, {x, y});
}

// The stand-ins' behaviours, as tests and players meet them: adverts that are missing, closed
// early, left to run out or never closed; a store that refuses, fails or confirms.
void SoakDriver::ShuffleStandIns() {
  ++shuffles_;
  lastAction_ = "a change of the stand-ins";
  if (adverts_) {
    DesktopAdvertSettings s = adverts_->Settings();
    s.available = Roll(5) != 0;
    using D = DesktopAdvertSettings::Dismiss;
    const D modes[] = {D::Player, D::Early, D::End, D::Never};
    s.dismiss = modes[Roll(4)];
    s.interstitialSeconds = 0.5 + Roll(4);
    s.rewardedSeconds = 1 + Roll(6);
    // Never later than the advert's end: a length of 1 s with a roll of 2 would give 2.5, and is
    // cut to 1.
    s.rewardedClosableAfter = std::min(s.rewardedSeconds, 0.5 + Roll(3));
    s.openAdSeconds = 0.5 + Roll(2);
    adverts_->SetSettings(s);
  }
  if (store_) {
    DesktopTestStoreSettings s = store_->Settings();
    s.catalogueAvailable = Roll(6) != 0;
    const int fail = Roll(6);
    // Four rolls in six leave the store without a failure status.
    s.failStatus = fail == 0 ? std::optional<int>(-3) : fail == 1 ? std::optional<int>(-6) : std::nullopt;
    store_->SetSettings(s);
  }
}
