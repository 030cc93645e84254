/*
 * Turns drags, pinches and a level's bounds into a camera that circles a pivot. Orbit, Zoom and
 * Frame change only the yaw, pitch, distance and pivot. Place turns these into the camera's
 * position and rotation, so it has to run after them for a change to show. ScreenRay goes the
 * other way, from a pixel back into the world.
 */
#include "Scripts/EditorCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

// Zero yaw and pitch look along +z; a positive pitch looks down.
glm::vec3 ViewDirection(float yawDegrees, float pitchDegrees) {
  const float yaw = glm::radians(yawDegrees), pitch = glm::radians(pitchDegrees);
  return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

// The same turn as the scene kit's look rotation: +z onto `forward`, y kept up.
glm::quat Look(glm::vec3 forward) {
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
  // Looking straight up or down, the cross product vanishes and normalizing it would divide by
  // zero, so x stands in.
  if (glm::dot(r, r) < 1e-8f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

}  // namespace

void EditorCamera::Orbit(glm::vec2 pixels, int screenWidth) {
  const float perPixel = kDegreesPerScreen / float(std::max(screenWidth, 1));
  // The level follows the finger, as a turntable's near edge does: dragging right brings the
  // level's left side round to the front.
  yaw = std::remainder(yaw + pixels.x * perPixel, 360.0f);
  pitch = std::clamp(pitch - pixels.y * perPixel, kMinPitch, kMaxPitch);
}

void EditorCamera::Zoom(float factor) {
  // Written as a negation so that NaN is refused along with zero and negatives.
  if (!(factor > 0)) return;
  distance = std::clamp(distance / factor, kMinDistance, kMaxDistance);
}

void EditorCamera::Frame(glm::vec3 lo, glm::vec3 hi) {
  pivot = (lo + hi) * 0.5f;
  const float radius = glm::length(hi - lo) * 0.5f + 1.5f;
  const Camera* camera = gameObject() ? gameObject()->GetComponent<Camera>() : nullptr;
  const float fov = camera ? camera->fieldOfView : 40.0f;
  // The level's sphere fits the narrower, horizontal field of a portrait screen (about half the
  // vertical one).
  const float halfAngle = glm::radians(fov) * 0.25f;
  // Sine, because the sphere must touch the view cone's side: radius 4 at a 40 degree field gives
  // 4 / sin(10°), about 23, before clamping.
  distance = std::clamp(radius / std::sin(halfAngle), kMinDistance, kMaxDistance);
}

void EditorCamera::Place() {
  const glm::vec3 forward = ViewDirection(yaw, pitch);
  const glm::quat rotation = Look(forward);
  const Camera* camera = gameObject() ? gameObject()->GetComponent<Camera>() : nullptr;
  const float halfHeight = std::tan(glm::radians(camera ? camera->fieldOfView : 40.0f) * 0.5f);
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  // Sliding down the camera's own up axis without turning raises the pivot on screen: a screenLift
  // of 0.2 puts it a fifth of the half height above centre.
  transform().SetPosition(pivot - forward * distance - up * (distance * halfHeight * screenLift));
  transform().SetRotation(rotation);
}

Ray EditorCamera::ScreenRay(glm::vec2 pixel, int screenWidth, int screenHeight) const {
  const Camera* camera = gameObject()->GetComponent<Camera>();
  Ray ray;
  if (!camera || screenWidth <= 0 || screenHeight <= 0) return ray;
  const glm::mat4 toWorld =
      glm::inverse(camera->ProjectionMatrix(float(screenWidth) / float(screenHeight)) * camera->ViewMatrix());
  const glm::vec2 ndc(pixel.x / float(screenWidth) * 2 - 1, pixel.y / float(screenHeight) * 2 - 1);
  glm::vec4 nearPoint = toWorld * glm::vec4(ndc, -1, 1), farPoint = toWorld * glm::vec4(ndc, 1, 1);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  ray.origin = glm::vec3(nearPoint);
  // Left unnormalized: it spans the near to the far plane, so origin + direction is the far point.
  ray.direction = glm::vec3(farPoint - nearPoint);
  return ray;
}
