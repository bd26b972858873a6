#pragma once
// Shared set-up of the interface tests: a live scene with a canvas on the virtual clock, a
// recording native helper (for vibration pulses), and an audio device that remembers which
// voice played which clip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/display.h"
#include "engine/prefs.h"
#include "framework/gm_global_event.h"
#include "framework/panel_registry.h"
#include "online/native_bridge.h"
#include "online/recording_native_helper.h"
#include "support/harness.h"

namespace ui_test {

// Every call the sound manager makes on its channels, in order.
class RecordingAudioDevice : public engine::AudioDevice {
 public:
  struct Event {
    int voice;
    std::string what;  // "play", "oneshot", "stop", "volume"
    std::string clip;  // clip name ("" for none)
    float volume = 0;
  };
  std::vector<Event>* log;
  explicit RecordingAudioDevice(std::vector<Event>* events) : log(events) {}
  int CreateVoice() override { return voices_++; }
  void Play(int v, const engine::ClipRef& c, bool, float vol) override { log->push_back({v, "play", Name(c), vol}); }
  void PlayOneShot(int v, const engine::ClipRef& c, float vol) override { log->push_back({v, "oneshot", Name(c), vol}); }
  void Stop(int v) override { log->push_back({v, "stop", "", 0}); }
  void SetVolume(int v, float vol) override { log->push_back({v, "volume", "", vol}); }
  bool IsPlaying(int) const override { return false; }

 private:
  static std::string Name(const engine::ClipRef& c) { return c ? c->name : ""; }
  int voices_ = 0;
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    NativeBridge::SetHelper(&native);
    h.Engine().Scenes().Register("UiTest", [this](engine::Scene& s) { canvas = s.AddRoot<engine::Canvas>("Canvas"); });
    h.LoadScene("UiTest");
  }
  ~UiTest() override {
    NativeBridge::SetHelper(nullptr);
    GM_GlobalEvent::ClearAll();
    PanelRegistry::Clear();
  }

  engine::Prefs& Prefs() { return engine::Prefs::Get(); }
  int Pulses() const { return native.CountOf("vibrationTime"); }

  testing_support::Harness h;
  RecordingNativeHelper native;
  engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
