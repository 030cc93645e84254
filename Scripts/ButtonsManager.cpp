#include "Scripts/ButtonsManager.h"

#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/SwipeDetection.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

using namespace platform;

void ButtonsManager::Awake() { buttonsManager = this; }

void ButtonsManager::OnDestroy() {
  if (buttonsManager == this) buttonsManager.reset();
}

void ButtonsManager::HoldForTheBlend() {
  // Taps on several controls reach them one after the other within a frame, before this step:
  // a second one after a view switch or axis change would act on a view half changed (the view
  // switch then leaves a flat view of the other camera pair, and a cube hidden there stays
  // frozen for good). Refused at once, as in the rest of the blend.
  for (auto* b : {&button1, &button2, &button3, &button4})
    if (*b) (*b)->interactable = false;
  SwipeDetection::stop = true;
}

void ButtonsManager::Start() {
  controls->alpha = 0;
  StartCoroutine(FadeToFullAlpha(controls));
  if (Camera* cam = Camera::main()) rig = cam->gameObject()->GetComponent<CameraRig>();
}

Routine ButtonsManager::FadeToFullAlpha(Ref<CanvasGroup> i) {
  co_await WaitSeconds(1);
  i->alpha = 0;
  while (i && i->alpha < 1) {
    i->alpha += Time::deltaTime();
    co_await WaitFrame();
  }
}

void ButtonsManager::StartGame() {
  for (auto* b : {&button1, &button2, &button3, &button4}) (*b)->interactable = true;
}

void ButtonsManager::Update() {
  const int levelIndex = ColDetector::colDetector ? ColDetector::colDetector->levelIndex : 0;
  if (levelIndex >= 1) pauseButton->SetActive(true);
  button3->gameObject()->SetActive(levelIndex > 10);
  button4->gameObject()->SetActive(levelIndex > 20);

  // Every row below sets the view switch, so the "not switchable or in a hollow block" refusal
  // lives in the rows themselves.
  const bool switchable = ColDetector::switchableTo2D;
  const bool inHollow = ColDetector::standingInHollow;

  // A view switch or axis change is pressed before this step runs; its blend holds everything
  // back from that frame on, or a second press a frame later would switch straight back.
  const bool blending = rig && (rig->IsBlending() || rig->BlendPending());
  if (blending) {
    button1->interactable = false;
    button2->interactable = false;
    button3->interactable = false;
    button4->interactable = false;
    SwipeDetection::stop = true;
  } else if ((x2d && x2d->activeSelf()) || (z2d && z2d->activeSelf())) {
    // A cube hidden behind a block is frozen where it was, so the way back to 3D is always safe;
    // refusing it while the hidden cube's column is hollow would leave no way out. Where no block
    // would carry the cube back into space, there is no way back until it moves on.
    const bool frozen = !CubeMovement::ableToMove || !CubeMovement::ableToMoveZ;
    button1->interactable = false;
    button2->interactable = (!inHollow || frozen) && ColDetector::switchableTo3D;
    button3->interactable = false;
    button4->interactable = false;
  } else {
    button1->interactable = true;
    button2->interactable = switchable && !inHollow;
    button3->interactable = haveRotators;
    button4->interactable = haveForklifts;
  }
  if (!blending) SwipeDetection::stop = false;
}
