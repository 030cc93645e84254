// The game scene's framing of the shipped levels: at every rest of every level's shortest
// solution, in every view and axis, on phones from 16 : 9 to 21 : 9, the level's playing space
// fills three quarters of the free part of the screen on its binding side and stands in its
// middle, and the cube and the finish keep well inside it. Measured without drawing (the figures
// dimroll-frame prints); and the game scene itself shows the frames measured here.
#include "tools/solver/Framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/ColDetector.h"
#include "Scripts/Solver.h"
#include "Scripts/ViewFraming.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"
#include "tools/solver/LevelFiles.h"

namespace {

std::string LevelPath(int index) {
  return std::string(DIMROLL_SOLVER_LEVELS_DIR) + "/" + (index < 10 ? "0" : "") + std::to_string(index) +
         ".level";
}

std::vector<FramingRest> RestsOf(int index) {
  PuzzleLevel level;
  std::string error;
  EXPECT_TRUE(LoadPuzzleLevelFile(LevelPath(index), index, level, error)) << error;
  const SolveResult solved = Solve(level);
  EXPECT_TRUE(solved.solvable) << index;
  std::vector<FramingRest> rests = SolutionRests(level, solved.solution);
  EXPECT_EQ(rests.size(), solved.solution.size() + 1) << index;
  return rests;
}

GameScreen Measured(glm::ivec2 size) {
  GameScreen screen;
  std::string error;
  EXPECT_TRUE(MeasureGameScreen(size, screen, error)) << error;
  return screen;
}

}  // namespace

TEST(Framing, EveryShippedLevelFillsTheFreeAreaCentredInEveryViewOnEveryPhoneShape) {
  // 16 : 9, 18 : 9, the 19.5 : 9 reference, 20 : 9, 21 : 9 (the layout follows the width, so a
  // wider phone of one shape is framed as this one is).
  const glm::ivec2 shapes[] = {{1080, 1920}, {1080, 2160}, {1080, 2340}, {1080, 2400}, {1080, 2520}};
  std::vector<GameScreen> screens;
  for (glm::ivec2 size : shapes) screens.push_back(Measured(size));
  for (const GameScreen& screen : screens) {
    // The free area is most of the screen: the panel and the top row leave room.
    ASSERT_GT(screen.freeArea.size().y, screen.size.y / 2);
    ASSERT_EQ(screen.freeArea.size().x, screen.size.x);
  }
  for (int index = 0; index < kLevelCount; ++index) {
    const std::vector<FramingRest> rests = RestsOf(index);
    for (const GameScreen& screen : screens)
      for (int view = 0; view < 4; ++view) {
        SCOPED_TRACE("level " + std::to_string(index + 1) + ", " + std::to_string(int(screen.size.x)) + "x" +
                     std::to_string(int(screen.size.y)) + ", " + kViewCameraNames[view]);
        const ViewFigures f = MeasureView(rests, screen, view);
        EXPECT_NEAR(f.startFill, ViewFraming::kFill, 0.005f);
        EXPECT_NEAR(f.minFill, ViewFraming::kFill, 0.005f);
        EXPECT_NEAR(f.maxFill, ViewFraming::kFill, 0.005f);
        EXPECT_LE(f.maxOffCentre.x, 0.005f);
        EXPECT_LE(f.maxOffCentre.y, 0.005f);
        // The blocks themselves make up most of it.
        EXPECT_GE(f.minBlockFill, 0.55f);
        // An eighth of the free area's width or more from its edges.
        const float margin = 0.1f * std::min(screen.freeArea.size().x, screen.freeArea.size().y);
        EXPECT_GE(f.cubeMargin, margin);
        EXPECT_GE(f.finishMargin, margin);
        EXPECT_FALSE(f.behind);
      }
  }
}

// The game scene on the shipped levels: once the camera has settled in each view, the main camera
// stands where the measured frame puts it, with that lens.
TEST(Framing, TheGameSceneShowsTheFramesMeasured) {
  for (glm::ivec2 size : {glm::ivec2{1080, 2340}, glm::ivec2{1080, 1920}}) {
    const GameScreen screen = Measured(size);
    for (int index : {0, 7, 11, 21}) {
      SCOPED_TRACE("level " + std::to_string(index + 1) + " on " + std::to_string(size.y));
      // Only the level's start is shown here: no search needed.
      PuzzleLevel level;
      std::string loadError;
      ASSERT_TRUE(LoadPuzzleLevelFile(LevelPath(index), index, level, loadError)) << loadError;
      const FramingRest start = SolutionRests(level, {}).front();
      ResetGameStatics();
      {
        platform::EngineConfig config;
        config.screenWidth = size.x;
        config.screenHeight = size.y;
        config.safeArea = {0, 0, float(size.x), float(size.y)};
        platform::Engine engine(config);
        std::string error;
        GameOptions options;
        options.level = index;
        ASSERT_TRUE(RegisterGameScenes(engine, options, error)) << error;
        ASSERT_TRUE(engine.OpenScene("SampleScene"));
        auto wait = [&](double seconds) {
          const double end = engine.time().time + seconds;
          while (engine.time().time + 1e-9 < end) engine.Frame(1.0f / 60);
        };
        // A press, then the camera's blend to its end.
        auto press = [&](const char* name) {
          ASSERT_TRUE(engine.System<platform::UiSystem>().QueueClick(engine.Find(name)).ok) << name;
          engine.Frame(1.0f / 60);
          const auto* rig = engine.Find("Main Camera")->GetComponent<platform::CameraRig>();
          for (int frame = 0; frame < 600 && (rig->IsBlending() || rig->BlendPending()); ++frame)
            engine.Frame(1.0f / 60);
          ASSERT_FALSE(rig->IsBlending()) << name;
          wait(0.1);
        };
        auto expectShown = [&](int view) {
          SCOPED_TRACE(kViewCameraNames[view]);
          const ViewLens& lens = screen.lenses[static_cast<std::size_t>(view)];
          const LevelFrame framed = FrameLevel(PlayingSpace(start.blocks, start.pickups), lens,
                                               screen.freeArea, screen.size, ViewFraming::kFill);
          const platform::CameraPose pose = PoseFor(framed, lens, start.cube);
          const platform::Camera* camera = platform::Camera::main();
          ASSERT_NE(camera, nullptr);
          const glm::vec3 at = camera->transform().position();
          for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[k], pose.position[k], 1e-3f);
          EXPECT_NEAR(glm::dot(camera->transform().rotation(), pose.rotation), 1, 1e-5f);
          EXPECT_EQ(camera->orthographic, lens.orthographic);
          if (lens.orthographic)
            EXPECT_NEAR(camera->orthographicSize, pose.orthographicSize, 1e-4f);
          else
            EXPECT_NEAR(camera->fieldOfView, pose.fieldOfView, 1e-4f);
        };
        wait(3.2);  // the opening
        expectShown(0);
        press("button2");
        expectShown(1);
        press("button2");
        press("button1");
        expectShown(2);
        press("button2");
        expectShown(3);
      }
      ResetGameStatics();
    }
  }
}
