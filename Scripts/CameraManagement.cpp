#include "Scripts/CameraManagement.h"

#include "Scripts/ButtonsManager.h"
#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/MoveHistory.h"
#include "Scripts/SwipeDetection.h"
#include "platform/objects/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

void CameraManagement::Awake() {
  cameraManagement = this;
  axis[0]->SetActive(false);
  axis[1]->SetActive(false);
  activeAxis = 0;
  x3d->SetActive(true);
  x2d->SetActive(false);
  transitionCam->SetActive(true);
}

void CameraManagement::OnDestroy() {
  if (cameraManagement == this) cameraManagement.reset();
}

void CameraManagement::Start() { StartCoroutine(OpeningSequence()); }

Routine CameraManagement::OpeningSequence() {
  coverImg->GetComponent<Image>()->color = bgColor;
  coverImg->SetActive(true);
  StartCoroutine(FadeBGImg(1, 0));
  co_await WaitSeconds(1);
  coverImg->SetActive(false);
  axis[0]->SetActive(true);
  transitionCam->SetActive(false);
}

Routine CameraManagement::OppositeStart(std::string scene) {
  transitionCam->SetActive(true);
  co_await WaitSeconds(1);
  coverImg->SetActive(true);
  StartCoroutine(FadeBGImg(0, 1));
  co_await WaitSeconds(1);
  SceneManager::LoadScene(scene);
}

Routine CameraManagement::FadeBGImg(float start, float end) {
  Image* cover = coverImg->GetComponent<Image>();
  const Color startColor = cover->color;
  float elapsed = 0;
  const float duration = 1;
  while (elapsed < duration) {
    const float t = glm::clamp(elapsed / duration, 0.0f, 1.0f);
    cover->color = Color{startColor.r, startColor.g, startColor.b, start + (end - start) * t};
    elapsed += Time::deltaTime();
    co_await WaitFrame();
  }
}

Routine CameraManagement::LerpShadows(float a, float b) {
  float elapsed = 0;
  const float duration = 0.7f;
  while (elapsed < duration) {
    if (directionalLight)
      directionalLight->shadowStrength = a + (b - a) * glm::clamp(elapsed / duration, 0.0f, 1.0f);
    elapsed += Time::deltaTime();
    co_await WaitFrame();
  }
  if (directionalLight) directionalLight->shadowStrength = b;
}

void CameraManagement::Update() {
  if (!player) {
    player = Engine::Current().FindWithTag("player");
    if (player) SetFollow();
  }
}

void CameraManagement::SetFollow() {
  for (auto* cam : {&transitionCam, &x3d, &x2d, &z3d, &z2d})
    if (*cam)
      if (auto* v = (*cam)->GetComponent<VirtualCamera>()) v->follow = player;
}

namespace {

void HoldStrokesForTheBlend() {
  // The control buttons hold strokes back while the camera blends, but the stroke input may run
  // before them in the frame of the switch; a stroke there would roll the cube as the view turns.
  // The buttons free strokes again in the first frame without a blend. A second control tapped
  // in the same frame is refused from here on too.
  SwipeDetection::stop = true;
  if (ButtonsManager::buttonsManager) ButtonsManager::buttonsManager->HoldForTheBlend();
}

// A tap is handled before the frame's steps: in the frame after the cube came to rest on a
// rotator, the level has not yet looked at what the cube stands on. The rotator fires first, as a
// moment later, so that the view switch shows the turned level (and the turn is not lost if the
// cube leaves in the flat view) and the axis change acts on it too.
void CheckArrivalFirst() {
  if (ColDetector::colDetector) ColDetector::colDetector->CheckArrival();
}

}  // namespace

void CameraManagement::ChangePerspective() {
  if (CubeMovement::isMoving) return;
  CheckArrivalFirst();
  const bool leaving = activeAxis == 0 ? !x3d->activeSelf() : !z3d->activeSelf();
  if (leaving && !ColDetector::switchableTo3D) return;
  MoveHistory::Before(Action::View);
  SwitchPerspective();
}

void CameraManagement::SwitchPerspective() {
  if (CubeMovement::isMoving) return;
  HoldStrokesForTheBlend();
  if (perspectiveDisplay->text == "3D") {
    perspectiveDisplay->text = "2D";
    StartCoroutine(LerpShadows(0.5f, 0));
  } else {
    perspectiveDisplay->text = "3D";
    StartCoroutine(LerpShadows(0, 0.5f));
  }
  ColDetector* level = ColDetector::colDetector.get();
  if (activeAxis == 0) {
    const bool entering = x3d->activeSelf();
    x3d->SetActive(!entering);
    x2d->SetActive(entering);
    if (level) level->PerspectiveChange(entering ? 1 : 2);
  } else {
    const bool entering = z3d->activeSelf();
    z3d->SetActive(!entering);
    z2d->SetActive(entering);
    if (level) level->PerspectiveChange(entering ? 3 : 4);
  }
}

void CameraManagement::ChangeAxis() {
  CheckArrivalFirst();
  MoveHistory::Before(Action::Axis);
  HoldStrokesForTheBlend();
  if (axis[0]->activeSelf()) {
    axis[0]->SetActive(false);
    axis[1]->SetActive(true);
    activeAxis = 1;
    SwipeDetection::xOrientation = false;
  } else {
    axis[1]->SetActive(false);
    axis[0]->SetActive(true);
    activeAxis = 0;
    SwipeDetection::xOrientation = true;
  }
}
