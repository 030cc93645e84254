#include "platform/backends/gles/SoundMixer.h"

#include <algorithm>

namespace platform::gles {

void SoundMixer::AddClip(const std::string& name, SoundClip clip) {
  clips_[name] = std::make_shared<const SoundClip>(std::move(clip));
}

bool SoundMixer::Play(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return false;
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back(Voice{it->second, 0});
  return true;
}

void SoundMixer::Mix(float* out, int frames, int channels) {
  if (frames <= 0 || channels <= 0) return;
  const std::size_t total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  std::fill(out, out + total, 0.0f);
  for (Voice& v : voices_) {
    const std::vector<float>& samples = v.clip->samples;
    for (int f = 0; f < frames && v.next < samples.size(); ++f, ++v.next) {
      const float s = samples[v.next];
      for (int c = 0; c < channels; ++c) out[static_cast<std::size_t>(f * channels + c)] += s;
    }
  }
  for (std::size_t i = 0; i < total; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return v.next >= v.clip->samples.size(); }),
                voices_.end());
}

}  // namespace platform::gles
