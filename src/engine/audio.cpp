/*
 * Passes each channel's requests to a numbered voice on an audio device. A channel keeps its own
 * volume, mute and enabled state and hands the device one effective volume, while the service owns
 * the device, the clips by name and the channels. The silent device stores the clock time at which
 * a voice's sounds end and compares it with the present time. Channels hold a plain pointer to the
 * device, so a swap has to move every channel before the old device goes.
 */
#include "engine/audio.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {
namespace {
Audio* g_audio = nullptr;
}

// ---- NullAudioDevice ----

NullAudioDevice::NullAudioDevice(Clock clock) : clock_(std::move(clock)) {}

double NullAudioDevice::Now() const {
  if (clock_) return clock_();
  Engine* e = Engine::TryGet();
  return e ? e->TimeNow().unscaledTime : 0;
}

NullAudioDevice::VoiceState* NullAudioDevice::Find(int voice) {
  return voice >= 0 && size_t(voice) < voices_.size() ? &voices_[size_t(voice)] : nullptr;
}

int NullAudioDevice::CreateVoice() {
  voices_.emplace_back();
  return int(voices_.size()) - 1;
}

void NullAudioDevice::Play(int voice, const ClipRef& clip, bool loop, float) {
  VoiceState* v = Find(voice);
  if (!v) return;
  bool audible = clip && !clip->samples.empty();
  // A null or empty clip must not loop, since a looping voice counts as playing whatever the time
  // is.
  v->loop = loop && audible;
  v->mainEnds = audible ? Now() + clip->Length() : 0;
}

void NullAudioDevice::PlayOneShot(int voice, const ClipRef& clip, float) {
  VoiceState* v = Find(voice);
  if (!v || !clip) return;
  // The later end wins: after a 2 s one-shot started at 10, a 0.5 s one started at 11 would end at
  // 11.5, so the voice keeps 12.
  v->oneShotsEnd = std::max(v->oneShotsEnd, Now() + clip->Length());
}

void NullAudioDevice::Stop(int voice) {
  if (VoiceState* v = Find(voice)) *v = VoiceState{};
}

void NullAudioDevice::SetVolume(int, float) {}

bool NullAudioDevice::IsPlaying(int voice) const {
  if (voice < 0 || size_t(voice) >= voices_.size()) return false;
  const VoiceState& v = voices_[size_t(voice)];
  double now = Now();
  return v.loop || now < v.mainEnds || now < v.oneShotsEnd;
}

// ---- AudioChannel ----

void AudioChannel::Play(const ClipRef& clip, bool loop) {
  if (!enabled_) return;
  clip_ = clip;
  loop_ = loop;
  device_->Play(voice_, clip, loop, Effective());
}

void AudioChannel::PlayOneShot(const ClipRef& clip, float volumeScale) {
  if (!enabled_) return;
  clip_ = clip;
  device_->PlayOneShot(voice_, clip, Effective() * std::clamp(volumeScale, 0.f, 1.f));
}

void AudioChannel::Stop() { device_->Stop(voice_); }

bool AudioChannel::IsPlaying() const { return device_->IsPlaying(voice_); }

void AudioChannel::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  device_->SetVolume(voice_, Effective());
}

void AudioChannel::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) Stop();
}

void AudioChannel::SetMute(bool mute) {
  mute_ = mute;
  device_->SetVolume(voice_, Effective());
}

void AudioChannel::MoveTo(AudioDevice& device, int voice) {
  // loop_ stays true after Stop, so the old device has to say whether the voice still sounds, and
  // it must be asked before the voice is stopped below.
  bool looping = loop_ && enabled_ && clip_ && device_->IsPlaying(voice_);
  device_->Stop(voice_);
  device_ = &device;
  voice_ = voice;
  device_->SetVolume(voice_, Effective());
  if (looping) device_->Play(voice_, clip_, true, Effective());
}

// ---- Audio ----

Audio::Audio(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {}

Audio::~Audio() {
  // Destroying a service that is not the current one leaves the current one in place.
  if (g_audio == this) g_audio = nullptr;
}

Audio* Audio::Current() { return g_audio; }

void Audio::SetCurrent(Audio* audio) { g_audio = audio; }

ClipRef Audio::RegisterClip(AudioClip clip) {
  auto ref = std::make_shared<const AudioClip>(std::move(clip));
  clips_[ref->name] = ref;
  return ref;
}

ClipRef Audio::FindClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> Audio::ClipNames() const {
  std::vector<std::string> names;
  for (auto& [name, clip] : clips_) names.push_back(name);
  return names;
}

void Audio::ReplaceDevice(std::unique_ptr<AudioDevice> device) {
  if (!device) return;
  // Keeps the old device alive until the loop ends, because MoveTo still queries and stops each
  // channel's voice on it.
  std::unique_ptr<AudioDevice> old = std::move(device_);
  device_ = std::move(device);
  for (auto& channel : channels_) channel->MoveTo(*device_, device_->CreateVoice());
}

AudioChannel* Audio::CreateChannel() {
  int voice = device_->CreateVoice();
  channels_.push_back(std::make_unique<AudioChannel>(*device_, voice));
  return channels_.back().get();
}

}  // namespace engine
