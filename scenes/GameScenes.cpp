/*
 * Checks the start options, loads the levels and gives the engine a builder for each of the menu,
 * game, shop and skins scenes. The builders run later, so they share ownership of the level set
 * and of one optional opened level. The game scene's builder reads that optional, while the other
 * three empty it before they build. Failures return false with a message before any scene is
 * registered.
 */
#include "scenes/GameScenes.h"

#include <memory>
#include <optional>

#include "Scripts/Blink.h"
#include "Scripts/ButtonsManager.h"
#include "Scripts/CameraManagement.h"
#include "Scripts/Celebration.h"
#include "Scripts/ChangePlayerScale.h"
#include "Scripts/Chest.h"
#include "Scripts/ColDetector.h"
#include "Scripts/ColorManager2.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/DecorationManager.h"
#include "Scripts/EditorVerdict.h"
#include "Scripts/FewestMoves.h"
#include "Scripts/HintGiver.h"
#include "Scripts/LevelEditor.h"
#include "Scripts/MainMenu.h"
#include "Scripts/MainMenuColors.h"
#include "Scripts/MoveHistory.h"
#include "Scripts/MyLevelsPanel.h"
#include "Scripts/NavigationScript.h"
#include "Scripts/RewardedAds.h"
#include "Scripts/RotateFloatingObject.h"
#include "Scripts/RotatorDownAnimations.h"
#include "Scripts/ShopSystem.h"
#include "Scripts/SkinsManagement.h"
#include "Scripts/SwipeDetection.h"
#include "Scripts/SwipeDetectionSkins.h"
#include "Scripts/Transitions.h"
#include "Scripts/ViewFraming.h"
#include "scenes/EditorFlow.h"
#include "scenes/GameLook.h"
#include "scenes/GameScene.h"
#include "scenes/LevelLibrary.h"
#include "scenes/MenuScene.h"
#include "scenes/SaveNoticeCard.h"
#include "scenes/ShareCode.h"
#include "scenes/ShopScene.h"
#include "scenes/SkinsScene.h"

using namespace platform;

// Statics outlive the scenes that use them, so each class restores its own here. A component that
// gains static state needs its own call in this list, or one test's values leak into the next.
void ResetGameStatics() {
  CubeMovement::ResetStatics();
  ColDetector::ResetStatics();
  SwipeDetection::ResetStatics();
  CameraManagement::ResetStatics();
  ChangePlayerScale::ResetStatics();
  ButtonsManager::ResetStatics();
  ViewFraming::ResetStatics();
  Celebration::ResetStatics();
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
  MoveHistory::ResetStatics();
  HintGiver::ResetStatics();
  FewestMoves::ResetStatics();
  LevelEditor::ResetStatics();
  MyLevelsPanel::ResetStatics();
  EditorVerdict::ResetStatics();
  GameLook::ResetShared();
}

bool RegisterGameScenes(Engine& engine, const GameOptions& options, std::string& error) {
  // With 30 levels, 0 to 29 pass, while -1 and 30 are refused. The check applies even when a share
  // code is given.
  if (options.level < 0 || options.level >= kLevelCount) {
    error = "--level must be a level index from 0 to " + std::to_string(kLevelCount - 1);
    return false;
  }
  auto levels = std::make_shared<LevelSet>();
  if (!LoadLevelSet(engine.config().files, options.levelsDir, *levels, error)) return false;
  // The opened level stays the game scene's while the game scene is built again (the page builds
  // its first scene twice); once another scene is built the player has left it, and the next
  // game scene plays the level the menu selects.
  auto opened = std::make_shared<std::optional<LevelFile>>();
  // The code is decoded into a local first, so a code that can't be read leaves the shared
  // optional empty.
  if (!options.openCode.empty()) {
    LevelFile level;
    if (!DecodeShareCode(options.openCode, level, error)) {
      error = "--open: " + error;
      return false;
    }
    *opened = std::move(level);
  }
  // Set after the last check that can fail. ResetGameStatics puts this static back too, so a reset
  // has to come before registration, not after it.
  CubeMovement::activeLevel = options.level;
  auto editor = std::make_shared<EditorFlow>(engine, opened);
  editor->Register();
  engine.scenes().Register("MMenu", [levels, opened](Scene& scene) {
    opened->reset();
    BuildMenuScene(scene, *levels);
  });
  // An empty optional becomes a null pointer, which makes the game scene play the 30 levels.
  // Otherwise the pointer leads into the shared optional and holds only until another builder
  // resets it.
  engine.scenes().Register("SampleScene", [levels, opened, flow = editor.get()](Scene& scene) {
    BuildGameScene(scene, *levels, *opened ? &**opened : nullptr, flow->LinksForOpened());
  });
  engine.scenes().Register("Shop", [opened](Scene& scene) {
    opened->reset();
    BuildShopScene(scene);
  });
  engine.scenes().Register("Skins", [opened](Scene& scene) {
    opened->reset();
    BuildSkinsScene(scene);
  });
  // Every screen says when progress is not being kept.
  AddSaveNotice(engine);
  // The colour index is kept for the record only: it rides along with the next real save.
  engine.store().MarkRecordOnly("index");
  return true;
}
