#pragma once
// The game scene's framing, measured without drawing. The game frames each level as it builds it
// (Scripts/ViewFraming, from Scripts/LevelFraming); here the same framing is worked out for a
// level on a screen of any shape and followed through the rests of the level's shortest solution
// (the solver's states: where the cube and every piece stand after each action), and the picture
// of each view camera is measured: how much of the free part of the screen the level fills, how
// well it is centred there, and how far the cube and the finish keep from its edges.
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "Scripts/LevelFraming.h"
#include "Scripts/PuzzleLevel.h"
#include "Scripts/PuzzleWorld.h"

inline constexpr const char* kViewCameraNames[4] = {"x3d", "x2d", "z3d", "z2d"};

// The game scene as it lays itself out on one screen (the whole of it safe): the free area
// between the control panel and the level number, and the view cameras' lenses.
struct GameScreen {
  glm::vec2 size{1080, 2340};
  ScreenBox freeArea;
  std::array<ViewLens, 4> lenses{};
};
// Builds the game scene on a screen of `size` pixels to read them; false with a message when it
// does not open.
bool MeasureGameScreen(glm::ivec2 size, GameScreen& out, std::string& error);

// The level between two actions: the cube, the blocks, the floating pick-ups and the finish.
struct FramingRest {
  std::string afterAction;  // "" for the start
  glm::vec3 cube{0, 0, 0};
  std::vector<glm::vec3> blocks, pickups;
  glm::vec3 finish{0, 0, 0};
  // Worked out once: the playing space the game frames (PlayingSpace), and the corners of its
  // cells, of the blocks with the cube, of the cube and of the finish.
  std::vector<glm::vec3> space, spaceCorners, seenCorners, cubeCorners, finishCorners;
  // The view cameras that can show the cube here (bit i: kViewCameraNames[i]): in a 3D view all
  // four (a view switch and an axis change keep the cube where it is), in a flat view only its
  // own (the way back to 3D sets the cube on a block, the next rest).
  unsigned seenBy = 0xF;
};
// The start and the rest after each action of `solution`; stops at an action that does nothing.
std::vector<FramingRest> SolutionRests(const PuzzleLevel& level, const std::vector<Action>& solution);

// One view camera over the rests of a level it can show, on one screen. The fill is the share of
// the free area's binding side that the level's playing space (its blocks and the room on them
// where the cube can stand) covers; the off-centre, how far its middle is from the free area's,
// as a share of the free area's width and height.
struct ViewFigures {
  float startFill = 0;
  glm::vec2 startOffCentre{0};
  float minFill = 0, maxFill = 0;
  glm::vec2 maxOffCentre{0};  // the largest, on each axis, over the rests
  float minBlockFill = 0;     // the least share that the blocks and the cube alone cover
  // Pixels the cube and the finish keep from the free area's edges, least over the rests
  // (negative: beyond an edge); and whether any point came behind the camera.
  float cubeMargin = 0, finishMargin = 0;
  bool behind = false;
};
ViewFigures MeasureView(const std::vector<FramingRest>& rests, const GameScreen& screen, int view);
