#pragma once
// Which ideas each level needs, for the first-time hints (Coach).
//
// The campaign's are a table: what the level solver proves each shipped level cannot be solved
// without (the view switch, the axis change, hollow blocks, placing a rotator, a pick-up, a
// forklift), the return to the nearest depth where the solver's shortest solution needs the view
// switch and lands the cube at a new depth on a way back to 3D, and the stroke on the first
// level. tests/solver/LevelLessons_test.cpp solves the shipped levels and checks the table
// against them, so a changed level cannot leave it behind. A table rather than the solver at
// play time: the answers never change between runs, and a level build stays free of searches
// (a shared level may hold a thousand pieces, whose search could take seconds on a phone).
#include <array>

#include "scenes/LevelFile.h"
#include "scenes/LevelLibrary.h"

// LessonBit sets by level index.
const std::array<unsigned, kLevelCount>& CampaignLessons();

// A level opened from a share code is not in the table: it teaches what its pieces and stocks
// show (a stroke, hollow blocks, pick-ups, rotators and forklifts in hand).
unsigned LessonsOfContents(const LevelFile& level);
