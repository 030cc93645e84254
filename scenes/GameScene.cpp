#include "scenes/GameScene.h"

#include "Scripts/Blink.h"
#include "Scripts/ButtonsManager.h"
#include "Scripts/CameraManagement.h"
#include "Scripts/CloudGenerator.h"
#include "Scripts/ColDetector.h"
#include "Scripts/ColorManager2.h"
#include "Scripts/DynamicButtonColor.h"
#include "Scripts/HudDimmer.h"
#include "Scripts/InterstitialAds.h"
#include "Scripts/PauseMenu.h"
#include "Scripts/RotatorDownAnimations.h"
#include "Scripts/SafeArea.h"
#include "Scripts/SwipeDetection.h"
#include "Scripts/ViewFraming.h"
#include "platform/animation/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/CelebrationLook.h"
#include "scenes/ControlClicks.h"
#include "scenes/GameGuidance.h"
#include "scenes/GameLayout.h"
#include "scenes/GameLook.h"
#include "scenes/GamePalette.h"
#include "scenes/GameState.h"
#include "scenes/GameTemplates.h"
#include "scenes/PlayAids.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace {

const Color kInk{0.13f, 0.15f, 0.20f, 1};
const Color kWhite{1, 1, 1, 1};

// A camera that follows the cube from `offset`, looking along `direction`.
GameObject* MakeVirtualCamera(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 offset,
                              glm::vec3 direction, bool orthographic, float lens, int priority) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* cam = o->AddComponent<VirtualCamera>();
  cam->priority = priority;
  cam->followOffset = offset;
  cam->orthographic = orthographic;
  if (orthographic)
    cam->orthographicSize = lens;
  else
    cam->fieldOfView = lens;
  o->transform().SetRotation(kit::LookRotation(direction));
  return o;
}

AnimationClip FadeClip(const std::string& path, std::vector<Keyframe> keys, float length) {
  AnimationClip clip;
  clip.name = "fade";
  clip.length = length;
  AnimationTrack track;
  track.path = path;
  track.property = AnimatedProperty::Alpha;
  track.keys = std::move(keys);
  clip.tracks.push_back(std::move(track));
  return clip;
}

}  // namespace

void BuildGameScene(Scene& scene, const LevelSet& levels, const LevelFile* opened,
                    const OpenedLevelLinks& links) {
  const GameLook look = GameLook::Make();
  UseControlClicks();

  // --- world ---------------------------------------------------------------------------------
  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = Color{0.62f, 0.78f, 0.90f, 1};
  camera->fieldOfView = 40;
  cameraObject->AddComponent<CameraRig>()->blendTime = 1;

  GameObject* lightObject = scene.CreateObject("Directional Light");
  lightObject->transform().SetEulerAngles({50, -30, 0});
  auto* light = lightObject->AddComponent<Light>();
  light->shadowStrength = 0.5f;

  scene.CreateObject("Levels");

  // The four view cameras in their two groups, and the transition camera. All follow the cube;
  // their places, lenses and dead zones are fitted to each level as it is built (ViewFraming), so
  // that the level fills the free part of the screen, centred. The 3D cameras look down at a
  // third of a right angle, from a little to the side; the offsets here are only a start.
  using gamelayout::kFirstViewDirection;
  using gamelayout::kViewFieldOfView;
  GameObject* cameras = scene.CreateObject("Cameras");
  GameObject* axis0 = scene.CreateObject("axis0", cameras);
  GameObject* x3d = MakeVirtualCamera(scene, axis0, "x3d", {3.80f, 23.89f, -40.41f}, kFirstViewDirection, false,
                                      kViewFieldOfView, 10);
  GameObject* x2d = MakeVirtualCamera(scene, axis0, "x2d", {0, -1.41f, -30}, {0, 0, 1}, true, 15.21f, 10);
  GameObject* axis1 = scene.CreateObject("axis1", cameras);
  GameObject* z3d = MakeVirtualCamera(scene, axis1, "z3d", {-42.75f, 25.29f, -15.19f}, {19, -12.5f, 7}, false,
                                      kViewFieldOfView, 10);
  GameObject* z2d = MakeVirtualCamera(scene, axis1, "z2d", {-30, -1.41f, 0}, {1, 0, 0}, true, 15.21f, 10);
  z2d->SetActive(false);
  // The transition camera stands on the 3D camera's line of sight to the cube, further back: the
  // scene opens by moving in on the level, and closes by drawing away from it.
  GameObject* transitionCam = MakeVirtualCamera(scene, cameras, "transitionCam", {5.3f, 33.4f, -56.6f},
                                                kFirstViewDirection, false, kViewFieldOfView, 20);

  // The game's components; their scene values are filled in below, before they wake.
  GameObject* manager = scene.CreateObject("GameManager");
  auto* cameraManagement = manager->AddComponent<CameraManagement>();
  auto* level = manager->AddComponent<ColDetector>();
  auto* framing = manager->AddComponent<ViewFraming>();
  manager->AddComponent<SwipeDetection>();
  auto* buttons = manager->AddComponent<ButtonsManager>();
  auto* pause = manager->AddComponent<PauseMenu>();
  auto* blink = manager->AddComponent<Blink>();
  auto* palette = manager->AddComponent<ColorManager2>();
  auto* buttonColor = manager->AddComponent<DynamicButtonColor>();
  auto* dimmer = manager->AddComponent<HudDimmer>();
  scene.CreateObject("Adverts")->AddComponent<InterstitialAds>();
  const Ref<CameraManagement> cameraRef(cameraManagement);
  const Ref<ColDetector> levelRef(level);
  const Ref<PauseMenu> pauseRef(pause);

  // --- interface -----------------------------------------------------------------------------
  GameObject* canvas = kit::MakeCanvas(scene, "Canvas");
  // The level number and the controls stay clear of notches and system bars; the curtains,
  // backdrops and the cover below still cover the whole screen.
  GameObject* safeFrame = kit::MakeFill(canvas, "SafeFrame");
  safeFrame->AddComponent<SafeArea>();

  // The level number on a faint dark pill, so the white figures read on the palette's light skies.
  kit::AddImage(kit::MakeRect(safeFrame, "levelBadge", {0.5f, 1}, {0, -gamelayout::kTopRowCentre}, {260, 130}),
                Color{0, 0, 0, 0.16f}, "rounded");
  GameObject* levelDisplay = kit::MakeRect(safeFrame, "levelDisplay", {0.5f, 1}, {0, -gamelayout::kTopRowCentre},
                                           {600, gamelayout::kNumberHeight});
  auto* levelLabel = kit::AddText(levelDisplay, "1", 110, kWhite);

  GameObject* controls = kit::MakeRect(safeFrame, "controls", {0.5f, 0}, {0, gamelayout::kPanelCentre},
                                       {1080, gamelayout::kPanelHeight});
  auto* controlsGroup = controls->AddComponent<CanvasGroup>();
  GameObject* controlsAnim = kit::MakeFill(controls, "Controls");
  auto* collectAnim = controlsAnim->AddComponent<Animator>();

  auto* button1 = kit::MakeButton(controlsAnim, "button1", {0.5f, 0.5f}, {-390, 0}, {210, 210}, "",
                                  [cameraRef] { if (cameraRef) cameraRef->ChangeAxis(); }, "axis");
  // A filled key: its "3D" / "2D" label takes the background colour, cut out of the key's face.
  auto* button2 = kit::MakeButton(controlsAnim, "button2", {0.5f, 0.5f}, {-130, 0}, {170, 170}, "",
                                  [cameraRef] { if (cameraRef) cameraRef->ChangePerspective(); }, "rounded");
  GameObject* perspectiveDisplay = kit::MakeFill(button2->gameObject(), "perspectiveDisplay");
  auto* perspectiveLabel = kit::AddText(perspectiveDisplay, "3D", 84, kInk);
  auto* button3 = kit::MakeButton(controlsAnim, "button3", {0.5f, 0.5f}, {130, 0}, {210, 210}, "",
                                  [levelRef] { if (levelRef) levelRef->PutRotatorDown(); }, "rotator");
  GameObject* rotatorDisplay = kit::MakeRect(button3->gameObject(), "rotatorDisplay", {1, 1}, {-20, -20}, {90, 90});
  auto* rotatorBadge = kit::AddImage(rotatorDisplay, kInk, "circle");
  auto* rotatorLabel = kit::AddText(kit::MakeFill(rotatorDisplay, "Text"), "0", 56, kWhite);
  auto* button4 = kit::MakeButton(controlsAnim, "button4", {0.5f, 0.5f}, {390, 0}, {210, 210}, "",
                                  [levelRef] { if (levelRef) levelRef->Forklift(); }, "forklift");
  GameObject* forkliftDisplay = kit::MakeRect(button4->gameObject(), "forkliftDisplay", {1, 1}, {-20, -20}, {90, 90});
  auto* forkliftBadge = kit::AddImage(forkliftDisplay, kInk, "circle");
  auto* forkliftLabel = kit::AddText(kit::MakeFill(forkliftDisplay, "Text"), "0", 56, kWhite);
  {
    // A pick-up makes the rotator button jump.
    AnimationClip pulse;
    pulse.name = "collect";
    pulse.length = 0.35f;
    AnimationTrack track;
    track.path = "button3";
    track.property = AnimatedProperty::LocalScale;
    track.keys = {{0, {1, 1, 1}}, {0.12f, {1.25f, 1.25f, 1}}, {0.35f, {1, 1, 1}}};
    pulse.tracks.push_back(track);
    collectAnim->AddClip("collect", pulse);
  }

  auto* pauseButton = kit::MakeButton(safeFrame, "pauseButton", {1, 1}, {-120, -gamelayout::kTopRowCentre},
                                      {150, 150}, "",
                                      [pauseRef] { if (pauseRef) pauseRef->OpenPauseMenu(); }, "pause");
  pauseButton->gameObject()->SetActive(false);  // shown from the second level on

  // The level change: the finished and the next level's numbers over a curtain.
  GameObject* levelChange = kit::MakeFill(canvas, "transition");
  auto* levelChangeGroup = levelChange->AddComponent<CanvasGroup>();
  levelChangeGroup->alpha = 0;
  levelChangeGroup->blocksRaycasts = false;
  auto* levelChangeImage = kit::AddImage(levelChange, Color{0.10f, 0.12f, 0.16f, 0.85f});
  // A pale card under the numbers: they are a shade of the screen's own colour, and the card
  // lifts the screen around them so they read in every palette entry.
  // Under the numbers, the moves the level took and what its finish earned (scenes/PlayAids).
  kit::AddImage(kit::MakeRect(levelChange, "card", {0.5f, 0.5f}, {0, -40}, {900, 500}), Color{1, 1, 1, 0.45f},
                "rounded");
  auto* currentLevelLabel = kit::AddText(
      kit::MakeRect(levelChange, "currentLevel", {0.5f, 0.5f}, {-220, 70}, {300, 240}), "1", 180, kWhite);
  kit::AddText(kit::MakeRect(levelChange, "Arrow", {0.5f, 0.5f}, {0, 70}, {160, 240}), ">", 150,
               Color{0.13f, 0.15f, 0.20f, 0.55f});
  auto* nextLevelLabel = kit::AddText(
      kit::MakeRect(levelChange, "nextLevel", {0.5f, 0.5f}, {220, 70}, {300, 240}), "2", 180, kWhite);
  auto* transitionAnim = levelChange->AddComponent<Animator>();
  transitionAnim->AddClip("start", FadeClip("", {{0, {0, 0, 0}}, {0.3f, {1, 0, 0}}, {1.2f, {1, 0, 0}}, {1.6f, {0, 0, 0}}}, 1.6f));

  // The end of the game, with a way back to the menu.
  GameObject* gameEnd = kit::MakeFill(canvas, "gameEndAnim");
  auto* gameEndGroup = gameEnd->AddComponent<CanvasGroup>();
  gameEndGroup->alpha = 0;
  kit::AddImage(gameEnd, Color{0.10f, 0.12f, 0.16f, 0.92f});
  kit::AddText(kit::MakeRect(gameEnd, "Title", {0.5f, 0.5f}, {0, 300}, {1000, 200}), "Well rolled!", 120, kWhite);
  kit::AddText(kit::MakeRect(gameEnd, "Subtitle", {0.5f, 0.5f}, {0, 130}, {1000, 120}),
               !opened          ? "You have finished all 30 levels."
               : links.ownLevel ? "You have finished your level."
                                : "You have finished this shared level.",
               56, kWhite);
  // A shared level may be played again from its card; the campaign's end leads only to the menu.
  const float menuX = !opened ? 0.0f : links.edit ? 300.0f : 150.0f;  // room for "Edit" between
  if (opened)
    kit::MakeButton(gameEnd, "PlayAgain", {0.5f, 0.5f}, {-menuX, -200}, {260, 170}, "Again", [levelRef] {
      if (levelRef) levelRef->PlayAgain();
    });
  kit::MakeButton(gameEnd, "LeaveToMainMenu", {0.5f, 0.5f}, {menuX, -200}, {opened ? 260.0f : 520.0f, 170},
                  "Menu", [pauseRef] {
                    if (pauseRef) pauseRef->LeaveToMainMenu();
                  });
  auto* gameEndAnimator = gameEnd->AddComponent<Animator>();
  gameEndAnimator->AddClip("start", FadeClip("", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}, 1));
  gameEnd->SetActive(false);

  // A finished level's celebration, over the cards.
  BuildCelebration(canvas);

  // The pause menu: a backdrop and a circle holding the menu's controls.
  GameObject* bgPanel = kit::MakeFill(canvas, "bgPanel");
  auto* bgImage = kit::AddImage(bgPanel, Color{0, 0, 0, 0});
  GameObject* pauseMenuObject = kit::MakeFill(canvas, "pauseMenu");
  GameObject* circle = kit::MakeRect(pauseMenuObject, "pauseMenuCircle", {0.5f, 0.5f}, {0, 0}, {0, 0});
  kit::AddImage(circle, Color{0.97f, 0.97f, 0.98f, 1}, "circle");
  auto* circleRect = circle->GetComponent<RectTransform>();
  kit::AddText(kit::MakeRect(circle, "Title", {0.5f, 0.5f}, {0, 300}, {700, 120}), "Paused", 96, kInk);
  // Closed as the shop's pop-up is: a cross on a faint round face, in the circle's ink, inside
  // the circle's edge.
  Button* close = kit::MakeButton(circle, "ClosePauseMenu", {0.5f, 0.5f}, {290, 290}, {130, 130}, "",
                                  [pauseRef] { if (pauseRef) pauseRef->ClosePauseMenu(); }, "circle");
  close->gameObject()->GetComponent<Image>()->color = Color{kInk.r, kInk.g, kInk.b, 0.08f};
  kit::AddText(kit::MakeFill(close->gameObject(), "Text"), "\u2715", 60, kInk);
  kit::MakeButton(circle, "Restart", {0.5f, 0.5f}, {0, 120}, {560, 150}, "Restart",
                  [pauseRef] { if (pauseRef) pauseRef->Restart(); });
  const bool editable = opened && links.edit;  // "Edit" beside "Menu"
  kit::MakeButton(circle, "LeaveToMainMenu", {0.5f, 0.5f}, {editable ? -145.0f : 0.0f, -60},
                  {editable ? 270.0f : 560.0f, 150}, "Menu", [pauseRef] {
                    if (pauseRef) pauseRef->LeaveToMainMenu();
                  });
  if (opened) AddEditControls(gameEnd, circle, links);
  auto* soundButton = kit::MakeButton(circle, "SoundOnOff", {0.5f, 0.5f}, {-220, -250}, {170, 170}, "",
                                      [pauseRef] { if (pauseRef) pauseRef->SoundOnOff(); }, "sound");
  soundButton->gameObject()->GetComponent<Image>()->color = kInk;  // dark icons on the light circle
  GameObject* soundDisabled = kit::MakeFill(soundButton->gameObject(), "soundDisabled");
  kit::AddImage(soundDisabled, Color{0.85f, 0.25f, 0.25f, 1}, "strike");
  soundDisabled->SetActive(false);
  kit::MakeButton(circle, "RateGame", {0.5f, 0.5f}, {220, -250}, {170, 170}, "",
                  [pauseRef] { if (pauseRef) pauseRef->RateGame(); }, "star")
      ->gameObject()->GetComponent<Image>()->color = kInk;

  GameObject* coverImg = kit::MakeFill(canvas, "coverImg");
  kit::AddImage(coverImg, Color{0, 0, 0, 1});

  // --- the placement flash ---------------------------------------------------------------------
  GameObject* flash = scene.CreateObject("RotatorFlash");
  flash->AddComponent<MeshRenderer>(look.flash, MeshKind::Quad);
  flash->transform().SetRotation(AngleAxis(90, glm::vec3(1, 0, 0)));
  flash->AddComponent<AudioSource>()->clip = "flash";
  flash->AddComponent<RotatorDownAnimations>()->mat = look.flash;

  // --- components ----------------------------------------------------------------------------
  const TemplateRef marker = MakeRotatorMarkerTemplate(look);
  cameraManagement->axis = {axis0, axis1};
  cameraManagement->x3d = x3d;
  cameraManagement->x2d = x2d;
  cameraManagement->z3d = z3d;
  cameraManagement->z2d = z2d;
  cameraManagement->transitionCam = transitionCam;
  cameraManagement->perspectiveDisplay = perspectiveLabel;
  cameraManagement->directionalLight = light;
  cameraManagement->coverImg = coverImg;

  for (int i = 0; i < kLevelCount; ++i) {
    const LevelFile& file = levels[static_cast<std::size_t>(i)];
    level->cubes.push_back(MakeLevelTemplate(file, i, look, marker));
    if (file.rotators) level->rotatorStocks[static_cast<std::size_t>(i)] = *file.rotators;
    if (file.forklifts) level->forkliftStocks[static_cast<std::size_t>(i)] = *file.forklifts;
  }
  if (opened) {
    constexpr auto slot = static_cast<std::size_t>(ColDetector::kOpenedLevelSlot);
    level->openedLevel = MakeLevelTemplate(*opened, ColDetector::kOpenedLevelSlot, look, marker);
    level->rotatorStocks[slot] = opened->rotators.value_or(0);
    level->forkliftStocks[slot] = opened->forklifts.value_or(0);
  }
  level->player = MakePlayerTemplate(look);
  level->rotatorImage = marker;
  level->transition = transitionAnim;
  level->gameEndAnim = gameEndAnimator;
  level->levelDisplay = levelLabel;
  level->currentLevel = currentLevelLabel;
  level->nextLevel = nextLevelLabel;
  level->rotatorDisplay = rotatorLabel;
  level->forkliftDisplay = forkliftLabel;

  framing->views = {x3d, x2d, z3d, z2d};
  framing->transitionCam = transitionCam;
  framing->panel = controls->GetComponent<RectTransform>();
  framing->levelNumber = levelDisplay->GetComponent<RectTransform>();

  buttons->x2d = x2d;
  buttons->z2d = z2d;
  buttons->pauseButton = pauseButton->gameObject();
  buttons->button1 = button1;
  buttons->button2 = button2;
  buttons->button3 = button3;
  buttons->button4 = button4;
  buttons->controls = controlsGroup;

  pause->pauseMenuCircle = circleRect;
  pause->pauseMenu = pauseMenuObject;
  pause->bgPanel = bgPanel;
  pause->soundDisabled = soundDisabled;

  // The control panel and the pause button fade with the pause menu's backdrop (each through a
  // fade group of its own: the panel's opening fade keeps `controls` to itself).
  dimmer->backdrop = bgImage;
  dimmer->controls.emplace_back(controlsAnim->AddComponent<CanvasGroup>());
  dimmer->controls.emplace_back(pauseButton->gameObject()->AddComponent<CanvasGroup>());

  AddPlayAids({manager, canvas, safeFrame, levelChange, gameEnd, button1->gameObject(), button2->gameObject(),
              button3->gameObject(), button4->gameObject(), dimmer},
             look, levels, opened);

  blink->myMat = look.marker;
  blink->playerMat = look.player;

  const GamePalette colours = GameScenePalette();
  palette->fogColors = colours.fogColors;
  palette->cubeColors = colours.cubeColors;
  palette->fogMaterial = look.block;
  palette->hollowMaterial = look.hollow;
  palette->backgroundMaterial = look.background;
  palette->levelFinishedFade = levelChangeImage;
  palette->levelFinishedText = currentLevelLabel;
  palette->levelFinishedText2 = nextLevelLabel;
  palette->btntext1 = perspectiveLabel;
  palette->btntext2 = rotatorLabel;
  palette->btntext3 = forkliftLabel;

  // The control buttons, and the count badges on two of them, in one readable colour.
  for (Button* b : {button1, button2, button3, button4, pauseButton})
    buttonColor->buttons.emplace_back(b->gameObject()->GetComponent<Image>());
  buttonColor->buttons.emplace_back(rotatorBadge);
  buttonColor->buttons.emplace_back(forkliftBadge);

  GameObject* backdrop = scene.CreateObject("Backdrop");
  backdrop->AddComponent<MeshRenderer>(look.background, MeshKind::Quad)->castShadows = false;

  // The first-time hints and the rest of what teaches the game.
  AddGuidance(scene,
              {manager, {button1, button2, button3, button4}, perspectiveLabel, pauseButton,
               pauseMenuObject, circle, gameEnd, coverImg, levelChangeGroup, controlsGroup, pause, palette},
              opened);

  // Soft clouds drifting over the level.
  scene.CreateObject("Clouds")->AddComponent<CloudGenerator>()->cloudMat = look.cloud;

  RegisterGameState();
}
