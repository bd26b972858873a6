// The synthesiser's fast paths against the plain per-sample formula, and the game's clips
// against what they sounded like before those fast paths: same lengths, the same samples.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math.h"
#include "engine/synth.h"
#include "framework/game_sounds.h"

namespace {

using namespace engine::synth;

// The textbook renderer: std::sin and std::pow at every sample, the envelope from scratch.
std::vector<float> Reference(const Tone& tone, int rate = engine::AudioClip::kSampleRate) {
  // The length is rounded to the nearest sample, and negative seconds count as none. At 44100
  // samples a second, 0.06 s gives 2646 samples.
  size_t n = size_t(std::max(0.f, tone.seconds) * float(rate) + 0.5f);
  std::vector<float> out(n);
  // A xorshift generator that holds zero stays at zero, so a seed of 0 is replaced by 1.
  uint32_t state = tone.seed ? tone.seed : 1;
  auto noise = [&] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly. They are scaled to the range from 0 up to but not
    // including 2 and then shifted, so the result lies from -1 up to just below 1; a shifted state
    // of 8388608 gives 0.
    return float(state >> 8) * (2.f / 16777216.f) - 1.f;
  };
  // The first value is drawn before the loop, so noise has a level from sample 0. Drawing it later
  // would shift the whole random sequence against the renderer under test.
  float held = noise();
  double phase = 0;
  float duty = std::clamp(tone.duty, 0.01f, 0.99f);
  for (size_t i = 0; i < n; ++i) {
    // u runs from 0 at the first sample to exactly 1 at the last. A tone of a single sample would
    // divide by zero, so it stays at the start pitch.
    float u = n > 1 ? float(i) / float(n - 1) : 0;
    float f = tone.startHz;
    // An endHz of zero means a steady pitch. The exponential sweep moves by equal ratios: from
    // 1400 to 500 Hz it passes about 837 Hz halfway, where a linear one would pass 950 Hz.
    if (tone.endHz > 0 && tone.endHz != tone.startHz)
      f = tone.sweep == Sweep::Exponential ? tone.startHz * std::pow(tone.endHz / tone.startHz, u)
                                           : engine::Lerp(tone.startHz, tone.endHz, u);
    float v = 0;
    switch (tone.wave) {
      case Wave::Sine: v = float(std::sin(phase * 6.283185307179586)); break;
      case Wave::Square: v = phase < duty ? 1.f : -1.f; break;
      // The triangle starts at its lowest point: phase 0 gives -1, 0.25 gives 0, 0.5 gives 1 and
      // 0.75 is back at 0.
      case Wave::Triangle: v = float(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase); break;
      case Wave::Saw: v = float(2 * phase - 1); break;
      case Wave::Noise: v = held; break;
    }
    out[i] = v * tone.gain * EnvelopeAt(tone.envelope, float(i) / float(rate), tone.seconds);
    // The phase advances after the sample is written, so sample 0 has phase 0. It is summed in
    // double because a float's rounding error would build up over thousands of additions.
    phase += double(f) / rate;
    bool wrapped = phase >= 1;
    // floor removes all whole cycles at once, which matters when the pitch is above the sample
    // rate and one step covers more than one cycle.
    phase -= std::floor(phase);
    // Noise holds one random level per cycle: 3000 Hz at 44100 samples a second changes it about
    // every 15 samples. At or above the sample rate each sample takes a new value, even if
    // rounding left the phase just short of a wrap.
    if (tone.wave == Wave::Noise && (wrapped || f >= float(rate))) held = noise();
  }
  return out;
}

// The table has every wave, both kinds of sweep, a tone whose envelope stages take up most of its
// short length, and an empty tone. The layering test below picks entries 0, 5 and 6 by index, so
// new tones belong at the end.
const Tone kTones[] = {
    {.wave = Wave::Sine, .startHz = 440, .seconds = 0.5f},
    {.wave = Wave::Sine, .startHz = 1400, .endHz = 500, .seconds = 0.3f, .gain = 0.7f},
    {.wave = Wave::Sine, .startHz = 60, .endHz = 5000, .sweep = Sweep::Linear, .seconds = 0.4f},
    {.wave = Wave::Triangle, .startHz = 900, .endHz = 1500, .seconds = 0.06f,
     .envelope = {.attack = 0.3f, .decay = 0.3f, .sustain = 0.4f, .release = 0.3f}},  // squeezed
    {.wave = Wave::Square, .startHz = 1760, .seconds = 0.2f, .duty = 0.3f},
    {.wave = Wave::Saw, .startHz = 392, .endHz = 294, .seconds = 0.8f},
    {.wave = Wave::Noise, .startHz = 3000, .seconds = 0.2f, .seed = 13},
    {.wave = Wave::Noise, .startHz = 44100, .seconds = 0.05f, .seed = 7},
    {.wave = Wave::Sine, .startHz = 440, .seconds = 0},
};

TEST(SynthRenderTest, EveryWaveAndSweepMatchesThePlainFormulaSampleForSample) {
  for (const Tone& tone : kTones) {
    std::vector<float> want = Reference(tone);
    Signal got = Render(tone);
    // The loop below indexes both buffers by the expected length, so a mismatch must stop the test
    // first.
    ASSERT_EQ(got.samples.size(), want.size()) << int(tone.wave) << " " << tone.startHz;
    float worst = 0;
    // The largest error over the whole tone is kept, so a failure prints one number per tone and
    // not one per sample.
    for (size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::fabs(got.samples[i] - want[i]));
    // A 16-bit sample's step is 3e-5: the difference must stay below it.
    EXPECT_LT(worst, 2e-5f) << int(tone.wave) << " " << tone.startHz;
  }
}

TEST(SynthRenderTest, AToneAddedIntoABufferSumsAsTheSameToneMixedAsALayer) {
  Signal viaLayers = Mix({{Render(kTones[0]), 0.5f, 0.1f}, {Render(kTones[5]), 0.25f, 0.02f}, {Render(kTones[6]), 1.f}});
  // The target starts empty and has to grow while tones are added: the second tone, of 0.8 s, is
  // longer than the first, of 0.5 s. Where tones overlap they must add up, not replace each other.
  Signal direct;
  AddTone(direct, kTones[0], 0.5f, 0.1f);
  AddTone(direct, kTones[5], 0.25f, 0.02f);
  AddTone(direct, kTones[6], 1.f);
  ASSERT_EQ(direct.samples.size(), viaLayers.samples.size());
  // The two routes may round in a different order, so the comparison allows a few units in the
  // last place. The assertion ends the test at the first bad sample instead of reporting
  // thousands.
  for (size_t i = 0; i < direct.samples.size(); ++i) ASSERT_FLOAT_EQ(direct.samples[i], viaLayers.samples[i]) << i;
}

struct Fingerprint {
  const char* name;
  size_t length;
  double rms;
  // For a length of 3087 and k = 1 the index is 96 + 2 = 98. The added offset is at most 4, so the
  // last index stays inside any clip whose final 32nd part is longer than that, as with the
  // shortest row here, 2426 samples.
  int at[32];  // samples at length * k / 32 + (7 * k) % 5
};

// Taken from the clips as the per-sample synthesiser made them.
const Fingerprint kBefore[] = {
    {"sfx/Button", 3087, 6322.250, {0, 15500, 14746, 763, -15451, -8080, 12312, 2264, -11716, 3763, 8691, -9092, 5676, 827, -2907, 4776, -4069, 3042, -2949, 2006, -1478, -456, 2141, -2036, 31, 1229, -714, -1086, 324, 664, 245, -4}},
    {"sfx/Die", 24255, 8997.360, {0, 16662, 1937, 15923, -15329, -12889, -12919, -12179, 11004, 10673, 9821, 9172, -8508, 8504, 8508, 8508, 8508, -4447, -5984, -8508, 8507, 8044, 7311, 6581, -5849, 5121, -4388, 3655, -2927, -2194, -1465, -732}},
    {"sfx/Win", 62181, 4224.497, {0, -1839, -171, 599, -654, 96, -3324, 1758, 2850, -578, -371, 589, -12484, 1199, -3548, 3864, 1932, 4776, 3556, 3622, 4461, -279, 1448, -3057, 411, -4254, -733, -2197, -1139, -1278, -895, 38}},
    {"sfx/Phao", 39735, 3328.573, {0, -215, 969, 81, 1453, -70, -1839, 1398, 21, 3164, 1625, 4042, 418, -891, -9623, -10759, -4836, 2601, -4995, -440, 2025, -513, -1267, -440, 1328, -1540, -535, 102, -183, 2, -25, 0}},
    {"sfx/Coin", 14994, 9499.055, {0, -17162, 13875, -16210, 7482, -11197, -17865, 7752, -15791, 6795, -13718, 5839, 9941, -409, 6882, -329, 6395, 5955, 4507, 5373, 3864, 4203, 4378, 3440, 3503, 2676, 2577, 74, 1719, 1326, 828, 442}},
    {"sfx/TouchHandle", 2426, 4881.174, {0, 11816, -4446, -89, 11152, -12094, 162, 11080, -2646, -9385, -2, 5010, 6879, 2554, 1602, -1201, -317, 379, -25, 1581, 1827, 1171, -841, -1792, 325, 1382, -748, 179, 518, -361, 392, -138}},
    {"sfx/Merge", 30429, 5286.316, {0, -4081, 7702, -8645, 8950, -15951, -4116, -5915, 5678, 12176, -7810, -8474, -8231, 2443, 4405, 1930, -796, -5433, 481, 649, 128, -878, -1487, 1026, 1462, 858, -798, -1132, -439, 446, 442, 69}},
    {"sfx/KeyUnlock", 20727, 5195.989, {0, -2558, 0, 0, 0, 0, 0, 655, 0, 13821, -11410, -8133, 52, 5188, -2281, 2467, 6143, 4800, -3814, -909, 2353, -193, -3162, 2140, 2554, -2305, -1313, 171, 423, -761, 286, 315}},
    {"sfx/KeyMove", 17640, 4478.702, {0, -610, 1368, 1356, -2620, 1651, -82, -3018, 4166, -8745, 2156, 2265, 4011, -4193, -2489, 6599, -1838, -4184, -115, 7392, -7083, 2097, 2996, -2673, 508, -5984, 962, 3544, -870, -978, -1478, 587}},
    {"sfx/IntroductionItem", 25137, 5196.342, {0, -199, 1766, -3005, 4306, -9918, 3277, -1677, 3590, 3773, -6277, -3848, -7264, -8956, 5532, 9824, 8027, -3740, -2110, 2955, 1000, 993, -2517, -2526, -813, 374, 1082, -736, -497, -155, -27, 193}},
    {"sfx/Keo", 12348, 8330.276, {0, -18852, -10669, 7265, -615, 2927, -14704, -11894, -13015, 1656, -154, 6122, 3693, 587, 2496, 2289, -14670, 279, 2406, -281, -13532, -1413, 9205, -7065, 1100, 14599, 958, -4621, -3058, -368, 3390, 790}},
    {"sfx/HardLevel", 41895, 4652.721, {0, 8849, -1507, 3853, -4153, 2445, 2095, 10841, -5810, -3137, 1915, 6320, -6024, 0, 2, 5396, -4075, -791, 5490, -5412, 0, -9, 4657, -4192, 0, 0, 2794, -2310, -481, 1398, 0, 0}},
    {"sfx/HammerFly", 17640, 4801.699, {0, 403, 239, -2691, -4747, -1221, 2759, 8129, -1010, -14360, -5744, -1196, -4364, 6695, 13394, 10800, 4791, -4088, -2523, 3652, -7124, 2183, -2511, 4517, 2672, -977, 1568, -3834, -1225, 848, -390, 416}},
    {"sfx/HammerHit", 12348, 6952.375, {0, 8295, -11986, -4008, 13515, 12360, 2619, -5051, -6333, -5790, -2856, 1104, 5575, 7541, 2022, -6869, -3971, 7040, 524, -6737, 5935, -1781, -1862, 3540, -4041, 3765, -3292, 2709, -2004, 1227, -425, -65}},
    {"sfx/Lose", 63504, 6430.501, {0, 4548, -7041, 10059, 963, -3930, 1517, 0, 10768, -2042, -9790, 4490, -1260, -1524, 0, -14300, 6514, -11714, -5927, -3763, -6082, -9685, 5403, -8011, 1496, 6389, 8864, 7678, 2107, -3847, 3439, -1604}},
    {"sfx/PopRw", 6615, 5570.018, {0, -13899, -8970, 5487, 2275, 1079, -4342, -925, 2877, -1668, -1701, 202, -464, 0, 0, 0, 0, 0, 10898, -12971, 5021, 3589, -6873, 1529, -4619, -2336, -1036, -350, 1565, -152, -174, -136}},
    {"sfx/ItemBung", 13671, 5180.143, {0, 544, -5903, -2095, -14158, -9108, -7059, -6821, -12349, 1437, -5479, 2134, 1760, 4546, 2656, 4190, 2696, 2039, 2808, -294, 1904, -529, -517, -1612, -1095, -1573, -943, -734, -710, -123, -316, -32}},
    {"sfx/Fan", 30958, 4653.372, {0, -12985, 2372, -15, 0, 1497, -5028, -2679, 0, -1058, 685, -1944, 120, -732, 9434, 1057, 3, -363, -8961, -5319, 0, -7766, -2666, 230, 1364, 3298, 1378, 11469, 4523, 415, 6228, -2625}},
    {"sfx/TikTak", 12348, 2597.448, {0, 8227, -2282, -305, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13737, 2702, -2208}},
    {"sfx/Spin", 37118, 2780.011, {0, 0, 0, 0, 0, 0, 7097, 0, 0, 0, 0, -2913, 0, -818, 0, -171, -16208, 0, 0, -229, 0, 0, 3301, 0, -4868, 0, 0, 0, 0, 351, 0, 0}},
    {"sfx/ItemFlyBack", 8820, 6033.433, {0, -12910, 2477, 2254, -10313, 6692, -8161, -8724, -9372, 4211, -8845, 8120, 9598, -7011, -61, 4025, 5157, -5128, 2649, 4397, 1918, -2293, 829, 2948, 1418, 2862, 1020, -1293, 141, 25, 424, -213}},
    {"sfx/Oclocking", 17199, 5162.521, {0, -10738, -1079, -817, -1199, 0, 0, 0, 0, 0, -11794, -5018, -2532, 1203, 0, 0, 0, 0, 0, -9195, -6649, 2501, -1262, 0, 0, 0, 0, 0, -12044, -2247, -2584, 1198}},
    {"sfx/TouchHandle2", 3087, 5119.914, {0, -16712, -6804, 6076, 9456, 8645, -118, -6226, -6838, 305, 8032, 1998, -3778, -1981, 2355, 1207, -2857, -719, 3674, -860, -1518, 2539, -225, -1157, 2025, -890, -223, 910, -1088, 474, -146, -32}},
    {"sfx/Mapple", 24255, 6119.771, {0, 4637, 6955, 1274, -3508, 4655, 11760, 12502, -2060, -8493, 10175, -9380, -8697, 11043, -6624, -2046, 8490, -4673, -4066, 7312, -5887, -4861, -6439, 5571, -2134, -946, 3286, -2278, 1092, 1139, -1098, 441}},
    {"music/Calm", 1008000, 2760.944, {0, -1066, -3023, 735, -1052, 1752, -1249, 1233, -1, -333, -1586, -1671, -2521, -1107, -701, -1911, -1, 4107, -1341, 2040, -3383, 4535, -1354, 1583, 1, -1273, -2186, 2126, -1813, -899, -1080, -1391}},
};

// The assertions return only from this helper, so a clip with the wrong name or length is reported
// and the caller's loop goes on to the next clip. The length check also protects the indexing at
// the end.
void ExpectLike(const engine::AudioClip& clip, const Fingerprint& before) {
  ASSERT_EQ(clip.name, before.name);
  ASSERT_EQ(clip.samples.size(), before.length) << before.name;
  double sq = 0;
  // The squares are summed in double: a single one can reach about a thousand million, and a clip
  // may have a million samples, far more than an int can hold.
  for (int16_t s : clip.samples) sq += double(s) * s;
  // The loudness tolerance is relative, a thousandth of the value, so 2760.944 may be off by about
  // 2.8. The spot values below use an absolute tolerance of 4 steps of a 16-bit sample instead.
  EXPECT_NEAR(std::sqrt(sq / double(clip.samples.size())), before.rms, before.rms * 1e-3) << before.name;
  for (size_t k = 0; k < 32; ++k)
    EXPECT_NEAR(clip.samples[clip.samples.size() * k / 32 + 7 * k % 5], before.at[k], 4) << before.name << " at " << k;
}

TEST(SynthRenderTest, EveryGameSoundAndTheMusicSoundAsBefore) {
  // The sound's number is also its row in kBefore, and the music takes the row after the last
  // sound. A new sound therefore needs a row at the same position as its SoundName, ahead of the
  // music; the name check reports rows that are out of step.
  for (int i = 0; i < kSoundNameCount; ++i) ExpectLike(MakeGameSound(SoundName(i)), kBefore[i]);
  ExpectLike(MakeMusicLoop(), kBefore[kSoundNameCount]);
}

}  // namespace
