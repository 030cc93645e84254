#include "scenes/SkinsScene.h"

#include <memory>
#include <string>

#include "Scripts/SafeArea.h"
#include "Scripts/SkinsManagement.h"
#include "Scripts/SkinsPager.h"
#include "Scripts/SwipeDetectionSkins.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/DebugState.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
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

// The label group over skin `skin`: child 0 its name and rarity, child 1 the select control
// whose child 0 is the control's label. It floats in the scene over its skin.
GameObject* LabelGroup(Scene& scene, int skin, const Ref<SkinsManagement>& screen) {
  GameObject* group = scene.CreateObject("allTexts" + std::to_string(skin));
  auto* rect = group->AddComponent<RectTransform>();
  rect->sizeDelta = {720, 600};
  auto* canvas = group->AddComponent<Canvas>();
  canvas->worldSpace = true;
  canvas->worldUnitsPerUnit = 0.0026f;
  canvas->sortingOrder = 1;

  GameObject* title = kit::MakeRect(group, "SkinName", {0.5f, 1}, {0, -90}, {720, 180});
  kit::AddText(kit::MakeRect(title, "Name", {0.5f, 1}, {0, -50}, {720, 100}), SkinTitle(skin), 84, kWhite);
  kit::AddText(kit::MakeRect(title, "Rarity", {0.5f, 0}, {0, 25}, {720, 60}), RarityText(RarityOf(skin)), 44,
               RarityColor(RarityOf(skin)));

  Button* select = kit::MakeButton(group, "SelectSkin" + std::to_string(skin), {0.5f, 0}, {0, 85}, {400, 124},
                                   "select", [screen, skin] {
                                     if (screen) screen->SelectSkin(skin);
                                   });
  select->gameObject()->FindChild("Text")->GetComponent<Text>()->fontSize = 56;
  return group;
}

}  // namespace

void BuildSkinsScene(Scene& scene) {
  // The screen puts the camera at (0, 1.25, -5.3), level with the middle between a skin and its
  // label, and slides it from skin to skin.
  ShowcaseCameraAndLight(scene, {0, 1.25f, -5.3f}, 0, 60, {55, -25, 0}, 0.45f);

  // The stage the skins stand on, long enough for all eleven three units apart.
  auto stageMat = std::make_shared<Material>("lit", Color{0.24f, 0.21f, 0.44f, 1});
  stageMat->name = "Stage";
  GameObject* stage = scene.CreateObject("Stage");
  stage->transform().SetPosition({15, -0.72f, 0.5f});
  stage->transform().SetLocalScale({40, 0.1f, 4});
  stage->AddComponent<MeshRenderer>(stageMat);

  GameObject* controller = scene.CreateObject("SkinsManagement");
  auto* screen = controller->AddComponent<SkinsManagement>();
  controller->AddComponent<SwipeDetectionSkins>();
  const Ref<SkinsManagement> screenRef(screen);

  GameObject* canvas = kit::MakeCanvas(scene, "Canvas");
  GameObject* header = kit::MakeFill(canvas, "Header");
  header->AddComponent<SafeArea>();
  kit::AddText(kit::MakeRect(header, "Heading", {0.5f, 1}, {0, -160}, {1000, 130}), "Skins", 110, kWhite);
  kit::AddText(kit::MakeRect(header, "Subheading", {0.5f, 1}, {0, -255}, {1000, 60}),
               "Swipe to browse your skins", 44, kSoftWhite);

  // Dots for the owned skins, in the middle of the screen between a label and its skin.
  auto* pager = controller->AddComponent<SkinsPager>();
  pager->dots =
      kit::AddText(kit::MakeRect(header, "Pager", {0.5f, 0.5f}, {0, 40}, {1000, 60}), "", 40, kSoftWhite);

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
