#include "engine/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// A voice's main clip, each of its one-shots and the ones still ramping out fit with room.
constexpr size_t kSlots = 64;
}  // namespace

SoundMixer::SoundMixer() : sounds_(kSlots) {}

int SoundMixer::CreateVoice() {
  std::lock_guard lock(mutex_);
  voices_.emplace_back();
  return int(voices_.size()) - 1;
}

SoundMixer::Sound* SoundMixer::FreeSlot() {
  for (Sound& s : sounds_)
    if (s.done) {
      s = Sound{};
      return &s;
    }
  // Every slot sounds: the oldest is cut short. Its ramp is lost, but 64 sounds at once
  // drown any click.
  Sound* oldest = &*std::min_element(sounds_.begin(), sounds_.end(),
                                     [](const Sound& a, const Sound& b) { return a.started < b.started; });
  *oldest = Sound{};
  return oldest;
}

void SoundMixer::Leave(Sound& s) {
  if (s.done || s.leaving) return;
  s.leaving = true;
  // A sound still ramping in leaves from the level it reached.
  s.rampOut = s.rampIn > 0 ? kRampSamples - s.rampIn : kRampSamples;
  s.rampIn = 0;
}

void SoundMixer::Play(int voice, const ClipRef& clip, bool loop, float volume) {
  std::lock_guard lock(mutex_);
  if (!Valid(voice)) return;
  voices_[size_t(voice)].volume = std::clamp(volume, 0.f, 1.f);
  for (Sound& s : sounds_)
    if (s.voice == voice && !s.oneShot) Leave(s);
  if (!clip || clip->samples.empty()) return;
  Sound* s = FreeSlot();
  s->clip = clip;
  s->voice = voice;
  s->loop = loop;
  s->done = false;
  s->rampIn = kRampSamples;
  s->gain = s->level = voices_[size_t(voice)].volume;
  s->started = ++counter_;
}

void SoundMixer::PlayOneShot(int voice, const ClipRef& clip, float volume) {
  std::lock_guard lock(mutex_);
  if (!Valid(voice) || !clip || clip->samples.empty()) return;
  int sounding = 0;
  Sound* oldest = nullptr;
  for (Sound& s : sounds_)
    if (!s.done && !s.leaving && s.oneShot) {
      ++sounding;
      if (!oldest || s.started < oldest->started) oldest = &s;
    }
  if (sounding >= kOneShots && oldest) Leave(*oldest);
  Sound* s = FreeSlot();
  s->clip = clip;
  s->voice = voice;
  s->oneShot = true;
  s->done = false;
  s->rampIn = kRampSamples;
  const float voiceVolume = voices_[size_t(voice)].volume;
  s->gain = s->level = std::clamp(volume, 0.f, 1.f);
  s->scale = voiceVolume > 0 ? s->gain / voiceVolume : 1;
  s->started = ++counter_;
}

void SoundMixer::Stop(int voice) {
  std::lock_guard lock(mutex_);
  for (Sound& s : sounds_)
    if (s.voice == voice) Leave(s);
}

void SoundMixer::SetVolume(int voice, float volume) {
  std::lock_guard lock(mutex_);
  if (!Valid(voice)) return;
  const float v = std::clamp(volume, 0.f, 1.f);
  voices_[size_t(voice)].volume = v;
  // The level glides there in Render, so a change of volume has no step either.
  for (Sound& s : sounds_)
    if (s.voice == voice && !s.done) s.gain = s.oneShot ? std::min(1.f, v * s.scale) : v;
}

bool SoundMixer::IsPlaying(int voice) const {
  std::lock_guard lock(mutex_);
  return std::any_of(sounds_.begin(), sounds_.end(),
                     [voice](const Sound& s) { return s.voice == voice && !s.done && !s.leaving; });
}

float SoundMixer::Sample(const Sound& s, size_t at) { return float(s.clip->samples[at]); }

void SoundMixer::Render(int16_t* out, size_t frames) {
  std::lock_guard lock(mutex_);
  constexpr float kStep = 1.f / kRampSamples;
  for (size_t i = 0; i < frames; ++i) {
    float mix = 0;
    for (Sound& s : sounds_) {
      if (s.done) continue;
      const size_t n = s.clip->samples.size();
      if (s.at >= n) {
        if (!s.loop) {
          s.done = true;
          continue;
        }
        s.at = 0;
      }
      // A change of volume glides over about a ramp instead of stepping.
      s.level += (s.gain - s.level) * kStep;
      float ramp = 1;
      if (s.rampIn > 0) ramp = 1 - float(s.rampIn--) * kStep;
      if (s.leaving) {
        if (s.rampOut <= 0) {
          s.done = true;
          continue;
        }
        ramp = float(s.rampOut--) * kStep;
      }
      // The clip's own end, however it was made, reaches zero.
      if (!s.loop && n - s.at <= size_t(kRampSamples)) ramp = std::min(ramp, float(n - s.at) * kStep);
      mix += Sample(s, s.at) * s.level * ramp;
      ++s.at;
    }
    out[i] = int16_t(std::lround(std::clamp(mix, -32768.f, 32767.f)));
  }
}

}  // namespace engine
