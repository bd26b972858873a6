#include "engine/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace engine::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

float Oscillate(Wave wave, double phase, float duty) {
  switch (wave) {
    case Wave::Sine: return float(std::sin(phase * kTwoPi));
    case Wave::Square: return phase < duty ? 1.f : -1.f;
    case Wave::Triangle: return float(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    case Wave::Saw: return float(2 * phase - 1);
    case Wave::Noise: return 0;  // handled by the caller: it needs state
  }
  return 0;
}

float FrequencyAt(const Tone& t, float u) {
  if (t.endHz <= 0 || t.endHz == t.startHz) return t.startHz;
  if (t.sweep == Sweep::Exponential && t.startHz > 0 && t.endHz > 0)
    return t.startHz * std::pow(t.endHz / t.startHz, u);
  return engine::Lerp(t.startHz, t.endHz, u);
}

struct NoiseSource {
  uint32_t state;
  explicit NoiseSource(uint32_t seed) : state(seed ? seed : 1) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state >> 8) * (2.f / 16777216.f) - 1.f;
  }
};

}  // namespace

float EnvelopeAt(const Envelope& env, float t, float length) {
  if (length <= 0 || t < 0 || t >= length) return 0;
  float a = std::max(0.f, env.attack), d = std::max(0.f, env.decay), r = std::max(0.f, env.release);
  float sustain = engine::Clamp01(env.sustain);
  if (float total = a + d + r; total > length) {
    float k = length / total;
    a *= k, d *= k, r *= k;
  }
  float releaseAt = length - r;
  float level;
  if (t < a) level = t / a;
  else if (t < a + d) level = 1 - (1 - sustain) * ((t - a) / d);
  else level = sustain;
  if (t >= releaseAt && r > 0) {
    // Release from wherever the tone got to, so a squeezed envelope has no jump.
    float from = releaseAt < a ? releaseAt / a : releaseAt < a + d ? 1 - (1 - sustain) * ((releaseAt - a) / d) : sustain;
    level = from * (length - t) / r;
  }
  return level;
}

Signal Render(const Tone& tone, int sampleRate) {
  Signal s;
  s.sampleRate = sampleRate;
  size_t n = size_t(std::max(0.f, tone.seconds) * float(sampleRate) + 0.5f);
  s.samples.resize(n);
  NoiseSource noise(tone.seed);
  float held = noise.Next();
  double phase = 0;
  float duty = std::clamp(tone.duty, 0.01f, 0.99f);
  for (size_t i = 0; i < n; ++i) {
    float t = float(i) / float(sampleRate);
    float f = FrequencyAt(tone, n > 1 ? float(i) / float(n - 1) : 0);
    float value = tone.wave == Wave::Noise ? held : Oscillate(tone.wave, phase, duty);
    s.samples[i] = value * tone.gain * EnvelopeAt(tone.envelope, t, tone.seconds);
    // Phase accumulates, so a sweep glides without clicks. Noise draws a new value once per
    // period, which gives it a pitch below the sample rate.
    phase += double(f) / sampleRate;
    bool wrapped = phase >= 1;
    phase -= std::floor(phase);
    if (tone.wave == Wave::Noise && (wrapped || f >= float(sampleRate))) held = noise.Next();
  }
  return s;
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
  if (current > 1e-9f) Gain(s, peak / current);
}

AudioClip ToClip(const Signal& s, std::string name) {
  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = s.sampleRate;
  clip.samples.resize(s.samples.size());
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
  LowPass(s, 7000);
  Normalize(s, 0.7f);
  return ToClip(s, std::move(name));
}

AudioClip MakeChimeClip(std::string name) {
  Envelope bell{.attack = 0.004f, .decay = 0.12f, .sustain = 0.35f, .release = 0.2f};
  Signal first = Render({.wave = Wave::Sine, .startHz = 784, .seconds = 0.18f, .envelope = bell});
  Signal second = Mix({{Render({.wave = Wave::Sine, .startHz = 1175, .seconds = 0.32f, .envelope = bell}), 1.f},
                       {Render({.wave = Wave::Sine, .startHz = 2350, .seconds = 0.32f, .envelope = bell}), 0.25f}});
  Signal s = Mix({{first, 1.f}, {second, 1.f, 0.12f}});
  LowPass(s, 9000);
  Normalize(s, 0.8f);
  return ToClip(s, std::move(name));
}

}  // namespace engine::synth
