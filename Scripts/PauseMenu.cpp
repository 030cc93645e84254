/*
 * Plays the pause overlay both ways with one coroutine, which resizes the circle and fades the
 * backdrop. Restarting and leaving also close the menu, and hand the rest to the level controller
 * or the camera. The static SwipeDetection::paused links the overlay to steering: an opening sets
 * it at once, a closing clears it at its end.
 */
#include "Scripts/PauseMenu.h"

#include "Scripts/CameraManagement.h"
#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/SwipeDetection.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

void PauseMenu::Start() {
  pauseMenu->SetActive(false);
  bgPanel->SetActive(false);
}

void PauseMenu::OpenPauseMenu() { StartCoroutine(pauseAnim({0, 0}, {1000, 1000}, false, 0, 0.6f)); }

void PauseMenu::ClosePauseMenu() { StartCoroutine(pauseAnim({1000, 1000}, {0, 0}, true, 0.6f, 0)); }

void PauseMenu::Restart() {
  if (ColDetector::colDetector) ColDetector::colDetector->RestartLevel();
  ClosePauseMenu();
}

void PauseMenu::LeaveToMainMenu() {
  ClosePauseMenu();
  // Started on this component, so the camera's routine runs alongside the closing animation
  // instead of waiting for it.
  if (CameraManagement::cameraManagement)
    StartCoroutine(CameraManagement::cameraManagement->OppositeStart());
}

void PauseMenu::SoundOnOff() {
  if (CubeMovement::sfxOn) {
    CubeMovement::sfxOn = false;
    soundDisabled->SetActive(true);
  } else {
    CubeMovement::sfxOn = true;
    soundDisabled->SetActive(false);
  }
}

void PauseMenu::RateGame() { Application::OpenURL("market://details?id=" + Application::identifier()); }

Routine PauseMenu::pauseAnim(glm::vec2 startSize, glm::vec2 finalSize, bool closing, float alphaStart,
                             float alphaEnd) {
  if (!closing) {
    pauseMenu->SetActive(true);
    bgPanel->SetActive(true);
    // Strokes don't steer the cube behind the menu, from the press until the close has ended: a
    // stroke on the menu would roll it unseen. A stroke held by another finger lets go too; a
    // roll under way still ends.
    SwipeDetection::paused = true;
    CubeMovement::swipe = "0";
  }
  // Both directions pass through this size, larger than the open circle: opening goes 0, 1050,
  // 1000 and closing 1000, 1050, 0.
  const glm::vec2 swellSize(1050, 1050);
  const Color startColor{0, 0, 0, alphaStart};
  const Color finalColor{0, 0, 0, alphaEnd};
  Image* backdrop = bgPanel->GetComponent<Image>();
  float elapsed = 0;
  pauseMenuCircle->SetSize(startSize.x, startSize.y);
  backdrop->color = startColor;

  // The backdrop fades in this stage alone. Halfway through an opening, at 0.15 s, t is 0.5, the
  // circle measures 525 and the alpha is 0.3.
  while (elapsed < 0.3f) {
    const float t = glm::clamp(elapsed / 0.3f, 0.0f, 1.0f);
    const glm::vec2 size = startSize + (swellSize - startSize) * t;
    pauseMenuCircle->SetSize(size.x, size.y);
    backdrop->color = startColor + (finalColor - startColor) * t;
    elapsed += Time::deltaTime();
    co_await WaitFrame();
  }
  elapsed = 0;
  while (elapsed < 0.1f) {
    const float t = glm::clamp(elapsed / 0.1f, 0.0f, 1.0f);
    const glm::vec2 size = swellSize + (finalSize - swellSize) * t;
    pauseMenuCircle->SetSize(size.x, size.y);
    elapsed += Time::deltaTime();
    co_await WaitFrame();
  }
  // Hiding waits until here because the shrinking circle has to stay active to be seen.
  if (closing) {
    pauseMenu->SetActive(false);
    bgPanel->SetActive(false);
    SwipeDetection::paused = false;
  }
}
