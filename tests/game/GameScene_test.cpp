// The game scene played frame by frame: rolls, views, gadgets, completion and the pause menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "Scripts/ButtonsManager.h"
#include "Scripts/CameraManagement.h"
#include "Scripts/SwipeDetection.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/FlowHarness.h"
#include "tests/game/GameHarness.h"

using namespace platform;

namespace {

const char* kLine = "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nFinish 3 0 0\n";

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
}

std::string ReadFixture(const std::string& path) {
  std::ifstream in(std::string(DIMROLL_SOURCE_DIR) + "/tests/game/fixtures/" + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TextOf(GameHarness& game, const std::string& name) {
  GameObject* o = game.Find(name);
  if (!o) return "<none>";
  if (auto* t = o->GetComponent<Text>()) return t->text;
  if (auto* t = o->GetComponentInChildren<Text>()) return t->text;
  return "<no text>";
}

}  // namespace

// --- rolling --------------------------------------------------------------------------------

TEST(GameScene, RollSpeedAndStepCountFollowTheFrameRate) {
  struct Case {
    float dt;
    int rollSteps;
    int climbSteps;
  };
  for (const Case& c : {Case{1.0f / 60, 18, 36}, Case{1.0f / 45, 14, 27}}) {
    GameHarness game({{0, "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 1 0\nBlock 2 0 0\nFinish 5 0 0\n"}}, 0, c.dt);
    game.Open();
    game.Stroke(100, 0);  // the word stays while the finger rests
    // The decision and the first step come in the frame after the stroke's scan.
    int frames = 0;
    while (!CubeMovement::isMoving && frames < 5) {
      game.Step();
      ++frames;
    }
    ASSERT_TRUE(CubeMovement::isMoving);
    int rolling = 1;
    while (CubeMovement::isMoving) {
      game.Step();
      ++rolling;
    }
    // The end comes one frame after the last step.
    EXPECT_EQ(rolling - 1, c.rollSteps) << "dt " << c.dt;
    ExpectNear(game.PlayerPosition(), {1, 1, 0}, "after the roll");
    // Then the held word climbs onto the block at (2, 1, 0): a half turn.
    int wait = 0;
    while (!CubeMovement::isMoving && wait++ < 5) game.Step();
    ASSERT_TRUE(CubeMovement::isMoving);
    int climbing = 1;
    while (CubeMovement::isMoving) {
      game.Step();
      ++climbing;
    }
    EXPECT_EQ(climbing - 1, c.climbSteps) << "dt " << c.dt;
    ExpectNear(game.PlayerPosition(), {2, 2, 0}, "after the climb");
    game.Lift();
  }
}

TEST(GameScene, RollEndPlaysSoundAndFlashesCubeWhite) {
  GameHarness game({{0, kLine}});
  game.Open();
  auto* sfx = game.level().Player->GetComponent<AudioSource>();
  ASSERT_NE(sfx, nullptr);
  const int before = sfx->playCount();
  game.Swipe("right");
  game.SettleMove();
  EXPECT_EQ(sfx->playCount(), before + 1);
  CubeMovement::sfxOn = false;
  game.Swipe("right");
  game.SettleMove();
  EXPECT_EQ(sfx->playCount(), before + 1);  // silent with the sound switched off
}

TEST(GameScene, HeldStrokeKeepsRollingUntilBlocked) {
  GameHarness game({{0, "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nBlock 3 0 0\nFinish 0 0 3\n"}});
  game.Open();
  game.Stroke(100, 0);
  game.Wait(2);
  ExpectNear(game.PlayerPosition(), {3, 1, 0});
  EXPECT_EQ(CubeMovement::swipe, "right");
  game.Lift();
  EXPECT_EQ(CubeMovement::swipe, "0");
}

TEST(GameScene, StrokesMustExceedTheThresholdAndDominateTheOtherAxis) {
  struct Case {
    glm::vec2 drag;
    bool xOrientation;
    const char* word;
  };
  const Case cases[] = {
      {{5, 21}, true, "forward"}, {{5, 21}, false, "right"},   {{0, -30}, true, "back"},
      {{0, -30}, false, "left"},  {{40, 3}, true, "right"},    {{40, 3}, false, "back"},
      {{-40, 3}, true, "left"},   {{-40, 3}, false, "forward"}, {{0, 20}, true, "0"},
      {{20, 0}, true, "0"},       {{30, 30}, true, "0"},
  };
  GameHarness game({{0, "SpawnPoint 0 0 0\n"}});
  game.Open();
  auto* swipe = game.Find("GameManager")->GetComponent<SwipeDetection>();
  for (const Case& c : cases) {
    SwipeDetection::xOrientation = c.xOrientation;
    CubeMovement::swipe = "0";
    swipe->fingerUpPos = {500, 500};
    swipe->fingerDownPos = glm::vec2(500, 500) + c.drag;
    swipe->DetectSwipe();
    EXPECT_EQ(CubeMovement::swipe, c.word) << c.drag.x << "," << c.drag.y << " x=" << c.xOrientation;
  }
}

TEST(GameScene, HeldBackStrokesStillClearOnLiftAndCancelKeepsTheWord) {
  GameHarness game({{0, "SpawnPoint 0 0 0\n"}});
  game.Open();
  SwipeDetection::forklift = true;
  game.Stroke(0, 100);
  EXPECT_EQ(CubeMovement::swipe, "0");
  SwipeDetection::forklift = false;
  game.Stroke(0, 100);
  EXPECT_EQ(CubeMovement::swipe, "forward");
  game.FrameWithTouches({{0, {540, 1300}, TouchPhase::Canceled}});
  EXPECT_EQ(CubeMovement::swipe, "forward");
  game.FrameWithTouches({{0, {540, 1300}, TouchPhase::Began}});
  game.FrameWithTouches({{0, {540, 1300}, TouchPhase::Ended}});
  EXPECT_EQ(CubeMovement::swipe, "0");  // a quick tap clears the word
}

// --- views ------------------------------------------------------------------------------------

TEST(GameScene, FlatViewCrossesAGapThatIsClosedInDepthAndReturnsOntoARealBlock) {
  // The floor at z = 0 has a gap at x = 1; the block at (1, 0, 2) closes it in the X-Y view.
  GameHarness game({{0, "SpawnPoint 0 0 0\nBlock 1 0 2\nBlock 2 0 0\nFinish 3 0 0\n"}});
  game.Open();
  game.Swipe("right");
  game.SettleMove();
  ExpectNear(game.PlayerPosition(), {0, 1, 0}, "no floor in 3D");
  ASSERT_TRUE(ColDetector::switchableTo2D);
  ASSERT_TRUE(game.Click("button2"));
  EXPECT_EQ(ColDetector::perspective, 1);
  EXPECT_EQ(TextOf(game, "perspectiveDisplay"), "2D");
  game.Wait(1.1);
  EXPECT_EQ(game.level().Player->transform().localScale(), glm::vec3(1, 1, 10));  // stretched along z
  EXPECT_FALSE(game.level().Player->GetComponent<BoxCollider>()->enabled());
  game.Swipe("right");
  game.SettleMove();
  ExpectNear(game.PlayerPosition(), {1, 1, 0}, "moved in the projection, depth kept");
  ASSERT_TRUE(game.Usable("button2"));
  ASSERT_TRUE(game.Click("button2"));
  EXPECT_EQ(ColDetector::perspective, 0);
  // No block under (1, 1, 0): the search finds the block at depth 2.
  ExpectNear(game.PlayerPosition(), {1, 1, 2}, "onto the real block");
  EXPECT_EQ(game.level().Player->transform().localScale(), glm::vec3(1));
  EXPECT_TRUE(game.level().Player->GetComponent<BoxCollider>()->enabled());
  EXPECT_FLOAT_EQ(game.level().closestZ, 30);
}

TEST(GameScene, ReturnToThreeDimensionsPrefersTheRememberedDepth) {
  struct Case {
    const char* level;
    glm::vec3 expected;
    const char* why;
  };
  const Case cases[] = {
      // Remembered depth 0 still has a floor: direct return.
      {"SpawnPoint 0 0 0\nBlock 0 0 3\n", {0, 1, 0}, "direct"},
      // The cube stands at z = 1 on a column with floors at 0 and 3: nearest to 1 is 0.
      {"SpawnPoint 0 0 1\nBlock 0 0 0\nBlock 0 0 3\nBlock 0 1 1\n", {0, 1, 0}, "nearest"},
      // Equally near floors at z = 0 and z = 2 from 1: the later in the list, the greater z.
      {"SpawnPoint 0 0 1\nBlock 0 0 0\nBlock 0 0 2\nBlock 0 1 1\n", {0, 1, 2}, "tie"},
      // A floor whose cell above is taken (here by a hollow block) is skipped.
      {"SpawnPoint 0 0 1\nBlock 0 0 0\nHollow 0 1 0\nBlock 0 0 3\nBlock 0 1 1\n", {0, 1, 3}, "skip"},
  };
  for (const Case& c : cases) {
    GameHarness game({{0, c.level}});
    game.Open();
    game.level().zBeforeChangingPerspective = 0;
    // Enter the flat view by hand at the spawn depth, then return.
    ColDetector& level = game.level();
    level.PerspectiveChange(1);
    level.PerspectiveChange(2);
    ExpectNear(game.PlayerPosition(), c.expected, c.why);
  }
}

TEST(GameScene, ZYReturnTakesTheGreaterXOfTwoEquallyNearFloors) {
  GameHarness game({{0, "SpawnPoint 1 0 0\nBlock 0 0 0\nBlock 2 0 0\nBlock 1 1 0\n"}});
  game.Open();
  ASSERT_TRUE(game.Click("button1"));  // the z pair: flat view looks along x
  EXPECT_EQ(game.level().x, 1);
  game.Wait(1.2);
  ColDetector& level = game.level();
  level.PerspectiveChange(3);
  EXPECT_EQ(ColDetector::perspective, 2);
  level.PerspectiveChange(4);
  // The spawn cell (1, 1, 0) is taken by a block: x = 0 and x = 2 are equally near.
  ExpectNear(game.PlayerPosition(), {2, 1, 0});
}

TEST(GameScene, HiddenCubeCannotMoveInTheFlatViewAndIsNotStretched) {
  GameHarness game({{0, "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 0 1 -1\n"}});
  game.Open();
  ASSERT_FALSE(game.level().ableToMoveIn2D);
  ASSERT_TRUE(game.Click("button2"));
  EXPECT_FALSE(CubeMovement::ableToMove);
  game.Wait(1.2);
  EXPECT_EQ(game.level().Player->transform().localScale(), glm::vec3(1));
  game.Swipe("right");
  game.SettleMove();
  ExpectNear(game.PlayerPosition(), {0, 1, 0});
}

TEST(GameScene, NoWayBackToThreeDimensionsWhereNoBlockWouldCarryTheCube) {
  // Seen flat, the hollow block in front empties the cell over a floor that in space carries a
  // block. The way back found nothing to stand on there and left the cube in the air at depth 30,
  // off the level; the view switch now refuses there, until the cube moves on.
  struct Case {
    const char* what;
    std::string level;
    bool otherAxis;  // on the z camera pair, whose flat view looks along x
    float stroke;    // screen x of the stroke onto the cell with no way back
  };
  const Case cases[] = {
      {"seen along z", ReadFixture("no-way-back/00.level"), false, 100},
      // The same level with x and z swapped; on the z pair a stroke left rolls forward.
      {"seen along x",
       "SpawnPoint 1 0 0\nHollow 0 1 1\nBlock 1 1 1\nHollow 2 1 1\nBlock 1 0 1\nFinish 5 0 5\n", true, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness game({{0, c.level}});
    game.Open();
    if (c.otherAxis) {
      game.Tap("button1");
      game.Wait(1.2);
    }
    const glm::vec3 start = game.PlayerPosition();
    game.Tap("button2");
    game.Wait(1.2);
    ASSERT_NE(ColDetector::perspective, 0);
    game.Stroke(c.stroke, 0);
    game.Lift();
    game.SettleMove();
    ExpectNear(game.PlayerPosition(), {1, 1, 1}, "over the floor with a block on it");
    EXPECT_FALSE(game.Usable("button2"));
    game.Tap("button2");
    EXPECT_NE(ColDetector::perspective, 0) << "the way back was taken";
    ExpectNear(game.PlayerPosition(), {1, 1, 1}, "the cube stays where it is seen");
    // One roll back, and the way back is open again.
    game.Stroke(-c.stroke, 0);
    game.Lift();
    game.SettleMove();
    EXPECT_TRUE(game.Usable("button2"));
    game.Tap("button2");
    EXPECT_EQ(ColDetector::perspective, 0);
    ExpectNear(game.PlayerPosition(), start, "back on the spawn block");
  }
}

TEST(GameScene, ViewSwitchDuringARollChangesNothing) {
  GameHarness game({{0, kLine}});
  game.Open();
  game.Stroke(100, 0);
  game.Step();
  ASSERT_TRUE(CubeMovement::isMoving);
  CameraManagement::cameraManagement->ChangePerspective();
  EXPECT_EQ(ColDetector::perspective, 0);
  EXPECT_EQ(TextOf(game, "perspectiveDisplay"), "3D");
  game.Lift();
}

TEST(GameScene, ShadowsFadeOnEnteringAndLeavingAFlatView) {
  GameHarness game({{0, kLine}});
  game.Open();
  Light* light = game.Find("Directional Light")->GetComponent<Light>();
  EXPECT_FLOAT_EQ(light->shadowStrength, 0.5f);
  game.Click("button2");
  game.Wait(0.35);
  EXPECT_GT(light->shadowStrength, 0.1f);
  EXPECT_LT(light->shadowStrength, 0.4f);
  game.Wait(0.5);
  EXPECT_FLOAT_EQ(light->shadowStrength, 0);
  game.Wait(0.5);
  game.Click("button2");
  game.Wait(0.8);
  EXPECT_FLOAT_EQ(light->shadowStrength, 0.5f);
}

TEST(GameScene, AxisChangeSwapsTheStrokeMapping) {
  GameHarness game({{0, "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 0 0 1\n"}});
  game.Open();
  game.Click("button1");
  EXPECT_EQ(CameraManagement::cameraManagement->activeAxis, 1);
  EXPECT_FALSE(SwipeDetection::xOrientation);
  game.Wait(1.2);
  game.Swipe("up");  // looking along +x, up is "right"
  game.SettleMove();
  ExpectNear(game.PlayerPosition(), {1, 1, 0});
}

// --- control buttons --------------------------------------------------------------------------

TEST(GameScene, ButtonsShownByLevelIndex) {
  struct Case {
    int level;
    bool pause, rotator, forklift;
  };
  for (const Case& c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{10, true, false, false},
                        Case{11, true, true, false}, Case{20, true, true, false}, Case{21, true, true, true}}) {
    GameHarness game({}, c.level);
    EXPECT_TRUE(ButtonsManager::haveRotators);  // before the first scan
    EXPECT_TRUE(ButtonsManager::haveForklifts);
    game.Open();
    EXPECT_EQ(game.Find("pauseButton")->activeSelf(), c.pause) << c.level;
    EXPECT_EQ(game.Find("button3")->activeSelf(), c.rotator) << c.level;
    EXPECT_EQ(game.Find("button4")->activeSelf(), c.forklift) << c.level;
  }
}

TEST(GameScene, ButtonsUnusableWhileTheCameraBlendsAndOnlyTheViewSwitchInAFlatView) {
  GameHarness game({}, 21);
  game.Step(2);
  // The opening: the panel is invisible for a second, then fades in.
  EXPECT_FLOAT_EQ(game.Find("controls")->GetComponent<CanvasGroup>()->alpha, 0);
  game.Open();
  EXPECT_NEAR(game.Find("controls")->GetComponent<CanvasGroup>()->alpha, 1, 0.02);
  for (const char* b : {"button1", "button2", "button3", "button4"}) EXPECT_TRUE(game.Usable(b)) << b;
  game.Click("button2");
  game.Step();
  for (const char* b : {"button1", "button2", "button3", "button4"}) EXPECT_FALSE(game.Usable(b)) << b;
  EXPECT_TRUE(SwipeDetection::stop);
  game.Wait(1.05);
  EXPECT_FALSE(SwipeDetection::stop);
  EXPECT_FALSE(game.Usable("button1"));
  EXPECT_TRUE(game.Usable("button2"));
  EXPECT_FALSE(game.Usable("button3"));
  EXPECT_FALSE(game.Usable("button4"));
}

TEST(GameScene, HiddenCubeInAHollowColumnCanAlwaysGoBackToThreeDimensions) {
  // The hollow block in front hides the cube and makes its flat cell a hollow one: without a way
  // back the player would be stuck in the flat view.
  GameHarness game({{0, "SpawnPoint 0 0 1\nHollow 0 1 0\nBlock 1 0 1\nFinish 2 0 1\n"}});
  game.Open();
  ASSERT_TRUE(game.Click("button2"));
  game.Wait(1.1);
  EXPECT_FALSE(CubeMovement::ableToMove);
  EXPECT_TRUE(ColDetector::standingInHollow);
  ASSERT_TRUE(game.Usable("button2"));
  ASSERT_TRUE(game.Click("button2"));
  EXPECT_EQ(ColDetector::perspective, 0);
  ExpectNear(game.PlayerPosition(), {0, 1, 1});
  EXPECT_TRUE(CubeMovement::ableToMove);
}

TEST(GameScene, TheFrameOfAViewSwitchOrAxisChangeTakesNoSecondPressAndNoStroke) {
  // The press changes the live camera before the frame's per-frame steps; the blend that follows
  // must hold everything back from that very frame, not from the next one.
  for (const char* control : {"button2", "button1"}) {
    SCOPED_TRACE(control);
    GameHarness game({{0, kLine}});
    game.Open();
    const int perspective = ColDetector::perspective;
    const int axis = CameraManagement::cameraManagement->activeAxis;
    game.FrameWithTouches({{0, {540, 1170}, TouchPhase::Began}});
    ASSERT_TRUE(game.QueueClick(control));
    game.FrameWithTouches({{0, {640, 1170}, TouchPhase::Moved}});  // the press and a stroke
    auto switched = [&] {
      return ColDetector::perspective != perspective ||
             CameraManagement::cameraManagement->activeAxis != axis;
    };
    ASSERT_TRUE(switched());
    EXPECT_EQ(CubeMovement::swipe, "0");
    EXPECT_TRUE(SwipeDetection::stop);
    for (const char* b : {"button1", "button2", "button3", "button4"}) EXPECT_FALSE(game.Usable(b)) << b;
    EXPECT_FALSE(game.Click(control));  // the second press, a frame later
    game.Lift();
    game.SettleMove();
    ExpectNear(game.PlayerPosition(), {0, 1, 0}, "the stroke did not roll the cube");
    EXPECT_TRUE(switched()) << "the second press switched back";
  }
}

TEST(GameScene, TwoFingersOnOneControlInOneFrameActOnce) {
  // Both taps reach the control in one frame, before the panel's per-frame rules look again: the
  // control itself refuses the second (a view switch or axis change holds the panel back at once,
  // a placed rotator finds its block bearing one, a lift under way refuses another).
  const char* floor = "SpawnPoint 0 0 0\nBlock 1 0 0\nFinish 5 0 5\n";
  struct Case {
    const char* control;
    int index;
    std::function<void(GameHarness&)> check;
  };
  const Case cases[] = {
      {"button1", 0, [](GameHarness&) { EXPECT_EQ(CameraManagement::cameraManagement->activeAxis, 1); }},
      {"button2", 0,
       [](GameHarness& game) {
         EXPECT_EQ(ColDetector::perspective, 1);
         EXPECT_EQ(TextOf(game, "perspectiveDisplay"), "2D");
       }},
      {"button3", 11,
       [](GameHarness& game) {
         EXPECT_EQ(game.level().availableRotators[11], 1);
         EXPECT_EQ(game.level().activeLevel->child(0)->childCount(), 1u) << "one marker";
       }},
      {"button4", 25,
       [](GameHarness& game) {
         game.Wait(1);
         EXPECT_EQ(game.level().availableForklifts[25], 1);
         ExpectNear(game.PlayerPosition(), {0, 2, 0}, "lifted once");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    GameHarness game({{c.index, floor}}, c.index);
    game.Open();
    const glm::vec2 at = game.CentreOf(c.control);
    game.FrameWithTouches({{0, at, TouchPhase::Began}, {1, at, TouchPhase::Began}});
    game.FrameWithTouches({{0, at, TouchPhase::Ended}, {1, at, TouchPhase::Ended}});
    c.check(game);
  }
}

TEST(GameScene, TwoControlsTappedInOneFrameTakeOnlyTheFirst) {
  // Two fingers land on the view switch and the axis change together. Both taps used to act: the
  // cube entered the X-Y view hidden behind the hollow block, frozen, under the z camera pair; the
  // way back then left the z pair's flat view, never the X-Y one, so the cube stayed frozen, even
  // after a restart.
  GameHarness game({{1, "SpawnPoint 0 0 1\nHollow 0 1 0\nBlock 1 0 1\nFinish 2 0 1\n"}}, 1);
  game.Open();
  const glm::vec2 view = game.CentreOf("button2"), axis = game.CentreOf("button1");
  game.FrameWithTouches({{0, view, TouchPhase::Began}, {1, axis, TouchPhase::Began}});
  game.FrameWithTouches({{0, view, TouchPhase::Ended}, {1, axis, TouchPhase::Ended}});
  EXPECT_EQ(ColDetector::perspective, 1);
  EXPECT_EQ(CameraManagement::cameraManagement->activeAxis, 0) << "the axis changed in the same frame";
  game.Wait(1.2);
  for (const char* control : {"pauseButton", "Restart"}) {
    const glm::vec2 at = game.CentreOf(control);
    game.FrameWithTouches({{0, at, TouchPhase::Began}});
    game.FrameWithTouches({{0, at, TouchPhase::Ended}});
    game.Wait(0.6);
  }
  game.Wait(1.2);
  EXPECT_EQ(ColDetector::perspective, 0);
  EXPECT_TRUE(CubeMovement::ableToMove);
  EXPECT_TRUE(CubeMovement::ableToMoveZ);
  game.Swipe("right");
  game.SettleMove();
  ExpectNear(game.PlayerPosition(), {1, 1, 1}, "the restarted cube rolls");
}

namespace {

// Four strokes right bring the cube behind the hollow block at (4, 1, 1): in the X-Y view it is
// hidden and stands in that block's hollow column.
const char* kBehindAHollow =
    "SpawnPoint 0 0 2\nBlock 1 0 2\nBlock 2 0 2\nBlock 3 0 2\nBlock 4 0 2\nHollow 4 1 1\n";

void RollBehindTheHollowAndIntoTheFlatView(GameHarness& game) {
  game.Open();
  for (int i = 0; i < 4; ++i) {
    game.Swipe("right");
    game.SettleMove();
  }
  ExpectNear(game.PlayerPosition(), {4, 1, 2}, "behind the hollow block");
  ASSERT_TRUE(game.Click("button2"));
  game.Wait(1.2);
  ASSERT_EQ(ColDetector::perspective, 1);
  ASSERT_FALSE(CubeMovement::ableToMove);  // hidden
  ASSERT_TRUE(ColDetector::standingInHollow);
}

}  // namespace

TEST(GameScene, BackFromAHollowColumnTheViewSwitchStaysUsableInThreeDimensions) {
  GameHarness game({{0, kBehindAHollow}});
  ASSERT_NO_FATAL_FAILURE(RollBehindTheHollowAndIntoTheFlatView(game));
  ASSERT_TRUE(game.Usable("button2"));
  ASSERT_TRUE(game.Click("button2"));
  EXPECT_EQ(ColDetector::perspective, 0);
  EXPECT_FALSE(ColDetector::standingInHollow);
  game.Wait(1.2);
  game.Swipe("left");
  game.SettleMove();
  ExpectNear(game.PlayerPosition(), {3, 1, 2});
  EXPECT_TRUE(ColDetector::switchableTo2D);
  EXPECT_TRUE(game.Usable("button2"));
  ASSERT_TRUE(game.Click("button2"));
  EXPECT_EQ(ColDetector::perspective, 1);
}

TEST(GameScene, LeavingForTheMenuFromAHollowColumnStartsTheNextGameInThreeDimensions) {
  GameHarness game({{1, kBehindAHollow}}, 1);
  ASSERT_NO_FATAL_FAILURE(RollBehindTheHollowAndIntoTheFlatView(game));
  ASSERT_TRUE(game.Click("pauseButton"));
  game.Wait(0.5);
  ASSERT_TRUE(game.Click("/Canvas/pauseMenu/pauseMenuCircle/LeaveToMainMenu"));
  game.Wait(2.2);
  ASSERT_EQ(game.engine().ActiveSceneName(), "MMenu");
  game.engine().OpenScene("SampleScene");
  game.Open();
  EXPECT_EQ(ColDetector::perspective, 0);
  EXPECT_FALSE(ColDetector::standingInHollow);
  EXPECT_TRUE(game.Usable("button2"));
  ASSERT_TRUE(game.Click("button2"));
  EXPECT_EQ(ColDetector::perspective, 1);
}

TEST(GameScene, HollowRotatorInALevelFileIsSeeThroughFromTheStart) {
  GameHarness game({{0, "SpawnPoint 0 0 1\nHollowRotator 3 0 0\nBlock 3 0 1\n"}});
  game.Open();
  EXPECT_TRUE(Contains(game.level().HollowPositions, glm::vec3(3, 0, 0)));
  EXPECT_FALSE(Contains(game.level().cubesPositions2D, glm::vec2(3, 0)));
}

TEST(GameScene, ViewSwitchRefusedWithoutAProjectedFloor) {
  // The cube stands on a hollow block in front: its column is empty in the X-Y view.
  GameHarness game({{0, "Hollow 0 0 0\nSpawnPoint 1 0 0\nBlock 0 0 1\n"}});
  game.Open();
  EXPECT_TRUE(game.Usable("button2"));
  game.level().Player->transform().SetPosition({0, 1, 0});
  game.Step(2);
  EXPECT_FALSE(ColDetector::switchableTo2D);
  EXPECT_FALSE(game.Usable("button2"));
}

// --- rotators ---------------------------------------------------------------------------------

TEST(GameScene, RotatorTurnsTheFourNeighboursWithHollowEntriesAndSkipsCollectibles) {
  GameHarness game({{0, "SpawnPoint -1 0 0\nBlock 0 0 0\nRotator 1 0 0\nBlock 2 1 0\nHollow 1 1 1\n"
                        "RotatorCollectible 1 1 -1\nBlock 2 0 0\n"}});
  game.Open();
  game.Swipe("right");  // onto (0, 1, 0)
  game.SettleMove();
  game.Swipe("right");  // onto the rotator at (1, 0, 0)
  game.SettleMove();
  ColDetector& level = game.level();
  ExpectNear(game.PlayerPosition(), {1, 1, 0});
  EXPECT_EQ(CubeMovement::swipe, "0");
  EXPECT_TRUE(ColDetector::played);
  // (2, 1, 0) -> (1, 1, -1); the hollow (1, 1, 1) -> (2, 1, 0), its hollow entry with it.
  auto has = [&](glm::vec3 p) { return Contains(level.cubesPositions3D, p); };
  EXPECT_TRUE(has({1, 1, -1}));
  EXPECT_TRUE(has({2, 1, 0}));
  EXPECT_FALSE(has({1, 1, 1}));
  EXPECT_TRUE(Contains(level.HollowPositions, glm::vec3(2, 1, 0)));
  EXPECT_FALSE(Contains(level.HollowPositions, glm::vec3(1, 1, 1)));
  // The collectible at (1, 1, -1) stayed where it was and never entered the block list twice.
  GameObject* collectible = level.activeLevel->FindChild("RotatorCollectible");
  ASSERT_NE(collectible, nullptr);
  ExpectNear(collectible->transform().position(), {1, 1, -1});
  // Resting on: fires once only.
  const auto blocks = level.cubesPositions3D;
  game.Step(10);
  EXPECT_EQ(level.cubesPositions3D, blocks);
}

TEST(GameScene, AStrokeInTheFrameARotatorFiresMeetsTheTurnedNeighbours) {
  // Arriving on the rotator at (1, 1, 1) turns the block on the right into the cell behind, (1, 1,
  // 0). A stroke back read in that very frame used to act on the neighbours from before the turn
  // and rolled the cube into that block; it must act as the same stroke a moment later does.
  const char* level = "SpawnPoint 0 0 1\nRotator 1 0 1\nBlock 1 0 0\nBlock 2 1 1\nFinish 5 0 5\n";
  auto play = [&](int framesAfterArrival) {
    GameHarness game({{0, level}});
    game.Open();
    game.Swipe("right");
    game.FrameWithTouches({{0, {540, 1170}, TouchPhase::Began}});  // the finger lands mid-roll
    while (CubeMovement::isMoving) game.Step();
    game.Step(framesAfterArrival);
    game.FrameWithTouches({{0, {540, 1070}, TouchPhase::Moved}});
    game.Lift();
    game.SettleMove();
    const glm::vec3 at = glm::round(game.PlayerPosition());
    EXPECT_FALSE(Contains(game.level().cubesPositions3D, at)) << "inside a block";
    EXPECT_TRUE(Contains(game.level().cubesPositions3D, at - glm::vec3(0, 1, 0))) << "on a block";
    return game.PlayerPosition();
  };
  const glm::vec3 later = play(5);
  ExpectNear(later, {1, 2, 0}, "a climb onto the turned block");
  ExpectNear(play(0), later, "the stroke in the frame of the turn");
}

TEST(GameScene, AControlTappedAsTheCubeComesToRestOnARotatorActsOnTheTurnedLevel) {
  // Arriving on the rotator at (1, 0, 0) turns the block at (1, 1, 1) to (2, 1, 0). A tap is
  // handled before the frame's own steps, so one in the first frame of rest used to act before the
  // rotator had fired: the view switch showed the unturned blocks (one in the cube's own flat
  // cell), and a roll away in the flat view lost the turn. Every control now acts after it.
  const char* level = "SpawnPoint 0 0 0\nRotator 1 0 0\nBlock 1 1 1\nBlock 2 0 0\nFinish 3 0 0\n";
  struct Case {
    const char* control;
    int index;
    std::function<void(GameHarness&)> acted;
  };
  const Case cases[] = {
      {"button1", 0, [](GameHarness&) { EXPECT_EQ(CameraManagement::cameraManagement->activeAxis, 1); }},
      {"button2", 0,
       [](GameHarness& game) {
         EXPECT_EQ(ColDetector::perspective, 1);
         EXPECT_TRUE(Contains(game.level().cubesPositions2D, glm::vec2(2, 1)));
         EXPECT_FALSE(Contains(game.level().cubesPositions2D, glm::vec2(1, 1)))
             << "a block in the cube's flat cell";
       }},
      // The block under the cube already bears a rotator: nothing is spent.
      {"button3", 11, [](GameHarness& game) { EXPECT_EQ(game.level().availableRotators[11], 2); }},
      {"button4", 21,
       [](GameHarness& game) {
         game.Wait(1);
         EXPECT_EQ(game.level().availableForklifts[21], 0);
         ExpectNear(game.PlayerPosition(), {1, 2, 0}, "lifted on the rotator");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    GameHarness game({{c.index, level}}, c.index);
    game.Open();
    const glm::vec2 at = game.CentreOf(c.control);
    game.Swipe("right");
    ASSERT_TRUE(CubeMovement::isMoving);
    game.FrameWithTouches({{1, at, TouchPhase::Began}});  // the finger lands on the control mid-roll
    while (CubeMovement::isMoving) game.Step();
    ASSERT_FALSE(ColDetector::played) << "the rotator has fired already";
    game.FrameWithTouches({{1, at, TouchPhase::Ended}});  // and lifts in the first frame of rest
    const ColDetector& detector = game.level();
    EXPECT_TRUE(ColDetector::played);
    EXPECT_TRUE(Contains(detector.cubesPositions3D, glm::vec3(2, 1, 0)));
    EXPECT_FALSE(Contains(detector.cubesPositions3D, glm::vec3(1, 1, 1)));
    ExpectNear(detector.activeLevel->FindChild("Block")->transform().position(), {2, 1, 0},
               "the block turned");
    c.acted(game);
  }
}

TEST(GameScene, PlacingARotatorSpendsTheStockRenamesTheBlockAndFiresAtOnce) {
  GameHarness game({{11, "SpawnPoint 0 0 0\nBlock 1 1 0\nBlock -1 1 0\n"}}, 11);
  game.Open();
  ColDetector& level = game.level();
  EXPECT_EQ(level.availableRotators[11], 2);
  ASSERT_TRUE(game.Click("button3"));
  EXPECT_EQ(level.availableRotators[11], 1);
  GameObject* block = level.activeLevel->child(0);
  EXPECT_EQ(block->name, "Rotator");
  EXPECT_NE(block->FindChild("RotatorMarker"), nullptr);
  EXPECT_TRUE(game.Find("RotatorFlash")->activeSelf());
  game.Step();
  // The neighbours at (1, 1, 0) and (-1, 1, 0) went to (0, 1, -1) and (0, 1, 1).
  EXPECT_TRUE(Contains(level.cubesPositions3D, glm::vec3(0, 1, -1)));
  EXPECT_TRUE(Contains(level.cubesPositions3D, glm::vec3(0, 1, 1)));
  EXPECT_FALSE(Contains(level.cubesPositions3D, glm::vec3(1, 1, 0)));
  // A second placement on a rotator block does nothing and spends nothing.
  game.Click("button3");
  EXPECT_EQ(level.availableRotators[11], 1);
  game.Wait(0.3);
  EXPECT_FALSE(game.Find("RotatorFlash")->activeSelf());
}

TEST(GameScene, CollectingARotatorRaisesTheStockForThisAttemptOnly) {
  GameHarness game({{11, "SpawnPoint 0 0 0\nBlock 1 0 0\nRotatorCollectible 1 1 0\nBlock 2 0 0\n"}}, 11);
  game.Open();
  game.Swipe("right");
  game.SettleMove();
  ColDetector& level = game.level();
  EXPECT_EQ(level.availableRotators[11], 3);
  game.Step();
  EXPECT_EQ(level.activeLevel->FindChild("RotatorCollectible"), nullptr);
  level.RestartLevel();
  EXPECT_EQ(level.availableRotators[11], 2);
}

TEST(GameScene, ARestartForgetsTheRotatorThatFiredSoAPlacementAtTheSpawnFiresAtOnce) {
  // The cube rests on the rotator at (1, 0, 0) after it fired; the restart builds a fresh level,
  // on which no rotator has fired yet.
  GameHarness game({{11, "SpawnPoint 0 0 0\nRotator 1 0 0\nBlock 1 1 1\nBlock -1 0 0\nBlock -1 1 0\n"}}, 11);
  game.Open();
  game.Swipe("right");
  game.SettleMove();
  ASSERT_TRUE(ColDetector::played);
  ASSERT_TRUE(Contains(game.level().cubesPositions3D, glm::vec3(2, 1, 0)));  // it fired
  game.level().RestartLevel();
  game.Step();
  EXPECT_FALSE(ColDetector::played);
  ASSERT_TRUE(game.Click("button3"));  // onto the spawn block
  game.Step();
  EXPECT_TRUE(Contains(game.level().cubesPositions3D, glm::vec3(0, 1, 1)));  // (-1, 1, 0) turned
  EXPECT_FALSE(Contains(game.level().cubesPositions3D, glm::vec3(-1, 1, 0)));
}

TEST(GameScene, EveryFloatingRotatorCountsWhicheverIsTakenFirst) {
  // Two pick-ups on either side of the cube; the one at (1, 1, 0) is the later piece, so it
  // started last. Level 15 deals no rotators: the stock counts the pick-ups alone.
  const char* level =
      "SpawnPoint 0 0 0\nBlock -1 0 0\nBlock 1 0 0\nRotatorCollectible -1 1 0\n"
      "RotatorCollectible 1 1 0\n";
  struct Case {
    const char* first;
    const char* back;
  };
  for (const Case& c : {Case{"right", "left"}, Case{"left", "right"}}) {
    SCOPED_TRACE(c.first);
    GameHarness game({{15, level}}, 15);
    game.Open();
    ColDetector& detector = game.level();
    ASSERT_EQ(detector.availableRotators[15], 0);
    game.Swipe(c.first);
    game.SettleMove();
    EXPECT_EQ(detector.availableRotators[15], 1);
    game.Swipe(c.back);
    game.SettleMove();
    game.Swipe(c.back);
    game.SettleMove();
    EXPECT_EQ(detector.availableRotators[15], 2);
    game.Step();
    EXPECT_EQ(detector.activeLevel->FindChild("RotatorCollectible"), nullptr);
  }
}

// --- forklifts --------------------------------------------------------------------------------

TEST(GameScene, ForkliftLiftsTheBlockAndTheCubeThenSpendsTheStock) {
  GameHarness game({{25, "SpawnPoint 0 0 0\nHollow 1 0 0\nBlock 2 0 0\n"}}, 25);
  game.Open();
  ColDetector& level = game.level();
  ASSERT_EQ(level.availableForklifts[25], 2);
  ASSERT_TRUE(game.Click("button4"));
  EXPECT_TRUE(SwipeDetection::forklift);
  EXPECT_TRUE(Contains(level.cubesPositions3D, glm::vec3(0, 1, 0)));
  EXPECT_FALSE(Contains(level.cubesPositions3D, glm::vec3(0, 0, 0)));
  EXPECT_EQ(level.availableForklifts[25], 2);  // spent when the lift ends
  game.Stroke(100, 0);  // ignored during the lift
  EXPECT_EQ(CubeMovement::swipe, "0");
  game.Lift();
  game.Wait(0.75);
  EXPECT_EQ(level.availableForklifts[25], 1);
  EXPECT_FALSE(SwipeDetection::forklift);
  ExpectNear(game.PlayerPosition(), {0, 2, 0});
  ExpectNear(level.activeLevel->child(0)->transform().position(), {0, 1, 0});
}

TEST(GameScene, RestartDuringALiftLeavesTheNewLevelAlone) {
  GameHarness game({{21, "SpawnPoint 0 0 0\nBlock 1 0 0\nFinish 2 0 0\n"}}, 21);
  game.Open();
  ASSERT_TRUE(game.Click("button4"));
  game.Wait(0.2);
  game.level().RestartLevel();
  game.Wait(1);
  ExpectNear(game.PlayerPosition(), {0, 1, 0});
  EXPECT_FALSE(SwipeDetection::forklift);
  EXPECT_EQ(game.level().availableForklifts[21], 1);
  game.Swipe("right");
  game.SettleMove();
  ExpectNear(game.PlayerPosition(), {1, 1, 0});
}

TEST(GameScene, ForkliftRefusedInAFlatViewDuringARollAndWithoutStock) {
  GameHarness game({{21, kLine}, {22, kLine}}, 21);
  game.Open();
  ColDetector& level = game.level();
  ColDetector::perspective = 1;
  level.Forklift();
  EXPECT_FALSE(SwipeDetection::forklift);
  ColDetector::perspective = 0;
  level.availableForklifts[21] = 0;
  level.Forklift();
  EXPECT_FALSE(SwipeDetection::forklift);
}

TEST(GameScene, NoLiftIntoABlockAboveTheCube) {
  // With a stock of two, the first lift brings the cube right under the block at (0, 3, 0). The
  // second used to push it into that block; it must leave the cube, the blocks and the stock be.
  GameHarness game({{25, "SpawnPoint 0 0 0\nBlock 0 3 0\nBlock 1 0 0\nFinish 5 0 5\n"}}, 25);
  game.Open();
  auto liftByTap = [&] {
    const glm::vec2 at = game.CentreOf("button4");
    game.FrameWithTouches({{0, at, TouchPhase::Began}});
    game.FrameWithTouches({{0, at, TouchPhase::Ended}});
    game.Wait(1);
  };
  liftByTap();
  ExpectNear(game.PlayerPosition(), {0, 2, 0}, "the first lift");
  ASSERT_EQ(game.level().availableForklifts[25], 1);
  const std::vector<glm::vec3> blocks = game.level().cubesPositions3D;
  liftByTap();
  ExpectNear(game.PlayerPosition(), {0, 2, 0}, "the second lift");
  EXPECT_EQ(game.level().cubesPositions3D, blocks);
  EXPECT_EQ(game.level().availableForklifts[25], 1);
}

TEST(GameScene, ASecondForkliftPressDuringALiftDoesNothing) {
  GameHarness game({{21, "SpawnPoint 0 0 0\nBlock 1 0 0\n"}}, 21);  // a stock of one
  game.Open();
  ColDetector& level = game.level();
  ASSERT_TRUE(game.Click("button4"));
  // The stock is spent when the lift ends, so the button still takes the press a frame later.
  game.Click("button4");
  game.Wait(1);
  EXPECT_EQ(level.availableForklifts[21], 0);
  EXPECT_EQ(TextOf(game, "forkliftDisplay"), "0");
  EXPECT_EQ(std::count(level.cubesPositions3D.begin(), level.cubesPositions3D.end(), glm::vec3(0, 1, 0)), 1);
  EXPECT_FALSE(Contains(level.cubesPositions3D, glm::vec3(0, 0, 0)));
  ExpectNear(game.PlayerPosition(), {0, 2, 0});
  ExpectNear(level.activeLevel->child(0)->transform().position(), {0, 1, 0});
  EXPECT_FALSE(SwipeDetection::forklift);
}

TEST(GameScene, AStrokeHeldThroughALiftActsFromTheNewCellOnceTheLiftEnds) {
  // The cube rolls right against a wall two blocks high and the finger stays down. Lifted by one
  // cell it faces a wall one block high, which the held stroke climbs, but only after the lift.
  GameHarness game({{25, "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nBlock 2 1 0\nBlock 2 2 0\n"}}, 25);
  game.Open();
  game.Stroke(100, 0);
  game.Wait(1);
  ExpectNear(game.PlayerPosition(), {1, 1, 0}, "stopped against the wall");
  ASSERT_EQ(CubeMovement::swipe, "right");
  ASSERT_TRUE(game.Click("button4"));
  for (int frame = 0; SwipeDetection::forklift && frame < 100; ++frame) {
    EXPECT_FALSE(CubeMovement::isMoving) << "a move started mid-lift, frame " << frame;
    game.Step();
  }
  ASSERT_FALSE(SwipeDetection::forklift);
  game.Wait(1);
  game.Lift();
  game.SettleMove();
  ExpectNear(game.PlayerPosition(), {2, 3, 0}, "climbed from the new cell");
  const glm::vec3 p = game.PlayerPosition();
  EXPECT_FLOAT_EQ(game.level().x, std::round(p.x));
  EXPECT_NEAR(p.y, std::round(p.y), 1e-3);
}

// --- completion -------------------------------------------------------------------------------

TEST(GameScene, FinishingPaysFiveCoinsOnceAndBuildsTheNextLevel) {
  GameHarness game({{0, "SpawnPoint 0 0 0\nFinish 1 0 0\n"}, {1, "SpawnPoint 5 0 5\nFinish 6 0 5\n"}});
  game.Open();
  game.Swipe("right");
  game.SettleMove();
  EXPECT_EQ(game.level().lol, 1);
  EXPECT_EQ(TextOf(game, "currentLevel"), "1");
  EXPECT_EQ(TextOf(game, "nextLevel"), "2");
  game.Wait(1.05);
  SettingsStore& store = game.engine().store();
  EXPECT_EQ(store.GetInt("currentLevel"), 1);
  EXPECT_EQ(store.GetInt("balance"), 5);
  EXPECT_EQ(game.level().levelIndex, 1);
  ExpectNear(game.PlayerPosition(), {5, 1, 5});
  EXPECT_EQ(TextOf(game, "levelDisplay"), "2");
  // Replaying a finished level pays nothing.
  store.SetInt("currentLevel", 10);
  game.Swipe("right");
  game.SettleMove();
  game.Wait(1.05);
  EXPECT_EQ(store.GetInt("currentLevel"), 10);
  EXPECT_EQ(store.GetInt("balance"), 5);
  EXPECT_EQ(game.level().levelIndex, 2);
}

TEST(GameScene, FirstCompletionRewardStopsAtTheBalanceLimit) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int before, after;
  };
  for (const Case& c : {Case{2147483645, kMax}, Case{kMax - 5, kMax}, Case{kMax, kMax}, Case{-3, 2}}) {
    SCOPED_TRACE(c.before);
    GameHarness game({{0, "SpawnPoint 0 0 0\nFinish 1 0 0\n"}});
    game.engine().store().SetInt("balance", c.before);
    game.Open();
    game.Swipe("right");
    game.SettleMove();
    game.Wait(1.05);
    ASSERT_EQ(game.level().levelIndex, 1);
    EXPECT_EQ(game.engine().store().GetInt("balance"), c.after);
  }
}

TEST(GameScene, FinishFiresOnlyInThreeDimensions) {
  GameHarness game({{0, "SpawnPoint 0 0 0\nBlock 1 0 1\nFinish 1 0 0\n"}});
  game.Open();
  game.level().PerspectiveChange(1);
  game.level().Player->transform().SetPosition({1, 1, 1});
  game.Step(3);
  EXPECT_EQ(game.level().lol, 0);
  game.level().Player->transform().SetPosition({1, 1, 0});
  game.level().PerspectiveChange(2);
  game.Step();
  EXPECT_EQ(game.level().lol, 1);
}

TEST(GameScene, LevelChangeWaitsForARollStillUnderWayAtTheEndOfTheSecond) {
  GameHarness game({{0, "SpawnPoint 0 0 0\nFinish 1 0 0\nBlock 2 0 0\nBlock 3 0 0\nBlock 4 0 0\n"}});
  game.Open();
  game.Stroke(100, 0);  // held: rolls over the finish and on
  game.Wait(1.2);      // the fourth roll is under way when the second after the finish ends
  game.Lift();
  ASSERT_TRUE(CubeMovement::isMoving);
  game.SettleMove();
  game.Step(2);
  EXPECT_EQ(game.level().levelIndex, 1);
  EXPECT_EQ(game.level().lol, 0);  // the next level was built
  ExpectNear(game.PlayerPosition(), {0, 1, 0});
}

TEST(GameScene, LastLevelPlaysTheEndAndSavesNothing) {
  GameHarness game({{29, "SpawnPoint 0 0 0\nFinish 1 0 0\n"}}, 29);
  game.engine().store().SetInt("currentLevel", 29);
  game.engine().store().SetInt("balance", 40);
  game.Open();
  game.Swipe("right");
  game.SettleMove();
  game.Wait(2);
  EXPECT_EQ(TextOf(game, "currentLevel"), "30");
  EXPECT_TRUE(game.Find("gameEndAnim")->activeSelf());
  EXPECT_EQ(game.level().levelIndex, 29);
  EXPECT_EQ(game.engine().store().GetInt("currentLevel"), 29);
  EXPECT_EQ(game.engine().store().GetInt("balance"), 40);
  EXPECT_TRUE(game.Usable("LeaveToMainMenu"));
}

TEST(GameScene, RestartFromAFlatViewReturnsToThreeDimensionsAndKeepsTheViewSwitchUsable) {
  GameHarness game({{1, "SpawnPoint 0 0 0\nBlock 1 0 0\n"}}, 1);
  game.Open();
  ASSERT_TRUE(game.Click("button2"));
  game.Wait(0.3);
  ColDetector::standingInHollow = true;  // as after standing in the hollow column
  game.level().RestartLevel();
  EXPECT_EQ(ColDetector::perspective, 0);
  EXPECT_FALSE(ColDetector::standingInHollow);
  game.Wait(1.5);
  // The stretch pending from the flat view was dropped.
  EXPECT_EQ(game.level().Player->transform().localScale(), glm::vec3(1));
  EXPECT_TRUE(game.Usable("button2"));
}

// --- pause menu -------------------------------------------------------------------------------

TEST(GameScene, PauseMenuOpensWithABounceAndClosesHidden) {
  GameHarness game({}, 3);
  game.Open();
  EXPECT_FALSE(game.Find("pauseMenu")->activeSelf());
  ASSERT_TRUE(game.Click("pauseButton"));
  EXPECT_TRUE(game.Find("pauseMenu")->activeSelf());
  EXPECT_TRUE(game.Find("bgPanel")->activeSelf());
  game.Wait(0.2);
  auto* circle = game.Find("pauseMenuCircle")->GetComponent<RectTransform>();
  EXPECT_GT(circle->size().x, 500);
  EXPECT_LT(circle->size().x, 1050);
  game.Wait(0.3);
  EXPECT_GT(circle->size().x, 1000);  // the settle's last step stops short
  EXPECT_LT(circle->size().x, 1050);
  const Color backdrop = game.Find("bgPanel")->GetComponent<Image>()->color;
  EXPECT_LT(backdrop.a, 0.6f);
  EXPECT_GT(backdrop.a, 0.55f);
  ASSERT_TRUE(game.Click("ClosePauseMenu"));
  game.Wait(0.5);
  EXPECT_FALSE(game.Find("pauseMenu")->activeSelf());
  EXPECT_FALSE(game.Find("bgPanel")->activeSelf());
}

TEST(GameScene, StrokesDoNotRollTheCubeWhileThePauseMenuIsShown) {
  // From the press on the pause control until the menu's close has ended, a stroke on the menu
  // used to roll the cube behind it, unseen.
  std::string line = "SpawnPoint 0 0 0\n";
  for (int x = 1; x <= 8; ++x) line += "Block " + std::to_string(x) + " 0 0\n";
  GameHarness game({{3, line}}, 3);
  game.Open();
  const glm::vec2 from(200, 500), to(300, 500);  // on the backdrop, clear of the menu's controls
  auto stroke = [&](int finger) {
    game.FrameWithTouches({{finger, from, TouchPhase::Began}});
    game.FrameWithTouches({{finger, to, TouchPhase::Moved}});
  };
  auto lift = [&](int finger) { game.FrameWithTouches({{finger, to, TouchPhase::Ended}}); };
  const glm::vec2 pause = game.CentreOf("pauseButton");

  // A stroke in the very frame of the press, then a held one on the open menu.
  game.FrameWithTouches({{0, pause, TouchPhase::Began}, {1, from, TouchPhase::Began}});
  game.FrameWithTouches({{0, pause, TouchPhase::Ended}, {1, to, TouchPhase::Moved}});
  ASSERT_TRUE(game.Find("pauseMenu")->activeSelf());
  EXPECT_EQ(CubeMovement::swipe, "0");
  lift(1);
  game.Wait(0.5);
  stroke(0);
  EXPECT_EQ(CubeMovement::swipe, "0");
  game.Wait(0.5);
  lift(0);
  // A stroke while the menu closes.
  game.Tap("ClosePauseMenu");
  ASSERT_TRUE(game.Find("pauseMenu")->activeSelf()) << "still closing";
  stroke(0);
  EXPECT_EQ(CubeMovement::swipe, "0");
  lift(0);
  game.Wait(0.5);
  ASSERT_FALSE(game.Find("pauseMenu")->activeSelf());
  ExpectNear(game.PlayerPosition(), {0, 1, 0}, "no stroke rolled the cube behind the menu");

  // Closed, strokes roll again. A stroke held by another finger lets go when the menu opens; the
  // roll under way ends all the same.
  stroke(0);
  game.Step(3);
  ASSERT_TRUE(CubeMovement::isMoving);
  game.Tap("pauseButton", 1);
  game.Wait(1.5);
  ExpectNear(game.PlayerPosition(), {1, 1, 0}, "the roll under way ended, and no other began");
  EXPECT_EQ(CubeMovement::swipe, "0");
  lift(0);
}

TEST(GameScene, PauseMenuClosesWithTheShopPopUpsCrossInsideItsCircle) {
  std::string shopPicture, shopMark;
  {
    FlowHarness app;
    app.Open("Shop");
    app.Step(2);
    GameObject* close = app.Find("ClosePopUp");
    ASSERT_NE(close, nullptr);
    shopPicture = close->GetComponent<Image>()->sprite;
    shopMark = close->GetComponentInChildren<Text>()->text;
  }
  GameHarness game({}, 3);
  game.Open();
  ASSERT_TRUE(game.Click("pauseButton"));
  game.Wait(0.5);
  GameObject* close = game.Find("ClosePauseMenu");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetComponent<Image>()->sprite, shopPicture);
  ASSERT_NE(close->GetComponentInChildren<Text>(), nullptr);
  EXPECT_EQ(close->GetComponentInChildren<Text>()->text, shopMark);
  // The round face lies within the menu's circle.
  const PixelRect circle = game.Find("pauseMenuCircle")->GetComponent<RectTransform>()->screenRect();
  const PixelRect face = close->GetComponent<RectTransform>()->screenRect();
  const glm::vec2 offset = glm::vec2(face.x + face.width / 2, face.y + face.height / 2) -
                           glm::vec2(circle.x + circle.width / 2, circle.y + circle.height / 2);
  EXPECT_LE(glm::length(offset) + face.width / 2, circle.width / 2);
}

TEST(GameScene, PauseMenuDimsTheControlsBehindItAndLeavesThemAsTheyWere) {
  GameHarness game({}, 3);
  game.Open();
  const char* controls[] = {"pauseButton", "button1", "button2"};
  auto drawnAlpha = [&](const char* name) { return game.Find(name)->GetComponent<Image>()->DrawnColor().a; };
  std::vector<bool> usable;
  for (const char* name : controls) {
    EXPECT_EQ(drawnAlpha(name), 1) << name;
    usable.push_back(game.Usable(name));
  }
  ASSERT_TRUE(game.Click("pauseButton"));
  game.Wait(0.5);
  // Black icons can't be darkened by the black backdrop: they fade instead.
  for (std::size_t i = 0; i < std::size(controls); ++i) {
    EXPECT_LT(drawnAlpha(controls[i]), 0.5f) << controls[i];
    EXPECT_EQ(game.Usable(controls[i]), usable[i]) << controls[i];
  }
  ASSERT_TRUE(game.Click("ClosePauseMenu"));
  game.Wait(0.5);
  for (const char* name : controls) EXPECT_EQ(drawnAlpha(name), 1) << name;
}

TEST(GameScene, LeavingForTheMenuMidRollLeavesTheNextGamePlayable) {
  // A held stroke keeps the cube rolling along the line while the menu loads; the roll ends with
  // its scene, half done. The next game scene used to believe a roll still ran: the cube never
  // moved again, and neither the view switch nor the restart acted.
  std::string line = "SpawnPoint 0 0 0\n";
  for (int x = 1; x <= 12; ++x) line += "Block " + std::to_string(x) + " 0 0\n";
  GameHarness game({{1, line}}, 1);
  game.Open();
  for (const char* control : {"pauseButton", "/Canvas/pauseMenu/pauseMenuCircle/LeaveToMainMenu"}) {
    const glm::vec2 at = game.CentreOf(control);
    game.FrameWithTouches({{0, at, TouchPhase::Began}});
    game.FrameWithTouches({{0, at, TouchPhase::Ended}});
    game.Wait(0.5);
  }
  game.Wait(0.6);        // the transition camera's blend holds strokes back until here
  game.Stroke(100, 0);  // held
  bool rollingAtTheLoad = false;
  for (int i = 0; i < 600 && game.engine().ActiveSceneName() == "SampleScene"; ++i) {
    rollingAtTheLoad = CubeMovement::isMoving;
    game.Step();
  }
  ASSERT_EQ(game.engine().ActiveSceneName(), "MMenu");
  ASSERT_TRUE(rollingAtTheLoad);
  game.Lift();
  CubeMovement::activeLevel = 1;
  game.engine().OpenScene("SampleScene");
  game.Open();
  game.Swipe("right");
  game.SettleMove();
  ExpectNear(game.PlayerPosition(), {1, 1, 0}, "the cube of the next game rolls");
}

TEST(GameScene, PauseMenuSoundSwitchRestartAndLeave) {
  GameHarness game({}, 3);
  game.Open();
  game.Click("pauseButton");
  game.Wait(0.5);
  ASSERT_TRUE(game.Click("SoundOnOff"));
  EXPECT_FALSE(CubeMovement::sfxOn);
  EXPECT_TRUE(game.Find("soundDisabled")->activeSelf());
  game.Click("SoundOnOff");
  EXPECT_TRUE(CubeMovement::sfxOn);
  EXPECT_FALSE(game.Find("soundDisabled")->activeSelf());

  const int loads = game.level().levelLoads;
  ASSERT_TRUE(game.Click("Restart"));
  EXPECT_EQ(game.level().levelLoads, loads + 1);

  game.Wait(0.5);
  game.Click("pauseButton");
  game.Wait(0.5);
  ASSERT_TRUE(game.Click("/Canvas/pauseMenu/pauseMenuCircle/LeaveToMainMenu"));
  game.Wait(1.9);
  EXPECT_EQ(game.engine().ActiveSceneName(), "SampleScene");
  game.Wait(0.2);
  EXPECT_EQ(game.engine().ActiveSceneName(), "MMenu");
}

TEST(GameScene, OpeningFadesTheCoverFromTheMenuColourThroughTheTransitionCamera) {
  CameraManagement::bgColor = Color{0.2f, 0.4f, 0.6f, 0.1f};
  GameHarness game({});
  CameraManagement::bgColor = Color{0.2f, 0.4f, 0.6f, 0.1f};  // the harness reset statics
  game.engine().OpenScene("SampleScene");
  game.Step();
  Image* cover = game.Find("coverImg")->GetComponent<Image>();
  EXPECT_FLOAT_EQ(cover->color.r, 0.2f);
  EXPECT_FLOAT_EQ(cover->color.a, 1);  // the opening forces the alpha
  EXPECT_FALSE(game.Find("axis0")->activeSelf());
  EXPECT_FALSE(game.Find("axis1")->activeSelf());
  game.Wait(0.5);
  EXPECT_NEAR(cover->color.a, 0.5f, 0.03f);
  game.Wait(0.55);
  EXPECT_FALSE(game.Find("coverImg")->activeSelf());
  EXPECT_TRUE(game.Find("axis0")->activeSelf());
  EXPECT_FALSE(game.Find("transitionCam")->activeSelf());
}
