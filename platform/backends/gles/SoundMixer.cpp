/*
 * Keeps clips as 16-bit samples and adds up the playing ones into a float buffer. Play starts a
 * voice at position 0, and Mix moves each voice forward, then drops those at their end. A voice
 * shares ownership of its samples, so replacing a clip under the same name doesn't disturb one
 * already sounding.
 */
#include "platform/backends/gles/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace platform::gles {

namespace {
constexpr float kFullScale = 32768;  // a sample of 1 would be one step past the largest
}  // namespace

void SoundMixer::AddClip(const std::string& name, const SoundClip& clip) {
  auto samples = std::make_shared<Samples>(clip.samples.size());
  // 1.0 scales to 32768 and is held at 32767; -1.0 gives -32768 exactly.
  for (std::size_t i = 0; i < clip.samples.size(); ++i)
    (*samples)[i] = static_cast<std::int16_t>(std::clamp(std::lround(clip.samples[i] * kFullScale), -32768L, 32767L));
  clips_[name] = std::move(samples);
}

bool SoundMixer::Play(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return false;
  // Voices stand in the order they started, so the first is the oldest.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back(Voice{it->second, 0});
  return true;
}

void SoundMixer::Mix(float* out, int frames, int channels) {
  if (frames <= 0 || channels <= 0) return;
  const std::size_t total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  std::fill(out, out + total, 0.0f);
  for (Voice& v : voices_) {
    const Samples& samples = *v.clip;
    for (int f = 0; f < frames && v.next < samples.size(); ++f, ++v.next) {
      const float s = float(samples[v.next]) / kFullScale;
      for (int c = 0; c < channels; ++c) out[static_cast<std::size_t>(f * channels + c)] += s;
    }
  }
  for (std::size_t i = 0; i < total; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return v.next >= v.clip->size(); }),
                voices_.end());
}

}  // namespace platform::gles
