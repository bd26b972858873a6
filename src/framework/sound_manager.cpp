/*
 * Plays short sounds by name and the background music, subject to the player's saved settings.
 * PlaySound looks the clip up at play time; while clips are pending, a request without one goes to
 * Wait. ClipsArrived starts the music and sends waiting requests back through PlaySound, so the
 * sound setting is checked again at that moment. The music switch governs the thread channel as
 * well as the music.
 */
#include "framework/sound_manager.h"

#include <utility>

#include "device/gm_local_data.h"

engine::ClipRef SO_AudioData::Find(SoundName name) const {
  for (const AllSounds& s : sounds)
    if (s.soundName == name) return s.soundClip;
  return nullptr;
}

GM_SoundManager::GM_SoundManager() { SetName("GM_SoundManager"); }

void GM_SoundManager::Awake() {
  // A second copy is already being destroyed here and must not touch the channels.
  if (!ClaimInstance()) return;
  SetBackgroundMusicState(GM_LocalData::GetStatusMusic());
}

void GM_SoundManager::OnDestroy() {
  if (IsInstance()) instance.reset();
}

void GM_SoundManager::PlaySound(SoundName nameSound, PlayType playType, float mVolume) {
  if (!GM_LocalData::GetStatusSfx()) return;
  // Once nothing is pending, a name without a clip is not queued.
  if (clipsPending && !soundsData.Find(nameSound)) return Wait(nameSound, playType, mVolume);
  switch (playType) {
    case PlayType::Single: {
      if (!mainAudio) return;
      mainAudio->SetVolume(mVolume);
      if (engine::ClipRef clip = soundsData.Find(nameSound)) mainAudio->PlayOneShot(clip);
      return;
    }
    case PlayType::Thread: {
      engine::ClipRef clip = soundsData.Find(nameSound);
      // A disabled channel plays nothing: the music switch silences it too.
      if (!clip || !threadAudio || !threadEnabled_) return;
      threadAudio->Play(clip);
      return;
    }
    case PlayType::Duplicate: {
      if (poolSounds.empty()) return;
      // A pool of 3 is used in the order 0, 1, 2, 0; an out-of-range cur restarts at 0 before it
      // indexes.
      if (cur < 0 || cur >= int(poolSounds.size())) cur = 0;
      // A name without a clip still takes its turn, so the rotation stays predictable.
      if (engine::AudioChannel* channel = poolSounds[size_t(cur)])
        channel->PlayOneShot(soundsData.Find(nameSound));
      cur = (cur + 1) % int(poolSounds.size());
      return;
    }
  }
}

void GM_SoundManager::Wait(SoundName name, PlayType type, float volume) {
  // The callback is emptied before it runs, so it fires once per assignment even if it leads back
  // here.
  if (onClipWanted) std::exchange(onClipWanted, nullptr)();
  for (Waiting& w : waiting_)
    if (w.name == name) {
      w = {name, type, volume};
      return;
    }
  waiting_.push_back({name, type, volume});
}

void GM_SoundManager::ClipsArrived() {
  if (backgroundEnabled_ && backgroundAudio && backgroundClip && !backgroundAudio->IsPlaying())
    backgroundAudio->Play(backgroundClip, true);
  for (size_t i = 0; i < waiting_.size();) {
    // Copied because the entry is erased before it plays. After an erase i stays put, as the next
    // entry has moved into its place; once nothing is pending, every entry leaves the list, with
    // or without a clip.
    Waiting w = waiting_[i];
    if (!clipsPending || soundsData.Find(w.name)) {
      waiting_.erase(waiting_.begin() + std::ptrdiff_t(i));
      PlaySound(w.name, w.type, w.volume);
    } else {
      ++i;
    }
  }
}

void GM_SoundManager::SetBackgroundMusicState(bool bgState) {
  // Kept even when the clip is not there yet: ClipsArrived reads it to decide whether to start the
  // music.
  threadEnabled_ = bgState;
  backgroundEnabled_ = bgState;
  if (bgState) {
    if (threadAudio) threadAudio->SetMute(false);
    if (backgroundAudio) {
      backgroundAudio->SetMute(false);
      if (backgroundClip && !backgroundAudio->IsPlaying()) backgroundAudio->Play(backgroundClip, true);
    }
    return;
  }
  if (threadAudio) {
    threadAudio->Stop();
    threadAudio->SetMute(true);
  }
  if (backgroundAudio) {
    backgroundAudio->Stop();
    backgroundAudio->SetMute(true);
  }
}

void GM_SoundManager::StopThreadSound() {
  if (threadAudio) threadAudio->Stop();
}

void PlaySfx(SoundName name, GM_SoundManager::PlayType type) {
  if (GM_SoundManager* m = GM_SoundManager::Instance()) m->PlaySound(name, type, 1);
}
