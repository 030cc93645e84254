#pragma once
// The game's sound clips, made at start from a few oscillators and a noise source instead of
// shipped as files: short, soft and free of clicks (every clip fades in over a couple of
// milliseconds and ends in silence), and the same samples on every run.
#include <string>
#include <string_view>
#include <vector>

namespace platform::gles {

// Mono samples in [-1, 1] at `sampleRate`.
struct SoundClip {
  int sampleRate = 48000;
  std::vector<float> samples;
  float seconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0; }
};

// The clips this backend can make, by the names the game plays them under.
const std::vector<std::string>& SynthesizedClipNames();

// The clip of that name; empty samples for a name the synthesiser doesn't know.
SoundClip SynthesizeClip(std::string_view name, int sampleRate);

}  // namespace platform::gles
