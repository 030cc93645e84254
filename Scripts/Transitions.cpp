#include "Scripts/Transitions.h"

#include "Scripts/CameraManagement.h"
#include "Scripts/FrameStepped.h"
#include "Scripts/MainMenuColors.h"
#include "Scripts/NavigationScript.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/CanvasGroup.h"

using namespace platform;

namespace {
// The menu camera's field of view, and the one the leave for the game zooms out to.
constexpr float kMenuFov = 69;
constexpr float kFarFov = 179;
}  // namespace

void Transitions::Start() {
  SettingsStore& store = Engine::Current().store();
  if (!store.HasKey("wasPlaying")) store.SetInt("wasPlaying", 0);
  // Read before the navigation bar's first focus writes 0: 1 means the menu is coming back from
  // the game.
  if (store.GetInt("wasPlaying") == 1)
    ReverseTimeChain();
  else
    StartCoroutine(FadeBackground(1, 0));
  MainSceneLoader = SceneManager::LoadSceneAsync("SampleScene");
  MainSceneLoader->allowSceneActivation = false;
}

void Transitions::StartTransition() {
  // Once a tab has been pressed its screen replaces the menu within 0.4 s, before the leave for the
  // game has ended: the bar would go along faded out with its tabs locked. A second press of play
  // would start every fade over. Either way the menu is already on its way out.
  if (NavigationScript::navScript && NavigationScript::navScript->IsLeaving()) return;
  Engine::Current().store().SetInt("wasPlaying", 1);
  StartCoroutine(TimeChain());
}

Routine Transitions::TimeChain() {
  MainMenuColors::stop = true;
  if (NavigationScript::navScript) {
    NavigationScript::navScript->FadeNavbar(1, 0);
    NavigationScript::navScript->LockTabs();
  }
  StartCoroutine(FadeCanvas(1, 0));
  StartCoroutine(CameraZoomOut(kMenuFov, kFarFov));
  if (Camera* camera = Camera::main()) {
    CameraManagement::bgColor = camera->backgroundColor;
    if (playerMat) playerMat->color = camera->backgroundColor;
  }
  co_await WaitSeconds(1);
  if (NavigationScript::navScript) NavigationScript::navScript->Suicide();
  if (MainSceneLoader) MainSceneLoader->allowSceneActivation = true;
}

void Transitions::ReverseTimeChain() {
  MainMenuColors::stop = false;
  if (NavigationScript::navScript) NavigationScript::navScript->FadeNavbar(0, 1);
  StartCoroutine(FadeCanvas(0, 1));
  StartCoroutine(CameraZoomOut(kFarFov, kMenuFov));
}

Routine Transitions::FadeCanvas(float start, float end) {
  Ref<CanvasGroup> group = mainCanv;
  return FrameStepped(start, end, 1, [group](float alpha) {
    if (!group) return false;
    group->alpha = alpha;
    return true;
  });
}

Routine Transitions::CameraZoomOut(float start, float end) {
  Ref<Camera> camera = Camera::main();
  return FrameStepped(start, end, 1, [camera](float fov) {
    if (!camera) return false;
    camera->fieldOfView = fov;
    return true;
  });
}

Routine Transitions::FadeBackground(float start, float end) {
  // Held as references: on the navigation bar's runner this outlives the menu scene.
  const Ref<GameObject> cover = backgroundImage;
  const Ref<CanvasGroup> group = cover ? cover->GetComponent<CanvasGroup>() : nullptr;
  if (group) group->alpha = start;
  if (cover) cover->SetActive(true);
  return FrameStepped(
      start, end, 0.4f,
      [cover, group](float alpha) {
        if (!cover || !group) return false;
        group->alpha = alpha;
        return true;
      },
      [cover, end] {
        if (end == 0 && cover) cover->SetActive(false);
      });
}
