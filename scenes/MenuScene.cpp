#include "scenes/MenuScene.h"

#include "Scripts/CubeMovement.h"
#include "platform/Camera.h"
#include "platform/DebugState.h"
#include "platform/Engine.h"
#include "platform/Text.h"
#include "scenes/MenuAmbience.h"
#include "scenes/SceneKit.h"

using namespace platform;

void BuildMenuScene(Scene& scene) {
  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = Color{0.45f, 0.62f, 0.78f, 1};
  camera->fieldOfView = 69;

  GameObject* canvas = kit::MakeCanvas(scene, "Canvas");
  kit::AddText(kit::MakeRect(canvas, "Title", {0.5f, 0.5f}, {0, 420}, {1000, 260}), "Dimroll", 200,
               Color{1, 1, 1, 1});
  kit::MakeButton(canvas, "playBtn", {0.5f, 0.5f}, {0, -200}, {560, 190}, "Play", [] {
    CubeMovement::activeLevel = Engine::Current().store().GetInt("currentLevel");
    SceneManager::LoadScene("SampleScene");
  });
  AddMenuAmbience(scene);
  SetStateReporter(nullptr);
}
