#include "Scripts/CubeMovement.h"

#include "Scripts/Blink.h"
#include "Scripts/ColDetector.h"
#include "Scripts/CubeNudge.h"
#include "Scripts/MoveHistory.h"
#include "Scripts/MoveRules.h"
#include "Scripts/RotateFloatingObject.h"
#include "Scripts/SwipeDetection.h"
#include "platform/animation/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/objects/Engine.h"

using namespace platform;

void CubeMovement::ResetStatics() {
  swipe.clear();
  isMoving = false;
  mainMenu = false;
  moveFlags = MoveFlags{};
  ableToMove = false;
  ableToMoveZ = false;
  sfxOn = true;
  activeLevel = 0;
}

void CubeMovement::Start() {
  mainMenu = SceneManager::ActiveSceneName() == "MainMenu";
  // A roll under way when its scene was left ended with the old cube, half done, and never
  // cleared the flag: kept, it would refuse every move, view switch and restart of this cube.
  isMoving = false;
  ResettingParameters();
  ableToMove = true;
  ableToMoveZ = true;
  if (!mainMenu)
    if (GameObject* controls = Engine::Current().Find("Controls")) anim = controls->GetComponent<Animator>();
}

void CubeMovement::Update() {
  cdPerspective = mainMenu ? 0 : ColDetector::perspective;
  const Possible possible = PossibleDirections(moveFlags);
  rightPossible = possible.right;
  leftPossible = possible.left;
  frontPossible = possible.front;
  backPossible = possible.back;
  rollSpeed = 300.0f / (1.0f / Time::smoothDeltaTime());

  // During a lift the cube stands between two cells: a move started there would leave it off the
  // grid for good. A stroke still held acts once the lift has set the cube on its new cell.
  if (isMoving || SwipeDetection::forklift) return;
  // Looked up once: asked every frame of a cube with a dozen parts it costs more than the rest.
  if (!nudge) nudge = gameObject()->GetComponent<CubeNudge>();
  if (occupiedAbove || !ableToMove || !ableToMoveZ) {
    if (nudge) nudge->Decided(false, swipe, SwipeDetection::strokes);
    return;
  }
  const Move move = DecideMove(moveFlags, swipe, cdPerspective, mainMenu, transform().position());
  if (move.kind != MoveKind::None) MoveHistory::BeforeStroke(swipe);
  if (nudge) nudge->Decided(move.kind != MoveKind::None, swipe, SwipeDetection::strokes);
  switch (move.kind) {
    case MoveKind::Climb:
      ClimbAssemble(move.direction);
      break;
    case MoveKind::ClimbDown:
      ClimbDownAssemble(move.direction);
      break;
    case MoveKind::Roll:
      Assemble(move.direction);
      break;
    case MoveKind::None:
      break;
  }
}

namespace {
constexpr glm::vec3 kUp{0, 1, 0};
}

void CubeMovement::Assemble(glm::vec3 direction) {
  const glm::vec3 anchor = transform().position() + (direction + glm::vec3(0, -1, 0)) * 0.5f;
  StartCoroutine(Roll(anchor, glm::cross(kUp, direction), 90));
}

void CubeMovement::ClimbAssemble(glm::vec3 direction) {
  const glm::vec3 anchor = transform().position() + (direction + glm::vec3(0, 1, 0)) * 0.5f;
  StartCoroutine(Roll(anchor, glm::cross(kUp, direction), 180));
}

void CubeMovement::ClimbDownAssemble(glm::vec3 direction) {
  const glm::vec3 anchor = transform().position() + (direction + glm::vec3(0, -1, 0)) * 0.5f;
  StartCoroutine(Roll(anchor, glm::cross(kUp, direction), 180));
}

Routine CubeMovement::Roll(glm::vec3 anchor, glm::vec3 axis, int _angle) {
  ColDetector::played = true;
  isMoving = true;
  float currentRotationAngle = 0;
  float previousRotationAngle = 0;
  const float rotationIteration = static_cast<float>(_angle) / rollSpeed;
  float rollAngle = rollSpeed;  // taken once: a frame-rate change mid-roll doesn't change it
  int i = 0;
  while (rotationIteration > static_cast<float>(i)) {
    currentRotationAngle += rollAngle;
    if (currentRotationAngle > static_cast<float>(_angle))
      rollAngle = static_cast<float>(_angle) - previousRotationAngle;  // land exactly on the total
    transform().RotateAround(anchor, axis, rollAngle);
    previousRotationAngle = currentRotationAngle;
    co_await WaitFrame();
    ++i;
  }
  if (sfxOn && sfx) sfx->Play();
  if (Blink::blink) Blink::blink->BeatColor();
  isMoving = false;
  ColDetector::played = false;
  ResettingParameters();
}

void CubeMovement::OnTriggerEnter(GameObject& other) {
  // Every trigger volume in a level is a floating rotator to pick up. The pick-up needs no
  // collectible's state, so it doesn't go through the last one started, which may be gone.
  RotateFloatingObject::Collect(&other);
  if (anim) anim->SetTrigger("collect");
  if (sfxOn && collectibleSfx) collectibleSfx->Play();
}
