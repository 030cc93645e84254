/*
 * Counts a permitted play, then asks the engine for the sound.
 */
#include "platform/media/AudioSource.h"

#include "platform/objects/Engine.h"

namespace platform {

void AudioSource::Play() {
  if (clip.empty() || !isActiveAndEnabled()) return;
  ++playCount_;
  Engine::Current().PlaySound(clip);
}

}  // namespace platform
