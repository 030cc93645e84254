/*
 * Assembles the editor scene in one pass: first the world objects and their materials, then the
 * touch controls on a canvas, and last the wiring that hands both to the components on one manager
 * object. Buttons do no editing themselves; they call the editor or an overlay panel through a
 * Ref, testing it first. The components get the objects they drive through public fields, so a
 * control added here does nothing until it is given a listener or assigned to such a field.
 * Materials are shared pointers, so a colour set on one shows on everything drawn with it.
 */
#include "scenes/EditorScene.h"

#include "Scripts/ColorManager2.h"
#include "Scripts/EditorCamera.h"
#include "Scripts/EditorControls.h"
#include "Scripts/EditorVerdict.h"
#include "Scripts/LevelEditor.h"
#include "Scripts/MyLevelsPanel.h"
#include "Scripts/NameKeyboard.h"
#include "Scripts/SafeArea.h"
#include "Scripts/SharePanel.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/EditorLevels.h"
#include "scenes/EditorPanels.h"
#include "scenes/GameLook.h"
#include "scenes/GamePalette.h"
#include "scenes/GameState.h"
#include "scenes/GameTemplates.h"
#include "scenes/SceneKit.h"
#include "scenes/ShareCode.h"

using namespace platform;

namespace {

const Color kInk{0.13f, 0.15f, 0.20f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kPanel{1, 1, 1, 0.80f};

// Both strings must be non-null: the palette loop reads their first character to tell whether
// there is something to draw.
struct ToolLook {
  Color face;
  const char* glyph;   // drawn on the swatch, or ""
  const char* sprite;  // an icon drawn on the swatch, or ""
};

// The palette's swatches in the pieces' own colours.
ToolLook LookOf(EditorTool tool, const GameLook& look) {
  // The colours are copied out of the materials once, while the scene is built. A swatch therefore
  // does not follow a later change of its material by itself; Block's face is the one handed on to
  // the controls, as blockSwatch.
  switch (tool) {
    case EditorTool::Select:
      return {Color{0.90f, 0.92f, 0.96f, 1}, "\u2B1A", ""};
    case EditorTool::Block:
      return {look.block->GetColor("_ColorHigh"), "", ""};
    case EditorTool::Hollow:
      return {Color{0.16f, 0.17f, 0.20f, 1}, "\u25A2", ""};
    case EditorTool::Rotator:
      return {look.rotator->GetColor("_ColorHigh"), "", "rotator"};
    case EditorTool::Pickup:
      return {Color{0.90f, 0.97f, 0.95f, 1}, "\u25C6", ""};
    case EditorTool::Spawn:
      return {look.block->GetColor("_ColorHigh"), "\u25A0", ""};
    case EditorTool::Finish:
      return {look.finish->GetColor("_ColorHigh"), "\u2691", ""};
  }
  // Reached by a value with no case above, which the palette loop's cast from int could produce:
  // it gets a plain white swatch.
  return {kWhite, "", ""};
}

// Asked only for tools that have a glyph, so Block and Rotator never get here. Hollow needs a pale
// glyph because its face is nearly black, where the default ink would not show.
Color GlyphColour(EditorTool tool, const GameLook& look) {
  switch (tool) {
    case EditorTool::Hollow:
      return Color{0.85f, 0.88f, 0.95f, 1};
    case EditorTool::Pickup:
      return look.collectible->color;
    case EditorTool::Spawn:
      return Color{0.47f, 0.36f, 0.92f, 1};  // the start cube's own
    default:
      return kInk;
  }
}

// The button itself is made with an empty caption and gets its own "Text" child instead, which
// lets the caller choose the font size. Positions count from the middle of the parent.
Button* CaptionButton(GameObject* parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                      const std::string& caption, std::function<void()> onClick, float fontSize = 50) {
  Button* button = kit::MakeButton(parent, name, {0.5f, 0.5f}, position, size, "", std::move(onClick));
  kit::AddText(kit::MakeFill(button->gameObject(), "Text"), caption, fontSize, kInk);
  return button;
}

}  // namespace

// No reference to links is kept: the shared pointers and functions are copied into the components
// and buttons, so the caller may drop the struct afterwards.
void BuildEditorScene(Scene& scene, const EditorLinks& links) {
  // One set of materials for the whole scene. The level builder, the controls and the palette
  // below must all get theirs from this look; a second Make() would give new block materials that
  // the palette does not recolour.
  const GameLook look = GameLook::Make();

  // --- world: the game's light, colours and pieces under a camera of the editor's own ---------
  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = Color{0.62f, 0.78f, 0.90f, 1};
  // The same 40 as gamelayout::kViewFieldOfView but written out, so a change there does not reach
  // the editor.
  camera->fieldOfView = 40;
  auto* view = cameraObject->AddComponent<EditorCamera>();

  GameObject* lightObject = scene.CreateObject("Directional Light");
  lightObject->transform().SetEulerAngles({50, -30, 0});
  lightObject->AddComponent<Light>()->shadowStrength = 0.5f;

  GameObject* levels = scene.CreateObject("Levels");
  GameObject* floor = scene.CreateObject("Floor");
  // Nothing wears this material yet: it goes to the editor together with the empty floor object.
  auto gridMaterial = std::make_shared<Material>("unlit", Color{0.10f, 0.14f, 0.24f, 0.30f});
  gridMaterial->name = "Grid";

  // The selected piece glows through a pale shell a little larger than its cell.
  GameObject* selection = scene.CreateObject("Selection");
  auto shell = std::make_shared<Material>("unlit", Color{1, 1, 1, 0.38f});
  shell->name = "Selection";
  selection->AddComponent<MeshRenderer>(shell)->castShadows = false;
  // 1.12 puts each face 0.06 of an edge outside the piece, so the shell and the piece have no
  // faces in the same plane, which would flicker.
  selection->transform().SetLocalScale(glm::vec3(1.12f));
  selection->SetActive(false);

  // The cube where it starts, over the start: a little smaller than a block and in a colour of
  // its own, so that it reads as the cube and not as a piece.
  GameObject* start = scene.CreateObject("StartMarker");
  // GlyphColour repeats this colour for the Spawn tool; change both together or the palette no
  // longer matches the marker.
  auto cubeLook = std::make_shared<Material>("lit", Color{0.47f, 0.36f, 0.92f, 1});
  cubeLook->name = "StartCube";
  start->AddComponent<MeshRenderer>(cubeLook);
  start->transform().SetLocalScale(glm::vec3(0.86f));
  start->SetActive(false);

  GameObject* backdrop = scene.CreateObject("Backdrop");
  backdrop->AddComponent<MeshRenderer>(look.background, MeshKind::Quad)->castShadows = false;

  GameObject* manager = scene.CreateObject("EditorManager");
  auto* editor = manager->AddComponent<LevelEditor>();
  auto* verdict = manager->AddComponent<EditorVerdict>();
  auto* controls = manager->AddComponent<EditorControls>();
  auto* palette = manager->AddComponent<ColorManager2>();
  // The button handlers outlive this function, so they capture this Ref instead of the raw
  // pointer, and a tap does nothing once it is empty.
  const Ref<LevelEditor> editorRef(editor);

  // --- interface -----------------------------------------------------------------------------
  GameObject* canvas = kit::MakeCanvas(scene, "Canvas");
  // The controls go under this frame to stay within the safe area, while the overlay panels
  // further down are given the whole canvas.
  GameObject* safe = kit::MakeFill(canvas, "SafeFrame");
  safe->AddComponent<SafeArea>();

  // The top: the way back, the level's name, the player's levels.
  Button* leave = kit::MakeButton(
      safe, "LeaveEditor", {0, 1}, {110, -110}, {150, 150}, "",
      [editorRef] {
        if (editorRef) editorRef->Leave();
      },
      "circle");
  kit::AddText(kit::MakeFill(leave->gameObject(), "Text"), "\u25C0", 60, kInk);
  // The level's name, on a faint pill that renames it when tapped.
  Button* nameBadge = kit::MakeButton(safe, "RenameInHand", {0.5f, 1}, {-70, -110}, {480, 120}, "", {});
  // The handler was left empty because the panel it calls is not built yet; the share and level
  // list buttons wait in the same way, and all three get their listeners once the overlays exist.
  nameBadge->gameObject()->GetComponent<Image>()->color = Color{0, 0, 0, 0.16f};
  Text* levelName =
      kit::AddText(kit::MakeRect(safe, "levelName", {0.5f, 1}, {-70, -110}, {440, 110}), "", 60, kWhite);
  levelName->shrinkToFit = true;
  Button* share = kit::MakeButton(safe, "ShareLevel", {1, 1}, {-280, -110}, {150, 150}, "", {}, "circle");
  kit::AddText(kit::MakeFill(share->gameObject(), "Text"), "\u2197", 70, kInk);
  Button* openLevels =
      kit::MakeButton(safe, "OpenLevels", {1, 1}, {-110, -110}, {150, 150}, "", {}, "circle");
  kit::AddText(kit::MakeFill(openLevels->gameObject(), "Text"), "\u2630", 64, kInk);

  // The verdict, on a badge in its colour.
  GameObject* verdictBadge = kit::MakeRect(safe, "verdictBadge", {0.5f, 1}, {0, -285}, {1000, 180});
  Image* badge = kit::AddImage(verdictBadge, Color{0.30f, 0.36f, 0.48f, 0.85f}, "rounded");
  // Lets a touch on the badge through to what lies behind it.
  badge->raycastTarget = false;
  Text* verdictTitle = kit::AddText(
      kit::MakeRect(verdictBadge, "verdictTitle", {0.5f, 0.5f}, {0, 30}, {940, 80}), "", 60, kWhite);
  verdictTitle->shrinkToFit = true;
  Text* verdictDetail =
      kit::AddText(kit::MakeRect(verdictBadge, "verdictDetail", {0.5f, 0.5f}, {0, -42}, {940, 60}), "", 40,
                   Color{1, 1, 1, 0.88f});
  verdictDetail->shrinkToFit = true;

  // A refused edit says why for a moment, just over the panel.
  GameObject* noticePill = kit::MakeRect(safe, "noticePill", {0.5f, 0}, {0, 715}, {940, 100});
  // The pill's lower edge is at 715 - 50 = 665, exactly the edit panel's top at 345 + 320. Moving
  // or resizing the panel means moving the pill too.
  kit::AddImage(noticePill, Color{0.10f, 0.12f, 0.16f, 0.75f}, "rounded")->raycastTarget = false;
  Text* notice = kit::AddText(kit::MakeFill(noticePill, "notice"), "", 42, kWhite);
  notice->shrinkToFit = true;

  // The panel: the edits, the palette, the stocks.
  GameObject* panel = kit::MakeRect(safe, "editPanel", {0.5f, 0}, {0, 345}, {1060, 640});
  kit::AddImage(panel, kPanel, "rounded");

  // The top row, measured from the panel's middle: Undo covers -510 to -310, Redo -295 to -95,
  // Delete -80 to 140 and Play 170 to 510. A wider button has to take its room from a neighbour.
  Button* undo = CaptionButton(
      panel, "Undo", {-410, 220}, {200, 130}, "\u21B6 Undo",
      [editorRef] {
        if (editorRef) editorRef->Undo();
      },
      46);
  Button* redo = CaptionButton(
      panel, "Redo", {-195, 220}, {200, 130}, "\u21B7 Redo",
      [editorRef] {
        if (editorRef) editorRef->Redo();
      },
      46);
  Button* remove = CaptionButton(
      panel, "DeleteSelected", {30, 220}, {220, 130}, "\u2715 Delete",
      [editorRef] {
        if (editorRef) editorRef->DeleteSelected();
      },
      46);
  Button* play = CaptionButton(panel, "Play", {340, 220}, {340, 130}, "\u25B6  Play", links.play, 56);
  play->gameObject()->GetComponent<Image>()->color = Color{0.26f, 0.66f, 0.46f, 1};
  // The lookup relies on CaptionButton having added a Text child; its result is used without a
  // null test.
  play->gameObject()->GetComponentInChildren<Text>()->color = kWhite;

  // The index serves as the tool's value, its place in the row and its slot in the controls'
  // arrays, so the EditorTool values must run from 0 without gaps.
  for (int i = 0; i < kEditorToolCount; ++i) {
    const auto tool = static_cast<EditorTool>(i);
    const ToolLook toolLook = LookOf(tool, look);
    // Index 0 sits at -450 and index 6 at 450, where the ring ends at 523, just inside the panel's
    // half width of 530. An index of 7 would land at 600, outside the panel, so more tools need a
    // smaller step.
    const float x = -450.0f + 150.0f * float(i);
    GameObject* ring =
        kit::MakeRect(panel, "toolRing" + std::to_string(i), {0.5f, 0.5f}, {x, 10}, {146, 206});
    // The ring is 10 units larger than the button each way and made before it, so it lies
    // underneath and shows as a rim 5 units wide.
    kit::AddImage(ring, kInk, "rounded")->raycastTarget = false;
    Button* choose = kit::MakeButton(panel, "ChooseTool" + std::to_string(i), {0.5f, 0.5f}, {x, 10},
                                     {136, 196}, "", [editorRef, tool] {
                                       if (editorRef) editorRef->ChooseTool(tool);
                                     });
    GameObject* swatch = kit::MakeRect(choose->gameObject(), "swatch", {0.5f, 1}, {0, -62}, {100, 100});
    Image* face = kit::AddImage(swatch, toolLook.face, "rounded");
    face->raycastTarget = false;
    // An empty string starts with its terminating zero, so this test fails for it and no child is
    // made.
    if (*toolLook.sprite) {
      kit::AddImage(kit::MakeRect(swatch, "icon", {0.5f, 0.5f}, {0, 0}, {84, 84}), look.marker->color,
                    toolLook.sprite)
          ->raycastTarget = false;
    }
    if (*toolLook.glyph)
      kit::AddText(kit::MakeFill(swatch, "glyph"), toolLook.glyph, 64, GlyphColour(tool, look));
    Text* label = kit::AddText(kit::MakeRect(choose->gameObject(), "label", {0.5f, 0}, {0, 48}, {136, 50}),
                               ToolLabel(tool), 34, kInk);
    label->shrinkToFit = true;
    Text* count = kit::AddText(kit::MakeRect(choose->gameObject(), "count", {0.5f, 0}, {0, 16}, {136, 34}),
                               "", 26, Color{kInk.r, kInk.g, kInk.b, 0.6f});
    count->shrinkToFit = true;
    // The controls find a tool's ring and count by the tool's number, so both have to go in at the
    // same index.
    controls->toolRings[static_cast<std::size_t>(i)] = ring;
    controls->toolCounts[static_cast<std::size_t>(i)] = count;
    if (tool == EditorTool::Block) controls->blockSwatch = face;
  }

  // The stocks each attempt deals: one figure each, from 0 to 9.
  struct StockRow {
    DraftStock which;
    const char* label;
    const char* sprite;
    const char* name;
    // The row's middle, from which its parts are offset: for -265 the icon is at -450, the minus
    // at -335, the figure at -220 and the plus at -105.
    float x;
  };
  for (const StockRow& row : {StockRow{DraftStock::Rotators, "Rotators", "rotator", "Rotators", -265},
                              StockRow{DraftStock::Forklifts, "Forklifts", "forklift", "Forklifts", 265}}) {
    // Copied out of the row because the handlers run long after this temporary list is gone.
    const DraftStock which = row.which;
    kit::AddImage(
        kit::MakeRect(panel, std::string(row.name) + "Icon", {0.5f, 0.5f}, {row.x - 185, -220}, {90, 90}),
        kInk, row.sprite)
        ->raycastTarget = false;
    Button* less = CaptionButton(
        panel, std::string("Less") + row.name, {row.x - 70, -220}, {110, 110}, "\u2212",
        [editorRef, which] {
          if (editorRef) editorRef->ChangeStock(which, -1);
        },
        64);
    Text* count = kit::AddText(
        kit::MakeRect(panel, std::string(row.name) + "Stock", {0.5f, 0.5f}, {row.x + 45, -220}, {100, 110}),
        "0", 70, kInk);
    Button* more = CaptionButton(
        panel, std::string("More") + row.name, {row.x + 160, -220}, {110, 110}, "+",
        [editorRef, which] {
          if (editorRef) editorRef->ChangeStock(which, 1);
        },
        64);
    kit::AddText(
        kit::MakeRect(panel, std::string(row.name) + "Label", {0.5f, 0.5f}, {row.x, -300}, {400, 44}),
        row.label, 32, Color{kInk.r, kInk.g, kInk.b, 0.7f});
    // Whatever is not Rotators is taken for Forklifts, so a third stock needs a branch of its own
    // or it would replace the forklift pointers.
    if (which == DraftStock::Rotators) {
      controls->rotatorStock = count;
      controls->lessRotators = less;
      controls->moreRotators = more;
    } else {
      controls->forkliftStock = count;
      controls->lessForklifts = less;
      controls->moreForklifts = more;
    }
  }

  // Over everything: the list of the player's levels, and the keyboard that names them.
  MyLevelsPanel* levelsPanel = BuildLevelsPanel(canvas);
  NameKeyboard* keyboard = BuildNameKeyboard(canvas);
  // Built after the safe frame's controls, so that the overlays lie on top of them.
  const Ref<SharePanel> shareRef(BuildSharePanel(canvas));
  const Ref<MyLevelsPanel> panelRef(levelsPanel);
  openLevels->AddListener([panelRef] {
    if (panelRef) panelRef->Open();
  });
  nameBadge->AddListener([panelRef] {
    if (panelRef) panelRef->RenameInHand();
  });
  share->AddListener([editorRef, shareRef] {
    // The draft is looked up at each tap, and without one there is nothing to encode.
    if (!editorRef || !shareRef || !editorRef->draft()) return;
    std::string code, error;
    if (!EncodeShareCode(DraftLevel(*editorRef->draft()), "level", code, error)) {
      // The encoder's own error text is not shown; the player gets this one sentence for every
      // failure.
      editorRef->Notice("Make the level playable to share it");
      return;
    }
    // A link to the browser build where there is one, else the code itself (for --open).
    const std::string page = Application::pageAddress();
    // With a page address P and a code C the panel shows "P#level=C"; with an empty address it
    // shows just "C".
    shareRef->Show(page.empty() ? code : page + "#level=" + code);
  });

  // --- components ----------------------------------------------------------------------------
  const TemplateRef marker = MakeRotatorMarkerTemplate(look);
  editor->session = links.session;
  editor->shelf = links.shelf;
  // Look and marker are captured by value, which keeps the materials alive after this function
  // returns and still points at the very ones the palette recolours.
  editor->buildLevel = [look, marker](const LevelDraft& draft) {
    return MakeLevelTemplate(DraftLevel(draft), 0, look, marker);
  };
  editor->view = view;
  editor->levels = levels;
  editor->selection = selection;
  editor->startMarker = start;
  editor->floor = floor;
  editor->gridMaterial = gridMaterial;
  // Returns true when an overlay used up the back press. The share panel is asked first, so one
  // press closes it and leaves the level list as it was; otherwise the list's own Back decides.
  editor->backTaken = [panelRef, shareRef] {
    if (shareRef && shareRef->IsOpen()) {
      shareRef->Close();
      return true;
    }
    return panelRef && panelRef->Back();
  };

  levelsPanel->editor = editor;
  levelsPanel->shelf = links.shelf;
  // The panel gets the factory and not a judge. Each call returns a unique_ptr, so the judge made
  // below for the verdict belongs to the verdict alone.
  levelsPanel->makeJudge = links.makeJudge;
  levelsPanel->keyboard = keyboard;
  levelsPanel->starter = [](LevelDraft& draft) { LoadDraft(StarterLevel(), draft); };

  // Calling an unset std::function throws, hence the test; without a factory the verdict's judge
  // is left as it was constructed.
  if (links.makeJudge) verdict->judge = links.makeJudge();
  verdict->editor = editor;
  verdict->title = verdictTitle;
  verdict->detail = verdictDetail;
  verdict->badge = badge;
  verdict->play = play;

  controls->editor = editor;
  controls->undo = undo;
  controls->redo = redo;
  controls->remove = remove;
  controls->notice = notice;
  controls->noticePill = noticePill;
  controls->levelName = levelName;
  controls->blockMaterial = look.block;

  const GamePalette colours = GameScenePalette();
  palette->fogColors = colours.fogColors;
  palette->cubeColors = colours.cubeColors;
  // Despite the field's name this is the blocks' material, the same object the built levels and
  // the controls hold, so recolouring it reaches them without a rebuild.
  palette->fogMaterial = look.block;
  palette->hollowMaterial = look.hollow;
  palette->backgroundMaterial = look.background;

  RegisterGameState();
}
