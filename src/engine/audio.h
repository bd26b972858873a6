#pragma once
// Sound: clips registered by name and channels that play them. The game talks to channels
// only; what makes the sound is an AudioDevice underneath (SDL_mixer in the window, a
// silent device in tests and headless runs that still knows when a clip would have ended).
//
// One Audio service is current at a time, like the tween manager; the app creates it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Mono 16-bit PCM. Every clip the game makes is synthesised at this rate.
struct AudioClip {
  static constexpr int kSampleRate = 44100;
  std::string name;
  std::vector<int16_t> samples;
  int sampleRate = kSampleRate;
  double Length() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};
using ClipRef = std::shared_ptr<const AudioClip>;

// What actually plays sound. Voices are the device's side of channels, numbered from 0.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int CreateVoice() = 0;
  // Replaces whatever the voice was playing.
  virtual void Play(int voice, const ClipRef& clip, bool loop, float volume) = 0;
  // Plays on top of the voice's clip; a later Stop of the voice ends it too.
  virtual void PlayOneShot(int voice, const ClipRef& clip, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  // True while the voice's clip or one of its one-shots still sounds.
  virtual bool IsPlaying(int voice) const = 0;
};

// Plays nothing, but keeps time: a clip "sounds" from when it was started until its length
// has passed on the clock (by default the current engine's unscaled time, the same clock the
// window would hear it on).
class NullAudioDevice : public AudioDevice {
 public:
  using Clock = std::function<double()>;
  explicit NullAudioDevice(Clock clock = nullptr);
  int CreateVoice() override;
  void Play(int voice, const ClipRef& clip, bool loop, float volume) override;
  void PlayOneShot(int voice, const ClipRef& clip, float volume) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

 private:
  struct VoiceState {
    bool loop = false;
    double mainEnds = 0;      // clock time the main clip ends
    double oneShotsEnd = 0;   // clock time the last one-shot ends
  };
  double Now() const;
  VoiceState* Find(int voice);
  Clock clock_;
  std::vector<VoiceState> voices_;
};

class AudioChannel {
 public:
  AudioChannel(AudioDevice& device, int voice) : device_(&device), voice_(voice) {}

  void Play(const ClipRef& clip, bool loop = false);
  // Overlaps whatever the channel plays; volumeScale multiplies the channel's volume.
  void PlayOneShot(const ClipRef& clip, float volumeScale = 1);
  void Stop();
  bool IsPlaying() const;

  void SetVolume(float volume);  // 0..1
  float Volume() const { return volume_; }
  void SetMute(bool mute);
  bool Mute() const { return mute_; }
  // A disabled channel stops and ignores Play and PlayOneShot until it is enabled again.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  bool Loop() const { return loop_; }
  // The clip last started on this channel (by Play or PlayOneShot), or null.
  const ClipRef& Clip() const { return clip_; }
  int Voice() const { return voice_; }

 private:
  friend class Audio;
  // Carries the channel to a new device: its volume, and its music if it was looping.
  void MoveTo(AudioDevice& device, int voice);
  float Effective() const { return mute_ ? 0.f : volume_; }
  AudioDevice* device_;
  int voice_;
  float volume_ = 1;
  bool mute_ = false;
  bool enabled_ = true;
  bool loop_ = false;
  ClipRef clip_;
};

class Audio {
 public:
  // Without a device, sound is silent (NullAudioDevice on the engine's clock).
  explicit Audio(std::unique_ptr<AudioDevice> device = nullptr);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  static Audio* Current();
  static void SetCurrent(Audio* audio);

  // A later clip of the same name replaces the earlier one.
  ClipRef RegisterClip(AudioClip clip);
  ClipRef FindClip(std::string_view name) const;
  std::vector<std::string> ClipNames() const;

  // Channels live as long as the service.
  AudioChannel* CreateChannel();
  size_t ChannelCount() const { return channels_.size(); }
  AudioDevice& Device() { return *device_; }
  // Moves every channel to `device` (a device opened after start-up); null keeps the old one.
  void ReplaceDevice(std::unique_ptr<AudioDevice> device);

 private:
  std::unique_ptr<AudioDevice> device_;
  std::map<std::string, ClipRef, std::less<>> clips_;
  std::vector<std::unique_ptr<AudioChannel>> channels_;
};

}  // namespace engine
