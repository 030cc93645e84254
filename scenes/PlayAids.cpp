#include "scenes/PlayAids.h"

#include <string>
#include <vector>

#include "Scripts/ColDetector.h"
#include "Scripts/HintGiver.h"
#include "Scripts/HudDimmer.h"
#include "Scripts/LevelCard.h"
#include "Scripts/MoveHistory.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameTemplates.h"
#include "scenes/PuzzleLevelFile.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kInk{0.13f, 0.15f, 0.20f, 1};
// The level number's faint dark pill: white reads on it over the palette's light skies.
const Color kPill{0, 0, 0, 0.16f};

// A round control at the top, in the level number's style, with a glyph for a face.
Button* TopControl(GameObject* parent, const std::string& name, float x, const std::string& glyph,
                   std::function<void()> onClick) {
  Button* button =
      kit::MakeButton(parent, name, {0, 1}, {x, -170}, {150, 150}, "", std::move(onClick), "circle");
  button->gameObject()->GetComponent<Image>()->color = kPill;
  kit::AddText(kit::MakeFill(button->gameObject(), "Text"), glyph, 96, kWhite);
  return button;
}

// The levels as the solver reads them, by level index; a shared level in the last slot, with the
// stocks the game deals it there.
std::vector<PuzzleLevel> SolverLevels(const LevelSet& levels, const LevelFile* opened) {
  std::vector<PuzzleLevel> out(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::string error;
    PuzzleLevelOf(levels[i], LevelFileName(static_cast<int>(i)), static_cast<int>(i), out[i], error);
  }
  if (opened) {
    constexpr auto slot = static_cast<std::size_t>(ColDetector::kOpenedLevelSlot);
    std::string error;
    PuzzleLevelOf(*opened, "the shared level", ColDetector::kOpenedLevelSlot, out[slot], error);
    out[slot].rotators = opened->rotators.value_or(0);
    out[slot].forklifts = opened->forklifts.value_or(0);
  }
  return out;
}

}  // namespace

void AddPlayAids(const PlayAidsParts& parts, const GameLook& look, const LevelSet& levels,
                 const LevelFile* opened) {
  auto* history = parts.manager->AddComponent<MoveHistory>();
  auto* hints = parts.manager->AddComponent<HintGiver>();
  auto* card = parts.manager->AddComponent<LevelCard>();
  const Ref<MoveHistory> historyRef(history);
  const Ref<HintGiver> hintsRef(hints);

  // --- the two controls, top left: the pause button has the other corner -----------------------
  Button* undo = TopControl(parts.safeFrame, "Undo", 120, "\u21B6", [historyRef] {
    if (historyRef) historyRef->Undo();
  });
  Button* hint = TopControl(parts.safeFrame, "Hint", 290, "?", [hintsRef] {
    if (hintsRef) hintsRef->Ask();
  });
  undo->interactable = false;  // nothing to take back at the level's start
  if (parts.dimmer)
    for (Button* b : {undo, hint})
      parts.dimmer->controls.emplace_back(b->gameObject()->AddComponent<CanvasGroup>());

  // --- the arrow over the cube: the way to swipe ---------------------------------------------------
  GameObject* arrow = kit::MakeRect(parts.canvas, "hintArrow", {0, 0}, {0, 0}, {170, 170});
  auto* arrowFace = kit::AddImage(arrow, Color{0, 0, 0, 0.38f}, "circle");
  arrowFace->raycastTarget = false;  // a stroke that starts on it still rolls the cube
  auto* glyph = kit::AddText(kit::MakeFill(arrow, "Text"), "\u2B06", 110, kWhite);
  arrow->SetActive(false);
  // Drawn with the controls, under the level change card, the pause menu and the cover.
  for (std::size_t i = 0; i < parts.canvas->childCount(); ++i)
    if (parts.canvas->child(i) == parts.safeFrame) arrow->SetSiblingIndex(i + 1);

  // --- the dead end: nothing reaches the finish from here --------------------------------------
  GameObject* notice = kit::MakeRect(parts.safeFrame, "hintNotice", {0.5f, 1}, {0, -390}, {900, 260});
  kit::AddImage(notice, Color{0.10f, 0.12f, 0.16f, 0.88f}, "rounded");
  kit::AddText(kit::MakeRect(notice, "Text", {0.5f, 1}, {0, -70}, {860, 90}),
               "No way to the finish from here.", 50, kWhite);
  Button* deadEndUndo =
      kit::MakeButton(notice, "DeadEndUndo", {0.5f, 0}, {0, 80}, {340, 110}, "Undo", [historyRef] {
        if (historyRef) historyRef->Undo();
      });
  Button* deadEndRestart =
      kit::MakeButton(notice, "DeadEndRestart", {0.5f, 0}, {0, 80}, {340, 110}, "Restart", [] {
        if (ColDetector::colDetector) ColDetector::colDetector->RestartLevel();
      });
  notice->SetActive(false);

  // --- the card's lines ------------------------------------------------------------------------
  Text* movesLine = kit::AddText(
      kit::MakeRect(parts.levelChange, "movesLine", {0.5f, 0.5f}, {0, -95}, {860, 80}), "", 54, kInk);
  Text* earnedLine = kit::AddText(
      kit::MakeRect(parts.levelChange, "earnedLine", {0.5f, 0.5f}, {0, -175}, {860, 70}), "", 44, kInk);
  Text* endMovesLine = kit::AddText(
      kit::MakeRect(parts.gameEnd, "endMovesLine", {0.5f, 0.5f}, {0, 20}, {1000, 80}), "", 52, kWhite);

  history->undoButton = undo;
  history->pickup = MakePickupTemplate(look);

  hints->hintButton = hint;
  hints->arrow = arrow->GetComponent<RectTransform>();
  hints->arrowGlyph = glyph;
  hints->notice = notice;
  hints->noticeUndo = deadEndUndo->gameObject();
  hints->noticeRestart = deadEndRestart->gameObject();
  hints->axisControl = parts.axisControl;
  hints->viewControl = parts.viewControl;
  hints->rotatorControl = parts.rotatorControl;
  hints->forkliftControl = parts.forkliftControl;

  card->movesLine = movesLine;
  card->earnedLine = earnedLine;
  card->endMovesLine = endMovesLine;
  card->levels = SolverLevels(levels, opened);
  card->opened = opened != nullptr;
}
