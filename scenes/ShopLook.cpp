/*
 * Shared pieces of the shop's look: colour arithmetic, the coin with an amount beside it, and the
 * camera and light of a showcase. The price tag is laid out in proportion to its font size, so one
 * call serves small and large rows.
 */
#include "scenes/ShopLook.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Rotation.h"
#include "platform/objects/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace shoplook {

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Linear from a at t = 0 to b at t = 1; t is not clamped, so values outside that range overshoot.
Color Mix(Color a, Color b, float t) { return a + (b - a) * t; }

Text* PriceTag(GameObject* row, const std::string& amount, float fontSize, const std::string& labelName) {
  const float coin = fontSize * 1.05f;
  // The coin left of the middle and the amount starting just after it, so that two or three
  // digits sit about centred with it.
  kit::AddImage(kit::MakeRect(row, "Coin", {0.5f, 0.5f}, {-coin * 0.85f, 0}, {coin, coin}), kCoin, "coin");
  // At font size 60 the coin is 63 wide. With rectangles centred on their positions, it ends at
  // about -22 and the label begins at about -13, a gap of 9 that grows with the font.
  Text* label =
      kit::AddText(kit::MakeRect(row, labelName, {0.5f, 0.5f}, {coin * 1.1f, 0}, {coin * 2.6f, coin * 1.2f}),
                   amount, fontSize, kWhite);
  label->alignment = TextAnchor::MiddleLeft;
  return label;
}

GameObject* ShowcaseCameraAndLight(Scene& scene, glm::vec3 position, float pitch, float fieldOfView,
                                   glm::vec3 euler, float shadowStrength) {
  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = kBackground;
  camera->fieldOfView = fieldOfView;
  cameraObject->transform().SetPosition(position);
  // A positive pitch about x tips the view from +z downwards.
  cameraObject->transform().SetRotation(AngleAxis(pitch, {1, 0, 0}));

  GameObject* lightObject = scene.CreateObject("Directional Light");
  lightObject->transform().SetEulerAngles(euler);
  lightObject->AddComponent<Light>()->shadowStrength = shadowStrength;
  return cameraObject;
}

}  // namespace shoplook
