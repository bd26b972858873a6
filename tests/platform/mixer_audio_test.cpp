// The SDL_mixer device: real channels on SDL's dummy audio driver, and the fall-back to
// silence when no device opens.
#include "platform/sdl/mixer_audio_device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/synth.h"

using namespace engine;

namespace {

TEST(AudioMixer, PlaysAndStopsOnTheDummyDriver) {
  // The last argument 0 keeps a driver already chosen in the environment, so the test can also be
  // run on real sound.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string error;
  auto device = platform::CreateMixerAudioDevice(&error);
  if (!device) GTEST_SKIP() << "no audio on this machine: " << error;
  Audio audio(std::move(device));
  AudioChannel* ch = audio.CreateChannel();
  AudioChannel* pool = audio.CreateChannel();
  ClipRef clip = audio.RegisterClip(synth::MakeChimeClip());
  ch->Play(clip, true);
  pool->PlayOneShot(clip);
  EXPECT_TRUE(ch->IsPlaying());
  EXPECT_TRUE(pool->IsPlaying());
  ch->Stop();
  EXPECT_FALSE(ch->IsPlaying());
  EXPECT_TRUE(pool->IsPlaying()) << "stopping one channel leaves the others";
  pool->Stop();
  EXPECT_FALSE(pool->IsPlaying());
}

TEST(AudioMixer, WithoutAnAudioDeviceTheGameFallsBackToSilence) {
  // Copied into a string at once, because setenv may invalidate the pointer getenv returned. An
  // empty string stands for a variable that was not set.
  std::string old = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  auto device = platform::OpenAudioDevice();
  // The environment goes back before the first assertion: a failing ASSERT returns from the test
  // and would leave the unusable driver set for those that follow.
  if (old.empty()) unsetenv("SDL_AUDIODRIVER");
  else setenv("SDL_AUDIODRIVER", old.c_str(), 1);
  ASSERT_TRUE(device);
  // The fall-back is a device object that plays nothing, not a null pointer, so callers need no
  // special case.
  EXPECT_TRUE(dynamic_cast<NullAudioDevice*>(device.get()));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "without sound")) << log.Text();
}

}  // namespace
