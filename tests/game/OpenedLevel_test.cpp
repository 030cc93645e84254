// A level opened from a share code: played on its own with its own stocks and every control,
// finished without touching the player's progress or coins, and played again from its card. And
// the stocks a level file names, which the campaign's levels may use as well.
#include <gtest/gtest.h>

#include "Scripts/CubeMovement.h"
#include "platform/ui/Text.h"
#include "tests/game/GameHarness.h"

namespace {

const char* kOpened =
    "Rotators 2\n"
    "Forklifts 1\n"
    "SpawnPoint 0 0 0\n"
    "Block 1 0 0\n"
    "Finish 2 0 0\n";

std::string TextOf(GameHarness& game, const std::string& path) {
  platform::GameObject* o = game.Find(path);
  auto* text = o ? o->GetComponent<platform::Text>() : nullptr;
  return text ? text->text : "(no label " + path + ")";
}

TEST(OpenedLevel, PlaysOnItsOwnWithItsStocksAndEveryControl) {
  GameHarness game({}, 3, 1.0f / 60.0f, "SpawnPoint 0 0 0\nFinish 1 0 0\n", kOpened);
  game.Open();
  EXPECT_EQ(game.level().levelIndex, ColDetector::kOpenedLevelSlot);
  EXPECT_EQ(game.level().cubesPositions3D.size(), 3u);
  EXPECT_EQ(game.level().availableRotators[ColDetector::kOpenedLevelSlot], 2);
  EXPECT_EQ(game.level().availableForklifts[ColDetector::kOpenedLevelSlot], 1);
  EXPECT_EQ(TextOf(game, "levelDisplay"), "\u2605");
  EXPECT_EQ(TextOf(game, "/Canvas/SafeFrame/controls/Controls/button3/rotatorDisplay/Text"), "2");
  for (const char* control : {"pauseButton", "button1", "button2", "button3", "button4"})
    EXPECT_TRUE(game.Find(control)->activeSelf()) << control;
}

TEST(OpenedLevel, FinishingSavesNothingPaysNothingAndLeadsToNoOtherLevel) {
  GameHarness game({}, 0, 1.0f / 60.0f, "SpawnPoint 0 0 0\nFinish 1 0 0\n", kOpened);
  platform::SettingsStore& store = game.engine().store();
  store.SetInt("currentLevel", 4);
  store.SetInt("balance", 7);
  game.Open();
  game.Swipe("right");
  game.SettleMove();
  game.Swipe("right");
  game.SettleMove();
  EXPECT_EQ(game.level().lol, 1);
  game.Wait(2);
  EXPECT_TRUE(game.Find("gameEndAnim")->activeSelf());
  EXPECT_EQ(TextOf(game, "/Canvas/gameEndAnim/Subtitle"), "You have finished this shared level.");
  EXPECT_EQ(store.GetInt("currentLevel"), 4);
  EXPECT_EQ(store.GetInt("balance"), 7);
  EXPECT_EQ(game.level().levelIndex, ColDetector::kOpenedLevelSlot);
  EXPECT_EQ(game.level().cubesPositions3D.size(), 3u);  // still the opened level

  // Again: the card goes and the same level starts over, its stocks dealt afresh.
  game.level().availableRotators[ColDetector::kOpenedLevelSlot] = 0;
  ASSERT_TRUE(game.Usable("PlayAgain"));
  EXPECT_TRUE(game.Click("PlayAgain"));
  game.Step(2);
  EXPECT_FALSE(game.Find("gameEndAnim")->activeSelf());
  EXPECT_EQ(game.level().lol, 0);
  EXPECT_EQ(game.level().availableRotators[ColDetector::kOpenedLevelSlot], 2);
  EXPECT_NEAR(game.PlayerPosition().x, 0, 1e-4);
  EXPECT_EQ(store.GetInt("currentLevel"), 4);
}

TEST(OpenedLevel, TheCampaignsEndKeepsItsOwnCardWithoutPlayAgain) {
  GameHarness game({}, 29);
  game.Open();
  EXPECT_EQ(TextOf(game, "/Canvas/gameEndAnim/Subtitle"), "You have finished all 30 levels.");
  EXPECT_EQ(game.Find("PlayAgain"), nullptr);
  EXPECT_EQ(TextOf(game, "levelDisplay"), "30");
}

TEST(LevelStocks, AFileThatNamesItsStocksIsDealtThemAtEveryAttempt) {
  GameHarness game({{3, "Forklifts 2\nSpawnPoint 0 0 0\nFinish 1 0 0\n"}}, 3);
  game.Open();
  EXPECT_EQ(game.level().availableForklifts[3], 2);
  EXPECT_EQ(game.level().availableRotators[3], 0);  // not named: the table's
  game.level().availableForklifts[3] = 0;
  game.level().RestartLevel();
  game.Step();
  EXPECT_EQ(game.level().availableForklifts[3], 2);
  EXPECT_EQ(game.level().availableForklifts[22], 1);  // other levels keep the table's
}

}  // namespace
