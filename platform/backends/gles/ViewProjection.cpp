/*
 * Turns a camera's placement and lens into the view and projection matrices. Out-of-range lens
 * values are first pulled into a usable range, then both projections are built from the same
 * planes and aspect and mixed by weight. The functions share no state, so call order is free.
 */
#include "platform/backends/gles/ViewProjection.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::gles {

namespace {
float ClampedFov(const Lens& lens) {
  // The menu's zoom reaches 179 degrees; keep the tangent finite and positive.
  return glm::radians(std::clamp(lens.fieldOfView, 0.01f, 179.9f));
}
}  // namespace

glm::mat4 ViewMatrix(glm::vec3 position, glm::quat rotation) {
  const glm::mat4 world = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
  // Flipping after the inverse mirrors the camera's own z, not the world's: a point 10 ahead lands
  // at z -10.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

float MatchingDistance(const Lens& lens) {
  const float size = lens.orthographicSize > 0 ? lens.orthographicSize : 1e-3f;
  // Size 5 at 60 degrees gives 5 / tan(30 degrees), about 8.66.
  return size / std::tan(ClampedFov(lens) / 2);
}

glm::mat4 ProjectionMatrix(const Lens& lens, float aspect) {
  // The negated test also catches NaN.
  if (!(aspect > 0)) aspect = 1;
  const float nearPlane = std::max(lens.nearPlane, 1e-4f);
  // Equal planes would divide by zero in both matrices.
  const float farPlane = std::max(lens.farPlane, nearPlane * 2);
  const float w = std::clamp(lens.orthographicWeight, 0.0f, 1.0f);
  const glm::mat4 perspective = glm::perspective(ClampedFov(lens), aspect, nearPlane, farPlane);
  // A zero size would divide by zero and turn every pixel into NaN.
  const float h = std::max(lens.orthographicSize, 1e-3f);
  const glm::mat4 flat = glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  if (w <= 0) return perspective;
  if (w >= 1) return flat;
  return perspective * (1 - w) + flat * (w * MatchingDistance(lens));
}

}  // namespace platform::gles
