/*
 * Counts each play that goes ahead and passes the clip on.
 */
#include "platform/AudioSource.h"

#include "platform/Engine.h"

namespace platform {

void AudioSource::Play() {
  if (clip.empty() || !isActiveAndEnabled()) return;
  ++playCount_;
  Engine::Current().PlaySound(clip);
}

}  // namespace platform
