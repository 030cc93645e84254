// The Undo control on the shipped levels: random play taken back step by step returns the level's
// start exactly, an action undone and done again lands where it did, every action the game
// records is the solver's action from the same position, and the undo waits for every motion.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "Scripts/ButtonsManager.h"
#include "platform/ui/Text.h"
#include "tests/game/ShippedPlay.h"

using namespace platform;

namespace {

constexpr Action kAllActions[] = {Action::Right, Action::Left, Action::Forward, Action::Back,
                                  Action::View,  Action::Axis, Action::Rotator, Action::Forklift};

// The pieces a solver state holds, less the pick-ups it has taken.
std::vector<std::pair<PieceKind, glm::ivec3>> Standing(const PuzzleWorld& world, const PuzzleState& state) {
  std::vector<std::pair<PieceKind, glm::ivec3>> pieces;
  int pickup = 0;
  for (const PuzzlePiece& piece : world.PiecesOf(state)) {
    if (piece.kind == PieceKind::RotatorCollectible && (state.collected >> pickup++ & 1u)) continue;
    pieces.emplace_back(piece.kind, piece.cell);
  }
  return pieces;
}

std::vector<std::pair<PieceKind, glm::ivec3>> Standing(const PuzzleLevel& level) {
  std::vector<std::pair<PieceKind, glm::ivec3>> pieces;
  for (const PuzzlePiece& piece : level.pieces) pieces.emplace_back(piece.kind, piece.cell);
  return pieces;
}

// The solver's own step for `action` from `before`, or null where it has none.
const PuzzleStep* SolverStep(PuzzleWorld& world, std::array<PuzzleStep, kActionCount>& steps, Action action) {
  const int count = world.Successors(world.Start(), steps);
  for (int i = 0; i < count; ++i)
    if (steps[static_cast<std::size_t>(i)].action == action) return &steps[static_cast<std::size_t>(i)];
  return nullptr;
}

PuzzleState::Key KeyWithoutPieces(PuzzleState state) {
  state.arrangement = 0;
  state.collected = 0;
  return state.MakeKey();
}

class UndoOnShippedLevel : public testing::TestWithParam<int> {};

TEST_P(UndoOnShippedLevel, RandomPlayTakenBackReturnsTheStartAndAgreesWithTheSolver) {
  const int index = GetParam();
  ShippedPlay play(index);
  std::mt19937 random(static_cast<unsigned>(index) + 1);
  const ExactPlay start = ExactPlay::Of(play);
  EXPECT_FALSE(play.game.Usable("Undo")) << "usable at the level's start";

  std::ostringstream done;  // the actions so far, for the failure messages
  for (int turn = 0; turn < 24; ++turn) {
    const PlayState beforeState = play.Capture();
    const ExactPlay before = ExactPlay::Of(play);
    PuzzleWorld world = SolverWorld(beforeState);
    std::array<PuzzleStep, kActionCount> steps;
    // Mostly an action the solver offers, now and then any action (the game must refuse what the
    // solver does not offer); never the one that would finish the level: the history ends there.
    Action action = kAllActions[random() % kActionCount];
    if (random() % 4 != 0) {
      const int offered = world.Successors(world.Start(), steps);
      if (offered > 0) action = steps[random() % static_cast<unsigned>(offered)].action;
    }
    const PuzzleStep* expected = SolverStep(world, steps, action);
    if (expected && expected->next.finished) continue;
    const std::size_t stepsBefore = play.history().Steps();
    play.Do(action);
    done << ActionWord(action) << " ";
    const bool recorded = play.history().Steps() == stepsBefore + 1;
    ASSERT_EQ(recorded, expected != nullptr)
        << "the game and the solver disagree on " << ActionWord(action) << " after: " << done.str();
    if (!recorded) {
      EXPECT_EQ(ExactPlay::Of(play).Differs(before), "") << "an action that did nothing changed the play";
      continue;
    }
    const PlayState afterState = play.Capture();
    EXPECT_EQ(KeyWithoutPieces(SolverState(afterState)), KeyWithoutPieces(expected->next))
        << "the game's position after " << done.str() << "is not the solver's";
    EXPECT_EQ(Standing(SolverLevel(afterState)), Standing(world, expected->next))
        << "pieces after " << done.str();
    ASSERT_EQ(play.history().entries().back().actions, std::vector<Action>{action});

    if (random() % 3 == 0) {
      const ExactPlay after = ExactPlay::Of(play);
      ASSERT_TRUE(play.Undo()) << "after " << done.str();
      ASSERT_EQ(ExactPlay::Of(play).Differs(before), "") << "undo of the last of: " << done.str();
      play.Do(action);
      ASSERT_EQ(ExactPlay::Of(play).Differs(after), "") << "the same action again after: " << done.str();
    }
  }

  const std::size_t taken = play.history().Steps();
  for (std::size_t i = 0; i < taken; ++i) ASSERT_TRUE(play.Undo()) << "undo " << i + 1 << " of " << taken;
  EXPECT_EQ(ExactPlay::Of(play).Differs(start), "") << "after taking back every one of: " << done.str();
  EXPECT_EQ(play.history().MovesUsed(), 0);
  EXPECT_FALSE(play.game.Usable("Undo"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, UndoOnShippedLevel, testing::Range(0, kLevelCount),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

// --- refused while something moves --------------------------------------------------------------

struct Motion {
  const char* name;
  int level;
  std::vector<Action> before;  // played and settled first
  // Starts the motion; the frame that follows is in the middle of it.
  std::function<void(ShippedPlay&)> start;
};

void PrintTo(const Motion& motion, std::ostream* out) { *out << motion.name; }

class UndoDuring : public testing::TestWithParam<Motion> {};

TEST_P(UndoDuring, IsRefusedAndTakesNothingBack) {
  const Motion& motion = GetParam();
  ShippedPlay play(motion.level);
  for (Action action : motion.before) ASSERT_TRUE(play.Do(action));
  motion.start(play);
  play.game.Step();
  const std::size_t steps = play.history().Steps();
  EXPECT_FALSE(play.game.Usable("Undo"));
  // The press itself refuses too, for a tap that reached the control in the frame it all began.
  const int version = play.history().version();
  play.history().Undo();
  EXPECT_EQ(play.history().version(), version);
  play.Settle();
  EXPECT_EQ(play.history().Steps(), steps);
}

const Motion kMotions[] = {
    {"Roll", 0, {Action::Forward}, [](ShippedPlay& p) { p.game.Swipe("up"); }},
    {"Blend", 4, {Action::Forward}, [](ShippedPlay& p) { p.game.Click("button2"); }},
    {"AxisBlend", 4, {Action::Forward}, [](ShippedPlay& p) { p.game.Click("button1"); }},
    {"Lift", 21, {Action::Right, Action::Right}, [](ShippedPlay& p) { p.game.Click("button4"); }},
    {"ReverseMotion", 0, {Action::Forward, Action::Forward}, [](ShippedPlay& p) { p.game.Click("Undo"); }},
    {"RotatorFlash", 11, {Action::Right}, [](ShippedPlay& p) { p.game.Click("button3"); }},
    {"PickUpJump",
     16,
     {Action::View, Action::Left, Action::View},
     [](ShippedPlay& p) {
       p.game.Swipe("up");
       p.game.SettleMove();  // the roll that takes the pick-up is over; the control still jumps
     }},
    {"PauseMenu", 3, {Action::Right}, [](ShippedPlay& p) { p.game.Click("pauseButton"); }},
    {"LevelChange",
     0,
     {Action::Forward, Action::Forward, Action::Right, Action::Right, Action::Forward, Action::Forward,
      Action::Forward, Action::Left},
     [](ShippedPlay& p) { p.game.Swipe("up"); }},
};

INSTANTIATE_TEST_SUITE_P(Motions, UndoDuring, testing::ValuesIn(kMotions),
                         [](const testing::TestParamInfo<Motion>& info) {
                           return std::string(info.param.name);
                         });

// --- what it does and does not touch ------------------------------------------------------------

TEST(Undo, NeverTouchesTheSavedProgressOrTheCoins) {
  ShippedPlay play(3);
  play.game.engine().store().SetInt("currentLevel", 7);
  play.game.engine().store().SetInt("balance", 40);
  ASSERT_TRUE(play.Do(Action::Right));
  ASSERT_TRUE(play.Undo());
  EXPECT_EQ(play.game.engine().store().GetInt("currentLevel"), 7);
  EXPECT_EQ(play.game.engine().store().GetInt("balance"), 40);
  EXPECT_FALSE(play.game.engine().store().HasKey("bestMoves"));
}

TEST(Undo, RestartClearsTheHistory) {
  ShippedPlay play(3);
  ASSERT_TRUE(play.Do(Action::Right));
  ASSERT_TRUE(play.Do(Action::Forward));
  ASSERT_EQ(play.history().Steps(), 2u);
  play.game.level().RestartLevel();
  play.game.Step(2);
  EXPECT_EQ(play.history().Steps(), 0u);
  EXPECT_EQ(play.history().MovesUsed(), 0);
  EXPECT_FALSE(play.game.Usable("Undo"));
}

TEST(Undo, AnAxisChangeDuringARollIsTakenBackWithIt) {
  ShippedPlay play(5);
  const ExactPlay start = ExactPlay::Of(play);
  play.game.Swipe("right");
  play.game.Step(3);
  ASSERT_TRUE(CubeMovement::isMoving);
  ASSERT_TRUE(play.game.Click("button1"));
  play.Settle();
  ASSERT_EQ(play.history().Steps(), 1u);
  EXPECT_EQ(play.history().MovesUsed(), 2);  // the solver counts two actions
  ASSERT_TRUE(play.Undo());
  EXPECT_EQ(ExactPlay::Of(play).Differs(start), "");
}

TEST(Undo, ARollTakenBackTurnsBackOverItsEdgeAndNeverThroughABlock) {
  // Along the floor, then up a step; going back the cube turns over the same edges the other way.
  const std::vector<glm::ivec3> blocks = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}};
  GameHarness game({{0, "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nBlock 2 1 0\nFinish 3 0 0\n"}}, 0);
  game.Open();
  for (const char* way : {"right", "right"}) {
    game.Swipe(way);
    game.SettleMove();
  }
  ASSERT_EQ(game.level().y, 2) << "the second roll climbs the step";
  for (int undo = 0; undo < 2; ++undo) {
    ASSERT_TRUE(game.Click("Undo"));
    for (int i = 0; i < 30 && MoveHistory::instance->Rewinding(); ++i) {
      const Transform& cube = game.level().Player->transform();
      for (int corner = 0; corner < 8; ++corner) {
        // Just inside the cube's corners: touching a block is fine, entering one is not.
        const glm::vec3 c((corner & 1) ? 0.49f : -0.49f, (corner & 2) ? 0.49f : -0.49f,
                          (corner & 4) ? 0.49f : -0.49f);
        const glm::vec3 at = cube.position() + cube.rotation() * c;
        for (glm::ivec3 b : blocks)
          EXPECT_FALSE(glm::all(glm::lessThan(glm::abs(at - glm::vec3(b)), glm::vec3(0.5f))))
              << "undo " << undo + 1 << ", frame " << i << ": a corner inside the block at " << b.x << ","
              << b.y;
      }
      game.Step();
    }
    game.Wait(0.3);
  }
  EXPECT_EQ(game.level().Player->transform().position(), glm::vec3(0, 1, 0));
}

TEST(Undo, BringsBackATakenPickUpInItsPlace) {
  // A floating rotator one roll away: taken, the stock grows; undone, it floats there again.
  GameHarness game(
      {{11, "SpawnPoint 0 0 0\nBlock 1 0 0\nRotatorCollectible 1 1 0\nBlock 2 0 0\nFinish 3 0 0\n"}}, 11);
  game.Open();
  const auto pickups = [&] {
    int count = 0;
    for (std::size_t i = 0; i < game.level().activeLevel->childCount(); ++i) {
      const GameObject* piece = game.level().activeLevel->child(i);
      if (piece->name == "RotatorCollectible" && !piece->removalPending()) {
        EXPECT_EQ(i, 2u) << "the pick-up's place among the pieces";
        ++count;
      }
    }
    return count;
  };
  ASSERT_EQ(pickups(), 1);
  game.Swipe("right");
  game.SettleMove();
  game.Step(3);
  ASSERT_EQ(game.level().availableRotators[11], RotatorStock(11) + 1);
  ASSERT_EQ(pickups(), 0);
  game.Wait(0.4);  // the rotator control's jump at the pick-up
  ASSERT_TRUE(game.Click("Undo"));
  game.Wait(0.5);
  EXPECT_EQ(pickups(), 1);
  EXPECT_EQ(game.level().availableRotators[11], RotatorStock(11));
  // And it can be taken again.
  game.Swipe("right");
  game.SettleMove();
  game.Step(3);
  EXPECT_EQ(pickups(), 0);
  EXPECT_EQ(game.level().availableRotators[11], RotatorStock(11) + 1);
}

}  // namespace
