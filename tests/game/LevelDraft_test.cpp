// The editor's draft: what each edit does and refuses, and undo and redo giving back exactly
// the level as it was, piece order and stocks included.
#include "Scripts/LevelDraft.h"

#include <gtest/gtest.h>

namespace {

// Three pieces in a row along x. Their order in the list matters, because tests compare the whole
// vector and so check child order along with cells.
std::vector<DraftPiece> Starter() {
  return {{"SpawnPoint", {0, 0, 0}}, {"Block", {1, 0, 0}}, {"Finish", {2, 0, 0}}};
}

// The two numbers are the stocks: 1 rotator and 2 forklifts, which later tests rely on. The check
// is an EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
LevelDraft Loaded(DraftLimits limits = {}) {
  LevelDraft draft(limits);
  EXPECT_TRUE(draft.Load(Starter(), 1, 2));
  return draft;
}

TEST(LevelDraft, EveryKindIsPutIntoAnEmptyCellAndRemovedAgain) {
  // SpawnPoint is left out because placing one also changes the old start cell; the next test
  // covers it.
  for (const char* name : {"Block", "Hollow", "Rotator", "RotatorCollectible", "Finish"}) {
    LevelDraft draft = Loaded();
    ASSERT_EQ(draft.Place(name, {1, 1, 0}), DraftRefusal::None) << name;
    ASSERT_NE(draft.At({1, 1, 0}), nullptr);
    EXPECT_EQ(draft.At({1, 1, 0})->name, name);
    EXPECT_EQ(draft.pieces().back(), (DraftPiece{name, {1, 1, 0}}))
        << "a new piece comes last in child order";
    EXPECT_EQ(draft.Remove({1, 1, 0}), DraftRefusal::None);
    EXPECT_EQ(draft.pieces(), Starter()) << name;
  }
}

TEST(LevelDraft, ASpawnPointMovesTheStartAndLeavesAPlainBlockWhereItWas) {
  LevelDraft draft = Loaded();
  // This one call changes two cells: the start goes to (0, 0, 1) and its old cell (0, 0, 0)
  // becomes a Block. A single Undo must reverse both.
  ASSERT_EQ(draft.Place("SpawnPoint", {0, 0, 1}), DraftRefusal::None);
  EXPECT_EQ(draft.Count("SpawnPoint"), 1);
  EXPECT_EQ(draft.At({0, 0, 0})->name, "Block");
  EXPECT_EQ(draft.At({0, 0, 1})->name, "SpawnPoint");
  ASSERT_TRUE(draft.Undo());
  EXPECT_EQ(draft.pieces(), Starter()) << "one edit: undone as one";
}

TEST(LevelDraft, RefusesWhatNoLevelMayHoldAndChangesNothing) {
  DraftLimits limits;
  limits.reach = 3;
  limits.maxPickups = 1;
  // The starter level has 3 pieces, so exactly two more fit before the piece limit refuses.
  limits.maxPieces = 5;
  limits.maxStock = 9;
  LevelDraft draft = Loaded(limits);
  // Read after the load, so that the refusals below are measured against a draft whose own load
  // already has its revision.
  const int before = draft.revision();
  EXPECT_EQ(draft.Place("Block", {1, 0, 0}), DraftRefusal::Occupied);
  // With a reach of 3, a coordinate of 4 is refused on either side of zero, while 3 itself is
  // accepted further down.
  EXPECT_EQ(draft.Place("Block", {4, 0, 0}), DraftRefusal::OutOfReach);
  EXPECT_EQ(draft.Place("Block", {0, -4, 0}), DraftRefusal::OutOfReach);
  EXPECT_EQ(draft.Remove({2, 2, 2}), DraftRefusal::Empty);
  EXPECT_EQ(draft.SetStock(DraftStock::Rotators, 10), DraftRefusal::StockRange);
  EXPECT_EQ(draft.SetStock(DraftStock::Forklifts, -1), DraftRefusal::StockRange);
  // The draft was loaded with 2 forklifts, so setting 2 again is no edit and must leave no undo
  // step.
  EXPECT_EQ(draft.SetStock(DraftStock::Forklifts, 2), DraftRefusal::Unchanged);
  EXPECT_EQ(draft.revision(), before);
  EXPECT_FALSE(draft.CanUndo());

  // The cube stands in the cell above its spawn point. Spawn (0, 0, 0) reserves (0, 1, 0), and a
  // spawn at (1, -1, 0) would need (1, 0, 0), which holds a Block.
  EXPECT_EQ(draft.Place("Block", {0, 1, 0}), DraftRefusal::CubesCell) << "the cube starts there";
  EXPECT_EQ(draft.Place("SpawnPoint", {1, -1, 0}), DraftRefusal::CubesCell) << "no room for the cube";
  // The order isolates each limit. This pickup is piece 4, so the second pickup fails on the
  // pickup limit while a piece would still fit. The Block at (3, 0, 0) is piece 5, and the next
  // one is refused by count alone, its cell being free and in reach.
  EXPECT_EQ(draft.Place("RotatorCollectible", {2, 1, 0}), DraftRefusal::None);
  EXPECT_EQ(draft.Place("RotatorCollectible", {1, 1, 0}), DraftRefusal::TooManyPickups);
  EXPECT_EQ(draft.Place("Block", {3, 0, 0}), DraftRefusal::None);
  EXPECT_EQ(draft.Place("Block", {3, 0, 1}), DraftRefusal::TooManyPieces);
  EXPECT_EQ(draft.pieces().size(), 5u);
}

TEST(LevelDraft, LoadRefusesALevelBeyondTheLimitsAndKeepsTheDraft) {
  DraftLimits limits;
  limits.reach = 3;
  LevelDraft draft = Loaded(limits);
  EXPECT_FALSE(draft.Load({{"Block", {0, 0, 0}}, {"Finish", {0, 0, 0}}}, 0, 0)) << "two in one cell";
  EXPECT_FALSE(draft.Load({{"Block", {0, 9, 0}}}, 0, 0)) << "beyond the reach";
  // The 10 is the forklift stock; maxStock is left at its default here.
  EXPECT_FALSE(draft.Load(Starter(), 0, 10)) << "a stock out of range";
  EXPECT_EQ(draft.pieces(), Starter());
  EXPECT_EQ(draft.stock(DraftStock::Forklifts), 2);
}

TEST(LevelDraft, UndoAndRedoWalkTheHistoryBothWaysAndANewEditDropsWhatWasUndone) {
  LevelDraft draft = Loaded();
  const std::vector<DraftPiece> start = draft.pieces();
  // Block sits at index 1, so an undo that merely appended it would give a different order and
  // fail the comparison with start.
  ASSERT_EQ(draft.Remove({1, 0, 0}), DraftRefusal::None);  // from the middle of the list
  const std::vector<DraftPiece> afterRemove = draft.pieces();
  ASSERT_EQ(draft.SetStock(DraftStock::Rotators, 4), DraftRefusal::None);
  ASSERT_EQ(draft.Place("Hollow", {2, 1, 0}), DraftRefusal::None);
  const std::vector<DraftPiece> end = draft.pieces();

  // The undos run newest first: Hollow goes, rotators return from 4 to 1, then Block comes back. A
  // fourth has nothing left and returns false.
  ASSERT_TRUE(draft.Undo());
  EXPECT_EQ(draft.pieces(), afterRemove);
  ASSERT_TRUE(draft.Undo());
  EXPECT_EQ(draft.stock(DraftStock::Rotators), 1);
  ASSERT_TRUE(draft.Undo());
  EXPECT_EQ(draft.pieces(), start) << "the removed piece is back in its place in the order";
  EXPECT_FALSE(draft.Undo());
  EXPECT_FALSE(draft.CanUndo());

  ASSERT_TRUE(draft.Redo());
  ASSERT_TRUE(draft.Redo());
  ASSERT_TRUE(draft.Redo());
  EXPECT_EQ(draft.pieces(), end);
  EXPECT_EQ(draft.stock(DraftStock::Rotators), 4);
  EXPECT_FALSE(draft.Redo());

  // Undoing the Hollow leaves one step to redo; the Block placed next must discard it.
  ASSERT_TRUE(draft.Undo());
  ASSERT_EQ(draft.Place("Block", {5, 0, 0}), DraftRefusal::None);
  EXPECT_FALSE(draft.CanRedo()) << "a new edit forgets the undone one";
}

TEST(LevelDraft, EveryChangeAndOnlyAChangeGivesANewRevisionNeverThatOfAnotherDraft) {
  LevelDraft a = Loaded(), b = Loaded();
  // Both drafts hold the same level after the same calls, so revisions can't simply be counted
  // from a common start in each draft.
  EXPECT_NE(a.revision(), b.revision());
  const int loaded = a.revision();
  a.Place("Block", {1, 1, 0});
  const int placed = a.revision();
  EXPECT_NE(placed, loaded);
  a.Undo();
  EXPECT_NE(a.revision(), placed);
  // The pieces equal the loaded ones again, yet the number must be new: equal content doesn't
  // bring back an old revision.
  EXPECT_NE(a.revision(), loaded) << "an undo is a change of its own";
  const int undone = a.revision();
  a.Place("Block", {1, 0, 0});  // refused: taken
  EXPECT_EQ(a.revision(), undone);
}

TEST(LevelDraft, TheHistoryKeepsTheLatestEdits) {
  LevelDraft draft = Loaded();
  // The values run 0, 1, 0, 1 from a loaded stock of 1, so each call is a real change. Starting
  // with 1 would be refused as Unchanged. Ten edits more than the limit are made, and the oldest
  // ten must be gone.
  for (std::size_t i = 0; i < LevelDraft::kHistoryLimit + 10; ++i)
    ASSERT_EQ(draft.SetStock(DraftStock::Rotators, i % 2 ? 1 : 0), DraftRefusal::None);
  std::size_t undone = 0;
  while (draft.Undo()) ++undone;
  EXPECT_EQ(undone, LevelDraft::kHistoryLimit);
}

}  // namespace
