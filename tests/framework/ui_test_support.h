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
#include "framework/sound_manager.h"
#include "device/native_helper.h"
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

// A sound manager on `audio` with `pool` channels for overlapping sounds and a short clip
// named `clip` for each (name, clip) pair, as the first scene would hold it.
inline GM_SoundManager* AddSoundManager(engine::Scene& scene, engine::Audio& audio,
                                        const std::vector<std::pair<SoundName, std::string>>& clips, int pool = 3) {
  auto manager = std::make_unique<GM_SoundManager>();
  manager->mainAudio = audio.CreateChannel();
  manager->threadAudio = audio.CreateChannel();
  manager->backgroundAudio = audio.CreateChannel();
  for (int i = 0; i < pool; ++i) manager->poolSounds.push_back(audio.CreateChannel());
  for (auto& [name, clipName] : clips) {
    engine::AudioClip clip;
    clip.name = clipName;
    clip.samples.assign(441, 1000);
    manager->soundsData.sounds.push_back({name, audio.RegisterClip(clip)});
  }
  engine::AudioClip music;
  music.name = "music";
  music.samples.assign(4410, 500);
  manager->backgroundClip = audio.RegisterClip(music);
  return static_cast<GM_SoundManager*>(scene.AdoptRoot(std::move(manager)));
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    NativeBridge::SetHelper(&native);
    h.Engine().Scenes().Register("UiTest", [this](engine::Scene& s) { canvas = s.AddRoot<engine::Canvas>("Canvas"); });
    h.LoadScene("UiTest");
  }

  engine::Prefs& Prefs() { return engine::Prefs::Get(); }
  engine::Scene& Scene() { return *h.Engine().Scenes().ActiveScene(); }
  int Pulses() const { return native.CountOf("vibrationTime"); }

  RecordingNativeHelper native;  // outlives the run, whose end may still call it
  testing_support::Harness h;
  engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
