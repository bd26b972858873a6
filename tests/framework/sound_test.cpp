// GM_SoundManager's play types and settings, and the game's synthesised sounds.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "framework/game_sounds.h"
#include "framework/sound_manager.h"
#include "ui_test_support.h"

namespace {

using Event = ui_test::RecordingAudioDevice::Event;
using PT = GM_SoundManager::PlayType;

// Checks what the sound manager sends to the audio device by recording it as events. A play call
// takes one of three routes: over other sounds on the main channel, in place of the last one on
// the thread channel, or through a rotating pool. Each event carries its voice, which lets OnVoice
// sort the events by channel. Making a manager already produces events, so the tests clear the
// list before the step they want to judge. The last two tests turn to the synthesised clips, first
// inside a spawned manager and then alone.
class SoundTest : public ui_test::UiTest {
 protected:
  SoundTest() : audio(std::make_unique<ui_test::RecordingAudioDevice>(&events)) {}

  GM_SoundManager* Make() {
    // Just these three names get a clip. Tests rely on Mapple and Keo having none, so giving them
    // one here would change what those tests prove.
    auto* m = ui_test::AddSoundManager(Scene(), audio,
                                       {{SoundName::TouchHandle, "lift"}, {SoundName::Button, "click"}, {SoundName::Win, "win"}});
    return m;
  }
  std::vector<Event> OnVoice(const engine::AudioChannel* c) const {
    std::vector<Event> out;
    for (auto& e : events)
      if (e.voice == c->Voice()) out.push_back(e);
    return out;
  }

  // Declared before audio because the recording device keeps a pointer to it: members are
  // destroyed in reverse order, so the list outlives the device.
  std::vector<Event> events;
  engine::Audio audio;
};

TEST_F(SoundTest, OverlappingSoundsRotateThroughThePool) {
  GM_SoundManager* m = Make();
  events.clear();
  for (int i = 0; i < 4; ++i) m->PlaySound(SoundName::TouchHandle, PT::Duplicate);
  std::vector<int> voices;
  for (auto& e : events) voices.push_back(e.voice);
  auto pool = m->poolSounds;
  EXPECT_EQ(voices, (std::vector<int>{pool[0]->Voice(), pool[1]->Voice(), pool[2]->Voice(), pool[0]->Voice()}));
  // Four plays on three channels use 0, 1, 2 and then 0 again, which leaves 1 as the next turn.
  EXPECT_EQ(m->cur, 1);

  // A name without a clip still takes its turn, with an empty clip.
  events.clear();
  m->PlaySound(SoundName::Mapple, PT::Duplicate);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].voice, pool[1]->Voice());
  EXPECT_EQ(events[0].clip, "");
  EXPECT_EQ(m->cur, 2);
}

TEST_F(SoundTest, SingleOverlapsOnTheMainChannelAndThreadReplacesOnItsOwn) {
  GM_SoundManager* m = Make();
  events.clear();
  m->PlaySound(SoundName::Button, PT::Single, 0.5f);
  auto main = OnVoice(m->mainAudio);
  // Single sets the channel's volume first and then starts a one-shot, which plays over earlier
  // ones instead of cutting them off.
  ASSERT_EQ(main.size(), 2u);
  EXPECT_EQ(main[0].what, "volume");
  EXPECT_FLOAT_EQ(main[0].volume, 0.5f);
  EXPECT_EQ(main[1].what, "oneshot");
  EXPECT_EQ(main[1].clip, "click");

  m->PlaySound(SoundName::Win, PT::Thread);
  auto thread = OnVoice(m->threadAudio);
  ASSERT_EQ(thread.size(), 1u);
  EXPECT_EQ(thread[0].what, "play");
  EXPECT_EQ(thread[0].clip, "win");

  events.clear();
  // Thread ignores a name without a clip, where Duplicate plays an empty one. The single event
  // counted below comes from the stop.
  m->PlaySound(SoundName::Mapple, PT::Thread);  // no record: nothing happens
  m->StopThreadSound();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].what, "stop");
}

TEST_F(SoundTest, WithSoundsOffNoCallTouchesAnyChannelNotEvenItsVolume) {
  GM_SoundManager* m = Make();
  // Changed after the manager was made, so the setting has to be read at each play and not just at
  // the start.
  Prefs().SetInt("mStatusSfx", 0);
  events.clear();
  for (PT t : {PT::Single, PT::Thread, PT::Duplicate}) m->PlaySound(SoundName::Button, t);
  PlaySfx(SoundName::Win);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(m->cur, 0);
}

TEST_F(SoundTest, MusicFollowsItsSettingAndTakesTheThreadChannelWithIt) {
  GM_SoundManager* m = Make();
  // The events are not cleared after Make here, because the start of the music is the very thing
  // to be seen.
  auto music = OnVoice(m->backgroundAudio);
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music.back().what, "play") << "the music starts with the manager";
  EXPECT_EQ(music.back().clip, "music");

  events.clear();
  m->SetBackgroundMusicState(false);
  // The thread channel is tied to the music setting, not to the sound setting: with sounds still
  // on, a Thread play stays silent until the music is back.
  EXPECT_FALSE(m->ThreadAudioEnabled());
  EXPECT_EQ(OnVoice(m->backgroundAudio).front().what, "stop");
  EXPECT_EQ(OnVoice(m->threadAudio).front().what, "stop");
  events.clear();
  m->PlaySound(SoundName::Win, PT::Thread);
  EXPECT_TRUE(OnVoice(m->threadAudio).empty()) << "a disabled channel plays nothing";

  m->SetBackgroundMusicState(true);
  m->PlaySound(SoundName::Win, PT::Thread);
  EXPECT_EQ(OnVoice(m->backgroundAudio).back().what, "play");
  EXPECT_EQ(OnVoice(m->threadAudio).back().clip, "win");
}

TEST_F(SoundTest, AManagerStartedWithMusicOffStaysQuietAndASecondCopyDestroysItself) {
  Prefs().SetInt("mStatusMusic", 0);
  GM_SoundManager* m = Make();
  for (auto& e : OnVoice(m->backgroundAudio)) EXPECT_NE(e.what, "play");
  // Held weakly because this copy removes itself; the frame below lets that happen, and the handle
  // turns empty.
  engine::Weak<GM_SoundManager> second(Make());
  h.Frames(1);
  EXPECT_FALSE(second) << "a second copy destroys its own object";
  EXPECT_EQ(GM_SoundManager::Instance(), m);
}

TEST_F(SoundTest, SoundsAskedForWhileTheClipsAreMadeWaitAndPlayWhenTheyArrive) {
  GM_SoundManager* m = Make();
  // Puts the manager by hand into the state it has while clips are being made: no music clip,
  // nothing playing, and names without a clip have to wait.
  m->clipsPending = true;
  m->backgroundClip = nullptr;
  m->backgroundAudio->Stop();
  int wanted = 0;
  m->onClipWanted = [&] { ++wanted; };
  events.clear();
  m->PlaySound(SoundName::Mapple, PT::Single, 0.5f);
  m->PlaySound(SoundName::Mapple, PT::Single, 0.25f);  // the latest request of a name wins
  // Replaces the waiting request of the same name, so one play at 0.25 is left and the one at 0.5
  // is dropped.
  m->PlaySound(SoundName::Keo, PT::Duplicate);
  m->PlaySound(SoundName::Button, PT::Single);  // its clip is there: plays at once
  EXPECT_EQ(wanted, 1) << "the first wait starts the making, once";
  // Both events belong to Button, its volume and its one-shot; the waiting sounds have sent
  // nothing to the device.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].clip, "click");
  EXPECT_EQ(m->cur, 0) << "a waiting sound has not taken its pool turn yet";

  engine::AudioClip clip;
  clip.name = "leaf";
  clip.samples.assign(441, 100);
  // The clip must be in the table before ClipsArrived is called, as that is where the waiting
  // names are looked up again.
  m->soundsData.sounds.push_back({SoundName::Mapple, audio.RegisterClip(clip)});
  clip.name = "tune";
  m->backgroundClip = audio.RegisterClip(clip);
  events.clear();
  m->ClipsArrived();
  auto main = OnVoice(m->mainAudio);
  // One volume and one one-shot: the two requests for Mapple were merged while they waited.
  ASSERT_EQ(main.size(), 2u);
  EXPECT_FLOAT_EQ(main[0].volume, 0.25f);
  EXPECT_EQ(main[1].clip, "leaf");
  EXPECT_EQ(OnVoice(m->backgroundAudio).back().clip, "tune") << "the music starts once it is made";
  EXPECT_EQ(m->cur, 0) << "Keo still waits for its clip";

  // Once every clip is made, a name without a clip takes its turn as before.
  m->clipsPending = false;
  events.clear();
  m->ClipsArrived();
  auto pool = OnVoice(m->poolSounds[0]);
  ASSERT_EQ(pool.size(), 1u);
  EXPECT_EQ(pool[0].clip, "");
  EXPECT_EQ(m->cur, 1);
}

TEST_F(SoundTest, TheSpawnedManagerGetsEveryMadeClipOverTheFrames) {
  GM_SoundManager* m = SpawnSoundManager(Scene(), &audio);
  ASSERT_NE(m, nullptr);
  // Asked for straight after the spawn, so the request has to wait and be played later, when its
  // clip arrives.
  m->PlaySound(SoundName::Coin, PT::Thread);
  // The clips need real time as well as frames. The limit turns a making that never ends into a
  // failed check instead of a hanging test.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (m->clipsPending && std::chrono::steady_clock::now() < deadline) {
    h.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(m->clipsPending);
  EXPECT_EQ(m->soundsData.sounds.size(), size_t(kSoundNameCount));
  EXPECT_EQ(OnVoice(m->backgroundAudio).back().clip, "music/Calm");
  EXPECT_EQ(OnVoice(m->threadAudio).back().clip, "sfx/Coin") << "asked for before it was made";
}

TEST(GameSoundsTest, EverySoundNameHasItsOwnShortClipAndTheMusicLoopsForBars) {
  std::set<std::vector<int16_t>> distinct;
  for (int i = 0; i < kSoundNameCount; ++i) {
    engine::AudioClip c = MakeGameSound(SoundName(i));
    EXPECT_EQ(c.name, std::string("sfx/") + SoundNameText(SoundName(i)));
    EXPECT_GT(c.Length(), 0.02) << c.name;
    EXPECT_LT(c.Length(), 2.0) << c.name << " is a sound, not a tune";
    int16_t peak = 0;
    for (int16_t s : c.samples) peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
    EXPECT_GT(peak, 8000) << c.name << " is audible";
    // The set compares whole clips, so two names with identical samples would leave it smaller
    // than the number of names.
    distinct.insert(c.samples);
  }
  EXPECT_EQ(distinct.size(), size_t(kSoundNameCount));

  engine::AudioClip music = MakeMusicLoop();
  // 8 * 4 * 60 / 84 is about 22.857 seconds, with 0.01 allowed either way.
  EXPECT_NEAR(music.Length(), 8 * 4 * 60.0 / 84, 0.01);
  // The loop seam is quiet: the last and first samples do not jump.
  EXPECT_LT(std::abs(int(music.samples.back()) - int(music.samples.front())), 2000);
}

}  // namespace
