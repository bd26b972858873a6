/*
 * Plays engine clips on SDL_mixer channels. Open must succeed before voices are of use; each
 * CreateVoice then grows the channel layout, with voice numbers doubling as channel numbers and
 * the one-shot pool starting at voices_. Play, SetVolume and Stop act on a voice's own channel,
 * while PlayOneShot borrows a pool channel and notes the borrower in owner_, which Stop and
 * IsPlaying consult. ChunkOf wraps each clip once and keeps it for the device's lifetime.
 */
#include "platform/sdl/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/log.h"

namespace platform {
namespace {

constexpr int kOneShotChannels = 16;
constexpr int kOneShotGroup = 1;

// Clamps before scaling to the mixer's 0..128 range: 0.5 gives 64, and 1.5 gives 128.
int MixVolume(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

class MixerAudioDevice final : public engine::AudioDevice {
 public:
  bool Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("no audio: ") + SDL_GetError();
      return false;
    }
    // Set step by step, so the destructor undoes just what was started when Open fails halfway.
    audioStarted_ = true;
    // No format changes allowed: SDL converts for the hardware, so clips can be handed to the
    // mixer as they are, mono 16-bit at the synthesiser's rate.
    if (Mix_OpenAudioDevice(engine::AudioClip::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
      if (error) *error = std::string("no audio device: ") + Mix_GetError();
      return false;
    }
    mixerOpen_ = true;
    Layout();
    return true;
  }

  ~MixerAudioDevice() override {
    if (mixerOpen_) {
      // Playback stops before the chunks are freed, and the chunks go before the mixer closes.
      Mix_HaltChannel(-1);
      for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
      Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int CreateVoice() override {
    ++voices_;
    Layout();
    return voices_ - 1;
  }

  void Play(int voice, const engine::ClipRef& clip, bool loop, float volume) override {
    if (!Valid(voice)) return;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) {
      // A null or empty clip silences the voice instead of leaving the previous clip running.
      Mix_HaltChannel(voice);
      return;
    }
    Mix_Volume(voice, MixVolume(volume));
    // The mixer counts extra repeats: -1 loops without end, 0 plays once.
    Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
  }

  void PlayOneShot(int voice, const engine::ClipRef& clip, float volume) override {
    Mix_Chunk* chunk = Valid(voice) ? ChunkOf(clip) : nullptr;
    if (!chunk) return;
    int ch = Mix_GroupAvailable(kOneShotGroup);
    if (ch < 0) ch = Mix_GroupOldest(kOneShotGroup);  // all busy: the oldest gives way
    if (ch < 0) return;
    Mix_Volume(ch, MixVolume(volume));
    // owner_ is indexed from the start of the pool: with 3 voices, channel 5 is entry 2. A reused
    // channel simply gets its new owner.
    if (Mix_PlayChannel(ch, chunk, 0) >= 0) owner_[size_t(ch - voices_)] = voice;
  }

  void Stop(int voice) override {
    if (!Valid(voice)) return;
    Mix_HaltChannel(voice);
    // One-shots the voice started stop with it, though they run on pool channels.
    for (int i = 0; i < kOneShotChannels; ++i)
      if (owner_[size_t(i)] == voice) Mix_HaltChannel(voices_ + i);
  }

  void SetVolume(int voice, float volume) override {
    if (Valid(voice)) Mix_Volume(voice, MixVolume(volume));
  }

  bool IsPlaying(int voice) const override {
    if (!Valid(voice)) return false;
    if (Mix_Playing(voice)) return true;
    for (int i = 0; i < kOneShotChannels; ++i)
      if (owner_[size_t(i)] == voice && Mix_Playing(voices_ + i)) return true;
    return false;
  }

 private:
  struct Chunk {
    engine::ClipRef clip;  // the mixer reads the clip's samples in place
    Mix_Chunk* chunk;
  };

  bool Valid(int voice) const { return mixerOpen_ && voice >= 0 && voice < voices_; }

  // Voices take channels 0..n-1; the one-shot pool sits right after them.
  void Layout() {
    // With 2 voices the pool is channels 2..17; a third voice takes channel 2 and the pool becomes
    // 3..18.
    Mix_AllocateChannels(voices_ + kOneShotChannels);
    if (voices_ > 0) Mix_HaltChannel(voices_ - 1);  // it may have been a pool channel
    // Clears every group tag first; otherwise the channel that just became a voice would stay in
    // the pool and one-shots could land on it.
    Mix_GroupChannels(0, voices_ + kOneShotChannels - 1, -1);
    Mix_GroupChannels(voices_, voices_ + kOneShotChannels - 1, kOneShotGroup);
    owner_.assign(kOneShotChannels, -1);
  }

  Mix_Chunk* ChunkOf(const engine::ClipRef& clip) {
    if (!clip || clip->samples.empty()) return nullptr;
    auto it = chunks_.find(clip.get());
    // Returning here also means the sample rate warning below appears once per clip, not on each
    // play.
    if (it != chunks_.end()) return it->second.chunk;
    if (clip->sampleRate != engine::AudioClip::kSampleRate)
      engine::Log::Warning("clip \"" + clip->name + "\" is not at 44100 Hz and will play at the wrong pitch");
    // The cast only satisfies the mixer's signature. Samples are not copied, so a clip's sample
    // vector must not be resized once it has been played.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples.data()));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, Uint32(clip->samples.size() * sizeof(int16_t)));
    if (!chunk) return nullptr;
    // The stored ClipRef keeps the samples alive and stops the pointer used as key from being
    // reused by another clip.
    chunks_.emplace(clip.get(), Chunk{clip, chunk});
    return chunk;
  }

  bool audioStarted_ = false, mixerOpen_ = false;
  int voices_ = 0;
  std::vector<int> owner_;  // voice that started each pool channel's one-shot
  std::unordered_map<const engine::AudioClip*, Chunk> chunks_;
};

}  // namespace

std::unique_ptr<engine::AudioDevice> CreateMixerAudioDevice(std::string* error) {
  auto device = std::make_unique<MixerAudioDevice>();
  // Dropping the device here runs its destructor, which shuts down whatever Open had started.
  if (!device->Open(error)) return nullptr;
  return device;
}

std::unique_ptr<engine::AudioDevice> OpenAudioDevice() {
  std::string error;
  if (auto device = CreateMixerAudioDevice(&error)) return device;
  engine::Log::Warning(error + "; the game runs without sound");
  return std::make_unique<engine::NullAudioDevice>();
}

}  // namespace platform
