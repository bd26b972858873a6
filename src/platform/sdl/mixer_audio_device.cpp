#include "platform/sdl/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/log.h"
#include "engine/sound_mixer.h"

namespace platform {
namespace {

// SDL_mixer opens the device and pulls the stream; the mixing itself is the game's
// (engine::SoundMixer), so that every start, end and cut of a sound is ramped.
class MixerAudioDevice final : public engine::AudioDevice {
 public:
  bool Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("no audio: ") + SDL_GetError();
      return false;
    }
    audioStarted_ = true;
    // No format changes allowed: SDL converts for the hardware, so the stream the mixer
    // makes, mono 16-bit at the synthesiser's rate, is what the hook is asked for.
    if (Mix_OpenAudioDevice(engine::AudioClip::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
      if (error) *error = std::string("no audio device: ") + Mix_GetError();
      return false;
    }
    mixerOpen_ = true;
    Mix_HookMusic(&Fill, &mixer_);
    return true;
  }

  ~MixerAudioDevice() override {
    if (mixerOpen_) {
      Mix_HookMusic(nullptr, nullptr);
      Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int CreateVoice() override { return mixer_.CreateVoice(); }
  void Play(int voice, const engine::ClipRef& clip, bool loop, float volume) override {
    if (clip && clip->sampleRate != engine::AudioClip::kSampleRate) WarnRate(*clip);
    mixer_.Play(voice, clip, loop, volume);
  }
  void PlayOneShot(int voice, const engine::ClipRef& clip, float volume) override {
    if (clip && clip->sampleRate != engine::AudioClip::kSampleRate) WarnRate(*clip);
    mixer_.PlayOneShot(voice, clip, volume);
  }
  void Stop(int voice) override { mixer_.Stop(voice); }
  void SetVolume(int voice, float volume) override { mixer_.SetVolume(voice, volume); }
  bool IsPlaying(int voice) const override { return mixer_.IsPlaying(voice); }

 private:
  static void Fill(void* mixer, Uint8* stream, int bytes) {
    static_cast<engine::SoundMixer*>(mixer)->Render(reinterpret_cast<int16_t*>(stream),
                                                    size_t(bytes) / sizeof(int16_t));
  }
  static void WarnRate(const engine::AudioClip& clip) {
    engine::Log::Warning("clip \"" + clip.name + "\" is not at 44100 Hz and will play at the wrong pitch");
  }

  engine::SoundMixer mixer_;
  bool audioStarted_ = false, mixerOpen_ = false;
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
