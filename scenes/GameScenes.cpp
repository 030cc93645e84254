#include "scenes/GameScenes.h"

#include <memory>

#include "Scripts/Blink.h"
#include "Scripts/ButtonsManager.h"
#include "Scripts/CameraManagement.h"
#include "Scripts/ChangePlayerScale.h"
#include "Scripts/Chest.h"
#include "Scripts/ColDetector.h"
#include "Scripts/ColorManager2.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/DecorationManager.h"
#include "Scripts/MainMenu.h"
#include "Scripts/MainMenuColors.h"
#include "Scripts/NavigationScript.h"
#include "Scripts/RewardedAds.h"
#include "Scripts/RotateFloatingObject.h"
#include "Scripts/RotatorDownAnimations.h"
#include "Scripts/ShopSystem.h"
#include "Scripts/SkinsManagement.h"
#include "Scripts/SwipeDetection.h"
#include "Scripts/SwipeDetectionSkins.h"
#include "Scripts/Transitions.h"
#include "scenes/GameLook.h"
#include "scenes/GameScene.h"
#include "scenes/LevelLibrary.h"
#include "scenes/MenuScene.h"
#include "scenes/ShopScene.h"
#include "scenes/SkinsScene.h"

using namespace platform;

void ResetGameStatics() {
  CubeMovement::ResetStatics();
  ColDetector::ResetStatics();
  SwipeDetection::ResetStatics();
  CameraManagement::ResetStatics();
  ChangePlayerScale::ResetStatics();
  ButtonsManager::ResetStatics();
  RotatorDownAnimations::ResetStatics();
  RotateFloatingObject::ResetStatics();
  Blink::ResetStatics();
  ShopSystem::ResetStatics();
  SkinsManagement::ResetStatics();
  SwipeDetectionSkins::ResetStatics();
  Chest::ResetStatics();
  MainMenu::ResetStatics();
  MainMenuColors::ResetStatics();
  NavigationScript::ResetStatics();
  Transitions::ResetStatics();
  ColorManager2::ResetStatics();
  DecorationManager::ResetStatics();
  RewardedAds::ResetStatics();
  GameLook::ResetShared();
}

bool RegisterGameScenes(Engine& engine, const GameOptions& options, std::string& error) {
  if (options.level < 0 || options.level >= kLevelCount) {
    error = "--level must be a level index from 0 to " + std::to_string(kLevelCount - 1);
    return false;
  }
  auto levels = std::make_shared<LevelSet>();
  if (!LoadLevelSet(engine.config().files, options.levelsDir, *levels, error)) return false;
  CubeMovement::activeLevel = options.level;
  engine.scenes().Register("MMenu", [levels](Scene& scene) { BuildMenuScene(scene, *levels); });
  engine.scenes().Register("SampleScene", [levels](Scene& scene) { BuildGameScene(scene, *levels); });
  engine.scenes().Register("Shop", [](Scene& scene) { BuildShopScene(scene); });
  engine.scenes().Register("Skins", [](Scene& scene) { BuildSkinsScene(scene); });
  return true;
}
