/*
 * Works out a mark and a line of text for the menu's selected level, and writes them to the
 * widgets only when they differ from what was last shown. The saved best and current level are
 * read afresh on each update. The fewest count is asked for in short slices, again on each update
 * until it is known, then kept while the selection stays.
 */
#include "Scripts/LevelMarks.h"

#include <string>

#include "Scripts/BestMoves.h"
#include "Scripts/FewestMoves.h"
#include "Scripts/MainMenu.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

const Color kFinishedFace{0.30f, 0.69f, 0.47f, 1};
const Color kFewestFace{0.98f, 0.76f, 0.20f, 1};
const Color kNextFace{1, 1, 1, 0.92f};
const Color kInk{0.12f, 0.14f, 0.18f, 1};
const Color kWhite{1, 1, 1, 1};

}  // namespace

LevelMarks::Mark LevelMarks::MarkOf(int levelIndex, int currentLevel, std::optional<int> best, int fewest) {
  // The last level never raises "currentLevel": its best alone tells it was finished.
  if (levelIndex >= currentLevel && !best) return levelIndex == currentLevel ? Mark::Next : Mark::None;
  // A fewest of 0 or less counts as unknown: a best of 12 against -1 stays Finished, against 12 it
  // earns Fewest.
  if (best && fewest > 0 && *best <= fewest) return Mark::Fewest;
  return Mark::Finished;
}

void LevelMarks::Update() {
  const MainMenu* menu = MainMenu::instance.get();
  if (!menu) return;
  const int selected = menu->selectedLevel;
  if (selected != shownFor_) {
    shownFor_ = selected;
    // The old count belongs to another level and must not be held against this one's best.
    fewest_.reset();
  }
  const SettingsStore& store = Engine::Current().store();
  const std::optional<int> best = BestMoves(store, selected);
  // A negative selection wraps to a huge index, which the size check below rejects.
  const auto index = static_cast<std::size_t>(selected);
  // Only a level with a best is held against its fewest moves.
  if (best && !fewest_ && index < levels.size()) fewest_ = FewestMoves::Of(levels[index], kSearchSlice);
  const int fewest = fewest_.value_or(-1);
  const Mark mark = MarkOf(selected, store.GetInt("currentLevel"), best, fewest);
  // Written only when something changed, so that a menu at rest lays nothing out again.
  if (mark == shownMark_ && best == shownBest_ && fewest == shownFewest_) return;
  shownMark_ = mark;
  shownBest_ = best;
  shownFewest_ = fewest;

  if (levelMark) levelMark->SetActive(mark != Mark::None);
  if (markGlyph) {
    markGlyph->text = mark == Mark::Next ? "\u25CB" : mark == Mark::Fewest ? "\u2605" : "\u2713";
    markGlyph->color = mark == Mark::Next ? kInk : kWhite;
  }
  if (markFace)
    markFace->color = mark == Mark::Next ? kNextFace : mark == Mark::Fewest ? kFewestFace : kFinishedFace;
  if (bestLine) {
    std::string line;
    if (best) {
      line = "Best " + std::to_string(*best);
      if (fewest > 0)
        line += *best <= fewest ? " \u00b7 the fewest" : " \u00b7 fewest " + std::to_string(fewest);
    }
    // Without a best this is empty, which clears the previous level's text.
    bestLine->text = line;
  }
}
