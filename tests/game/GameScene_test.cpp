// The game scene played frame by frame: rolls, views, gadgets, completion and the pause menu.
#include <gtest/gtest.h>

#include "Scripts/ButtonsManager.h"
#include "Scripts/CameraManagement.h"
#include "Scripts/SwipeDetection.h"
#include "platform/AudioSource.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "tests/game/GameHarness.h"

using namespace platform;

namespace {
const char* kLine = "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nFinish 3 0 0\n";
}

TEST(GameScene, RollsRightAlongALineAndLandsOnTheNextCell) {
  GameHarness game({{0, kLine}});
  game.Open();
  EXPECT_EQ(game.PlayerPosition(), glm::vec3(0, 1, 0));
  game.Swipe("right");
  game.SettleMove();
  const glm::vec3 p = game.PlayerPosition();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 1, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
}
