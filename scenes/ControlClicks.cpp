/*
 * Installs one observer for button presses that plays the click, whichever button it was.
 */
#include "scenes/ControlClicks.h"

#include "Scripts/SoundEffects.h"
#include "platform/objects/Engine.h"
#include "platform/ui/UiSystem.h"

void UseControlClicks() {
  platform::Engine::Current().System<platform::UiSystem>().SetPressObserver(
      [](platform::Button&) { sounds::Play(sounds::kClick); });
}
