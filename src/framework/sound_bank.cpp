/*
 * Makes the clips one by one on a single worker thread and hands them out through a table guarded
 * by a mutex. Start launches the worker, Ready looks into the table, and the destructor or WaitAll
 * joins the thread.
 */
#include "framework/sound_bank.h"

#include "framework/game_sounds.h"

SoundBank& SoundBank::Shared() {
  static SoundBank bank;
  return bank;
}

SoundBank::~SoundBank() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

void SoundBank::Start() {
  std::call_once(once_, [this] {
    started_ = true;
    worker_ = std::thread([this] { Work(); });
  });
}

void SoundBank::Work() {
  // The music first: it is asked for the moment the game starts; a tap's sound comes later.
  std::vector<int> order{kMusicIndex};
  for (int i = 0; i < kSoundNameCount; ++i) order.push_back(i);
  for (int i : order) {
    if (stop_) return;
    // Made before the lock is taken, so Ready waits at most for one pointer move, not for a clip.
    auto clip = std::make_shared<const engine::AudioClip>(i == kMusicIndex ? MakeMusicLoop()
                                                                           : MakeGameSound(SoundName(i)));
    std::lock_guard lock(mutex_);
    clips_[size_t(i)] = std::move(clip);
  }
}

std::shared_ptr<const engine::AudioClip> SoundBank::Ready(int index) const {
  if (index < 0 || index >= kClipCount) return nullptr;
  std::lock_guard lock(mutex_);
  return clips_[size_t(index)];
}

void SoundBank::WaitAll() {
  Start();
  if (worker_.joinable()) worker_.join();
}
