#include "scenes/SkinsScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "Scripts/SafeArea.h"
#include "Scripts/SkinsManagement.h"
#include "Scripts/SkinsPager.h"
#include "Scripts/SkinsTally.h"
#include "Scripts/SwipeDetectionSkins.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/DebugState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/ControlClicks.h"
#include "scenes/GameLook.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopLook.h"
#include "scenes/SkinTemplates.h"

using namespace platform;
using namespace shoplook;

namespace {

Color RarityColor(SkinRarity rarity) {
  switch (rarity) {
    case SkinRarity::Rare:
      return kRare;
    case SkinRarity::Epic:
      return kEpic;
    default:
      return kCommon;
  }
}

// How the camera sees the skins: from its place at (0, 1.25, -5.3), tipped down so that the skin
// in view, its label over it and the dots under it stand as one card in the middle of the screen,
// between the heading and the navigation bar, and close enough that the skin fills the width of
// a narrow phone without its turntable reaching the edges.
constexpr glm::vec3 kCameraPosition{0, 1.25f, -5.3f};
constexpr float kCameraPitch = 12;
constexpr float kFieldOfView = 52;
constexpr float kReferenceHeight = 2340;

// World units per canvas unit for a world-space canvas facing the camera `depth` ahead of it,
// so that one canvas unit there is one pixel of the 1080 x 2340 reference screen, like the
// screen's own interface: the labels read at the same size as the heading on every phone.
float UnitsAt(float depth) { return 2 * depth * std::tan(glm::radians(kFieldOfView) / 2) / kReferenceHeight; }

// How far ahead of the camera a label group's anchor (3n, 2.5, 0) stands, once the camera has
// come to its skin.
float LabelDepth() {
  const float pitch = glm::radians(kCameraPitch);
  return glm::dot(glm::vec3(0, 2.5f, 0) - kCameraPosition, glm::vec3(0, -std::sin(pitch), std::cos(pitch)));
}

// The label group over skin `skin`: child 0 its name and rarity, child 1 the select control
// whose child 0 is the control's label. It faces the camera, so it is laid out undistorted. Its
// rectangle is centred on its anchor, which the tipped camera sees at the top of the screen; the
// name, the rarity and the control stand close together at the bottom of it, right over the
// skin, so they read as the skin's own caption rather than float between heading and skin.
GameObject* LabelGroup(Scene& scene, int skin, const Ref<SkinsManagement>& screen) {
  GameObject* group = scene.CreateObject("allTexts" + std::to_string(skin));
  group->transform().SetRotation(AngleAxis(kCameraPitch, {1, 0, 0}));
  auto* rect = group->AddComponent<RectTransform>();
  rect->sizeDelta = {720, 1738};
  auto* canvas = group->AddComponent<Canvas>();
  canvas->worldSpace = true;
  canvas->worldUnitsPerUnit = UnitsAt(LabelDepth());
  canvas->sortingOrder = 1;

  GameObject* title = kit::MakeRect(group, "SkinName", {0.5f, 0}, {0, 236}, {720, 170});
  kit::AddText(kit::MakeRect(title, "Name", {0.5f, 1}, {0, -50}, {720, 100}), SkinTitle(skin), 84, kWhite);
  kit::AddText(kit::MakeRect(title, "Rarity", {0.5f, 0}, {0, 30}, {720, 60}), RarityText(RarityOf(skin)), 44,
               RarityColor(RarityOf(skin)));

  Button* select = kit::MakeButton(group, "SelectSkin" + std::to_string(skin), {0.5f, 0}, {0, 72}, {400, 124},
                                   "select", [screen, skin] {
                                     if (screen) screen->SelectSkin(skin);
                                   });
  select->gameObject()->FindChild("Text")->GetComponent<Text>()->fontSize = 56;
  return group;
}

}  // namespace

void BuildSkinsScene(Scene& scene) {
  UseControlClicks();
  // The screen puts the camera at its place and slides it from skin to skin.
  GameObject* camera =
      ShowcaseCameraAndLight(scene, kCameraPosition, kCameraPitch, kFieldOfView, {55, -25, 0}, 0.45f);

  // The stage the skins stand on, long enough for all eleven three units apart; its top is where
  // the turntables' feet are, and it runs on under the navigation bar to the foot of the screen.
  auto stageMat = std::make_shared<Material>("lit", Color{0.24f, 0.21f, 0.44f, 1});
  stageMat->name = "Stage";
  GameObject* stage = scene.CreateObject("Stage");
  stage->transform().SetPosition({15, -0.778f, -0.5f});
  stage->transform().SetLocalScale({40, 0.1f, 6});
  stage->AddComponent<MeshRenderer>(stageMat);

  GameObject* controller = scene.CreateObject("SkinsManagement");
  auto* screen = controller->AddComponent<SkinsManagement>();
  controller->AddComponent<SwipeDetectionSkins>();
  const Ref<SkinsManagement> screenRef(screen);

  GameObject* canvas = kit::MakeCanvas(scene, "Canvas");
  GameObject* header = kit::MakeFill(canvas, "Header");
  header->AddComponent<SafeArea>();
  kit::AddText(kit::MakeRect(header, "Heading", {0.5f, 1}, {0, -160}, {1000, 130}), "Skins", 110, kWhite);
  // How much of the collection is owned, and where the rest comes from.
  auto* tally = controller->AddComponent<SkinsTally>();
  tally->count = kit::AddText(kit::MakeRect(header, "Subheading", {0.5f, 1}, {0, -255}, {1000, 60}),
                              "Swipe to browse your skins", 44, kSoftWhite);
  tally->note =
      kit::AddText(kit::MakeRect(header, "SkinsNote", {0.5f, 1}, {0, -315}, {1000, 50}), "", 38, kGoldText);

  // Dots for the owned skins, just under the skin in view: a canvas that travels with the camera,
  // so that on every screen it stays where the skin and its label are seen, scaled with them.
  constexpr float kPagerDepth = 5;
  constexpr float kPagerBelowMiddle = 597;  // reference pixels
  GameObject* pagerCanvas = scene.CreateObject("Pager", camera);
  pagerCanvas->transform().SetLocalPosition({0, -kPagerBelowMiddle * UnitsAt(kPagerDepth), kPagerDepth});
  pagerCanvas->AddComponent<RectTransform>()->sizeDelta = {1000, 60};
  auto* pagerRoot = pagerCanvas->AddComponent<Canvas>();
  pagerRoot->worldSpace = true;
  pagerRoot->worldUnitsPerUnit = UnitsAt(kPagerDepth);
  pagerRoot->sortingOrder = 1;
  auto* pager = controller->AddComponent<SkinsPager>();
  pager->dots = kit::AddText(pagerCanvas, "", 40, kSoftWhite);

  screen->allSkins = MakeShowcaseTemplates(MakeSkinTemplates(GameLook::PlayerMaterial()));
  for (int i = 0; i < kSkinCount; ++i)
    screen->allTexts[static_cast<std::size_t>(i)] = LabelGroup(scene, i, screenRef);

  // The cover over the screen, in the background colour, that fades it in and out; under the
  // navigation bar, so the bar stays in view and usable while screens change.
  GameObject* cover = kit::MakeCanvas(scene, "secondCanv", 5);
  kit::AddImage(cover, kBackground);
  screen->secondCanv = cover->AddComponent<CanvasGroup>();

  SetStateReporter(nullptr);
}
