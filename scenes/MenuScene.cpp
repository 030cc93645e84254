#include "scenes/MenuScene.h"

#include "Scripts/MainMenu.h"
#include "Scripts/MainMenuColors.h"
#include "Scripts/PreviewFraming.h"
#include "Scripts/SafeArea.h"
#include "Scripts/Transitions.h"
#include "Scripts/ViewFraming.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/ControlClicks.h"
#include "scenes/EditorEntry.h"
#include "scenes/GameLayout.h"
#include "scenes/GameLook.h"
#include "scenes/GameState.h"
#include "scenes/GameTemplates.h"
#include "scenes/LevelMarksLook.h"
#include "scenes/MenuAmbience.h"
#include "scenes/NavigationBar.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kInk{0.12f, 0.14f, 0.18f, 1};

// Which way the menu camera looks: at a level from the front and a little to the right, high
// enough to see the paths on top. Where it stands is fitted to each level (PreviewFraming); this
// is only its place before the first one.
constexpr glm::vec3 kCameraPosition{6.3f, 15, -12};
constexpr glm::vec3 kCameraAim{2.1f, -2.6f, 3};

}  // namespace

void BuildMenuScene(Scene& scene, const LevelSet& levels) {
  const GameLook look = GameLook::Make();
  UseControlClicks();

  // Start-up order matters: the level selection creates the bar, then the transitions read
  // "wasPlaying" before the new bar's first focus writes 0. Components start in the order they
  // were made, so the three share one object in that order.
  GameObject* manager = scene.CreateObject("MenuManager");
  auto* menu = manager->AddComponent<MainMenu>();
  auto* transitions = manager->AddComponent<Transitions>();
  auto* colors = manager->AddComponent<MainMenuColors>();
  const Ref<MainMenu> menuRef(menu);
  const Ref<Transitions> transitionsRef(transitions);

  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = Color{0.45f, 0.62f, 0.78f, 1};
  camera->fieldOfView = 69;
  cameraObject->transform().SetPosition(kCameraPosition);
  cameraObject->transform().SetRotation(kit::LookRotation(kCameraAim - kCameraPosition));
  auto* previewFraming = cameraObject->AddComponent<PreviewFraming>();

  GameObject* lightObject = scene.CreateObject("Directional Light");
  lightObject->transform().SetEulerAngles({50, -30, 0});
  lightObject->AddComponent<Light>()->shadowStrength = 0.5f;

  // --- interface -----------------------------------------------------------------------------
  GameObject* canvas = kit::MakeCanvas(scene, "Canvas");

  // The level selection and the play control, faded as one, inside the safe area.
  GameObject* main = kit::MakeFill(canvas, "mainCanv");
  auto* mainGroup = main->AddComponent<CanvasGroup>();
  main->AddComponent<SafeArea>();

  // The title and the tagline over a soft shadow of themselves, and the level number on a faint
  // dark pill, as in the game, so the white letters read on the palette's palest skies too.
  const Color shade{0, 0, 0, 0.22f};
  kit::AddText(kit::MakeRect(main, "TitleShadow", {0.5f, 1}, {4, -261}, {1000, 170}), "Dimroll", 150, shade);
  kit::AddText(kit::MakeRect(main, "Title", {0.5f, 1}, {0, -255}, {1000, 170}), "Dimroll", 150, kWhite);
  kit::AddText(kit::MakeRect(main, "TaglineShadow", {0.5f, 1}, {2, -359}, {1000, 70}),
               "Roll the cube. Flip the view.", 46, shade);
  GameObject* tagline = kit::MakeRect(main, "Tagline", {0.5f, 1}, {0, -355}, {1000, 70});
  kit::AddText(tagline, "Roll the cube. Flip the view.", 46, kWhite);

  kit::AddImage(kit::MakeRect(main, "levelBadge", {0.5f, 0}, {0, 680}, {460, 130}), Color{0, 0, 0, 0.16f},
                "rounded");
  GameObject* levelDisplay = kit::MakeRect(main, "levelDisplay", {0.5f, 0}, {0, 680}, {560, 120});
  auto* levelLabel = kit::AddText(levelDisplay, "Level: 1", 88, kWhite);
  AddLevelMarks(main, *manager, levels);

  auto* leftArr = kit::MakeButton(main, "leftArr", {0, 0}, {130, 680}, {170, 170}, "",
                                  [menuRef] { if (menuRef) menuRef->MoveLevelDown(); }, "circle");
  auto* rightArr = kit::MakeButton(main, "rightArr", {1, 0}, {-130, 680}, {170, 170}, "",
                                   [menuRef] { if (menuRef) menuRef->MoveLevelUp(); }, "circle");
  for (auto [arrow, glyph] : {std::pair{leftArr, "\u25C0"}, std::pair{rightArr, "\u25B6"}})
    kit::AddText(kit::MakeFill(arrow->gameObject(), "Text"), glyph, 64, kInk);

  auto* playBtn = kit::MakeButton(main, "playBtn", {0.5f, 0}, {0, 465}, {620, 190}, "PLAY",
                                  [transitionsRef] { if (transitionsRef) transitionsRef->StartTransition(); });
  playBtn->gameObject()->GetComponent<Image>()->color = kWhite;
  AddEditorEntry(main);

  // The full-screen cover in the background colour: opaque on arrival, faded out; faded in
  // before the shop or the skins screen replaces the menu.
  GameObject* cover = kit::MakeFill(canvas, "backgroundImage");
  auto* coverImage = kit::AddImage(cover, camera->backgroundColor);
  cover->AddComponent<CanvasGroup>();
  cover->SetActive(false);

  // --- components ----------------------------------------------------------------------------
  const TemplateRef marker = MakeRotatorMarkerTemplate(look);
  for (int i = 0; i < kLevelCount; ++i)
    menu->allLevels.push_back(MakeLevelTemplate(levels[static_cast<std::size_t>(i)], i, look, marker));
  menu->levelDisplay = levelLabel;
  menu->leftArr = leftArr;
  menu->rightArr = rightArr;
  menu->playBtn = playBtn;
  menu->navigationBar = MakeNavigationBarTemplate();

  // The preview as large as the game's first view of the level, between the tagline and the
  // level selection's controls.
  previewFraming->menu = menuRef;
  previewFraming->above = tagline->GetComponent<RectTransform>();
  previewFraming->below = leftArr->gameObject()->GetComponent<RectTransform>();
  previewFraming->menuFieldOfView = camera->fieldOfView;
  previewFraming->gameView = {kit::LookRotation(gamelayout::kFirstViewDirection), false, gamelayout::kViewFieldOfView};
  previewFraming->gamePanelTop = gamelayout::kPanelTop;
  previewFraming->gameTopRowBottom = gamelayout::kTopRowBottom;
  previewFraming->gameFill = ViewFraming::kFill;

  transitions->mainCanv = mainGroup;
  transitions->playerMat = look.player;
  transitions->backgroundImage = cover;

  colors->fogMaterial = look.block;
  colors->img3 = coverImage;

  // The menu's ambience: clouds (tinted by the colour drift), decoration, frame rate, adverts.
  const MenuAmbience ambience = AddMenuAmbience(scene);
  colors->cloudsMat = ambience.cloudMat;

  RegisterGameState();
}
