#pragma once
// Where a camera is and what it sees: the state that the camera rig blends between two virtual
// cameras and hands to the main camera.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

struct CameraPose {
  glm::vec3 position{0, 0, 0};
  glm::quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;       // vertical, degrees
  float orthographicSize = 5;   // half the view's height
  float orthographicWeight = 0; // 0 perspective, 1 orthographic, between: part way
};

// Slow start, slow end: 3t^2 - 2t^3 on t clamped to [0, 1]; exactly 0 at 0 and 1 at 1.
float EaseInOut(float t);

// The pose part way from `from` (t = 0, exactly) to `to` (t = 1, exactly): positions and lens
// values in a straight line, the rotation along the shorter arc.
CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t);

}  // namespace platform
