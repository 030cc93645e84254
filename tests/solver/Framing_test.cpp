// The game scene's framing: every shipped level's shortest solution is played through the game
// scene, and at every rest the blocks of the level and the cube, as each of the four view cameras
// shows them, lie inside the screen between the control panel and the level number, with a
// margin; and the cameras are not needlessly far: on some rest the picture reaches the margin.
#include "tools/solver/Framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Solver.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/ReplayScript.h"

namespace {

// The fit leaves 40 pixels; the scene's rounded values may eat a few of them.
constexpr float kMargin = 30;
constexpr float kFitMargin = 40;
constexpr float kSlack = 12;
constexpr const char* kHint =
    " (after a change to the levels or the interface, run build/tools/solver/dimroll-frame and put "
    "its values into scenes/GameScene.cpp)";

std::string LevelPath(int index) {
  return std::string(DIMROLL_SOLVER_LEVELS_DIR) + "/" + (index < 10 ? "0" : "") + std::to_string(index) +
         ".level";
}

struct Replays {
  std::vector<ReplayedLevel> levels;
  std::string error;
  static const Replays& Get() {
    static const Replays all = [] {
      Replays r;
      for (int index = 0; index < 30 && r.error.empty(); ++index) {
        PuzzleLevel level;
        if (!LoadPuzzleLevelFile(LevelPath(index), index, level, r.error)) break;
        const SolveResult solved = Solve(level);
        if (!solved.solvable) {
          r.error = "level " + std::to_string(index) + " has no solution";
          break;
        }
        ReplayedLevel replayed;
        if (!ReplayRests(index, ReplayScript(solved.solution, index), replayed, r.error)) break;
        r.levels.push_back(std::move(replayed));
      }
      return r;
    }();
    return all;
  }
};

}  // namespace

class Framing : public ::testing::TestWithParam<int> {};

TEST_P(Framing, EveryBlockAndTheCubeStayInTheFreeScreenAtEveryRest) {
  const Replays& replays = Replays::Get();
  ASSERT_TRUE(replays.error.empty()) << replays.error;
  const ReplayedLevel& level = replays.levels[static_cast<std::size_t>(GetParam())];
  ASSERT_GE(level.rests.size(), 2u);
  // The free area is a real part of the screen: the control panel and the top bar leave room.
  ASSERT_GT(level.freeArea.max.y - level.freeArea.min.y, level.screen.y / 2);
  for (const FramedRest& rest : level.rests) {
    std::vector<glm::vec3> everything = rest.blocks;
    everything.push_back(rest.cube);
    ASSERT_GE(rest.blocks.size(), 2u);
    for (int c = 0; c < 4; ++c) {
      const ScreenBox box = ProjectCubes(rest.cameras[c], rest.orthographic[c], everything, level.screen);
      SCOPED_TRACE(std::string(kViewCameraNames[c]) + " after " + rest.afterAction);
      EXPECT_GE(box.min.x, level.freeArea.min.x + kMargin) << kHint;
      EXPECT_LE(box.max.x, level.freeArea.max.x - kMargin) << kHint;
      EXPECT_GE(box.min.y, level.freeArea.min.y + kMargin) << kHint;
      EXPECT_LE(box.max.y, level.freeArea.max.y - kMargin) << kHint;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, Framing, ::testing::Range(0, 30));

// The cameras are fitted on the reference screen (1080 x 2340, 19.5 : 9); other phone shapes keep
// every block and the cube inside the free area too. The vertical field of view is fixed, so a
// wider screen shows more at the sides and a taller one less: at 20 : 9 the margin shrinks, but
// it stays.
TEST(FramingOnOtherScreens, EveryRestStaysInsideTheFreeAreaOnCommonPhoneShapes) {
  const glm::ivec2 screens[] = {{1080, 2400}, {1440, 3200}, {1080, 2160}, {1080, 1920}};
  constexpr float kNarrowMargin = 16;
  for (glm::ivec2 screen : screens) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    int rests = 0;
    for (int index = 0; index < 30; ++index) {
      PuzzleLevel level;
      std::string error;
      ASSERT_TRUE(LoadPuzzleLevelFile(LevelPath(index), index, level, error)) << error;
      ReplayedLevel replayed;
      ASSERT_TRUE(ReplayRests(index, ReplayScript(Solve(level).solution, index), replayed, error, screen))
          << error;
      ASSERT_EQ(replayed.screen, glm::vec2(screen));
      for (const FramedRest& rest : replayed.rests) {
        std::vector<glm::vec3> everything = rest.blocks;
        everything.push_back(rest.cube);
        for (int c = 0; c < 4; ++c) {
          const ScreenBox box =
              ProjectCubes(rest.cameras[c], rest.orthographic[c], everything, replayed.screen);
          const bool inside = box.min.x >= replayed.freeArea.min.x + kNarrowMargin &&
                              box.max.x <= replayed.freeArea.max.x - kNarrowMargin &&
                              box.min.y >= replayed.freeArea.min.y + kNarrowMargin &&
                              box.max.y <= replayed.freeArea.max.y - kNarrowMargin;
          EXPECT_TRUE(inside) << "level " << index << ", " << kViewCameraNames[c] << " after "
                              << rest.afterAction;
          ++rests;
        }
      }
    }
    EXPECT_GT(rests, 400);
  }
}

// Each camera is as close as the levels allow: over all rests, its picture comes up to the fitted
// margin on some side, so a camera pulled back for no reason (a level drawn needlessly small) fails.
TEST(FramingFit, EachCameraReachesTheMarginSomewhere) {
  const Replays& replays = Replays::Get();
  ASSERT_TRUE(replays.error.empty()) << replays.error;
  for (int c = 0; c < 4; ++c) {
    float closest = 1e9f;  // pixels between the picture and the free area's edge, least over all rests
    for (const ReplayedLevel& level : replays.levels)
      for (const FramedRest& rest : level.rests) {
        std::vector<glm::vec3> everything = rest.blocks;
        everything.push_back(rest.cube);
        const ScreenBox box = ProjectCubes(rest.cameras[c], rest.orthographic[c], everything, level.screen);
        closest = std::min({closest, box.min.x - level.freeArea.min.x, level.freeArea.max.x - box.max.x,
                            box.min.y - level.freeArea.min.y, level.freeArea.max.y - box.max.y});
      }
    EXPECT_LE(closest, kFitMargin + kSlack) << kViewCameraNames[c] << kHint;
    EXPECT_GE(closest, kMargin) << kViewCameraNames[c] << kHint;
  }
}

// The fit itself: a made-up set of rests fits exactly into the margin of the area it is given.
TEST(FramingFit, TheFittedCameraTouchesTheMarginAndStaysInside) {
  FramedRest rest;
  rest.cube = {0, 1, 0};
  rest.blocks = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {-3, 0, 5}, {0, 0, -2}};
  const ScreenBox area{{0, 400}, {1080, 2100}};
  const glm::vec2 screen(1080, 2340);
  const glm::quat flat(1, 0, 0, 0);  // looking along +z
  const glm::quat down = glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0));
  const struct {
    glm::quat rotation;
    bool orthographic;
  } cases[] = {{flat, true}, {down, false}, {flat, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orthographic ? "orthographic" : "perspective");
    const FollowLens fit = FitCamera({rest}, c.rotation, c.orthographic, 40, area, 40, screen);
    platform::CameraPose pose;
    pose.position = rest.cube + fit.offset;
    pose.rotation = c.rotation;
    pose.fieldOfView = c.orthographic ? 40 : fit.lens;
    pose.orthographicSize = c.orthographic ? fit.lens : 5;
    std::vector<glm::vec3> everything = rest.blocks;
    everything.push_back(rest.cube);
    const ScreenBox box = ProjectCubes(pose, c.orthographic, everything, screen);
    const float gaps[] = {box.min.x - area.min.x, area.max.x - box.max.x, box.min.y - area.min.y,
                          area.max.y - box.max.y};
    for (float gap : gaps) EXPECT_GE(gap, 40 - 0.5f);
    EXPECT_NEAR(*std::min_element(std::begin(gaps), std::end(gaps)), 40, 0.5f);
  }
}
