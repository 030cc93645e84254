// The first-time hints, played frame by frame through the game scene on the shipped levels: each
// shows at the first level that needs its idea and goes once the idea is used, never again after
// that; they never take a stroke or a tap from the game, and hide under the pause menu and adverts.
#include "Scripts/Coach.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Scripts/InterstitialAds.h"
#include "Scripts/SwipeDetection.h"
#include "platform/media/LocalAdService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/BuiltinLevels.h"
#include "tests/game/GameHarness.h"

using namespace platform;

namespace {

// Every level as shipped.
std::vector<std::pair<int, std::string>> ShippedLevels() {
  std::vector<std::pair<int, std::string>> levels;
  for (int i = 0; i < kBuiltinLevelCount; ++i) levels.emplace_back(i, kBuiltinLevelTexts[i]);
  return levels;
}

// The game scene on a shipped level, with what the player has been taught saved beforehand
// (nothing saved at all when `taught` is unset).
struct CoachGame : GameHarness {
  CoachGame(int level, std::optional<std::string> taught) : GameHarness(ShippedLevels(), level) {
    if (taught) engine().store().SetString(Coach::kSavedKey, *taught);
  }

  std::optional<Lesson> Shown() { return Coach::coach ? Coach::coach->shownLesson() : std::nullopt; }
  bool HintVisible() {
    GameObject* o = Find("Coach");
    return o && o->activeInHierarchy();
  }
  std::string Saved() { return engine().store().GetString(Coach::kSavedKey); }

  // One of the solver's actions, as a player does it: a stroke in the screen direction that
  // gives the word on the camera pair in use, or a tap on the control.
  void Play(const std::string& word) {
    if (word == "view" || word == "axis" || word == "rotator" || word == "forklift") {
      const char* key = word == "view"      ? "button2"
                        : word == "axis"    ? "button1"
                        : word == "rotator" ? "button3"
                                            : "button4";
      ASSERT_TRUE(Click(key)) << word;
      Wait(1.3);  // the camera's blend, the lift
      return;
    }
    const bool x = SwipeDetection::xOrientation;
    std::string screen;
    if (word == "forward") screen = x ? "up" : "left";
    if (word == "back") screen = x ? "down" : "right";
    if (word == "right") screen = x ? "right" : "up";
    if (word == "left") screen = x ? "left" : "down";
    Swipe(screen);
    SettleMove();
  }
};

struct HintCase {
  const char* name;
  int level;
  const char* taughtBefore;         // what a player who got there has used
  std::vector<std::string> setup;   // the solver's first actions, before the hint applies
  std::vector<std::string> before;  // the next ones, with the hint up all along
  Lesson lesson;
  std::string use;       // the action that uses the idea
  const char* pointsAt;  // the control the hint points at, if a control
};

class FirstTimeHints : public ::testing::TestWithParam<HintCase> {};

TEST_P(FirstTimeHints, ShowAtTheFirstLevelThatNeedsThemGoOnceUsedAndNeverComeBack) {
  const HintCase& c = GetParam();
  {
    CoachGame game(c.level, std::string(c.taughtBefore));
    game.Open();
    for (const std::string& word : c.setup) game.Play(word);
    for (const std::string& word : c.before) {
      ASSERT_EQ(game.Shown(), c.lesson) << "before " << word;
      EXPECT_TRUE(game.HintVisible());
      game.Play(word);
    }
    ASSERT_EQ(game.Shown(), c.lesson);
    EXPECT_EQ(game.Find("Line")->GetComponent<Text>()->text, Coach::LessonLine(c.lesson));
    if (*c.pointsAt) {
      // The tip stands right over the control's middle.
      const glm::vec2 tip = game.CentreOf("PointerDown"), key = game.CentreOf(c.pointsAt);
      EXPECT_NEAR(tip.x, key.x, 1);
      EXPECT_GT(tip.y, key.y);
    }
    game.Play(c.use);
    EXPECT_NE(game.Shown(), c.lesson);
    EXPECT_NE(game.Saved().find(std::string(LessonWord(c.lesson))), std::string::npos) << game.Saved();

    // The scene built afresh on the same store: the hint is gone for good.
    const std::string saved = game.Saved();
    CubeMovement::activeLevel = c.level;
    game.engine().OpenScene("SampleScene");
    for (int frame = 0; frame < 5 * 60; ++frame) {
      game.Step();
      ASSERT_NE(game.Shown(), c.lesson) << "frame " << frame;
    }
    EXPECT_EQ(game.Saved(), saved);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Coach, FirstTimeHints,
    ::testing::Values(
        // A fresh store on the first level: the stroke, until the first roll.
        HintCase{"Stroke", 0, "", {}, {}, Lesson::Swipe, "forward", ""},
        // The first level that needs the view switch; then, seen flat and moved, the way back.
        HintCase{"View",
                 3,
                 "swipe",
                 {},
                 {"right", "forward", "forward", "forward"},
                 Lesson::View,
                 "view",
                 "button2"},
        HintCase{"WayBack",
                 3,
                 "swipe view",
                 {"right", "forward", "forward", "forward", "view", "right"},
                 {"right", "right"},
                 Lesson::Depth,
                 "view",
                 "button2"},
        HintCase{"Axis", 5, "swipe view depth", {}, {"right", "right"}, Lesson::Axis, "axis", "button1"},
        HintCase{"Hollow",
                 7,
                 "swipe view depth axis",
                 {},
                 {"right", "right", "right", "forward", "forward", "view"},
                 Lesson::Hollow,
                 "right",
                 ""},
        HintCase{"Rotator",
                 11,
                 "swipe view depth axis hollow",
                 {},
                 {"right"},
                 Lesson::Rotator,
                 "rotator",
                 "button3"},
        HintCase{"Pickup",
                 16,
                 "swipe view depth axis hollow rotator",
                 {},
                 {"view", "left", "view"},
                 Lesson::Pickup,
                 "forward",
                 ""},
        HintCase{"Forklift",
                 21,
                 "swipe view depth axis hollow rotator pickup",
                 {},
                 {"right", "right"},
                 Lesson::Forklift,
                 "forklift",
                 "button4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Coach, TheStrokeGoesInTheFrameTheFirstRollStarts) {
  CoachGame game(0, std::nullopt);  // a store from before the hints, or a fresh one
  game.Open();
  ASSERT_EQ(game.Shown(), Lesson::Swipe);
  game.Stroke(0, 100);
  for (int frame = 0; frame < 10 && !CubeMovement::isMoving; ++frame) {
    EXPECT_EQ(game.Shown(), Lesson::Swipe) << "frame " << frame;
    game.Step();
  }
  ASSERT_TRUE(CubeMovement::isMoving);
  game.Step();
  EXPECT_FALSE(game.Shown());
  EXPECT_FALSE(game.HintVisible());
  game.Lift();
}

TEST(Coach, AStoreFromBeforeTheHintsKnowsTheIdeasOfTheLevelsAlreadyFinished) {
  // Levels 0 to 4 finished: the stroke, the view switch and the way back are known, the axis
  // change of level 5 is not. Nothing is written until a hint is used.
  CoachGame game(5, std::nullopt);
  game.engine().store().SetInt("currentLevel", 5);
  game.Open();
  EXPECT_EQ(game.Shown(), Lesson::Axis);
  EXPECT_FALSE(game.engine().store().HasKey(Coach::kSavedKey));
  game.Play("axis");
  EXPECT_EQ(game.Saved(), "swipe view depth axis");
}

TEST(Coach, NeverTakesAStrokeOrATapFromTheGame) {
  CoachGame game(3, "swipe");
  game.Open();
  ASSERT_EQ(game.Shown(), Lesson::View);
  auto& ui = game.engine().System<UiSystem>();
  // Nothing of the hint catches a tap: what lies under its bubble and its tip is the game's.
  for (const char* part : {"Bubble", "PointerDown"}) {
    const glm::vec2 at = game.CentreOf(part);
    for (GameObject* o = ui.HitTest(at); o; o = o->parent()) EXPECT_NE(o->name, "Coach") << part;
  }
  // A stroke that begins on the bubble rolls the cube.
  const glm::vec3 start = game.PlayerPosition();
  const glm::vec2 bubble = game.CentreOf("Bubble");
  game.FrameWithTouches({{0, bubble, TouchPhase::Began}});
  game.FrameWithTouches({{0, bubble + glm::vec2(100, 0), TouchPhase::Moved}});
  game.FrameWithTouches({{0, bubble + glm::vec2(100, 0), TouchPhase::Ended}});
  game.SettleMove();
  EXPECT_NEAR(game.PlayerPosition().x, start.x + 1, 1e-3);
  // The key it points at takes a real tap.
  game.Tap("button2");
  EXPECT_EQ(ColDetector::perspective, 1);
}

TEST(Coach, HidesUnderThePauseMenuAndUnderAdverts) {
  CoachGame game(3, "swipe");
  Advertisement::Initialize("1234567", true, nullptr);
  game.Open();
  ASSERT_TRUE(game.HintVisible());

  ASSERT_TRUE(game.Click("pauseButton"));
  for (int frame = 0; frame < 60; ++frame) {
    EXPECT_FALSE(game.HintVisible()) << "frame " << frame;
    game.Step();
  }
  ASSERT_TRUE(game.Click("ClosePauseMenu"));
  game.Wait(0.5);
  EXPECT_TRUE(game.HintVisible());

  game.Find("Adverts")->GetComponent<InterstitialAds>()->DisplayAds();
  game.Wait(0.6);
  ASSERT_TRUE(game.engine().System<LocalAdService>().IsShowing());
  for (int frame = 0; frame < 60; ++frame) {
    EXPECT_FALSE(game.HintVisible()) << "frame " << frame;
    game.Step();
  }
  ASSERT_TRUE(game.Click("AdSkip"));
  game.Step(2);
  EXPECT_TRUE(game.HintVisible());
  EXPECT_EQ(game.Shown(), Lesson::View);  // nothing was used meanwhile
}

TEST(Coach, ThePauseMenuShowsTheHintsAgain) {
  CoachGame game(4, "swipe view depth");
  game.Open();
  EXPECT_FALSE(game.HintVisible());  // level 4 needs nothing new
  ASSERT_TRUE(game.Click("pauseButton"));
  game.Wait(0.5);
  ASSERT_TRUE(game.Click("ShowHintsAgain"));
  game.Wait(0.5);
  EXPECT_FALSE(game.Find("pauseMenu")->activeSelf());  // it closes to show them
  EXPECT_EQ(game.Saved(), "");
  // The stroke first, then the level's own ideas.
  EXPECT_EQ(game.Shown(), Lesson::Swipe);
  game.Play("forward");
  EXPECT_EQ(game.Shown(), Lesson::View);
}

TEST(Coach, ASharedLevelTeachesWhatItHolds) {
  // Not one of the thirty: its pick-up is taught, and then placing what was picked up.
  GameHarness game({}, 0, 1.0f / 60, "SpawnPoint 0 0 0\nFinish 1 0 0\n",
                   "SpawnPoint 0 0 0\nBlock 1 0 0\nRotatorCollectible 1 1 0\nBlock 2 0 0\nFinish 3 0 0\n");
  game.engine().store().SetString(Coach::kSavedKey, "swipe");
  game.Open();
  ASSERT_TRUE(Coach::coach);
  EXPECT_EQ(Coach::coach->shownLesson(), Lesson::Pickup);
  game.Swipe("right");
  game.SettleMove();
  EXPECT_EQ(Coach::coach->shownLesson(), Lesson::Rotator);
}

TEST(Coach, AGreyedControlTappedSaysWhy) {
  struct Case {
    const char* key;
    std::vector<std::string> before;
    const char* reason;
  };
  const Case cases[] = {
      {"button1", {"view"}, "Back to 3D first"},
      {"button3", {"view"}, "Back to 3D first"},
      {"button4", {"right", "right", "forklift"}, "No forklifts left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CoachGame game(21, "swipe view depth axis hollow rotator pickup forklift");
    game.Open();
    for (const std::string& word : c.before) game.Play(word);
    ASSERT_FALSE(game.Usable(c.key));
    const glm::vec3 cube = game.PlayerPosition();
    const int view = ColDetector::perspective;
    game.Tap(c.key);
    EXPECT_EQ(Coach::coach->shownReason(), c.reason);
    EXPECT_TRUE(game.HintVisible());
    EXPECT_EQ(game.PlayerPosition(), cube);
    EXPECT_EQ(ColDetector::perspective, view);
    game.Wait(Coach::kReasonSeconds + 0.1);
    EXPECT_EQ(Coach::coach->shownReason(), "");
  }
}

}  // namespace
