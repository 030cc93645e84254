#pragma once
// Where the game scene keeps its interface, in the reference units of its canvas (1080 wide) from
// the safe area's edges: the control panel along the bottom, up to kPanelTop, and the level number
// and the pause control along the top, from kTopRowBottom up. The view cameras frame the level in
// the free part of the screen between them, and the menu makes its preview of a level as large as
// the game's first view of it, which it works out from these too.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gamelayout {

inline constexpr float kPanelCentre = 230;  // the control panel's middle, from the bottom
inline constexpr float kPanelHeight = 300;
inline constexpr float kPanelTop = kPanelCentre + kPanelHeight / 2;
inline constexpr float kTopRowCentre = 170;  // the level number's and pause control's middle, from the top
inline constexpr float kNumberHeight = 140;
inline constexpr float kTopRowBottom = kTopRowCentre + kNumberHeight / 2;

// The first 3D camera: looking down at a third of a right angle, from a little to the side, with
// this lens (vertical, degrees).
inline constexpr glm::vec3 kFirstViewDirection{-2, -12.5f, 19};
inline constexpr float kViewFieldOfView = 40;

}  // namespace gamelayout
