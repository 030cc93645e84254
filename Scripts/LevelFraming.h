#pragma once
// How a camera frames a level: from a fixed direction, with a perspective or a flat lens, where
// it stands and what its lens is, so that the picture of the level's pieces fills a share of a
// part of the screen (the binding one of its width and height) and is centred there. Plain
// functions of the pieces' cells, shared by the game scene's view cameras, the menu's preview and
// the framing tool, so that what the tool measures is what the player sees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/render/CameraPose.h"

// A part of the screen, pixels from the lower left.
struct ScreenBox {
  glm::vec2 min{0, 0}, max{0, 0};
  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
};

namespace platform {
class RectTransform;
}

// The safe area of the screen as laid out now, between the top of the interface rectangle
// `below` and the bottom of `above` (either may be null: the safe area's own edge then).
ScreenBox SafeAreaBetween(const platform::RectTransform* below, const platform::RectTransform* above);

// The unit cubes centred on the cells: their box, and every distinct corner.
struct CellBounds {
  glm::vec3 min{0, 0, 0}, max{0, 0, 0};
  glm::vec3 centre() const { return (min + max) * 0.5f; }
};
CellBounds BoundsOfCells(const std::vector<glm::vec3>& cells);
std::vector<glm::vec3> CornersOfCells(const std::vector<glm::vec3>& cells);

// Which way a camera looks and its lens kind (a perspective camera keeps its field of view).
struct ViewLens {
  glm::quat rotation{1, 0, 0, 0};
  bool orthographic = false;
  float fieldOfView = 40;  // vertical, degrees
};

// Where the camera stands, from the point it frames, and its lens.
struct ViewFrame {
  glm::vec3 offset{0, 0, -30};
  float fieldOfView = 40;
  float orthographicSize = 5;  // half the picture's height, world units
};

// The frame whose picture of `points` fills `fill` of `area` (of its width or its height,
// whichever binds) and is centred in it, on a screen of `screen` pixels, for a camera framing
// `anchor`. A flat camera stands well back along its view (at least 30, and clear of the points).
ViewFrame FrameView(const std::vector<glm::vec3>& points, glm::vec3 anchor, const ViewLens& lens,
                    ScreenBox area, glm::vec2 screen, float fill);
// A perspective camera `distance` back along its view from the anchor, only centred in `area`.
ViewFrame FrameViewAt(const std::vector<glm::vec3>& points, glm::vec3 anchor, const ViewLens& lens,
                      ScreenBox area, glm::vec2 screen, float distance);
// How far back along its view a frame stands.
float DistanceOf(const ViewFrame& frame, const ViewLens& lens);

// The pose of a camera of this frame framing `point`.
platform::CameraPose PoseOf(const ViewFrame& frame, const ViewLens& lens, glm::vec3 point);

// The box on the screen that `points` cover as a camera in `pose` draws them; `behind` is set when
// one of them lies behind the camera (the box then means nothing).
ScreenBox PictureOf(const std::vector<glm::vec3>& points, const platform::CameraPose& pose, glm::vec2 screen,
                    bool* behind = nullptr);

// How much of `area` a picture fills (its share of the area's width or height, whichever is
// more), and how far its middle is from the area's, as a share of the area's size on each axis.
float FillOf(const ScreenBox& picture, const ScreenBox& area);
glm::vec2 OffCentreOf(const ScreenBox& picture, const ScreenBox& area);

// The room a level is played in: every block, the cell on top of each block where the cube can
// stand (unless another block fills it), and the floating pick-ups where they are. A level framed
// by it shows the cube wherever the cube stands.
std::vector<glm::vec3> PlayingSpace(const std::vector<glm::vec3>& blocks,
                                    const std::vector<glm::vec3>& pickups);
// The box the cube may move in without taking a camera along: the centres of the playing space's
// cells.
CellBounds DeadZoneOf(const std::vector<glm::vec3>& space);

// A level framed by one view camera: its frame, from the middle of the dead zone, and the zone.
struct LevelFrame {
  ViewFrame frame;
  CellBounds zone;
};
LevelFrame FrameLevel(const std::vector<glm::vec3>& space, const ViewLens& lens, ScreenBox area,
                      glm::vec2 screen, float fill);
// Part way from one frame to another (t from 0 to 1): place, lens and zone in a straight line.
LevelFrame BlendFrames(const LevelFrame& from, const LevelFrame& to, float t);
// Where a camera of that frame stands for the cube at `cube`: still while the cube is in the zone.
platform::CameraPose PoseFor(const LevelFrame& framed, const ViewLens& lens, glm::vec3 cube);
