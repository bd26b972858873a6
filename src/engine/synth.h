#pragma once
// A small synthesiser: the game makes its sounds at start instead of shipping sound files.
// Work in float signals (-1..1) and turn the result into a clip at the end:
//
//   Signal s = Concat({Render({.wave = Wave::Sine, .startHz = 880, .seconds = 0.08f}),
//                      Render({.wave = Wave::Sine, .startHz = 1320, .seconds = 0.12f})});
//   LowPass(s, 6000); Normalize(s, 0.8f);
//   AudioClip clip = ToClip(s, "Chime");
//
// Everything is deterministic (noise included), so a sound is the same on every run.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace engine::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Signal {
  std::vector<float> samples;
  int sampleRate = AudioClip::kSampleRate;
  double Seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};

// Attack, decay and release in seconds; sustain is a level (0..1) held between decay and
// release. The release ends with the tone, so a short tone squeezes its stages to fit.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.08f;
};

enum class Sweep { Linear, Exponential };

struct Tone {
  Wave wave = Wave::Sine;
  float startHz = 440;     // Noise: how often a new random value is drawn (white at 44100)
  float endHz = 0;         // 0: hold startHz; otherwise glide to endHz over the tone
  Sweep sweep = Sweep::Exponential;
  float seconds = 0.2f;
  float gain = 1;
  float duty = 0.5f;       // Square: fraction of the period spent high
  Envelope envelope;
  uint32_t seed = 1;       // Noise
};

// Oscillator with its pitch sweep, shaped by its envelope.
Signal Render(const Tone& tone, int sampleRate = AudioClip::kSampleRate);
Signal Silence(float seconds, int sampleRate = AudioClip::kSampleRate);

// Envelope gain at `t` seconds into a tone of `length` seconds.
float EnvelopeAt(const Envelope& env, float t, float length);

struct Layer {
  Signal signal;
  float gain = 1;
  float offsetSeconds = 0;
};
// Sums layers, each starting at its offset; as long as the longest.
Signal Mix(const std::vector<Layer>& layers);
// Renders a tone straight into `out` (growing it as needed), as Mix would add it as a layer,
// without a buffer of its own: a piece of many notes needs only its one mix buffer.
void AddTone(Signal& out, const Tone& tone, float gain = 1, float offsetSeconds = 0);
// One after another.
Signal Concat(const std::vector<Signal>& parts);

// One-pole low-pass: softens the harsh top of square and saw waves and of noise.
void LowPass(Signal& s, float cutoffHz);
void Gain(Signal& s, float gain);
// Scales so that the loudest sample reaches `peak` (silence stays silent).
void Normalize(Signal& s, float peak = 0.9f);
float Peak(const Signal& s);

// Clamps to -1..1 and converts to 16-bit PCM.
AudioClip ToClip(const Signal& s, std::string name);

// Two finished sounds that show the toolkit at work: a short rising tick and a two-note
// chime. The game's own sounds are designed the same way.
AudioClip MakeTickClip(std::string name = "Tick");
AudioClip MakeChimeClip(std::string name = "Chime");

}  // namespace engine::synth
