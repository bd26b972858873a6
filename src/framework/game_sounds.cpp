#include "framework/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/synth.h"
#include "framework/sound_bank.h"

namespace {

using namespace engine::synth;

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float Hz(int midi) { return 440.f * std::pow(2.f, float(midi - 69) / 12.f); }

constexpr Envelope kClick{.attack = 0.0005f, .decay = 0.006f, .sustain = 0.25f, .release = 0.01f};
constexpr Envelope kPluck{.attack = 0.003f, .decay = 0.09f, .sustain = 0.18f, .release = 0.08f};
constexpr Envelope kBell{.attack = 0.003f, .decay = 0.22f, .sustain = 0.25f, .release = 0.3f};
constexpr Envelope kSwell{.attack = 0.12f, .decay = 0.1f, .sustain = 0.8f, .release = 0.2f};

Signal Noise(float seconds, Envelope env, uint32_t seed, float pitchHz = 44100) {
  return Render({.wave = Wave::Noise, .startHz = pitchHz, .seconds = seconds, .envelope = env, .seed = seed});
}

Signal Note(Wave wave, int midi, float seconds, Envelope env, float gain = 1) {
  return Render({.wave = wave, .startHz = Hz(midi), .seconds = seconds, .gain = gain, .envelope = env});
}

Signal Glide(Wave wave, float fromHz, float toHz, float seconds, Envelope env) {
  return Render({.wave = wave, .startHz = fromHz, .endHz = toHz, .seconds = seconds, .envelope = env});
}

// A bell: a sine with two quieter inharmonic partials, so it rings rather than beeps.
Signal Bell(int midi, float seconds) {
  float f = Hz(midi);
  return Mix({{Render({.wave = Wave::Sine, .startHz = f, .seconds = seconds, .envelope = kBell}), 1.f},
              {Render({.wave = Wave::Sine, .startHz = f * 2.01f, .seconds = seconds * 0.7f, .envelope = kBell}), 0.3f},
              {Render({.wave = Wave::Sine, .startHz = f * 3.98f, .seconds = seconds * 0.4f, .envelope = kBell}), 0.1f}});
}

Signal Finish(Signal s, float cutoffHz, float peak) {
  LowPass(s, cutoffHz);
  Normalize(s, peak);
  return s;
}

// ---- One recipe per sound -------------------------------------------------------------------

// A soft, rounded pop: the interface's click.
Signal ButtonSound() {
  return Finish(Mix({{Glide(Wave::Sine, 520, 880, 0.07f, kPluck), 1.f}, {Noise(0.012f, kClick, 3), 0.15f}}), 6000,
                0.6f);
}

// Picking a run up: a light rising tick.
Signal TouchHandleSound() {
  return Finish(Mix({{Glide(Wave::Triangle, 900, 1500, 0.055f, kPluck), 1.f}, {Noise(0.01f, kClick, 7), 0.3f}}),
                8000, 0.6f);
}

// Blocks landing: a lower, woody clack.
Signal TouchHandle2Sound() {
  Signal knock = Glide(Wave::Triangle, 420, 260, 0.07f, {.attack = 0.001f, .decay = 0.03f, .sustain = 0.2f, .release = 0.03f});
  Signal clack = Noise(0.02f, kClick, 11, 9000);
  return Finish(Mix({{knock, 1.f}, {clack, 0.5f}}), 3500, 0.7f);
}

// A finished stack: a bright two-note chime with a shimmer on top.
Signal MergeSound() {
  return Finish(Mix({{Bell(84, 0.45f), 1.f}, {Bell(91, 0.6f), 0.9f, 0.09f}, {Bell(96, 0.5f), 0.35f, 0.18f}}), 10000,
                0.75f);
}

// The win: a rising major arpeggio into a held, bright chord.
Signal WinSound() {
  std::vector<Layer> layers;
  const int arp[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    layers.push_back({Note(Wave::Square, arp[i], 0.16f, kPluck), 0.35f, i * 0.11f});
    layers.push_back({Note(Wave::Triangle, arp[i], 0.18f, kPluck), 0.8f, i * 0.11f});
  }
  Envelope held{.attack = 0.01f, .decay = 0.25f, .sustain = 0.55f, .release = 0.45f};
  for (int n : {72, 76, 79, 84, 88}) {
    layers.push_back({Note(Wave::Triangle, n, 0.95f, held), 0.55f, 0.46f});
    layers.push_back({Note(Wave::Square, n, 0.95f, held), 0.12f, 0.46f});
  }
  layers.push_back({Noise(0.5f, {.attack = 0.005f, .decay = 0.2f, .sustain = 0.1f, .release = 0.25f}, 5), 0.08f, 0.46f});
  return Finish(Mix(layers), 7000, 0.85f);
}

// The classic two-step coin: a short B, then a ringing E above.
Signal CoinSound() {
  Envelope ring{.attack = 0.002f, .decay = 0.12f, .sustain = 0.35f, .release = 0.15f};
  Signal s = Concat({Render({.wave = Wave::Square, .startHz = Hz(83), .seconds = 0.06f, .duty = 0.25f,
                             .envelope = {.attack = 0.001f, .decay = 0.02f, .sustain = 0.9f, .release = 0.01f}}),
                     Render({.wave = Wave::Square, .startHz = Hz(88), .seconds = 0.28f, .duty = 0.25f, .envelope = ring})});
  return Finish(s, 6500, 0.55f);
}

// Losing a level: a slow, sinking three-note sigh.
Signal LoseSound() {
  Envelope sigh{.attack = 0.02f, .decay = 0.15f, .sustain = 0.6f, .release = 0.2f};
  Signal s = Mix({{Note(Wave::Saw, 67, 0.3f, sigh), 1.f},
                  {Note(Wave::Saw, 66, 0.3f, sigh), 1.f, 0.32f},
                  {Glide(Wave::Saw, Hz(65), Hz(62), 0.8f, sigh), 1.f, 0.64f}});
  return Finish(s, 1800, 0.6f);
}

// A falling, fading tone: out of moves.
Signal DieSound() {
  Signal s = Mix({{Glide(Wave::Square, 440, 110, 0.55f, {.attack = 0.005f, .decay = 0.2f, .sustain = 0.5f, .release = 0.2f}), 1.f},
                  {Noise(0.2f, kPluck, 13, 3000), 0.2f}});
  return Finish(s, 2200, 0.6f);
}

// Fireworks: a rising hiss, a bang, and a scatter of crackles.
Signal PhaoSound() {
  std::vector<Layer> layers{
      {Noise(0.35f, {.attack = 0.3f, .decay = 0.02f, .sustain = 0.5f, .release = 0.03f}, 17, 9000), 0.35f, 0},
      {Noise(0.5f, {.attack = 0.001f, .decay = 0.12f, .sustain = 0.15f, .release = 0.3f}, 19, 2500), 1.f, 0.35f},
      {Glide(Wave::Sine, 140, 45, 0.3f, kPluck), 0.8f, 0.35f}};
  for (int i = 0; i < 9; ++i)
    layers.push_back({Noise(0.015f, kClick, 23 + i * 7, 12000), 0.5f, 0.5f + 0.045f * i + 0.013f * (i % 3)});
  return Finish(Mix(layers), 9000, 0.8f);
}

// A lock opening: two metal clicks and a bright ping.
Signal KeyUnlockSound() {
  return Finish(Mix({{Noise(0.02f, kClick, 29, 14000), 0.7f},
                     {Noise(0.02f, kClick, 31, 10000), 0.7f, 0.09f},
                     {Bell(100, 0.35f), 0.6f, 0.12f}}),
                12000, 0.7f);
}

// The key travelling to its lock: an airy swell.
Signal KeyMoveSound() {
  return Finish(Mix({{Noise(0.4f, kSwell, 37, 6000), 0.6f}, {Glide(Wave::Sine, 600, 1200, 0.4f, kSwell), 0.25f}}),
                4000, 0.5f);
}

// A new mechanic: a quick sparkling run upwards.
Signal IntroductionItemSound() {
  std::vector<Layer> layers;
  const int run[] = {79, 83, 86, 91, 95};
  for (int i = 0; i < 5; ++i) layers.push_back({Bell(run[i], 0.35f), 0.7f, i * 0.055f});
  return Finish(Mix(layers), 11000, 0.7f);
}

// Sticky candy: a stretchy boing up and back down.
Signal KeoSound() {
  Envelope env{.attack = 0.005f, .decay = 0.05f, .sustain = 0.8f, .release = 0.06f};
  return Finish(Concat({Glide(Wave::Triangle, 220, 520, 0.12f, env), Glide(Wave::Triangle, 520, 300, 0.16f, env)}),
                5000, 0.6f);
}

// A hard level: a low, beating drone under a drum hit.
Signal HardLevelSound() {
  Envelope drone{.attack = 0.05f, .decay = 0.3f, .sustain = 0.6f, .release = 0.35f};
  return Finish(Mix({{Glide(Wave::Sine, 120, 40, 0.35f, kPluck), 1.f},
                     {Noise(0.2f, kPluck, 41, 2000), 0.5f},
                     {Render({.wave = Wave::Square, .startHz = 110, .seconds = 0.9f, .envelope = drone}), 0.25f, 0.05f},
                     {Render({.wave = Wave::Square, .startHz = 116.5f, .seconds = 0.9f, .envelope = drone}), 0.25f, 0.05f}}),
                1500, 0.75f);
}

// The hammer winding up and flying: a rising whoosh.
Signal HammerFlySound() {
  return Finish(Mix({{Noise(0.4f, kSwell, 43, 8000), 0.6f}, {Glide(Wave::Triangle, 200, 900, 0.4f, kSwell), 0.35f}}),
                5000, 0.6f);
}

// The hammer landing: a heavy thud.
Signal HammerHitSound() {
  return Finish(Mix({{Glide(Wave::Sine, 160, 45, 0.28f, {.attack = 0.001f, .decay = 0.1f, .sustain = 0.4f, .release = 0.12f}), 1.f},
                     {Noise(0.08f, kPluck, 47, 5000), 0.6f}}),
                2500, 0.85f);
}

// The reward popup opening: two bubbly pops.
Signal PopRwSound() {
  return Finish(Mix({{Glide(Wave::Sine, 380, 1100, 0.06f, kPluck), 1.f}, {Glide(Wave::Sine, 700, 1600, 0.07f, kPluck), 0.8f, 0.08f}}),
                9000, 0.6f);
}

// A reward item bursting out: a sparkle with a snap.
Signal ItemBungSound() {
  return Finish(Mix({{Noise(0.03f, kClick, 53, 12000), 0.5f}, {Bell(93, 0.3f), 0.7f, 0.01f}, {Bell(100, 0.25f), 0.3f, 0.05f}}),
                12000, 0.65f);
}

// A fan spinning up: puffs of air that come faster.
Signal FanSound() {
  std::vector<Layer> layers;
  float t = 0;
  for (int i = 0; i < 9; ++i) {
    layers.push_back({Noise(0.07f, {.attack = 0.02f, .decay = 0.02f, .sustain = 0.6f, .release = 0.03f}, 59 + i, 3000), 0.7f, t});
    t += 0.1f - 0.006f * i;
  }
  return Finish(Mix(layers), 2500, 0.5f);
}

// A clock: tick, tock.
Signal TikTakSound() {
  Envelope wood{.attack = 0.0005f, .decay = 0.015f, .sustain = 0.2f, .release = 0.015f};
  return Finish(Mix({{Note(Wave::Triangle, 93, 0.03f, wood), 1.f}, {Note(Wave::Triangle, 86, 0.03f, wood), 0.9f, 0.25f}}),
                9000, 0.6f);
}

// A spinning wheel: a ratchet that speeds up and slows down.
Signal SpinSound() {
  std::vector<Layer> layers;
  float t = 0;
  for (int i = 0; i < 16; ++i) {
    float gap = 0.03f + 0.05f * std::fabs(float(i) - 7.5f) / 7.5f;
    layers.push_back({Note(Wave::Triangle, 98, 0.015f, kClick), 0.8f, t});
    t += gap;
  }
  return Finish(Mix(layers), 8000, 0.55f);
}

// An item flying back to its button: a falling swish.
Signal ItemFlyBackSound() {
  return Finish(Mix({{Glide(Wave::Sine, 1400, 500, 0.2f, kPluck), 0.8f}, {Noise(0.18f, kSwell, 61, 7000), 0.3f}}), 7000,
                0.55f);
}

// Time running out: a quick ring of four beeps.
Signal OclockingSound() {
  std::vector<Layer> layers;
  for (int i = 0; i < 4; ++i)
    layers.push_back({Render({.wave = Wave::Square, .startHz = 1760, .seconds = 0.06f, .duty = 0.3f, .envelope = kPluck}),
                      0.6f, i * 0.11f});
  return Finish(Mix(layers), 5000, 0.5f);
}

// A maple leaf falling: a gentle downward glide with a breath of air.
Signal MappleSound() {
  Envelope soft{.attack = 0.06f, .decay = 0.2f, .sustain = 0.6f, .release = 0.25f};
  return Finish(Mix({{Glide(Wave::Sine, 1250, 650, 0.55f, soft), 0.8f}, {Noise(0.5f, soft, 67, 4000), 0.12f}}), 6000,
                0.5f);
}

Signal Recipe(SoundName name) {
  switch (name) {
    case SoundName::Button: return ButtonSound();
    case SoundName::Die: return DieSound();
    case SoundName::Win: return WinSound();
    case SoundName::Phao: return PhaoSound();
    case SoundName::Coin: return CoinSound();
    case SoundName::TouchHandle: return TouchHandleSound();
    case SoundName::Merge: return MergeSound();
    case SoundName::KeyUnlock: return KeyUnlockSound();
    case SoundName::KeyMove: return KeyMoveSound();
    case SoundName::IntroductionItem: return IntroductionItemSound();
    case SoundName::Keo: return KeoSound();
    case SoundName::HardLevel: return HardLevelSound();
    case SoundName::HammerFly: return HammerFlySound();
    case SoundName::HammerHit: return HammerHitSound();
    case SoundName::Lose: return LoseSound();
    case SoundName::PopRw: return PopRwSound();
    case SoundName::ItemBung: return ItemBungSound();
    case SoundName::Fan: return FanSound();
    case SoundName::TikTak: return TikTakSound();
    case SoundName::Spin: return SpinSound();
    case SoundName::ItemFlyBack: return ItemFlyBackSound();
    case SoundName::Oclocking: return OclockingSound();
    case SoundName::TouchHandle2: return TouchHandle2Sound();
    case SoundName::Mapple: return MappleSound();
  }
  return Silence(0.01f);
}

// ---- Music ----------------------------------------------------------------------------------

// Eight bars at 84 beats a minute over Cmaj7 - Am7 - Fmaj7 - G6, two bars each: soft pads,
// a plucked arpeggio and a round bass, quiet enough to play for hours.
Signal CalmMusic() {
  constexpr float kBeat = 60.f / 84.f;
  constexpr float kBar = kBeat * 4;
  struct Chord {
    int root;
    int tones[4];
  };
  const Chord chords[] = {{48, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {57, 60, 64, 65}}, {43, {59, 62, 64, 67}}};
  const int arpOrder[8] = {0, 1, 2, 3, 2, 1, 2, 3};
  Envelope pad{.attack = 0.6f, .decay = 0.8f, .sustain = 0.7f, .release = 1.0f};
  Envelope bass{.attack = 0.01f, .decay = 0.4f, .sustain = 0.5f, .release = 0.3f};
  Envelope pluck{.attack = 0.004f, .decay = 0.25f, .sustain = 0.1f, .release = 0.2f};
  // Every note goes straight into the one mix buffer, in the order a layer list would sum them.
  Signal s;
  s.samples.reserve(size_t(8 * kBar * float(s.sampleRate)) + size_t(s.sampleRate));
  auto note = [&s](Wave wave, int midi, float seconds, Envelope env, float gain, float at) {
    AddTone(s, {.wave = wave, .startHz = Hz(midi), .seconds = seconds, .envelope = env}, gain, at);
  };
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = chords[bar / 2];
    float start = bar * kBar;
    // Pads are held for the chord's two bars and end inside them, so the loop seam is clean.
    if (bar % 2 == 0)
      for (int n : c.tones) {
        note(Wave::Sine, n, kBar * 2 - 0.05f, pad, 0.16f, start);
        note(Wave::Triangle, n - 12, kBar * 2 - 0.05f, pad, 0.05f, start);
      }
    note(Wave::Sine, c.root, kBeat * 1.8f, bass, 0.5f, start);
    note(Wave::Sine, c.root + 7, kBeat * 1.8f, bass, 0.3f, start + kBeat * 2);
    for (int e = 0; e < 8; ++e) {
      // The last eighth of every second bar rests: the phrase breathes.
      if (bar % 2 == 1 && e == 7) continue;
      int tone = c.tones[arpOrder[e]] + 12;
      note(Wave::Sine, tone, kBeat * 0.9f, pluck, 0.2f, start + e * kBeat / 2);
      note(Wave::Triangle, tone + 12, kBeat * 0.4f, pluck, 0.03f, start + e * kBeat / 2);
    }
  }
  s.samples.resize(size_t(8 * kBar * float(s.sampleRate)), 0.f);  // exactly eight bars
  return Finish(s, 4500, 0.35f);
}

}  // namespace

const char* SoundNameText(SoundName name) {
  static const char* const kNames[kSoundNameCount] = {
      "Button", "Die",   "Win",       "Phao",      "Coin", "TouchHandle", "Merge", "KeyUnlock",
      "KeyMove", "IntroductionItem", "Keo", "HardLevel", "HammerFly", "HammerHit", "Lose", "PopRw",
      "ItemBung", "Fan", "TikTak", "Spin", "ItemFlyBack", "Oclocking", "TouchHandle2", "Mapple"};
  int i = int(name);
  return i >= 0 && i < kSoundNameCount ? kNames[i] : "Unknown";
}

engine::AudioClip MakeGameSound(SoundName name) {
  return ToClip(Recipe(name), std::string("sfx/") + SoundNameText(name));
}

engine::AudioClip MakeMusicLoop() { return ToClip(CalmMusic(), "music/Calm"); }

SO_AudioData GameAudioData(engine::Audio& audio) {
  SoundBank::Shared().WaitAll();
  SO_AudioData data;
  for (int i = 0; i < kSoundNameCount; ++i)
    data.sounds.push_back({SoundName(i), audio.RegisterClip(*SoundBank::Shared().Ready(i))});
  return data;
}

engine::ClipRef GameMusic(engine::Audio& audio) {
  SoundBank::Shared().WaitAll();
  return audio.RegisterClip(*SoundBank::Shared().Ready(SoundBank::kMusicIndex));
}

namespace {

// Hands the bank's clips to the sound manager on the frame loop as they are made, then
// removes itself.
class GameSoundLoader : public engine::Behaviour {
 public:
  GameSoundLoader(GM_SoundManager* manager, engine::Audio* audio) : manager_(manager), audio_(audio) {
    SetName("GameSoundLoader");
  }

  void Update() override {
    GM_SoundManager* m = manager_.get();
    // The audio service outlives the scenes, as the manager's channels already assume.
    if (!m) return engine::Destroy(this);
    if (!SoundBank::Shared().Started()) return;
    bool arrived = false;
    for (int i = 0; i < SoundBank::kClipCount; ++i) {
      if (delivered_[size_t(i)]) continue;
      auto clip = SoundBank::Shared().Ready(i);
      if (!clip) continue;
      delivered_[size_t(i)] = true;
      arrived = true;
      engine::ClipRef ref = audio_->RegisterClip(*clip);
      if (i == SoundBank::kMusicIndex) m->backgroundClip = ref;
      else m->soundsData.sounds.push_back({SoundName(i), ref});
    }
    bool done = std::all_of(delivered_.begin(), delivered_.end(), [](bool d) { return d; });
    if (done) m->clipsPending = false;
    if (arrived) m->ClipsArrived();
    if (done) engine::Destroy(this);
  }

 private:
  engine::Weak<GM_SoundManager> manager_;
  engine::Audio* audio_;
  std::vector<bool> delivered_ = std::vector<bool>(SoundBank::kClipCount, false);
};

}  // namespace

GM_SoundManager* SpawnSoundManager(engine::Scene& scene, engine::Audio* audio, int poolSize) {
  if (!audio) {
    engine::Log::Warning("GM_SoundManager: no audio service, the game stays silent");
    return nullptr;
  }
  auto manager = std::make_unique<GM_SoundManager>();
  manager->mainAudio = audio->CreateChannel();
  manager->threadAudio = audio->CreateChannel();
  manager->backgroundAudio = audio->CreateChannel();
  manager->backgroundAudio->SetVolume(0.55f);
  for (int i = 0; i < poolSize; ++i) manager->poolSounds.push_back(audio->CreateChannel());
  // The clips arrive over the first frames; a silent device, which nobody hears, has them
  // made only once a sound is asked for.
  manager->clipsPending = true;
  if (dynamic_cast<engine::NullAudioDevice*>(&audio->Device()) && !SoundBank::Shared().Started())
    manager->onClipWanted = [] { SoundBank::Shared().Start(); };
  else
    SoundBank::Shared().Start();
  auto* m = static_cast<GM_SoundManager*>(scene.AdoptRoot(std::move(manager)));
  scene.AdoptRoot(std::make_unique<GameSoundLoader>(m, audio));
  return m;
}
