/*
 * Passes a clip name to the current engine, or does nothing without one.
 */
#include "Scripts/SoundEffects.h"

#include "Scripts/CubeMovement.h"
#include "platform/objects/Engine.h"

namespace sounds {

void Play(const std::string& clip) {
  if (CubeMovement::sfxOn && platform::Engine::HasCurrent()) platform::Engine::Current().PlaySound(clip);
}

}  // namespace sounds
