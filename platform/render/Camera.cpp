#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"

namespace platform {

namespace {
template <typename Value>
bool SameBits(const Value& a, const Value& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every camera that exists, in no particular order. Never destroyed: a camera of an engine that
// outlives the statics (one held by a static) still takes itself out at the very end.
std::vector<Camera*>& AllCameras() {
  static auto* cameras = new std::vector<Camera*>();
  return *cameras;
}
}  // namespace

Camera::Camera() { AllCameras().push_back(this); }

Camera::~Camera() {
  auto& cameras = AllCameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& engine = Engine::Current();
  // Most of the time one camera qualifies. Only the loaded scenes count, as in a walk of them.
  Camera* candidate = nullptr;
  int candidates = 0;
  for (Camera* camera : AllCameras()) {
    const GameObject* o = camera->gameObject();
    if (!o || !camera->enabled() || o->tag != "MainCamera") continue;
    if (o->scene() != engine.activeScene() && o->scene() != &engine.persistentScene()) continue;
    if (!o->activeInHierarchy()) continue;
    candidate = camera;
    if (++candidates > 1) break;
  }
  if (candidates <= 1) return candidate;
  // Several: the first in the scenes' own order, which creation order need not be.
  Camera* found = nullptr;
  engine.ForEachObject([&](GameObject& o) {
    if (found || o.tag != "MainCamera" || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->enabled()) {
        found = camera;
        return;
      }
  });
  return found;
}

float Camera::ProjectionWeight() const {
  if (orthographicWeight > 0 && orthographicWeight < 1) return orthographicWeight;
  return orthographic ? 1.0f : 0.0f;
}

glm::mat4 LensProjection(float fieldOfView, float orthographicSize, float orthographicWeight, float aspect,
                         float nearPlane, float farPlane) {
  if (!(aspect > 0)) aspect = 1;
  nearPlane = std::max(nearPlane, 1e-4f);
  farPlane = std::max(farPlane, nearPlane * 2);
  // The menu's zoom reaches 179 degrees; keep the tangent finite.
  const float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.9f));
  const glm::mat4 perspective = glm::perspective(fov, aspect, nearPlane, farPlane);
  // A zero size would divide by zero.
  const float h = std::max(orthographicSize, 1e-3f);
  const glm::mat4 flat = glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
  const float w = orthographicWeight;
  if (w <= 0) return perspective;
  if (w >= 1) return flat;
  // Both matrices send points in front of the camera to a positive w, so their blend does too.
  const float matching = h / std::tan(fov / 2);
  return perspective * (1 - w) + flat * (w * matching);
}

glm::mat4 PlacementView(glm::vec3 position, glm::quat rotation) {
  const glm::mat4 world = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
  // The game looks along +Z; OpenGL's view space looks along -Z.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, int screenWidth, int screenHeight) const {
  const float width = float(std::max(screenWidth, 1));
  const float height = float(std::max(screenHeight, 1));
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
  const glm::vec4 clip = ProjectionMatrix(width / height) * view;
  const float depth = -view.z;
  if (std::fabs(clip.w) < 1e-6f) return {width / 2, height / 2, depth};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, depth};
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  const float weight = ProjectionWeight();
  LensMemo& m = lensMemo_;
  if (!m.valid || !SameBits(m.fieldOfView, fieldOfView) || !SameBits(m.orthographicSize, orthographicSize) ||
      !SameBits(m.weight, weight) || !SameBits(m.aspect, aspect) || !SameBits(m.nearPlane, nearClipPlane) ||
      !SameBits(m.farPlane, farClipPlane))
    m = {true, fieldOfView, orthographicSize, weight, aspect, nearClipPlane, farClipPlane,
         LensProjection(fieldOfView, orthographicSize, weight, aspect, nearClipPlane, farClipPlane)};
  return m.projection;
}

glm::mat4 Camera::ViewMatrix() const {
  const glm::vec3 position = transform().position();
  const glm::quat rotation = transform().rotation();
  ViewMemo& m = viewMemo_;
  if (!m.valid || !SameBits(m.position, position) || !SameBits(m.rotation, rotation))
    m = {true, position, rotation, PlacementView(position, rotation)};
  return m.view;
}

}  // namespace platform
