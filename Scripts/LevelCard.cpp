#include "Scripts/LevelCard.h"

#include <optional>
#include <string>

#include "Scripts/BestMoves.h"
#include "Scripts/ColDetector.h"
#include "Scripts/FewestMoves.h"
#include "Scripts/HintGiver.h"
#include "Scripts/MoveHistory.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

std::string Moves(int count) { return std::to_string(count) + (count == 1 ? " move" : " moves"); }

}  // namespace

std::string LevelCard::MovesText(int moves, int fewest) {
  if (fewest < 0) return Moves(moves);
  if (moves <= fewest) return Moves(moves) + " \u00b7 the fewest!";
  return Moves(moves) + " \u00b7 fewest " + std::to_string(fewest);
}

void LevelCard::Update() {
  const ColDetector* level = ColDetector::colDetector.get();
  if (!level) return;
  const auto index = static_cast<std::size_t>(level->levelIndex);
  if (fewestFor_ != level->levelLoads) {
    fewestFor_ = level->levelLoads;
    fewest_.reset();
  }
  // One search a frame: a hint being sought goes first.
  const bool hintSought = HintGiver::instance && HintGiver::instance->Searching();
  if (!fewest_ && !hintSought && index < levels.size())
    fewest_ = FewestMoves::Of(levels[index], kSearchSlice);
  const std::optional<int> fewest = fewest_;
  if (level->lol == 0) return;
  if (filledFor_ != level->levelLoads) {
    filledFor_ = level->levelLoads;
    moves_ = MoveHistory::instance ? MoveHistory::instance->MovesUsed() : 0;
    waiting_ = true;
  }
  // The fewest moves are known long before a level can be finished; should the card come first,
  // its line grows the figure once the search is over.
  if (waiting_ && (fewest || index >= levels.size())) {
    waiting_ = false;
    Fill(fewest.value_or(-1));
  } else if (waiting_ && movesLine) {
    movesLine->text = Moves(moves_);
  }
}

void LevelCard::Fill(int fewest) {
  const ColDetector& level = *ColDetector::colDetector;
  const std::string moves = MovesText(moves_, fewest);
  const bool shared = opened && level.levelIndex == ColDetector::kOpenedLevelSlot;
  if (shared || level.levelIndex == ColDetector::kLevelCount - 1) {
    if (endMovesLine) endMovesLine->text = moves;
    if (shared) return;  // a shared level keeps nothing
  }
  SettingsStore& store = Engine::Current().store();
  const std::optional<int> before = BestMoves(store, level.levelIndex);
  const bool newBest = RecordBestMoves(store, level.levelIndex, moves_);
  if (movesLine) movesLine->text = moves;
  if (!earnedLine) return;
  // The finish pays as the level change will: 5 coins and the next level the first time.
  const int next = level.levelIndex + 1;
  if (next < ColDetector::kLevelCount && store.GetInt("currentLevel") < next)
    earnedLine->text = "+5 coins \u00b7 level " + std::to_string(next + 1) + " unlocked";
  else if (newBest && before)
    earnedLine->text = "New best: " + std::to_string(*before - moves_) + " fewer than before";
  else
    earnedLine->text = "Finished before: no coins this time";
}
