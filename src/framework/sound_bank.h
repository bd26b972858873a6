#pragma once
// The game's clips, made on a worker thread so that start-up never waits for them. One bank
// per process: every audio service of the run (a test's too) gets the same clips.
//
// Clip i < kSoundNameCount is that SoundName's sound; clip kSoundNameCount is the music.
// The frame loop asks with Ready(i), which never blocks.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "framework/sound_manager.h"

class SoundBank {
 public:
  static constexpr int kMusicIndex = kSoundNameCount;
  static constexpr int kClipCount = kSoundNameCount + 1;

  static SoundBank& Shared();

  SoundBank() = default;
  ~SoundBank();  // stops after the clip being made
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Starts the worker once; later calls do nothing.
  void Start();
  bool Started() const { return started_.load(); }
  // The clip once made, else null.
  std::shared_ptr<const engine::AudioClip> Ready(int index) const;
  // Blocks until every clip is made (starting the worker if need be): for tools and tests.
  void WaitAll();

 private:
  void Work();
  std::atomic<bool> started_{false};
  std::atomic<bool> stop_{false};
  std::once_flag once_;
  std::thread worker_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<const engine::AudioClip>> clips_ =
      std::vector<std::shared_ptr<const engine::AudioClip>>(kClipCount);
};
