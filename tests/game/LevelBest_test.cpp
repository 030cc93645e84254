// Each level's best: kept in the saved store under "bestMoves" (a save without it plays as
// before, an edited entry reads as none), shown on the level change card with what the finish
// earned, and marked on the menu's level number.
#include <gtest/gtest.h>

#include "Scripts/BestMoves.h"
#include "Scripts/LevelMarks.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Text.h"
#include "tests/game/FlowHarness.h"
#include "tests/game/GameHarness.h"

using namespace platform;

namespace {

// --- the saved key ------------------------------------------------------------------------------

TEST(BestMovesKey, ReadsEachLevelsEntryAndNoneForWhatIsNotACount) {
  SettingsStore store;
  EXPECT_FALSE(BestMoves(store, 0));  // a save from before the key
  store.SetString(kBestMovesKey, "x,07,,5000,12345,-3,9,0");
  const std::optional<int> expected[] = {
      std::nullopt, std::nullopt, std::nullopt, 5000, std::nullopt, std::nullopt, 9, std::nullopt};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(BestMoves(store, i), expected[i]) << "entry " << i;
  EXPECT_FALSE(BestMoves(store, 8));
  EXPECT_FALSE(BestMoves(store, -1));
}

TEST(BestMovesKey, KeepsOnlyABetterCountAndLeavesEveryOtherEntryAsItWas) {
  SettingsStore store;
  EXPECT_TRUE(RecordBestMoves(store, 3, 12));
  EXPECT_EQ(store.GetString(kBestMovesKey), ",,,12");
  EXPECT_FALSE(RecordBestMoves(store, 3, 12));
  EXPECT_FALSE(RecordBestMoves(store, 3, 15));
  EXPECT_TRUE(RecordBestMoves(store, 3, 10));
  EXPECT_TRUE(RecordBestMoves(store, 0, 9));
  EXPECT_EQ(store.GetString(kBestMovesKey), "9,,,10");

  // An edited line: the entry written replaces only itself, entries past the levels stay.
  store.SetString(kBestMovesKey, "x,07,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,7");
  EXPECT_TRUE(RecordBestMoves(store, 1, 8));
  EXPECT_EQ(store.GetString(kBestMovesKey), "x,8,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,7");
  for (int outside : {0, -2, kMaxCountedMoves + 1})
    EXPECT_FALSE(RecordBestMoves(store, 2, outside)) << outside;
}

// --- the level change card ------------------------------------------------------------------------

// Three rolls right along the floor finish it.
const char* kLine = "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nFinish 3 0 0\n";

struct Finish {
  const char* name;
  int currentLevel;     // saved before; -1 for none
  const char* best;     // "bestMoves" saved before; null for none
  const char* strokes;  // r and l
  const char* movesLine;
  const char* earnedLine;
  const char* bestAfter;
};

void PrintTo(const Finish& f, std::ostream* out) { *out << f.name; }

class CardAtTheFinish : public testing::TestWithParam<Finish> {};

TEST_P(CardAtTheFinish, SaysTheMovesAgainstTheFewestAndWhatWasEarned) {
  const Finish& f = GetParam();
  GameHarness game({{0, kLine}}, 0);
  SettingsStore& store = game.engine().store();
  if (f.currentLevel >= 0) store.SetInt("currentLevel", f.currentLevel);
  if (f.best) store.SetString(kBestMovesKey, f.best);
  game.Open();
  for (const char* s = f.strokes; *s; ++s) {
    game.Swipe(*s == 'r' ? "right" : "left");
    game.SettleMove();
  }
  ASSERT_EQ(game.level().lol, 1);
  game.Step();
  EXPECT_EQ(game.Find("movesLine")->GetComponent<Text>()->text, f.movesLine);
  EXPECT_EQ(game.Find("earnedLine")->GetComponent<Text>()->text, f.earnedLine);
  EXPECT_EQ(store.GetString(kBestMovesKey), f.bestAfter);
  // The card said what the level change then pays.
  const int balance = store.GetInt("balance");
  game.Wait(1.2);
  EXPECT_EQ(store.GetInt("balance") - balance, std::string(f.earnedLine).find("+5 coins") == 0 ? 5 : 0);
}

const Finish kFinishes[] = {
    {"FirstFinishInTheFewest", -1, nullptr, "rrr", "3 moves \u00b7 the fewest!",
     "+5 coins \u00b7 level 2 unlocked", "3"},
    {"FirstFinishWithADetour", -1, nullptr, "rlrrr", "5 moves \u00b7 fewest 3",
     "+5 coins \u00b7 level 2 unlocked", "5"},
    {"ReplayBetterThanBefore", 5, "5", "rrr", "3 moves \u00b7 the fewest!", "New best: 2 fewer than before",
     "3"},
    {"ReplayNoBetter", 5, "3", "rlrrr", "5 moves \u00b7 fewest 3", "Finished before: no coins this time",
     "3"},
    {"ReplayOfALevelFinishedBeforeBestsWereKept", 5, nullptr, "rlrrr", "5 moves \u00b7 fewest 3",
     "Finished before: no coins this time", "5"},
};

INSTANTIATE_TEST_SUITE_P(Card, CardAtTheFinish, testing::ValuesIn(kFinishes),
                         [](const testing::TestParamInfo<Finish>& info) {
                           return std::string(info.param.name);
                         });

// The line on the end card once the three rolls are made.
std::string EndCardAfterThreeRolls(GameHarness& game) {
  game.Open();
  for (int i = 0; i < 3; ++i) {
    game.Swipe("right");
    game.SettleMove();
  }
  game.Step();
  return game.Find("endMovesLine")->GetComponent<Text>()->text;
}

TEST(CardAtTheFinish, TheLastLevelsCardCountsAndKeepsItsBest) {
  GameHarness game({{29, kLine}}, 29);
  EXPECT_EQ(EndCardAfterThreeRolls(game), "3 moves \u00b7 the fewest!");
  EXPECT_EQ(BestMoves(game.engine().store(), 29), 3);
}

TEST(CardAtTheFinish, ASharedLevelCountsButKeepsNothing) {
  GameHarness game({}, 0, 1.0f / 60.0f, "SpawnPoint 0 0 0\nFinish 1 0 0\n", kLine);
  EXPECT_EQ(EndCardAfterThreeRolls(game), "3 moves \u00b7 the fewest!");
  EXPECT_FALSE(game.engine().store().HasKey(kBestMovesKey));
}

// --- the menu's marks -------------------------------------------------------------------------------

TEST(LevelMark, OfEachLevelFromWhatIsSaved) {
  using M = LevelMarks::Mark;
  struct Case {
    int level, currentLevel;
    std::optional<int> best;
    int fewest;
    M mark;
  } cases[] = {
      {0, 0, std::nullopt, 9, M::Next},
      {3, 3, std::nullopt, 9, M::Next},
      {2, 3, std::nullopt, 9, M::Finished},
      {2, 3, 12, 9, M::Finished},
      {2, 3, 9, 9, M::Fewest},
      {2, 3, 9, -1, M::Finished},  // the fewest not known yet
      {29, 29, 15, 19, M::Fewest},
      {29, 29, 25, 19, M::Finished},  // the last level never raises progress
      {29, 29, std::nullopt, 19, M::Next},
      {5, 3, std::nullopt, 9, M::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelMarks::MarkOf(c.level, c.currentLevel, c.best, c.fewest), c.mark)
        << "level " << c.level << " of " << c.currentLevel;
}

TEST(LevelMark, TheMenuShowsARingATickAndAStarAndTheBest) {
  // Level 1 (index 0) takes 9 moves at the fewest; its best is 9. Level 2 was finished before
  // bests were kept; level 3 is next.
  FlowHarness app;
  app.store().SetInt("currentLevel", 2);
  app.store().SetString(kBestMovesKey, "9");
  app.Open();
  do app.Step();
  while (app.Active("backgroundImage"));  // the cover that fades the menu in
  ASSERT_TRUE(app.Active("levelMark"));
  EXPECT_EQ(app.Text("/Canvas/mainCanv/levelMark/Text"), "\u25CB");
  EXPECT_EQ(app.Text("levelBest"), "");
  ASSERT_TRUE(app.Click("leftArr"));
  app.Wait(1.6);
  EXPECT_EQ(app.Text("/Canvas/mainCanv/levelMark/Text"), "\u2713");
  ASSERT_TRUE(app.Click("leftArr"));
  app.Wait(1.6);
  EXPECT_EQ(app.Text("/Canvas/mainCanv/levelMark/Text"), "\u2605");
  EXPECT_EQ(app.Text("levelBest"), "Best 9 \u00b7 the fewest");
}

}  // namespace
