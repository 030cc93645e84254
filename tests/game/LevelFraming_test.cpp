// Framing a level: the fit puts the picture at its share of the area, centred, whichever side
// binds; the playing space holds the room the cube stands in; and the game scene's cameras stand
// still while the cube rolls about the level, and ease to a new frame when a rotator moves blocks.
#include "Scripts/LevelFraming.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/ViewFraming.h"
#include "platform/objects/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "scenes/SceneKit.h"
#include "tests/game/GameHarness.h"

using namespace platform;

TEST(FrameView, ThePictureFillsItsShareOfTheBindingSideCentredInTheArea) {
  // An L of cells, deep and tall enough for perspective to matter.
  const std::vector<glm::vec3> cells = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0},
                                        {3, 2, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 5}, {2, 3, 4}};
  const std::vector<glm::vec3> points = CornersOfCells(cells);
  const glm::vec2 screen(1080, 2340);
  const struct {
    const char* name;
    ScreenBox area;
  } areas[] = {{"tall", {{0, 380}, {1080, 2100}}}, {"wide", {{100, 900}, {1000, 1300}}}};
  const struct {
    const char* name;
    ViewLens lens;
  } lenses[] = {{"looking down", {kit::LookRotation({-2, -12.5f, 19}), false, 40}},
                {"from the side", {kit::LookRotation({1, 0, 0}), false, 60}},
                {"flat along z", {kit::LookRotation({0, 0, 1}), true, 40}},
                {"flat along x", {kit::LookRotation({1, 0, 0}), true, 40}}};
  const glm::vec3 anchor(1.5f, 1, 2);
  for (const auto& a : areas)
    for (const auto& l : lenses)
      for (float fill : {0.5f, 0.75f}) {
        SCOPED_TRACE(std::string(a.name) + ", " + l.name + ", " + std::to_string(fill));
        const ViewFrame frame = FrameView(points, anchor, l.lens, a.area, screen, fill);
        bool behind = true;
        const ScreenBox picture = PictureOf(points, PoseOf(frame, l.lens, anchor), screen, &behind);
        EXPECT_FALSE(behind);
        EXPECT_NEAR(FillOf(picture, a.area), fill, 1e-3f);
        const glm::vec2 off = OffCentreOf(picture, a.area);
        EXPECT_NEAR(off.x, 0, 1e-3f);
        EXPECT_NEAR(off.y, 0, 1e-3f);
        // Moved to another anchor, the frame comes along: it is a place relative to the anchor.
        const glm::vec3 elsewhere(7, -3, 11);
        std::vector<glm::vec3> moved = points;
        for (glm::vec3& p : moved) p += elsewhere - anchor;
        const ViewFrame again = FrameView(moved, elsewhere, l.lens, a.area, screen, fill);
        EXPECT_NEAR(glm::distance(again.offset, frame.offset), 0, 1e-3f);
      }
  // The wide area binds on its height, the tall one (for this level) on its width.
  const ViewLens down{kit::LookRotation({-2, -12.5f, 19}), false, 40};
  for (const auto& a : areas) {
    const ScreenBox picture = PictureOf(
        points, PoseOf(FrameView(points, anchor, down, a.area, screen, 0.75f), down, anchor), screen);
    const glm::vec2 share = picture.size() / a.area.size();
    if (a.area.size().y < 500)
      EXPECT_NEAR(share.y, 0.75f, 1e-3f);
    else
      EXPECT_NEAR(share.x, 0.75f, 1e-3f);
  }
}

TEST(PlayingSpace, HoldsTheBlocksTheRoomOnTopOfThemAndThePickUpsOnce) {
  const std::vector<glm::vec3> space = PlayingSpace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{4, 2, 0}});
  const std::vector<glm::vec3> expected = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {4, 2, 0}};
  EXPECT_EQ(space, expected);
  const CellBounds zone = DeadZoneOf(space);
  EXPECT_EQ(zone.min, glm::vec3(0, 0, 0));
  EXPECT_EQ(zone.max, glm::vec3(4, 2, 0));
}

// A rotator beside a wall: standing on it turns the wall out to z = -1, past the level's box.
TEST(GameFraming, TheCamerasStandStillAsTheCubeRollsAndEaseToTheNewFrameWhenBlocksMove) {
  GameHarness game({{0, "SpawnPoint 0 0 0\nRotator 1 0 0\nBlock 2 0 0\nBlock 2 1 0\nFinish 3 0 0\n"}});
  game.Open();
  VirtualCamera* x3d = game.Find("x3d")->GetComponent<VirtualCamera>();
  const Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  const glm::vec3 before = camera->transform().position();
  const glm::vec3 startOffset = x3d->followOffset;

  game.Stroke(100, 0);
  game.Lift();
  // Every frame of the roll, the picture holds still: the cube stays inside the level's box.
  while (CubeMovement::isMoving) {
    EXPECT_EQ(camera->transform().position(), before);
    game.Step();
  }
  game.Step(2);
  const auto& blocks = game.level().cubesPositions3D;
  ASSERT_NE(std::find(blocks.begin(), blocks.end(), glm::vec3(1, 1, -1)),
            blocks.end());  // the wall has turned

  // The level is framed again, the cameras easing to it rather than jumping.
  const ViewFraming& framing = *ViewFraming::viewFraming;
  const LevelFrame target = FrameLevel(PlayingSpace(game.level().cubesPositions3D, {}), framing.Lenses()[0],
                                       framing.FreeArea(), glm::vec2(1080, 2340), ViewFraming::kFill);
  const float whole = glm::distance(startOffset, target.frame.offset);
  ASSERT_GT(whole, 0.2f);
  EXPECT_LT(glm::distance(x3d->followOffset, startOffset), 0.2f * whole);
  game.Wait(0.3);
  const float halfway = glm::distance(x3d->followOffset, target.frame.offset);
  EXPECT_GT(halfway, 0.1f * whole);
  EXPECT_LT(halfway, 0.9f * whole);
  game.Wait(0.4);
  EXPECT_NEAR(glm::distance(x3d->followOffset, target.frame.offset), 0, 1e-4f);
  EXPECT_EQ(x3d->followZoneMin, target.zone.min);
  EXPECT_EQ(x3d->followZoneMax, target.zone.max);
}
