/*
 * Puts an "Edit" button on whichever of two parents is given, both with one handler that readies
 * the editor, closes the pause menu and starts leaving for "Editor".
 */
#include "scenes/OpenedLevelControls.h"

#include "Scripts/CameraManagement.h"
#include "Scripts/PauseMenu.h"
#include "platform/objects/Engine.h"
#include "scenes/SceneKit.h"

using namespace platform;

void AddEditControls(GameObject* finishedCard, GameObject* pauseCircle, const OpenedLevelLinks& links) {
  if (!links.edit) return;
  auto edit = [links] {
    // Both are looked up at the click; if either is missing, nothing happens, so the editor isn't
    // readied without the scene change.
    PauseMenu* pause = Engine::Current().FindObjectOfType<PauseMenu>();
    CameraManagement* cameras = CameraManagement::cameraManagement.get();
    if (!pause || !cameras) return;
    links.edit();
    pause->ClosePauseMenu();
    pause->StartCoroutine(cameras->OppositeStart("Editor"));
  };
  // Between "Again" and "Menu" on the card; beside "Menu" in the pause menu.
  if (finishedCard)
    kit::MakeButton(finishedCard, "EditLevel", {0.5f, 0.5f}, {0, -200}, {260, 170}, "Edit", edit);
  if (pauseCircle)
    kit::MakeButton(pauseCircle, "EditLevel", {0.5f, 0.5f}, {145, -60}, {270, 150}, "Edit", edit);
}
