// Sound channels over the silent device (timed by the engine's unscaled clock), the clip
// registry, and the synthesiser that makes the clips.
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/synth.h"

using namespace engine;

namespace {

// Channels are tested by playing clips of known length, stepping the engine in sixtieths of a
// second and asking whether they still play. Clip contents don't matter there, so the helper fills
// them with one constant sample and sets only the length and name. The synthesiser tests need no
// engine: they render signals and measure length, peak and the number of sign changes, which
// stands for pitch. The last step from signal to 16-bit clip is checked on its own and through the
// ready-made clips.
ClipRef ClipOf(double seconds, std::string name = "clip") {
  AudioClip c;
  c.name = std::move(name);
  c.samples.assign(size_t(seconds * AudioClip::kSampleRate), 1000);
  return std::make_shared<const AudioClip>(std::move(c));
}

class AudioTest : public ::testing::Test {
 protected:
  // Rounds to whole frames: 0.45 s gives 27 frames and 0.1 s gives 6.
  void Run(double seconds) {
    for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) e.Frame(1.0 / 60);
  }
  // Declared before the audio service, so it is built first and destroyed last.
  Engine e;
  Audio audio;
};

TEST_F(AudioTest, NullDevicePlaysForTheClipsLengthOnTheUnscaledClock) {
  AudioChannel* ch = audio.CreateChannel();
  e.TimeNow().timeScale = 0;  // a paused game still hears its sounds end
  ch->Play(ClipOf(0.5));
  EXPECT_TRUE(ch->IsPlaying());
  Run(0.45);
  EXPECT_TRUE(ch->IsPlaying());
  // 27 + 6 = 33 frames, or 0.55 s, which is past the clip's 0.5 s.
  Run(0.1);
  EXPECT_FALSE(ch->IsPlaying());
}

TEST_F(AudioTest, LoopsPlayUntilStoppedAndPlayReplacesTheClip) {
  AudioChannel* ch = audio.CreateChannel();
  ch->Play(ClipOf(0.1), true);
  // Ten times the clip's length, so only looping can keep the channel playing.
  Run(1);
  EXPECT_TRUE(ch->IsPlaying());
  ch->Stop();
  EXPECT_FALSE(ch->IsPlaying());
  ch->Play(ClipOf(1.0, "long"));
  ch->Play(ClipOf(0.1, "short"));  // replaces: the channel ends with the short clip
  EXPECT_EQ(ch->Clip()->name, "short");
  // Past the short clip's 0.1 s but far from the long one's 1 s, so silence shows that the long
  // clip is gone.
  Run(0.2);
  EXPECT_FALSE(ch->IsPlaying());
  // A null clip is accepted and leaves the channel silent.
  ch->Play(nullptr);
  EXPECT_FALSE(ch->IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapTheChannelsClipAndStopWithIt) {
  AudioChannel* ch = audio.CreateChannel();
  AudioChannel* other = audio.CreateChannel();
  ch->Play(ClipOf(0.2));
  ch->PlayOneShot(ClipOf(0.6));
  // At 0.4 s the 0.2 s clip is over and the one-shot has 0.2 s left, so the stop below has
  // something to cut off.
  Run(0.4);
  EXPECT_TRUE(ch->IsPlaying()) << "the one-shot outlasts the clip";
  EXPECT_FALSE(other->IsPlaying());
  ch->Stop();
  EXPECT_FALSE(ch->IsPlaying());
}

TEST_F(AudioTest, ADisabledChannelStopsAndStaysSilent) {
  AudioChannel* ch = audio.CreateChannel();
  ch->Play(ClipOf(1), true);
  ch->SetEnabled(false);
  EXPECT_FALSE(ch->IsPlaying());
  // While disabled, both ways of playing are ignored, not just the clip that was running.
  ch->Play(ClipOf(1));
  ch->PlayOneShot(ClipOf(1));
  EXPECT_FALSE(ch->IsPlaying());
  ch->SetEnabled(true);
  ch->Play(ClipOf(1));
  EXPECT_TRUE(ch->IsPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndMuteKeepsIt) {
  AudioChannel* ch = audio.CreateChannel();
  ch->SetVolume(1.7f);
  EXPECT_EQ(ch->Volume(), 1.f);
  ch->SetVolume(-1);
  EXPECT_EQ(ch->Volume(), 0.f);
  ch->SetVolume(0.4f);
  ch->SetMute(true);
  EXPECT_TRUE(ch->Mute());
  EXPECT_EQ(ch->Volume(), 0.4f);
}

TEST_F(AudioTest, ClipsAreFoundByNameAndTheLastRegisteredWins) {
  audio.RegisterClip(synth::MakeTickClip("Button"));
  // This reference keeps the first clip alive after its name is taken over, so the two can be
  // compared.
  ClipRef first = audio.FindClip("Button");
  ASSERT_TRUE(first);
  audio.RegisterClip(synth::MakeChimeClip("Button"));
  EXPECT_NE(audio.FindClip("Button"), first);
  // The tick lasts 0.06 s and the chime 0.44 s, so the longer one must be the second.
  EXPECT_GT(audio.FindClip("Button")->Length(), first->Length());
  EXPECT_FALSE(audio.FindClip("Nope"));
  // Registering a name twice still lists it once.
  EXPECT_EQ(audio.ClipNames(), std::vector<std::string>{"Button"});
}

TEST_F(AudioTest, OneServiceIsCurrentUntilItGoes) {
  // The fixture's own service exists by now, so building one does not make it current.
  EXPECT_EQ(Audio::Current(), nullptr);
  {
    Audio scoped;
    Audio::SetCurrent(&scoped);
    EXPECT_EQ(Audio::Current(), &scoped);
  }
  // The destructor has to clear the current pointer, or it would point at a dead object.
  EXPECT_EQ(Audio::Current(), nullptr);
}

// ---- synthesiser ----

int Crossings(const std::vector<float>& v, size_t from, size_t to) {
  int n = 0;
  // Counts sign changes between neighbours within [from, to), with zero taken as positive. A plain
  // wave changes sign twice per cycle.
  for (size_t i = from + 1; i < to; ++i) n += (v[i - 1] < 0) != (v[i] < 0);
  return n;
}

TEST(SynthTest, TonesHaveTheirLengthPitchAndLevel) {
  struct Case { synth::Wave wave; float hz; } cases[] = {
      {synth::Wave::Sine, 441}, {synth::Wave::Square, 441}, {synth::Wave::Triangle, 882}, {synth::Wave::Saw, 220.5f}};
  for (auto c : cases) {
    // The flat envelope leaves the gain as the only thing that sets the peak.
    synth::Signal s = synth::Render({.wave = c.wave, .startHz = c.hz, .seconds = 0.5f, .gain = 0.5f,
                                     .envelope = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}});
    ASSERT_EQ(s.samples.size(), 22050u);
    EXPECT_NEAR(synth::Peak(s), 0.5f, 0.01f);
    // 441 Hz for 0.5 s is 220.5 cycles, so about 441 crossings; the margin of 3 covers the ends.
    EXPECT_NEAR(Crossings(s.samples, 0, s.samples.size()), 2 * c.hz * 0.5f, 3) << int(c.wave);
  }
}

TEST(SynthTest, EnvelopeRisesHoldsAndFallsToSilence) {
  synth::Envelope env{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f};
  EXPECT_EQ(synth::EnvelopeAt(env, 0, 1), 0.f);
  EXPECT_NEAR(synth::EnvelopeAt(env, 0.05f, 1), 0.5f, 1e-5);
  EXPECT_NEAR(synth::EnvelopeAt(env, 0.1f, 1), 1.f, 1e-5);
  EXPECT_NEAR(synth::EnvelopeAt(env, 0.5f, 1), 0.5f, 1e-5);
  // The release fills the last 0.2 s, so at 0.9 s it is half done and the sustain of 0.5 has
  // dropped to 0.25.
  EXPECT_NEAR(synth::EnvelopeAt(env, 0.9f, 1), 0.25f, 1e-5);
  EXPECT_EQ(synth::EnvelopeAt(env, 1, 1), 0.f);
  // A tone shorter than its stages squeezes them, never overshooting or jumping.
  float last = 0, maxStep = 0;
  for (int i = 0; i <= 100; ++i) {
    // The stages add up to 0.4 s, twice the tone's length. Sampling every 2 ms would show a stage
    // that was cut off as a large step.
    float v = synth::EnvelopeAt(env, 0.2f * float(i) / 100, 0.2f);
    EXPECT_LE(v, 1.f);
    maxStep = std::max(maxStep, std::fabs(v - last));
    last = v;
  }
  EXPECT_LT(maxStep, 0.1f);
}

TEST(SynthTest, APitchSweepGlidesFromStartToEnd) {
  synth::Signal s = synth::Render({.startHz = 200, .endHz = 2000, .seconds = 1,
                                   .envelope = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}});
  size_t tenth = s.samples.size() / 10;
  int early = Crossings(s.samples, 0, tenth), late = Crossings(s.samples, s.samples.size() - tenth, s.samples.size());
  // A straight glide would average about 290 Hz in the first tenth and 1910 Hz in the last, a
  // ratio near 6.6.
  EXPECT_GT(late, early * 6);
}

TEST(SynthTest, MixConcatLowPassAndNormalise) {
  synth::Signal a = synth::Render({.seconds = 0.2f}), b = synth::Render({.seconds = 0.1f});
  // The second signal starts at 0.15 s and lasts 0.1 s, so it ends the mix at 0.25 s, after the
  // first has finished at 0.2 s.
  EXPECT_NEAR(synth::Mix({{a, 1}, {b, 1, 0.15f}}).Seconds(), 0.25, 1e-3);
  EXPECT_NEAR(synth::Concat({a, b, synth::Silence(0.05f)}).Seconds(), 0.35, 1e-3);

  synth::Signal buzz = synth::Render({.wave = synth::Wave::Square, .startHz = 8000, .seconds = 0.2f});
  float before = synth::Peak(buzz);
  // Filters in place, so the peak had to be read beforehand. 8000 Hz lies far above the 300 Hz
  // cutoff and is mostly lost, while 50 Hz below passes nearly whole.
  synth::LowPass(buzz, 300);
  EXPECT_LT(synth::Peak(buzz), before * 0.2f);
  synth::Signal hum = synth::Render({.wave = synth::Wave::Sine, .startHz = 50, .seconds = 0.2f});
  float humBefore = synth::Peak(hum);
  synth::LowPass(hum, 300);
  EXPECT_GT(synth::Peak(hum), humBefore * 0.9f);

  synth::Normalize(hum, 0.6f);
  EXPECT_NEAR(synth::Peak(hum), 0.6f, 1e-5);
  synth::Signal quiet = synth::Silence(0.1f);
  // Silence has a peak of zero, so scaling it up to a target must not divide by that peak.
  synth::Normalize(quiet);
  EXPECT_EQ(synth::Peak(quiet), 0.f);
}

TEST(SynthTest, NoiseIsRepeatablePerSeed) {
  synth::Tone t{.wave = synth::Wave::Noise, .startHz = 44100, .seconds = 0.05f, .seed = 9};
  EXPECT_EQ(synth::Render(t).samples, synth::Render(t).samples);
  synth::Tone u = t;
  u.seed = 10;
  EXPECT_NE(synth::Render(t).samples, synth::Render(u).samples);
}

TEST(SynthTest, ClipsAreClampedSixteenBitPcm) {
  synth::Signal s;
  s.samples = {0.f, 0.5f, -1.f, 2.f, -3.f};
  AudioClip c = synth::ToClip(s, "x");
  // 0.5 × 32767 = 16383.5 rounds to 16384. Values beyond ±1 stop at ±32767, so -32768 is not used.
  EXPECT_EQ(c.samples, (std::vector<int16_t>{0, 16384, -32767, 32767, -32767}));
  EXPECT_EQ(c.name, "x");
}

TEST(SynthTest, ExampleClipsHaveTheirLengthsAndPeaks) {
  struct Case { AudioClip clip; double seconds; double peak; } cases[] = {
      {synth::MakeTickClip(), 0.06, 0.7}, {synth::MakeChimeClip(), 0.44, 0.8}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.clip.sampleRate, 44100);
    EXPECT_NEAR(c.clip.Length(), c.seconds, 1e-3) << c.clip.name;
    int peak = 0;
    for (int16_t v : c.clip.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_NEAR(peak / 32767.0, c.peak, 0.01) << c.clip.name;
    EXPECT_EQ(c.clip.samples.front(), 0) << "starts without a click";
  }
}

}  // namespace
