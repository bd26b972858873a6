/*
 * Turns tone descriptions into float samples and finally into 16-bit clips. Render and AddTone
 * both run Synthesise, which picks a loop compiled for one wave shape; that loop multiplies an
 * oscillator value by the tone's gain and an EnvelopeShape level while PitchStep moves the
 * frequency. Mix and Concat combine finished signals; they take the sample rate of their first
 * part and do not resample the others. LowPass, Gain and Normalize change a signal in place.
 */
#include "engine/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math.h"

namespace engine::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A sine table read with linear interpolation: within a few parts in ten million of
// std::sin, far below a 16-bit sample's step, and many times cheaper per sample.
constexpr int kSineTableSize = 4096;
// Holds one entry more than the table size, so that t[i + 1] exists for the last index, 4095.
// Built on the first call and shared by later ones.
const float* SineTable() {
  static const auto table = [] {
    std::array<float, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i) t[size_t(i)] = float(std::sin(kTwoPi * i / kSineTableSize));
    return t;
  }();
  return table.data();
}

// Needs a phase in [0, 1), which the synthesis loop keeps by wrapping. Phase 0.25 gives x = 1024,
// the peak of the table.
float TableSine(double phase) {
  double x = phase * kSineTableSize;
  int i = int(x);
  float frac = float(x - i);
  const float* t = SineTable();
  return t[i] + (t[i + 1] - t[i]) * frac;
}

inline float Oscillate(Wave wave, double phase, float duty) {
  switch (wave) {
    case Wave::Sine: return TableSine(phase);
    case Wave::Square: return phase < duty ? 1.f : -1.f;
    // Rises from -1 to 1 over the first half and falls back over the second; phases 0.25 and 0.75
    // both give 0.
    case Wave::Triangle: return float(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    case Wave::Saw: return float(2 * phase - 1);
    case Wave::Noise: return 0;  // handled by the caller: it needs state
  }
  return 0;
}

struct NoiseSource {
  uint32_t state;
  // A state of zero would stay zero through the shifts and xors in Next, so seed 0 becomes 1 and
  // sounds the same as seed 1.
  explicit NoiseSource(uint32_t seed) : state(seed ? seed : 1) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The upper 24 bits fit a float exactly; scaled, they run from -1 to just under 1.
    return float(state >> 8) * (2.f / 16777216.f) - 1.f;
  }
};

}  // namespace

namespace {

// An envelope fitted to one tone's length, worked out once per tone instead of per sample.
struct EnvelopeShape {
  float a, d, r, sustain, length, releaseAt, from, invA, invD, invR;
  EnvelopeShape(const Envelope& env, float len) : length(len) {
    a = std::max(0.f, env.attack), d = std::max(0.f, env.decay), r = std::max(0.f, env.release);
    sustain = engine::Clamp01(env.sustain);
    // Stages too long for the tone shrink by one common factor: attack 0.1, decay 0.1 and release
    // 0.2 in a 0.2 s tone give k = 0.5, so 0.05, 0.05 and 0.1.
    if (float total = a + d + r; total > length && total > 0) {
      float k = length / total;
      a *= k, d *= k, r *= k;
    }
    releaseAt = length - r;
    // An empty stage gets an inverse of 0 instead of a division by zero; the comparisons in At
    // never enter such a stage.
    invA = a > 0 ? 1 / a : 0;
    invD = d > 0 ? 1 / d : 0;
    invR = r > 0 ? 1 / r : 0;
    // Release from wherever the tone got to, so a squeezed envelope has no jump.
    from = releaseAt < a ? releaseAt * invA : releaseAt < a + d ? 1 - (1 - sustain) * ((releaseAt - a) * invD) : sustain;
  }
  // Silent outside [0, length). With attack 0.1, decay 0.1, sustain 0.5 and release 0.2 in a 1 s
  // tone, t = 0.15 gives 0.75 and t = 0.9 gives 0.25.
  float At(float t) const {
    if (length <= 0 || t < 0 || t >= length) return 0;
    if (t >= releaseAt && r > 0) return from * (length - t) * invR;
    if (t < a) return t * invA;
    if (t < a + d) return 1 - (1 - sustain) * ((t - a) * invD);
    return sustain;
  }
};

}  // namespace

float EnvelopeAt(const Envelope& env, float t, float length) { return EnvelopeShape(env, length).At(t); }

namespace {

size_t SampleCount(const Tone& tone, int sampleRate) {
  // Rounds to the nearest sample: 0.06 s at 44100 Hz is 2646. Buffers and the synthesis loop must
  // both use this count, or the loop would write past the end.
  return size_t(std::max(0.f, tone.seconds) * float(sampleRate) + 0.5f);
}

// The pitch at each sample, stepped instead of recomputed: an exponential sweep multiplies
// by a constant factor per sample, a linear one adds a constant.
struct PitchStep {
  double hz, step;
  bool exponential;
  PitchStep(const Tone& t, size_t n) : hz(t.startHz), step(0), exponential(false) {
    // Holds the pitch when there is nothing to glide to; the test on n also keeps span from being
    // 0.
    if (t.endHz <= 0 || t.endHz == t.startHz || n < 2) return;
    // There are n - 1 steps between the first sample, at startHz, and the last, at endHz. From 100
    // to 400 Hz over 3 samples, the exponential sweep gives 100, 200, 400 and the linear one 100,
    // 250, 400.
    double span = double(n - 1);
    if (t.sweep == Sweep::Exponential && t.startHz > 0) {
      exponential = true;
      step = std::pow(double(t.endHz) / t.startHz, 1.0 / span);
    } else {
      step = (double(t.endHz) - t.startHz) / span;
    }
  }
  void Next() { hz = exponential ? hz * step : hz + step; }
};

// Calls put(i, sample) for every sample of the tone, in order; one loop per wave shape, so
// the inner loop has no switch.
template <Wave W, typename Put>
void SynthesiseWave(const Tone& tone, int sampleRate, Put& put) {
  size_t n = SampleCount(tone, sampleRate);
  NoiseSource noise(tone.seed);
  float held = noise.Next();
  double phase = 0;
  // Kept off 0 and 1, where a square wave would hold one level and make no tone.
  const float duty = std::clamp(tone.duty, 0.01f, 0.99f);
  PitchStep pitch(tone, n);
  const EnvelopeShape envelope(tone.envelope, tone.seconds);
  const double perSample = 1.0 / sampleRate;
  const float secondsPerSample = 1.f / float(sampleRate);
  for (size_t i = 0; i < n; ++i) {
    float t = float(i) * secondsPerSample;
    float f = float(pitch.hz);
    float value = W == Wave::Noise ? held : Oscillate(W, phase, duty);
    put(i, value * tone.gain * envelope.At(t));
    // Phase accumulates, so a sweep glides without clicks. Noise draws a new value once per
    // period, which gives it a pitch below the sample rate.
    phase += double(f) * perSample;
    bool wrapped = phase >= 1;
    // Taking off the floor rather than 1 also handles a pitch above the sample rate, which can
    // cross several periods in one sample.
    if (wrapped) phase -= std::floor(phase);
    // At the sample rate the phase grows by about 1 per sample and rounding could miss a wrap, so
    // from there on a draw is forced.
    if (W == Wave::Noise && (wrapped || f >= float(sampleRate))) held = noise.Next();
    pitch.Next();
  }
}

template <typename Put>
void Synthesise(const Tone& tone, int sampleRate, Put put) {
  switch (tone.wave) {
    case Wave::Sine: return SynthesiseWave<Wave::Sine>(tone, sampleRate, put);
    case Wave::Square: return SynthesiseWave<Wave::Square>(tone, sampleRate, put);
    case Wave::Triangle: return SynthesiseWave<Wave::Triangle>(tone, sampleRate, put);
    case Wave::Saw: return SynthesiseWave<Wave::Saw>(tone, sampleRate, put);
    case Wave::Noise: return SynthesiseWave<Wave::Noise>(tone, sampleRate, put);
  }
}

}  // namespace

Signal Render(const Tone& tone, int sampleRate) {
  Signal s;
  s.sampleRate = sampleRate;
  s.samples.resize(SampleCount(tone, sampleRate));
  Synthesise(tone, sampleRate, [&](size_t i, float v) { s.samples[i] = v; });
  return s;
}

void AddTone(Signal& out, const Tone& tone, float gain, float offsetSeconds) {
  size_t start = size_t(std::max(0.f, offsetSeconds) * float(out.sampleRate) + 0.5f);
  size_t end = start + SampleCount(tone, out.sampleRate);
  if (end > out.samples.size()) out.samples.resize(end, 0.f);
  // Taken only after the resize, which may move the samples. New samples start at 0, so adding
  // works for fresh and overlapping stretches alike.
  float* at = out.samples.data() + start;
  Synthesise(tone, out.sampleRate, [&](size_t i, float v) { at[i] += v * gain; });
}

Signal Silence(float seconds, int sampleRate) {
  Signal s;
  s.sampleRate = sampleRate;
  s.samples.assign(size_t(std::max(0.f, seconds) * float(sampleRate) + 0.5f), 0.f);
  return s;
}

Signal Mix(const std::vector<Layer>& layers) {
  Signal out;
  if (layers.empty()) return out;
  out.sampleRate = layers.front().signal.sampleRate;
  for (const Layer& l : layers) {
    // An offset of 0.12 s at 44100 Hz starts at sample 5292; a negative offset counts as 0.
    size_t start = size_t(std::max(0.f, l.offsetSeconds) * float(out.sampleRate) + 0.5f);
    size_t end = start + l.signal.samples.size();
    if (end > out.samples.size()) out.samples.resize(end, 0.f);
    for (size_t i = 0; i < l.signal.samples.size(); ++i) out.samples[start + i] += l.signal.samples[i] * l.gain;
  }
  return out;
}

Signal Concat(const std::vector<Signal>& parts) {
  Signal out;
  if (parts.empty()) return out;
  out.sampleRate = parts.front().sampleRate;
  size_t total = 0;
  for (const Signal& p : parts) total += p.samples.size();
  out.samples.reserve(total);
  for (const Signal& p : parts) out.samples.insert(out.samples.end(), p.samples.begin(), p.samples.end());
  return out;
}

void LowPass(Signal& s, float cutoffHz) {
  if (cutoffHz <= 0 || s.sampleRate <= 0) return;
  double rc = 1.0 / (kTwoPi * cutoffHz), dt = 1.0 / s.sampleRate;
  // The share of the distance to the input that y covers per sample, about 0.5 for 7000 Hz at
  // 44100 Hz. A lower cutoff makes it smaller and the result smoother.
  float alpha = float(dt / (rc + dt));
  float y = 0;
  for (float& x : s.samples) {
    y += alpha * (x - y);
    x = y;
  }
}

void Gain(Signal& s, float gain) {
  for (float& x : s.samples) x *= gain;
}

float Peak(const Signal& s) {
  float peak = 0;
  for (float x : s.samples) peak = std::max(peak, std::fabs(x));
  return peak;
}

void Normalize(Signal& s, float peak) {
  float current = Peak(s);
  // A signal this quiet counts as silence, which avoids dividing by zero.
  if (current > 1e-9f) Gain(s, peak / current);
}

AudioClip ToClip(const Signal& s, std::string name) {
  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = s.sampleRate;
  clip.samples.resize(s.samples.size());
  // Clamping before the conversion keeps the result within 16 bits: 1 becomes 32767 and -1 becomes
  // -32767.
  for (size_t i = 0; i < s.samples.size(); ++i)
    clip.samples[i] = int16_t(std::lround(std::clamp(s.samples[i], -1.f, 1.f) * 32767.f));
  return clip;
}

AudioClip MakeTickClip(std::string name) {
  Tone body{.wave = Wave::Triangle, .startHz = 900, .endHz = 1500, .seconds = 0.06f,
            .envelope = {.attack = 0.002f, .decay = 0.02f, .sustain = 0.4f, .release = 0.03f}};
  Tone snap{.wave = Wave::Noise, .startHz = 44100, .seconds = 0.015f,
            .envelope = {.attack = 0.0005f, .decay = 0.005f, .sustain = 0.3f, .release = 0.008f}, .seed = 7};
  Signal s = Mix({{Render(body), 1.f}, {Render(snap), 0.35f}});
  // Filtering changes the level, so normalizing has to come after it for the peak to be 0.7.
  LowPass(s, 7000);
  Normalize(s, 0.7f);
  return ToClip(s, std::move(name));
}

AudioClip MakeChimeClip(std::string name) {
  Envelope bell{.attack = 0.004f, .decay = 0.12f, .sustain = 0.35f, .release = 0.2f};
  Signal first = Render({.wave = Wave::Sine, .startHz = 784, .seconds = 0.18f, .envelope = bell});
  Signal second = Mix({{Render({.wave = Wave::Sine, .startHz = 1175, .seconds = 0.32f, .envelope = bell}), 1.f},
                       {Render({.wave = Wave::Sine, .startHz = 2350, .seconds = 0.32f, .envelope = bell}), 0.25f}});
  // The second note enters at 0.12 s while the first lasts 0.18 s, so they overlap for 0.06 s.
  Signal s = Mix({{first, 1.f}, {second, 1.f, 0.12f}});
  LowPass(s, 9000);
  Normalize(s, 0.8f);
  return ToClip(s, std::move(name));
}

}  // namespace engine::synth
