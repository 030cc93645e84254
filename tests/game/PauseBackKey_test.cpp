// The back key in the game scene, and the view key's face: a press of back opens the pause menu
// and closes it, leaves from the card at the end of the game, and does nothing on the first level,
// which has no pause control, nor under an advert.
#include <gtest/gtest.h>

#include "Scripts/InterstitialAds.h"
#include "Scripts/SwipeDetection.h"
#include "platform/media/LocalAdService.h"
#include "platform/ui/Text.h"
#include "tests/game/GameHarness.h"

using namespace platform;

namespace {

const char* kLine = "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nFinish 3 0 0\n";

struct BackKeyGame : GameHarness {
  using GameHarness::GameHarness;
  // The key down for one frame, then up.
  void PressBack() {
    engine().input().backHeld = true;
    Step();
    engine().input().backHeld = false;
    Step();
  }
  bool PauseMenuShown() { return Find("pauseMenu")->activeSelf(); }
};

}  // namespace

TEST(PauseBackKey, OpensThePauseMenuAndClosesItAgain) {
  BackKeyGame game({{1, kLine}}, 1);
  game.Open();
  game.PressBack();
  EXPECT_TRUE(game.PauseMenuShown());
  EXPECT_TRUE(SwipeDetection::paused);  // as with the pause control: strokes don't steer now
  game.Wait(0.5);
  // Held down, the key acts once.
  game.engine().input().backHeld = true;
  game.Wait(1);
  game.engine().input().backHeld = false;
  game.Step();
  EXPECT_FALSE(game.PauseMenuShown());
  EXPECT_FALSE(SwipeDetection::paused);
  game.PressBack();
  EXPECT_TRUE(game.PauseMenuShown());
  EXPECT_EQ(game.engine().ActiveSceneName(), "SampleScene");
}

TEST(PauseBackKey, DoesNothingOnTheFirstLevelNorUnderAnAdvert) {
  {
    BackKeyGame game({{0, kLine}}, 0);
    game.Open();
    game.PressBack();
    game.Wait(1);
    EXPECT_FALSE(game.PauseMenuShown());
    EXPECT_FALSE(SwipeDetection::paused);
  }
  {
    BackKeyGame game({{1, kLine}}, 1);
    Advertisement::Initialize("1234567", true, nullptr);
    game.Open();
    game.Find("Adverts")->GetComponent<InterstitialAds>()->DisplayAds();
    game.Wait(0.6);
    ASSERT_TRUE(game.engine().System<LocalAdService>().IsShowing());
    game.PressBack();
    game.Wait(0.5);
    EXPECT_FALSE(game.PauseMenuShown());
  }
}

TEST(PauseBackKey, LeavesForTheMenuFromTheCardAtTheEndOfTheGame) {
  BackKeyGame game({{29, "SpawnPoint 0 0 0\nFinish 1 0 0\n"}}, 29);
  game.Open();
  game.Swipe("right");
  game.Wait(3);
  ASSERT_TRUE(game.Find("gameEndAnim")->activeSelf());
  game.PressBack();
  EXPECT_FALSE(game.PauseMenuShown());  // the pause control lies under the card
  game.Wait(3);
  EXPECT_EQ(game.engine().ActiveSceneName(), "MMenu");
}

TEST(ViewKey, ReadsTheViewAPressLeadsTo) {
  GameHarness game({{3, "SpawnPoint 0 0 0\nBlock 1 0 1\nBlock 2 0 1\nFinish 3 0 1\n"}}, 3);
  game.Open();
  auto face = [&] { return game.Find("viewKeyFace")->GetComponent<Text>()->text; };
  auto shown = [&] { return game.Find("perspectiveDisplay")->GetComponent<Text>()->text; };
  EXPECT_EQ(face(), "2D");
  EXPECT_EQ(shown(), "3D");  // the switch's own label, which it toggles by its text
  ASSERT_TRUE(game.Click("button2"));
  game.Step();
  EXPECT_EQ(face(), "3D");
  EXPECT_EQ(shown(), "2D");
  game.Wait(1.3);
  ASSERT_TRUE(game.Click("button2"));
  game.Step();
  EXPECT_EQ(face(), "2D");
}
