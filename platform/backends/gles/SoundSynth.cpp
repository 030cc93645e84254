#include "platform/backends/gles/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform::gles {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kFadeInSeconds = 0.002f;  // long enough to avoid a click, short enough to stay crisp
constexpr float kPeak = 0.45f;            // headroom so that a few overlapping clips don't clip

// A small fixed noise generator, so the clips are the same on every run and every library.
class Noise {
 public:
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return float(state_ >> 8) / float(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_ = 0x2545F491u;
};

struct Builder {
  int rate;
  std::vector<float> out;

  Builder(int sampleRate, float seconds)
      : rate(sampleRate), out(static_cast<std::size_t>(std::max(1.0f, seconds * float(sampleRate))), 0.0f) {}

  float Time(std::size_t i) const { return float(i) / float(rate); }

  // A sine whose pitch glides from f0 to f1 with an exponential decay, starting at `start`.
  void Tone(float start, float f0, float f1, float decay, float gain, float glideSeconds = 0) {
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float t = Time(i) - start;
      if (t < 0) continue;
      const float k = glideSeconds > 0 ? std::min(1.0f, t / glideSeconds) : 1.0f;
      const float f = f0 + (f1 - f0) * k;
      phase += kTau * f / float(rate);
      out[i] += gain * std::exp(-t * decay) * std::sin(phase);
    }
  }

  // A bell: a few inharmonic partials, the higher ones dying sooner.
  void Bell(float start, float f, float gain) {
    Tone(start, f, f, 7, gain);
    Tone(start, f * 2.76f, f * 2.76f, 14, gain * 0.35f);
    Tone(start, f * 5.40f, f * 5.40f, 24, gain * 0.12f);
  }

  // Noise through a one-pole low-pass filter: a soft thud or brush.
  void Hush(float start, float decay, float gain, float smoothing) {
    Noise noise;
    float low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float t = Time(i) - start;
      const float n = noise.Next();
      if (t < 0) continue;
      low += (n - low) * smoothing;
      out[i] += gain * std::exp(-t * decay) * low;
    }
  }

  SoundClip Finish() {
    // Fade in and out, then scale to a common peak so every clip sits at the same loudness.
    const std::size_t fadeIn = std::min(out.size(), static_cast<std::size_t>(kFadeInSeconds * float(rate)) + 1);
    for (std::size_t i = 0; i < fadeIn; ++i) out[i] *= float(i) / float(fadeIn);
    const std::size_t fadeOut = std::min(out.size(), static_cast<std::size_t>(0.02f * float(rate)) + 1);
    for (std::size_t i = 0; i < fadeOut; ++i) out[out.size() - 1 - i] *= float(i) / float(fadeOut);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 0)
      for (float& s : out) s *= kPeak / peak;
    return SoundClip{rate, std::move(out)};
  }
};

}  // namespace

const std::vector<std::string>& SynthesizedClipNames() {
  static const std::vector<std::string> names = {"roll", "collect", "flash", "click", "rotate", "lift",
                                                 "win",  "done",    "coin",  "chest", "bump"};
  return names;
}

SoundClip SynthesizeClip(std::string_view name, int sampleRate) {
  if (sampleRate <= 0) return {};
  if (name == "roll") {
    // The cube landing on its next face: a low wooden knock.
    Builder b(sampleRate, 0.16f);
    b.Tone(0, 190, 95, 28, 1.0f, 0.05f);
    b.Hush(0, 45, 0.6f, 0.18f);
    return b.Finish();
  }
  if (name == "collect") {
    // A floating rotator picked up: two bright bell notes going up.
    Builder b(sampleRate, 0.55f);
    b.Bell(0, 1318.5f, 1.0f);
    b.Bell(0.09f, 1975.5f, 0.8f);
    return b.Finish();
  }
  if (name == "flash") {
    // A rotator placed: an airy upward shimmer.
    Builder b(sampleRate, 0.38f);
    b.Tone(0, 520, 1560, 7, 0.8f, 0.3f);
    b.Tone(0, 780, 2340, 9, 0.35f, 0.3f);
    b.Hush(0, 12, 0.25f, 0.5f);
    return b.Finish();
  }
  if (name == "click") {
    // A button: a short, dry tick.
    Builder b(sampleRate, 0.05f);
    b.Tone(0, 1800, 1200, 90, 1.0f, 0.02f);
    b.Hush(0, 160, 0.4f, 0.7f);
    return b.Finish();
  }
  if (name == "rotate") {
    // Pieces turning round the cube: a soft swoosh.
    Builder b(sampleRate, 0.45f);
    b.Hush(0, 6, 1.0f, 0.08f);
    b.Tone(0, 220, 330, 8, 0.4f, 0.4f);
    return b.Finish();
  }
  if (name == "lift") {
    // A forklift raising a block: a short rising hum.
    Builder b(sampleRate, 0.4f);
    b.Tone(0, 110, 220, 5, 1.0f, 0.35f);
    b.Tone(0, 165, 330, 6, 0.4f, 0.35f);
    return b.Finish();
  }
  if (name == "win") {
    // Level done: a rising major arpeggio.
    Builder b(sampleRate, 0.9f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) b.Bell(0.1f * float(i), notes[i], 1.0f);
    return b.Finish();
  }
  if (name == "done") {
    // A level done again: two notes going up, the start of the first completion's chord.
    Builder b(sampleRate, 0.5f);
    b.Bell(0, 659.25f, 0.8f);
    b.Bell(0.09f, 987.77f, 1.0f);
    return b.Finish();
  }
  if (name == "bump") {
    // A stroke the level refuses: a soft, low, muffled knock, duller than a roll's.
    Builder b(sampleRate, 0.14f);
    b.Tone(0, 120, 70, 38, 1.0f, 0.04f);
    b.Hush(0, 60, 0.5f, 0.06f);
    return b.Finish();
  }
  if (name == "coin") {
    Builder b(sampleRate, 0.35f);
    b.Bell(0, 987.77f, 0.8f);
    b.Bell(0.07f, 1318.5f, 1.0f);
    return b.Finish();
  }
  if (name == "chest") {
    // A chest opened: the lid rattles faster and faster, then springs open on two bright notes.
    Builder b(sampleRate, 0.98f);
    const float knocks[] = {0, 0.12f, 0.22f, 0.30f, 0.36f, 0.41f, 0.45f};
    for (int i = 0; i < 7; ++i) b.Tone(knocks[i], 260 + 25.0f * float(i), 180, 40, 0.5f + 0.07f * float(i), 0.02f);
    b.Hush(0.47f, 12, 0.5f, 0.2f);
    b.Bell(0.48f, 783.99f, 0.9f);
    b.Bell(0.55f, 1174.7f, 1.0f);
    return b.Finish();
  }
  return {};
}

}  // namespace platform::gles
