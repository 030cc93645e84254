// The first-time hints' table of what each shipped level needs is what the solver proves: the
// kinds of play a level cannot do without, the return to the nearest depth where the level needs
// the view switch and its shortest solution lands the cube at a new depth on a way back to 3D,
// and the stroke on the first level. A changed level shows the table's new line.
#include "scenes/LevelLessons.h"

#include <gtest/gtest.h>

#include <string>

#include "Scripts/CoachLessons.h"
#include "Scripts/Solver.h"
#include "tools/solver/LevelFiles.h"

namespace {

PuzzleLevel Shipped(int index) {
  const std::string path = std::string(DIMROLL_SOLVER_LEVELS_DIR) + "/" + (index < 10 ? "0" : "") +
                           std::to_string(index) + ".level";
  PuzzleLevel level;
  std::string error;
  EXPECT_TRUE(LoadPuzzleLevelFile(path, index, level, error)) << error;
  return level;
}

bool Flat(ViewState view) { return view == ViewState::FlatXY || view == ViewState::FlatZY; }

// Whether a way back from a flat view in the solution puts the cube at another depth.
bool LandsAtANewDepth(const PuzzleLevel& level, const SolveResult& found) {
  PuzzleState before = PuzzleWorld(level).Start();
  for (const PuzzleState& after : Replay(level, found.solution)) {
    if (Flat(before.view) && !Flat(after.view)) {
      const bool alongZ = before.view == ViewState::FlatXY;
      if ((alongZ ? after.z != before.z : after.x != before.x)) return true;
    }
    before = after;
  }
  return false;
}

unsigned ProvenLessons(int index) {
  const PuzzleLevel level = Shipped(index);
  const SolveResult found = Solve(level);
  EXPECT_TRUE(found.solvable) << index;
  unsigned lessons = index == 0 ? LessonBit(Lesson::Swipe) : 0;
  for (Rule rule : Needs(level, found)) {
    switch (rule) {
      case Rule::View:
        lessons |= LessonBit(Lesson::View);
        if (LandsAtANewDepth(level, found)) lessons |= LessonBit(Lesson::Depth);
        break;
      case Rule::Axis:
        lessons |= LessonBit(Lesson::Axis);
        break;
      case Rule::Hollow:
        lessons |= LessonBit(Lesson::Hollow);
        break;
      case Rule::Rotator:
        lessons |= LessonBit(Lesson::Rotator);
        break;
      case Rule::Pickup:
        lessons |= LessonBit(Lesson::Pickup);
        break;
      case Rule::Forklift:
        lessons |= LessonBit(Lesson::Forklift);
        break;
      case Rule::Climb:
      case Rule::ClimbDown:
      case Rule::Rotation:  // a rotator that fires: taught with placing one
        break;
    }
  }
  return lessons;
}

}  // namespace

TEST(LevelLessons, TheTableIsWhatTheSolverProvesOfEachShippedLevel) {
  for (int index = 0; index < kLevelCount; ++index) {
    const unsigned proven = ProvenLessons(index);
    EXPECT_EQ(CampaignLessons()[static_cast<std::size_t>(index)], proven)
        << "level " << index << " needs \"" << WriteTaught(proven, "") << "\"";
  }
}

TEST(LevelLessons, EachIdeaIsFirstNeededWhereItsControlOrPieceIsThere) {
  // The order a new player meets them in: strokes, then the flat view and the way back, the axis,
  // hollow blocks, rotators from their key's first level, pick-ups, forklifts from theirs.
  const struct {
    Lesson lesson;
    int first;
  } expected[] = {{Lesson::Swipe, 0},  {Lesson::View, 3},     {Lesson::Depth, 3},   {Lesson::Axis, 5},
                  {Lesson::Hollow, 7}, {Lesson::Rotator, 11}, {Lesson::Pickup, 16}, {Lesson::Forklift, 21}};
  for (const auto& e : expected) {
    int first = -1;
    for (int index = 0; index < kLevelCount && first < 0; ++index)
      if (CampaignLessons()[static_cast<std::size_t>(index)] & LessonBit(e.lesson)) first = index;
    EXPECT_EQ(first, e.first) << LessonWord(e.lesson);
  }
  EXPECT_EQ(expected[5].first, kFirstRotatorButtonLevel);
  EXPECT_EQ(expected[7].first, kFirstForkliftButtonLevel);
}

TEST(LevelLessons, TheSavedWordsRoundTripAndKeepWhatALaterVersionWrote) {
  EXPECT_EQ(ParseTaught(""), 0u);
  EXPECT_EQ(ParseTaught("view  axis\tview"), LessonBit(Lesson::View) | LessonBit(Lesson::Axis));
  EXPECT_EQ(ParseTaught("VIEW views 7"), 0u);  // exact words only
  const unsigned all = (1u << kLessonCount) - 1;
  EXPECT_EQ(ParseTaught(WriteTaught(all, "")), all);
  EXPECT_EQ(WriteTaught(LessonBit(Lesson::Axis), "undo view undo hint"), "axis undo hint");
  EXPECT_EQ(WriteTaught(0, "undo"), "undo");
}
