#include "scenes/GameGuidance.h"

#include <memory>
#include <string>

#include "Scripts/Coach.h"
#include "Scripts/ColDetector.h"
#include "Scripts/ColorManager2.h"
#include "Scripts/PauseBackKey.h"
#include "Scripts/PauseMenu.h"
#include "Scripts/ViewKeyFace.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/LevelLessons.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace {

const Color kBubble{0.09f, 0.10f, 0.14f, 0.92f};
const Color kWhite{1, 1, 1, 1};
const Color kInk{0.13f, 0.15f, 0.20f, 1};

// A picture that never takes a tap: the hints only ever point.
Image* Picture(GameObject* object, Color color, const std::string& sprite) {
  Image* image = kit::AddImage(object, color, sprite);
  image->raycastTarget = false;
  return image;
}

RectTransform* RectOf(GameObject* object) { return object->GetComponent<RectTransform>(); }

// The key's name on a dark pill under it, shown until the key has been used.
GameObject* KeyName(Button* key, const std::string& name, const std::string& objectName) {
  GameObject* pill = kit::MakeRect(key->gameObject(), objectName, {0.5f, 0}, {0, -26}, {250, 64});
  Picture(pill, Color{0, 0, 0, 0.34f}, "circle");
  kit::AddText(kit::MakeFill(pill, "Text"), name, 40, kWhite);
  return pill;
}

// The hint's pictures, on a canvas of their own over the game's: every one of them is hidden
// whenever something covers the game, so none ever shows over the pause menu or the cover.
GameObject* CoachInterface(Scene& scene, Coach& coach) {
  GameObject* canvas = kit::MakeCanvas(scene, "CoachCanvas");
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;
  GameObject* root = kit::MakeFill(canvas, "Coach");

  GameObject* trail = kit::MakeRect(root, "Trail", {0, 0}, {0, 0}, {44, 44});
  Picture(trail, Color{1, 1, 1, 0.45f}, "circle");
  GameObject* finger = kit::MakeRect(root, "Finger", {0, 0}, {0, 0}, {190, 190});
  Picture(finger, kInk, "finger");
  Picture(kit::MakeFill(finger, "Fill"), kWhite, "fingerFill");

  GameObject* bubble = kit::MakeRect(root, "Bubble", {0, 0}, {0, 0}, {900, 170});
  Picture(bubble, kBubble, "rounded");
  GameObject* lineObject = kit::MakeFill(bubble, "Line");
  RectOf(lineObject)->sizeDelta = {-70, -24};
  coach.line = kit::AddText(lineObject, "", 46, kWhite);

  // The tips: white with the bubble's dark edge, so they show on the sky and on dark blocks alike.
  GameObject* down = kit::MakeRect(root, "PointerDown", {0, 0}, {0, 0}, {72, 72});
  Picture(down, kBubble, "pointerDown");
  Picture(kit::MakeFill(down, "Fill"), kWhite, "pointerDownFill");
  GameObject* up = kit::MakeRect(root, "PointerUp", {0, 0}, {0, 0}, {72, 72});
  Picture(up, kBubble, "pointerUp");
  Picture(kit::MakeFill(up, "Fill"), kWhite, "pointerUpFill");

  root->SetActive(false);  // until there is something to show
  coach.hint = root;
  coach.bubble = RectOf(bubble);
  coach.pointerDown = RectOf(down);
  coach.pointerUp = RectOf(up);
  coach.finger = RectOf(finger);
  coach.trail = RectOf(trail);
  return root;
}

}  // namespace

void AddGuidance(Scene& scene, const GameGuidance& parts, const LevelFile* opened) {
  auto* coach = parts.manager->AddComponent<Coach>();
  coach->lessons = CampaignLessons();
  if (opened) coach->lessons[ColDetector::kOpenedLevelSlot] = LessonsOfContents(*opened);
  CoachInterface(scene, *coach);
  coach->axisKey = parts.keys[0];
  coach->viewKey = parts.keys[1];
  coach->rotatorKey = parts.keys[2];
  coach->forkliftKey = parts.keys[3];
  coach->rotatorName = KeyName(parts.keys[2], "Rotator", "rotatorName");
  coach->forkliftName = KeyName(parts.keys[3], "Forklift", "forkliftName");
  coach->pauseMenu = parts.pauseMenu;
  coach->gameEnd = parts.gameEnd;
  coach->cover = parts.cover;
  coach->levelChange = parts.levelChange;
  coach->controls = parts.controls;

  // The view key offers the other view. The switch's own label, which it toggles by its text,
  // stays as it was, undrawn.
  auto* face = parts.manager->AddComponent<ViewKeyFace>();
  face->perspectiveDisplay = parts.perspectiveDisplay;
  GameObject* faceObject = kit::MakeFill(parts.keys[1]->gameObject(), "viewKeyFace");
  face->face =
      kit::AddText(faceObject, "2D", parts.perspectiveDisplay->fontSize, parts.perspectiveDisplay->color);
  parts.perspectiveDisplay->SetEnabled(false);
  if (parts.palette) parts.palette->btntext1 = face->face;

  // Beside the sound and the rating in the pause menu: forget what has been taught, and close.
  const Ref<Coach> coachRef(coach);
  const Ref<PauseMenu> pauseRef(parts.pause);
  Button* again = kit::MakeButton(
      parts.pauseMenuCircle, "ShowHintsAgain", {0.5f, 0.5f}, {0, -250}, {170, 170}, "",
      [coachRef, pauseRef] {
        if (coachRef) coachRef->ShowAgain();
        if (pauseRef) pauseRef->ClosePauseMenu();
      },
      "circle");
  again->gameObject()->GetComponent<Image>()->color = Color{kInk.r, kInk.g, kInk.b, 0.08f};
  kit::AddText(kit::MakeFill(again->gameObject(), "Text"), "?", 96, kInk);

  // The back key: the pause menu's close, the end card's way to the menu, the pause control.
  auto* back = parts.manager->AddComponent<PauseBackKey>();
  if (GameObject* close = parts.pauseMenuCircle->FindChild("ClosePauseMenu"))
    back->ways.emplace_back(close->GetComponent<Button>());
  if (GameObject* leave = parts.gameEnd->FindChild("LeaveToMainMenu"))
    back->ways.emplace_back(leave->GetComponent<Button>());
  back->ways.emplace_back(parts.pauseButton);
}
