#include "platform/render/CameraPose.h"

#include <algorithm>

namespace platform {

float EaseInOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t) {
  if (!(t > 0)) return from;
  if (t >= 1) return to;
  // a * (1 - t) + b * t, not a + (b - a) * t, so that the ends land exactly on both poses.
  auto mix = [t](auto a, auto b) { return a * (1 - t) + b * t; };
  CameraPose pose;
  pose.position = mix(from.position, to.position);
  pose.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
  pose.fieldOfView = mix(from.fieldOfView, to.fieldOfView);
  pose.orthographicSize = mix(from.orthographicSize, to.orthographicSize);
  pose.orthographicWeight = mix(from.orthographicWeight, to.orthographicWeight);
  return pose;
}

}  // namespace platform
