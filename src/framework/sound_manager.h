#pragma once
// GM_SoundManager: the game's short sounds by name and its background music, obeying the
// player's sound and music settings. One per run; it survives scene changes, and a second
// copy destroys itself when created.
//
// Three play types pick the channel: Single sounds share mainAudio and overlap on it, a
// Thread sound replaces whatever threadAudio was playing, and Duplicate sounds rotate
// through poolSounds so that quick repeats do not cut each other off.
#include <functional>
#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "framework/singleton.h"

enum class SoundName : int {
  Button = 0, Die = 1, Win = 2, Phao = 3, Coin = 4, TouchHandle = 5, Merge = 6, KeyUnlock = 7,
  KeyMove = 8, IntroductionItem = 9, Keo = 10, HardLevel = 11, HammerFly = 12, HammerHit = 13,
  Lose = 14, PopRw = 15, ItemBung = 16, Fan = 17, TikTak = 18, Spin = 19, ItemFlyBack = 20,
  Oclocking = 21, TouchHandle2 = 22, Mapple = 23,
};
constexpr int kSoundNameCount = 24;

// The data asset pairing each sound name with a clip.
struct AllSounds {
  SoundName soundName;
  engine::ClipRef soundClip;
};
struct SO_AudioData {
  std::vector<AllSounds> sounds;
  // The clip of the first record with that name, or null.
  engine::ClipRef Find(SoundName name) const;
};

class GM_SoundManager : public SingletonX<GM_SoundManager> {
 public:
  enum class PlayType : int { Single = 0, Thread = 1, Duplicate = 2 };

  GM_SoundManager();
  using SingletonX<GM_SoundManager>::Instance;

  // Every caller passes volume 1. Nothing happens while the sound setting is off.
  void PlaySound(SoundName nameSound, PlayType playType, float mVolume = 1);
  // On: enable the thread and music channels and start the music; off: disable both and
  // stop the music.
  void SetBackgroundMusicState(bool bgState);
  void StopThreadSound();

  void Awake() override;
  void OnDestroy() override;

  // Scene values.
  engine::AudioChannel* mainAudio = nullptr;
  engine::AudioChannel* threadAudio = nullptr;
  engine::AudioChannel* backgroundAudio = nullptr;
  engine::ClipRef backgroundClip;  // the music set on the music channel
  SO_AudioData soundsData;
  std::vector<engine::AudioChannel*> poolSounds;
  int cur = 0;

  // While the clips are still being made, a sound without its clip waits (the latest request
  // of each name) and plays from ClipsArrived, as does the music; nothing blocks.
  bool clipsPending = false;
  // Called when a sound first has to wait: a silent run starts making the clips only then.
  std::function<void()> onClipWanted;
  // New clips are in soundsData and backgroundClip: play what waited for them.
  void ClipsArrived();

  // Whether the thread and music channels are enabled (both follow the music switch).
  bool ThreadAudioEnabled() const { return threadEnabled_; }
  bool BackgroundAudioEnabled() const { return backgroundEnabled_; }

 private:
  struct Waiting {
    SoundName name;
    PlayType type;
    float volume;
  };
  void Wait(SoundName name, PlayType type, float volume);
  std::vector<Waiting> waiting_;
  bool threadEnabled_ = true;
  bool backgroundEnabled_ = true;
};

// Plays a sound when the manager exists; the board and panels call this so that a scene
// without sound (a test, a tool) stays quiet instead of failing.
void PlaySfx(SoundName name, GM_SoundManager::PlayType type = GM_SoundManager::PlayType::Single);
