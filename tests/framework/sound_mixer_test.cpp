// The mixer brings every sound in, out and through a cut with a ramp: a lift's and a drop's
// sounds rendered as play makes them overlap and cut each other show no step larger than
// their own waveforms make, and a sound alone comes out as it was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/sound_mixer.h"
#include "framework/game_sounds.h"

namespace {

using engine::ClipRef;
using engine::SoundMixer;

ClipRef Clip(SoundName name) { return std::make_shared<const engine::AudioClip>(MakeGameSound(name)); }

// A loud held tone: cut anywhere, it is mid-wave.
ClipRef Tone(float hz, float seconds) {
  engine::AudioClip clip;
  clip.name = "Tone";
  clip.samples.resize(size_t(seconds * clip.sampleRate));
  for (size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = int16_t(std::lround(24000 * std::sin(6.283185307 * hz * double(i) / clip.sampleRate)));
  return std::make_shared<const engine::AudioClip>(std::move(clip));
}

// The largest step between neighbouring samples inside a waveform.
int MaxStep(const std::vector<int16_t>& s) {
  int step = 0;
  for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(int(s[i]) - int(s[i - 1])));
  return step;
}

// The largest step of the stream, counting from silence before it and to silence after.
int StreamStep(const std::vector<int16_t>& s) {
  std::vector<int16_t> framed{0};
  framed.insert(framed.end(), s.begin(), s.end());
  framed.push_back(0);
  return MaxStep(framed);
}

int Peak(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t x : s) p = std::max(p, std::abs(int(x)));
  return p;
}

class Mixer : public ::testing::Test {
 protected:
  // Renders `seconds` more of the stream onto `out`, in the device's 1024-sample pulls.
  void Render(double seconds) {
    size_t left = size_t(seconds * engine::AudioClip::kSampleRate);
    while (left > 0) {
      const size_t n = std::min<size_t>(left, 1024);
      const size_t at = out.size();
      out.resize(at + n);
      mixer.Render(out.data() + at, n);
      left -= n;
    }
  }
  SoundMixer mixer;
  std::vector<int16_t> out;
};

TEST_F(Mixer, LiftsAndDropsOverlappingAndCutShowNoStepBeyondTheirOwn) {
  const ClipRef lift = Clip(SoundName::TouchHandle), drop = Clip(SoundName::TouchHandle2);
  const int liftStep = MaxStep(lift->samples), dropStep = MaxStep(drop->samples);
  const int pool = mixer.CreateVoice(), thread = mixer.CreateVoice();
  // Quick play: a lift, its drop 30 ms on, the next lift 20 ms later over both, and a sound
  // on the replacing channel cut by the next one mid-wave.
  mixer.PlayOneShot(pool, lift, 1);
  Render(0.03);
  mixer.PlayOneShot(pool, drop, 1);
  Render(0.02);
  mixer.PlayOneShot(pool, lift, 1);
  mixer.Play(thread, drop, false, 1);
  Render(0.0173);
  mixer.Play(thread, lift, false, 1);
  Render(0.0231);
  mixer.Stop(pool);
  Render(0.3);
  EXPECT_GT(Peak(out), Peak(lift->samples) / 2) << "the sounds are heard";
  // Cut without ramps this stream steps by about 6100, beyond either sound's own largest.
  EXPECT_LE(StreamStep(out), std::max(liftStep, dropStep));
  EXPECT_EQ(out.back(), 0);
}

TEST_F(Mixer, AToneCutStoppedOrTurnedDownMidWaveGoesOutWithoutAStep) {
  const ClipRef tone = Tone(440, 1);
  const int own = MaxStep(tone->samples);
  ASSERT_GT(own, 1000);
  ASSERT_LT(own, 3000) << "a hard cut of it would step by up to 24000";
  const int voice = mixer.CreateVoice();
  struct Case {
    const char* what;
    void (*act)(SoundMixer&, int, const ClipRef&);
  } cases[] = {
      {"stopped", [](SoundMixer& m, int v, const ClipRef&) { m.Stop(v); }},
      {"replaced", [](SoundMixer& m, int v, const ClipRef& t) { m.Play(v, t, false, 1); }},
      {"turned down", [](SoundMixer& m, int v, const ClipRef&) { m.SetVolume(v, 0); }},
      {"played over its own one-shots",
       [](SoundMixer& m, int v, const ClipRef& t) {
         for (int i = 0; i < SoundMixer::kOneShots + 2; ++i) m.PlayOneShot(v, t, 0.05f);
       }},
  };
  for (const Case& c : cases) {
    out.clear();
    mixer.SetVolume(voice, 1);
    mixer.Play(voice, tone, true, 1);
    Render(0.0123);  // a quarter-period off any zero crossing
    c.act(mixer, voice, tone);
    Render(0.05);
    EXPECT_LE(MaxStep(out), own + own / 10) << c.what;
    mixer.Stop(voice);
    Render(0.01);
  }
}

TEST_F(Mixer, ASoundAloneComesOutAsMadeBetweenItsRamps) {
  const ClipRef drop = Clip(SoundName::TouchHandle2);
  const int voice = mixer.CreateVoice();
  mixer.Play(voice, drop, false, 0.5f);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  Render(drop->Length() + 0.01);
  EXPECT_FALSE(mixer.IsPlaying(voice)) << "it ended";
  const size_t ramp = SoundMixer::kRampSamples;
  for (size_t i = ramp; i + ramp < drop->samples.size(); ++i)
    ASSERT_NEAR(out[i], drop->samples[i] * 0.5, 1.0) << "sample " << i;
  for (size_t i = drop->samples.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0);
}

}  // namespace
