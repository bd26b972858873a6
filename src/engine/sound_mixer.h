#pragma once
// The game's own mixer: voices and one-shots summed into one mono 16-bit stream, every sound
// brought in, ended and cut with a short gain ramp so that no sound starts or stops mid-wave
// (a step in the stream is heard as a click). The sound device pulls the stream from its
// audio thread with Render; the game thread plays and stops sounds through the AudioDevice
// calls. Both take one lock; Render allocates nothing and frees no clip.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio.h"

namespace engine {

class SoundMixer final : public AudioDevice {
 public:
  // Samples over which a sound comes in, goes out or gives way (3 ms at 44100 Hz).
  static constexpr int kRampSamples = 132;
  // One-shots sounding at once; the oldest gives way (with its ramp) to a new one.
  static constexpr int kOneShots = 16;

  SoundMixer();

  int CreateVoice() override;
  void Play(int voice, const ClipRef& clip, bool loop, float volume) override;
  void PlayOneShot(int voice, const ClipRef& clip, float volume) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

  // Mixes the next `frames` samples into `out` (overwriting it).
  void Render(int16_t* out, size_t frames);

 private:
  struct Sound {
    ClipRef clip;
    int voice = -1;
    bool oneShot = false;
    bool loop = false;
    bool leaving = false;   // ramping out, then done
    bool done = true;       // a free slot (its clip is let go on the game thread)
    size_t at = 0;          // next sample of the clip
    int rampIn = 0;         // samples of the start ramp left
    int rampOut = 0;        // samples of the end ramp left, while leaving
    float gain = 0;         // the sound's own level (one-shots: its volume times the voice's)
    float scale = 1;        // one-shots: their share of the voice's volume
    float level = 0;        // where the gain has got to (it glides, so a change has no step)
    uint64_t started = 0;   // order of starting, for "the oldest gives way"
  };
  struct Voice {
    float volume = 1;
  };

  Sound* FreeSlot();
  void Leave(Sound& s);
  bool Valid(int voice) const { return voice >= 0 && size_t(voice) < voices_.size(); }
  static float Sample(const Sound& s, size_t at);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<Sound> sounds_;  // fixed slots, so Render never grows it
  uint64_t counter_ = 0;
};

}  // namespace engine
