// How a tap on the editor's view finds its cell and face, and how the editor reads fingers:
// taps, drags and pinches, and touches that belong to the controls.
#include <gtest/gtest.h>

#include "Scripts/CellPicking.h"
#include "Scripts/EditorGestures.h"

using platform::Touch;
using platform::TouchPhase;

namespace {

TEST(CellPicking, TheNearestPieceAndTheFaceTheRayEntersBy) {
  const std::vector<glm::ivec3> cells = {{0, 0, 0}, {3, 0, 0}, {0, 2, 0}};
  struct Case {
    Ray ray;
    glm::ivec3 cell, normal;
  };
  const Case cases[] = {
      {{{-5, 0, 0}, {1, 0, 0}}, {0, 0, 0}, {-1, 0, 0}},         // from the left: the first of two
      {{{9, 0, 0}, {-1, 0, 0}}, {3, 0, 0}, {1, 0, 0}},          // from the right
      {{{0, 9, 0}, {0, -1, 0}}, {0, 2, 0}, {0, 1, 0}},          // from above: the top one
      {{{0, 0, -7}, {0, 0, 2}}, {0, 0, 0}, {0, 0, -1}},         // a direction of any length
      {{{0.3f, 5, -5}, {0, -1, 1.02f}}, {0, 0, 0}, {0, 1, 0}},  // slanting onto a top face
      {{{0.2f, 0.2f, 5}, {0, 0, -1}}, {0, 0, 0}, {0, 0, 1}},    // from behind
  };
  for (const Case& c : cases) {
    const std::optional<CellHit> hit = PickCell(c.ray, cells, 0, 40);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->cell, c.cell);
    EXPECT_EQ(hit->normal, c.normal);
    EXPECT_FALSE(hit->onFloor);
  }
}

TEST(CellPicking, PastEveryPieceTheFloorCellUnderTheRayOrNothing) {
  const std::vector<glm::ivec3> cells = {{0, 2, 0}};
  // Down onto the floor plane under the lowest layer (y = 1.5 for a floor at 2).
  std::optional<CellHit> hit = PickCell({{4.1f, 8, -2.2f}, {0, -1, 0}}, cells, 2, 40);
  ASSERT_TRUE(hit.has_value());
  EXPECT_TRUE(hit->onFloor);
  EXPECT_EQ(hit->cell, glm::ivec3(4, 2, -2));
  EXPECT_FALSE(PickCell({{4, 8, 0}, {0, 1, 0}}, cells, 2, 40)) << "looking up meets no floor";
  EXPECT_FALSE(PickCell({{4, 0, 0}, {0, -1, 0}}, cells, 2, 40)) << "from under the floor";
  EXPECT_FALSE(PickCell({{45, 8, 0}, {0, -1, 0}}, cells, 2, 40)) << "beyond the reach";
  EXPECT_FALSE(PickCell({{0, 2.2f, 0}, {1, 0, 0}}, cells, 2, 40))
      << "from inside a piece, nothing to put against";
}

// Touches of one frame.
std::vector<Touch> Frame(std::initializer_list<Touch> touches) { return touches; }
const auto kNoControl = [](glm::vec2) { return false; };

TEST(EditorGestures, AFingerThatComesUpWhereItWentDownTaps) {
  EditorGestures gestures(20);
  EXPECT_FALSE(gestures.Read(Frame({{0, {100, 100}, TouchPhase::Began}}), kNoControl).tap);
  EXPECT_FALSE(gestures.Read(Frame({{0, {108, 95}, TouchPhase::Moved}}), kNoControl).tap);
  const GestureFrame up = gestures.Read(Frame({{0, {110, 96}, TouchPhase::Ended}}), kNoControl);
  ASSERT_TRUE(up.tap.has_value());
  EXPECT_EQ(*up.tap, glm::vec2(110, 96));
  EXPECT_EQ(up.orbit, glm::vec2(0));
  // Down and up in one frame taps too.
  EXPECT_TRUE(
      gestures.Read(Frame({{1, {5, 5}, TouchPhase::Began}, {1, {5, 5}, TouchPhase::Ended}}), kNoControl).tap);
}

TEST(EditorGestures, ADragOrbitsOnceItHasTravelledAndNeverTaps) {
  EditorGestures gestures(20);
  gestures.Read(Frame({{0, {100, 100}, TouchPhase::Began}}), kNoControl);
  EXPECT_EQ(gestures.Read(Frame({{0, {110, 100}, TouchPhase::Moved}}), kNoControl).orbit, glm::vec2(0))
      << "still within the tap's slop";
  EXPECT_EQ(gestures.Read(Frame({{0, {140, 90}, TouchPhase::Moved}}), kNoControl).orbit, glm::vec2(30, -10));
  EXPECT_EQ(gestures.Read(Frame({{0, {150, 90}, TouchPhase::Moved}}), kNoControl).orbit, glm::vec2(10, 0));
  const GestureFrame up = gestures.Read(Frame({{0, {100, 100}, TouchPhase::Ended}}), kNoControl);
  EXPECT_FALSE(up.tap) << "back where it began, but it dragged";
}

TEST(EditorGestures, TwoFingersOrbitByTheirMiddleAndZoomByTheirSpreadAndNeitherTaps) {
  EditorGestures gestures(20);
  gestures.Read(Frame({{0, {100, 100}, TouchPhase::Began}}), kNoControl);
  gestures.Read(Frame({{1, {300, 100}, TouchPhase::Began}}), kNoControl);
  const GestureFrame apart = gestures.Read(
      Frame({{0, {50, 110}, TouchPhase::Moved}, {1, {350, 110}, TouchPhase::Moved}}), kNoControl);
  EXPECT_FLOAT_EQ(apart.zoom, 1.5f);
  EXPECT_EQ(apart.orbit, glm::vec2(0, 10));
  const GestureFrame lifted = gestures.Read(
      Frame({{0, {50, 110}, TouchPhase::Ended}, {1, {350, 110}, TouchPhase::Ended}}), kNoControl);
  EXPECT_FALSE(lifted.tap);
  EXPECT_EQ(gestures.fingerCount(), 0);
}

TEST(EditorGestures, TouchesOnTheControlsAreTheirsAndCanceledOnesNeverTap) {
  EditorGestures gestures(20);
  const auto lowerHalfIsControls = [](glm::vec2 at) { return at.y < 500; };
  gestures.Read(Frame({{0, {100, 100}, TouchPhase::Began}}), lowerHalfIsControls);
  EXPECT_EQ(gestures.fingerCount(), 0);
  const GestureFrame dragged =
      gestures.Read(Frame({{0, {300, 100}, TouchPhase::Moved}}), lowerHalfIsControls);
  EXPECT_EQ(dragged.orbit, glm::vec2(0));
  EXPECT_FALSE(gestures.Read(Frame({{0, {300, 100}, TouchPhase::Ended}}), lowerHalfIsControls).tap);
  // A finger on a control beside one on the view leaves the view's finger a tap.
  gestures.Read(Frame({{1, {100, 100}, TouchPhase::Began}, {2, {200, 900}, TouchPhase::Began}}),
                lowerHalfIsControls);
  EXPECT_TRUE(gestures.Read(Frame({{2, {200, 900}, TouchPhase::Ended}}), lowerHalfIsControls).tap);
  gestures.Read(Frame({{3, {200, 900}, TouchPhase::Began}}), lowerHalfIsControls);
  EXPECT_FALSE(gestures.Read(Frame({{3, {200, 900}, TouchPhase::Canceled}}), lowerHalfIsControls).tap);
}

}  // namespace
