#pragma once
// Mixes the clips that are playing into the audio device's buffer. Pure arithmetic, no SDL: the
// audio backend calls Mix from its device callback with the device locked against Play.
//
// Clips are kept as 16-bit samples, as a sound file would hold them: half the memory of the
// synthesiser's floats, for a difference some 90 dB below the loudest sample.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/gles/SoundSynth.h"

namespace platform::gles {

class SoundMixer {
 public:
  // At most this many clips sound at once; a new one then replaces the oldest, since a roll
  // sound cut short is better than a roll that makes no sound.
  static constexpr std::size_t kMaxVoices = 16;

  void AddClip(const std::string& name, const SoundClip& clip);
  bool HasClip(const std::string& name) const { return clips_.count(name) > 0; }
  // Starts the clip from its beginning; false for an unknown name.
  bool Play(const std::string& name);
  void StopAll() { voices_.clear(); }
  std::size_t playing() const { return voices_.size(); }

  // Writes `frames` frames of `channels` interleaved samples (the clip's mono sample in each),
  // adding up the voices and limiting the sum to [-1, 1]. Clips are played at their own rate,
  // which the backend makes equal to the device's.
  void Mix(float* out, int frames, int channels);

 private:
  using Samples = std::vector<std::int16_t>;
  struct Voice {
    std::shared_ptr<const Samples> clip;
    std::size_t next = 0;
  };
  std::map<std::string, std::shared_ptr<const Samples>> clips_;
  std::vector<Voice> voices_;
};

}  // namespace platform::gles
