#pragma once
// The matrices the scene is drawn with, from the main camera's placement and lens.
//
// The game's world is left-handed as it sees it: x right, y up, z forward, and a camera looks
// along its local +z with +x to its right. OpenGL looks down -z, so the view matrix flips z.
//
// Perspective and orthographic projections blend through the camera's orthographic weight as
// the rig flattens a 3D view into a projection. A plain blend of the two matrices leans almost
// all the way to the perspective one until the very end (its clip w is the depth, tens of units,
// against the orthographic 1), so the picture would hold still and then snap flat. Scaling the
// orthographic matrix by the distance at which the two frusta are the same size (orthographic
// size / tan(fov / 2)) changes nothing about what it shows, but gives both halves the same
// weight, so the flattening runs evenly across the blend. Both ends are the exact matrices, and
// depth stays in order at every weight.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::gles {

struct Lens {
  float fieldOfView = 60;      // vertical, degrees
  float orthographicSize = 5;  // half the view's height
  float orthographicWeight = 0;
  float nearPlane = 0.3f;
  float farPlane = 1000;
};

glm::mat4 ViewMatrix(glm::vec3 position, glm::quat rotation);
// The distance at which a perspective lens and an orthographic one show the same height.
float MatchingDistance(const Lens& lens);
glm::mat4 ProjectionMatrix(const Lens& lens, float aspect);

}  // namespace platform::gles
