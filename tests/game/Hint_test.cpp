// The Hint control: followed from the start of every shipped level it finishes the level in the
// solver's fewest moves, which the level change card then reports; from a dead end it says so
// and offers the undo, or a restart; and it pulses after a while without progress.
#include <gtest/gtest.h>

#include "Scripts/FewestMoves.h"
#include "Scripts/HintGiver.h"
#include "Scripts/LevelCard.h"
#include "platform/ui/Text.h"
#include "tests/game/ShippedPlay.h"

using namespace platform;

namespace {

HintGiver& Hints() { return *HintGiver::instance; }

// Asks for a hint and runs frames until it shows; its words.
std::string AskForHint(GameHarness& game) {
  if (!game.Click("Hint")) return "<Hint not usable>";
  for (int i = 0; i < 600 && Hints().Shown().empty(); ++i) game.Step();
  return std::string(Hints().Shown());
}

Action ActionOf(const std::string& word) {
  for (int a = 0; a < kActionCount; ++a)
    if (ActionWord(static_cast<Action>(a)) == word) return static_cast<Action>(a);
  throw std::runtime_error("not an action: " + word);
}

std::string Label(GameHarness& game, const std::string& name) {
  GameObject* o = game.Find(name);
  return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<none>";
}

class HintOnShippedLevel : public testing::TestWithParam<int> {};

TEST_P(HintOnShippedLevel, FollowedFromTheStartFinishesInTheFewestMovesAndTheCardSaysSo) {
  const int index = GetParam();
  const SolveResult solved = Solve(ShippedPuzzle(index));
  ASSERT_TRUE(solved.solvable);
  ShippedPlay play(index);
  const int loads = play.game.level().levelLoads;
  // A finish ends the level's build a second later, maybe before the last action has settled.
  auto finished = [&] { return play.game.level().lol != 0 || play.game.level().levelLoads != loads; };
  int moves = 0;
  while (!finished() && moves <= static_cast<int>(solved.solution.size())) {
    const std::string word = AskForHint(play.game);
    ASSERT_NE(word, "") << "no hint after " << moves << " moves";
    ASSERT_TRUE(play.Do(ActionOf(word))) << word << " could not be done after " << moves << " moves";
    ++moves;
    EXPECT_EQ(Hints().Shown(), "") << "the hint stays on after it was followed";
  }
  EXPECT_TRUE(finished());
  EXPECT_EQ(moves, static_cast<int>(solved.solution.size()));
  const std::string expected = LevelCard::MovesText(moves, static_cast<int>(solved.solution.size()));
  EXPECT_EQ(Label(play.game, index == kLevelCount - 1 ? "endMovesLine" : "movesLine"), expected);
  EXPECT_NE(expected.find("the fewest"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Shipped, HintOnShippedLevel, testing::Range(0, kLevelCount),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

// --- dead ends -------------------------------------------------------------------------------

// One rotator in hand (index 12): placed under the start it turns nothing, and the capped wall
// can never be turned aside any more.
const char* kSpendable =
    "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nBlock 2 1 0\nBlock 2 3 0\nFinish 3 0 0\n";

TEST(HintAtADeadEnd, SaysSoAndOffersTheUndo) {
  GameHarness game({{12, kSpendable}}, 12);
  game.Open();
  EXPECT_EQ(AskForHint(game), "right");
  ASSERT_TRUE(game.Click("button3"));
  game.Wait(0.5);
  EXPECT_EQ(Hints().Shown(), "") << "the hint outlived the position it was for";
  EXPECT_EQ(AskForHint(game), "undo");
  EXPECT_TRUE(Hints().DeadEnd());
  EXPECT_TRUE(game.Find("hintNotice")->activeInHierarchy());
  EXPECT_TRUE(game.Usable("DeadEndUndo"));
  EXPECT_FALSE(game.Find("DeadEndRestart")->activeInHierarchy());
  ASSERT_TRUE(game.Click("DeadEndUndo"));
  game.Wait(0.5);
  EXPECT_FALSE(game.Find("hintNotice")->activeInHierarchy());
  EXPECT_EQ(game.level().availableRotators[12], RotatorStock(12));
  EXPECT_EQ(AskForHint(game), "right");
}

TEST(HintAtADeadEnd, OffersARestartWhereNothingCanBeTakenBack) {
  // Nothing bridges the gap: the start itself is a dead end (a shared level may be one).
  GameHarness game({{0, "SpawnPoint 0 0 0\nFinish 2 0 0\n"}}, 0);
  game.Open();
  EXPECT_EQ(AskForHint(game), "restart");
  EXPECT_TRUE(game.Usable("DeadEndRestart"));
  EXPECT_FALSE(game.Find("DeadEndUndo")->activeInHierarchy());
  const int loads = game.level().levelLoads;
  ASSERT_TRUE(game.Click("DeadEndRestart"));
  game.Step(2);
  EXPECT_EQ(game.level().levelLoads, loads + 1);
  EXPECT_FALSE(game.Find("hintNotice")->activeInHierarchy());
}

// --- what it shows ----------------------------------------------------------------------------

TEST(HintShown, IsAnArrowForAStrokeAndAPulseOnTheControlForTheRest) {
  // Level 4 begins forward, forward, view: an arrow up, then the view switch's control pulses.
  ShippedPlay play(4);
  GameObject* arrow = play.game.Find("hintArrow");
  ASSERT_EQ(AskForHint(play.game), "forward");
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(arrow->GetComponentInChildren<Text>()->text, "\u2B06");
  ASSERT_TRUE(play.Do(Action::Forward));
  EXPECT_FALSE(arrow->activeSelf());
  ASSERT_TRUE(play.Do(Action::Forward));
  ASSERT_EQ(AskForHint(play.game), "view");
  EXPECT_FALSE(arrow->activeSelf());
  float largest = 1;
  for (int i = 0; i < 60; ++i) {
    play.game.Step();
    largest = std::max(largest, play.game.Find("button2")->transform().localScale().x);
  }
  EXPECT_GT(largest, 1.1f) << "the view switch did not pulse";
  ASSERT_TRUE(play.Do(Action::View));
  EXPECT_EQ(play.game.Find("button2")->transform().localScale(), glm::vec3(1));
}

TEST(HintShown, ComesForThePositionReachedWhileItWasSought) {
  // The press comes during a roll: the search waits for the cube to rest and starts from there.
  ShippedPlay play(0);
  play.game.Swipe("up");
  ASSERT_TRUE(CubeMovement::isMoving);
  ASSERT_TRUE(play.game.Click("Hint"));
  play.Settle();
  EXPECT_EQ(Hints().Shown(), "forward");  // the solution's second move
  ASSERT_TRUE(play.Do(Action::Forward));
  EXPECT_EQ(AskForHint(play.game), "right");
}

// --- the soft pulse ----------------------------------------------------------------------------

TEST(HintPulse, ComesAfterFortySecondsWithoutProgressAndGoesWithIt) {
  ShippedPlay play(3);
  play.game.Wait(HintGiver::kQuietBeforePulse - 6);  // and the opening before it
  EXPECT_FALSE(Hints().Pulsing());
  // Rolling to and fro reaches nothing new after the first time.
  ASSERT_TRUE(play.Do(Action::Right));
  play.game.Wait(HintGiver::kQuietBeforePulse - 5);
  ASSERT_TRUE(play.Do(Action::Left));
  ASSERT_TRUE(play.Do(Action::Right));
  play.game.Wait(5);
  EXPECT_TRUE(Hints().Pulsing());
  float largest = 1;
  for (int i = 0; i < 120; ++i) {
    play.game.Step();
    largest = std::max(largest, play.game.Find("Hint")->transform().localScale().x);
  }
  EXPECT_GT(largest, 1.05f);
  // A position not reached before is progress.
  ASSERT_TRUE(play.Do(Action::Forward));
  EXPECT_FALSE(Hints().Pulsing());
  EXPECT_EQ(play.game.Find("Hint")->transform().localScale(), glm::vec3(1));
}

}  // namespace

namespace {

TEST(HintShown, TheArrowLiesUnderTheLevelChangeCardThePauseMenuAndTheCover) {
  // The interface draws in tree order: what comes later lies on top.
  GameHarness game({}, 0);
  const GameObject* canvas = game.Find("/Canvas");
  auto place = [&](const std::string& name) {
    for (std::size_t i = 0; i < canvas->childCount(); ++i)
      if (canvas->child(i)->name == name) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(place("hintArrow"), 0);
  for (const char* over : {"transition", "gameEndAnim", "bgPanel", "pauseMenu", "coverImg"})
    EXPECT_LT(place("hintArrow"), place(over)) << over;
}

}  // namespace
