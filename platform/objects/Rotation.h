#pragma once
// Rotation maths for scene transforms, which keep their rotation as a quaternion.
//
// Euler angles are in degrees and apply about Z first, then X, then Y (q = qY * qX * qZ). The
// cube's depth stretch reads them to find which of its own axes lies along the viewing axis, so
// quarter and half turns must come back as clean multiples of 90, even after the small errors
// that a roll's many frame steps leave in the quaternion.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

// The rotation of the three angles (any size, negative too). Quarter and half turns give exact
// quaternion components (no 6e-17 left where a cosine should be 0). An angle that is not a
// finite number turns nothing.
glm::quat QuatFromEuler(glm::vec3 degrees);

// Angles (x, y, z) in degrees with QuatFromEuler(angles) the same rotation as q; each angle is
// in [0, 360): never 360, never -0. x is within 90 of 0 (so in [0, 90] or [270, 360)). When x
// is 90 or 270, turns about Y and Z cannot be told apart: the whole turn goes into y and z is 0.
// q need not be of unit length; a zero quaternion gives (0, 0, 0).
glm::vec3 EulerFromQuat(glm::quat q);

// A turn of `degrees` about `axis` (right-handed; any non-zero length). A zero axis, or an
// angle that is not a finite number, gives no turn rather than a broken quaternion.
glm::quat AngleAxis(float degrees, glm::vec3 axis);

// Where `point` ends up when turned by `degrees` about the line through `pivot` along `axis`:
// the movement of a rolling cube's corners and centre about the edge it tips over.
glm::vec3 RotateAbout(glm::vec3 point, glm::vec3 pivot, glm::vec3 axis, float degrees);

}  // namespace platform
