#pragma once
// The game scene's framing: whether every block of a level and the cube stand inside the part of
// the screen that the interface leaves free (above the control panel, below the level number and
// the pause button), in the 3D view and both flat views, wherever the cube rests.
//
// ReplayRests plays a solution through the real game scene in this process, through the same
// protocol commands as the headless replays, and records each rest: after the opening and after
// every action. FitCamera finds, for one virtual camera, the placement (its direction kept) and
// lens that fit a set of rests into the free area with the largest picture.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/CameraPose.h"

struct FramedRest {
  int levelIndex = 0;
  std::string afterAction;  // the protocol line that led here, "" for the opening
  glm::vec3 cube{0, 0, 0};
  std::vector<glm::vec3> blocks;  // every piece of the level, where it stands now
  // The view cameras x3d, x2d, z3d, z2d as they would show this rest.
  platform::CameraPose cameras[4];
  bool orthographic[4] = {false, true, false, true};
};

inline constexpr const char* kViewCameraNames[4] = {"x3d", "x2d", "z3d", "z2d"};

// The free part of the screen, pixels, y up.
struct ScreenBox {
  glm::vec2 min{0, 0}, max{0, 0};
};

struct ReplayedLevel {
  std::vector<FramedRest> rests;
  ScreenBox freeArea;  // from the laid-out interface: above "controls", below "levelDisplay"
  glm::vec2 screen{1080, 2340};
};

// Plays protocol commands (touch, step, wait, click; '#' lines and state are skipped) on level
// `levelIndex` of the built-in levels, on a screen of `screen` pixels (the whole of it safe);
// false with a message when a command can't be played. Strokes are given in the protocol's
// 1080 x 2340 pixels and land in the middle of any screen.
bool ReplayRests(int levelIndex, const std::vector<std::string>& script, ReplayedLevel& out,
                 std::string& error, glm::ivec2 screen = {1080, 2340});

// The screen box (pixels, y up) of the unit cubes centred at `centres`, as the camera shows them.
ScreenBox ProjectCubes(const platform::CameraPose& pose, bool orthographic,
                       const std::vector<glm::vec3>& centres, glm::vec2 screen);

// A camera that follows the cube: its offset from the cube and its lens.
struct FollowLens {
  glm::vec3 offset{0, 0, 0};
  float lens = 0;  // field of view (degrees) or orthographic size
};

// The offset (along the camera's `rotation`, keeping its field of view for a perspective camera)
// and, for an orthographic camera, the size, that put every block and the cube of every rest,
// relative to the cube, inside `area` shrunk by `margin` pixels, as large as that allows.
FollowLens FitCamera(const std::vector<FramedRest>& rests, glm::quat rotation, bool orthographic,
                     float fieldOfView, ScreenBox area, float margin, glm::vec2 screen);
