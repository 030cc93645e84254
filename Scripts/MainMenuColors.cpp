#include "Scripts/MainMenuColors.h"

#include "Scripts/CameraManagement.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {
// Below this squared length a colour counts as unset (the game's position tolerance).
constexpr float kZeroColor = 9.99999944e-11f;

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
}  // namespace

void MainMenuColors::Start() {
  timeLeft = 0;
  // Back from the game the drift starts from the colour the menu had when play began; on the
  // first start of a run there is none yet.
  if (CameraManagement::bgColor.SqrMagnitude() < kZeroColor) {
    GetNewColor();
  } else {
    cubeColor = CameraManagement::bgColor;
    fogColor = CameraManagement::bgColor;
  }
  currentCubeColor = cubeColor;
  currentFogColor = fogColor;
  // The menu is drawn once its start-ups have run, before its first per-frame step: in its
  // starting colours already, not in the ones the scene was built with.
  ShowColors();
}

void MainMenuColors::GetNewColor() {
  Random& random = Engine::Current().random();
  H = random.Range(0.0f, 1.0f);
  S = random.Range(0.1f, 0.5f);
  V = random.Range(0.0f, 0.6f);
  cubeColor = HSVToRGB(H, S, V);
  fogColor = HSVToRGB(H, S, V + 0.4f);
}

void MainMenuColors::Update() {
  if (stop) return;
  const float dt = Time::deltaTime();
  if (!(timeLeft > dt)) {
    timeLeft = 10;
    GetNewColor();
  } else {
    // The fraction of what is left grows as the time left shrinks: an even pace that arrives
    // exactly when the time runs out.
    currentCubeColor = Color::Lerp(currentCubeColor, cubeColor, dt / timeLeft);
    currentFogColor = Color::Lerp(currentFogColor, fogColor, dt / timeLeft);
    timeLeft -= dt;
  }
  ShowColors();
}

void MainMenuColors::ShowColors() {
  if (Camera* camera = Camera::main()) camera->backgroundColor = currentFogColor;
  if (cloudsMat) cloudsMat->color = WithAlpha(currentCubeColor, 0.5f);
  if (fogMaterial) {
    fogMaterial->SetColor("_ColorLow", currentFogColor);
    fogMaterial->SetColor("_ColorHigh", currentCubeColor);
    fogMaterial->SetColor("_ColorY", WithAlpha(currentCubeColor, 0.2f));
  }
  if (img3) img3->color = currentFogColor;
}
