#pragma once
// Where the camera's lines of sight start and which way they run, for the surfaces drawn from
// them: clouds moved back behind the level, and their rounded shapes traced inside their boxes.
//
// A perspective lens sends them out from the camera, a flat one runs them all along its forward
// direction. Half-way through the rig's blend the projection is still a perspective one, seen
// from a point behind the camera (the blended matrix divides by (1 - w) depth + w d, with d the
// lenses' matching distance), so the lines leave from there.
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/backends/gles/DrawList.h"
#include "platform/backends/gles/ViewProjection.h"

namespace platform::gles {

struct SightLines {
  glm::vec3 eye{0, 0, 0};      // the camera
  glm::vec3 forward{0, 0, 1};  // unit length
  float nearPlane = 0.3f;
  bool parallel = false;      // a flat view: every line runs along `forward`
  glm::vec3 origin{0, 0, 0};  // where the lines leave from, when they are not parallel
};

SightLines SightLinesOf(glm::vec3 eye, glm::quat rotation, const Lens& lens);

// Where a cloud placed by `model` (a unit cube's box) is drawn. Beyond the scene's far side it
// is drawn where it stands; nearer, it is moved back along the lines of sight to just beyond the
// scene, grown with the distance, so that it covers the same part of the picture but from behind
// the level, where it can never hide a block. Nothing (not drawn) for a cloud that reaches in
// front of the near plane: it could not be moved without coming into a picture it is not in.
std::optional<glm::mat4> CloudBeyondScene(const glm::mat4& model, const SightLines& sight,
                                          const Bounds& scene);

}  // namespace platform::gles
