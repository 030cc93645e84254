/*
 * Builds the badge and the best line on the menu and hands them to a LevelMarks component,
 * together with a PuzzleLevel made from each level of the set.
 */
#include "scenes/LevelMarksLook.h"

#include <string>
#include <vector>

#include "Scripts/LevelMarks.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/PuzzleLevelFile.h"
#include "scenes/SceneKit.h"

using namespace platform;

void AddLevelMarks(GameObject* main, GameObject& manager, const LevelSet& levels) {
  auto* marks = manager.AddComponent<LevelMarks>();
  // On the right end of the number's pill (460 wide, at 680 from the bottom), as a badge.
  GameObject* badge = kit::MakeRect(main, "levelMark", {0.5f, 0}, {232, 735}, {84, 84});
  marks->markFace = kit::AddImage(badge, Color{1, 1, 1, 1}, "circle");
  marks->markFace->raycastTarget = false;
  marks->markGlyph = kit::AddText(kit::MakeFill(badge, "Text"), "", 56, Color{1, 1, 1, 1});
  // The badge starts hidden with an empty glyph, and the component gets the pointer it needs to
  // show it.
  badge->SetActive(false);
  marks->levelMark = badge;
  marks->bestLine = kit::AddText(kit::MakeRect(main, "levelBest", {0.5f, 0}, {0, 588}, {700, 50}), "", 38,
                                 Color{1, 1, 1, 0.9f});
  for (std::size_t i = 0; i < levels.size(); ++i) {
    PuzzleLevel level;
    std::string error;
    PuzzleLevelOf(levels[i], LevelFileName(static_cast<int>(i)), static_cast<int>(i), level, error);
    // One entry is added per level, failed or not, so positions in this list stay equal to level
    // indices.
    marks->levels.push_back(std::move(level));
  }
}
