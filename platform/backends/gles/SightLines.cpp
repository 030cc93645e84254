#include "platform/backends/gles/SightLines.h"

#include <algorithm>
#include <limits>

namespace platform::gles {

namespace {

// A flat lens from this weight on: the lines' origin would lie thousands of units back.
constexpr float kParallelFrom = 0.999f;
// How far behind the scene's farthest corner a moved cloud begins.
constexpr float kClearance = 0.5f;

// The nearest and the farthest of a box's corners along `forward`, from `from`.
glm::vec2 DepthRange(const glm::mat4& model, glm::vec3 from, glm::vec3 forward) {
  glm::vec2 range(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                          (corner & 4) ? 0.5f : -0.5f);
    const float depth = glm::dot(glm::vec3(model * glm::vec4(local, 1)) - from, forward);
    range = {std::min(range.x, depth), std::max(range.y, depth)};
  }
  return range;
}

float FarthestDepth(const Bounds& scene, glm::vec3 from, glm::vec3 forward) {
  float far = -std::numeric_limits<float>::max();
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p((corner & 1) ? scene.max.x : scene.min.x, (corner & 2) ? scene.max.y : scene.min.y,
                      (corner & 4) ? scene.max.z : scene.min.z);
    far = std::max(far, glm::dot(p - from, forward));
  }
  return far;
}

}  // namespace

SightLines SightLinesOf(glm::vec3 eye, glm::quat rotation, const Lens& lens) {
  SightLines s;
  s.eye = eye;
  s.forward = glm::normalize(rotation * glm::vec3(0, 0, 1));
  s.nearPlane = std::max(lens.nearPlane, 1e-4f);
  const float w = std::clamp(lens.orthographicWeight, 0.0f, 1.0f);
  s.parallel = w >= kParallelFrom;
  s.origin = s.parallel ? eye : eye - s.forward * (w * MatchingDistance(lens) / (1 - w));
  return s;
}

std::optional<glm::mat4> CloudBeyondScene(const glm::mat4& model, const SightLines& sight,
                                          const Bounds& scene) {
  if (DepthRange(model, sight.eye, sight.forward).x < sight.nearPlane) return std::nullopt;
  if (scene.empty) return model;
  const glm::vec3 from = sight.parallel ? sight.eye : sight.origin;
  const float beyond = FarthestDepth(scene, from, sight.forward) + kClearance;
  const float nearest = DepthRange(model, from, sight.forward).x;
  if (nearest >= beyond) return model;
  if (sight.parallel) {
    // Every line of sight runs along forward: sliding along it changes nothing in the picture.
    glm::mat4 moved = model;
    moved[3] += glm::vec4(sight.forward * (beyond - nearest), 0);
    return moved;
  }
  // Grown about the lines' origin, every point of the cloud stays on its line of sight.
  const float k = beyond / nearest;
  glm::mat4 moved = model * k;
  moved[3] = glm::vec4(from + (glm::vec3(model[3]) - from) * k, 1);
  return moved;
}

}  // namespace platform::gles
