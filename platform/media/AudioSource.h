#pragma once
// A sound source: plays its clip on request through the backend (the roll, the pick-up, the
// rotator placement). The headless backend plays nothing, so the source counts its plays for
// tests and tools.
#include <string>

#include "platform/objects/Component.h"

namespace platform {

class AudioSource : public Component {
 public:
  std::string clip;

  // Plays the clip once. A source that is switched off, on an inactive object, or without a
  // clip plays nothing and counts nothing.
  void Play();
  int playCount() const { return playCount_; }

 private:
  int playCount_ = 0;
};

}  // namespace platform
