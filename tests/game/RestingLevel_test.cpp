// A cube at rest on a level at rest gets the same scan every frame, so the level controller keeps
// the last one. These are the changes under a cube that has not moved which must still be seen.
#include <gtest/gtest.h>

#include "tests/game/GameHarness.h"

namespace {

TEST(ScanAtRest, SeesNeighboursThatARotatorTurnedBesideTheCube) {
  GameHarness game({{11, "SpawnPoint 0 0 0\nBlock 1 1 0\nBlock -1 1 0\n"}}, 11);
  game.Open();
  EXPECT_TRUE(CubeMovement::moveFlags.occupiedRight);
  EXPECT_TRUE(CubeMovement::moveFlags.occupiedLeft);
  EXPECT_FALSE(CubeMovement::moveFlags.occupiedFront);
  ASSERT_TRUE(game.Click("button3"));  // a rotator under the cube, which fires at once
  game.Step(2);
  ASSERT_TRUE(ColDetector::played);
  // The cube stayed in its cell; the two blocks went from its sides to its front and back.
  EXPECT_FALSE(CubeMovement::moveFlags.occupiedRight);
  EXPECT_FALSE(CubeMovement::moveFlags.occupiedLeft);
  EXPECT_TRUE(CubeMovement::moveFlags.occupiedFront);
  EXPECT_TRUE(CubeMovement::moveFlags.occupiedBack);
}

TEST(ScanAtRest, SeesTheNextLevelWhenTheCubeLandsInTheCellItFinishedIn) {
  // Level 1's spawn puts the cube where it stood on level 0's finish, beside a wall.
  GameHarness game({{0, "SpawnPoint 0 0 0\nFinish 1 0 0\n"}, {1, "SpawnPoint 1 0 0\nBlock 2 1 0\nFinish 0 0 0\n"}});
  game.Open();
  game.Swipe("right");
  game.SettleMove();
  EXPECT_FALSE(CubeMovement::moveFlags.occupiedRight);
  EXPECT_TRUE(CubeMovement::moveFlags.possibleRight);
  game.Wait(1.1);
  ASSERT_EQ(game.level().levelIndex, 1);
  EXPECT_EQ(game.PlayerPosition(), glm::vec3(1, 1, 0));
  EXPECT_TRUE(CubeMovement::moveFlags.occupiedRight);
  EXPECT_TRUE(CubeMovement::moveFlags.occupiedBelowLeft);
  // The new level's finish is under the cube's left neighbour, not under the cube: nothing fires.
  EXPECT_EQ(game.level().lol, 0);
}

}  // namespace
