#include "Scripts/CubeNudge.h"

#include <algorithm>
#include <cmath>

#include "Scripts/CubeMovement.h"
#include "Scripts/Skins.h"
#include "Scripts/SoundEffects.h"
#include "platform/objects/Engine.h"

using namespace platform;

namespace {

bool DirectionOf(const std::string& word, glm::vec3& out) {
  if (word == "right")
    out = {1, 0, 0};
  else if (word == "left")
    out = {-1, 0, 0};
  else if (word == "forward")
    out = {0, 0, 1};
  else if (word == "back")
    out = {0, 0, -1};
  else
    return false;
  return true;
}

}  // namespace

void CubeNudge::Decided(bool moved, const std::string& word, int stroke) {
  if (moved) {
    answered_ = stroke;
    pending_ = -1;
    return;
  }
  // Refused at the last decision and not taken at this one (refused again, or the finger gone):
  // refused for good.
  if (pending_ >= 0) {
    const int refused = pending_;
    pending_ = -1;
    answered_ = refused;
    Nudge(pendingDirection_);
    if (stroke == refused) return;
  }
  glm::vec3 direction;
  if (stroke != answered_ && DirectionOf(word, direction)) {
    pending_ = stroke;
    pendingDirection_ = direction;
  }
}

void CubeNudge::Nudge(glm::vec3 direction) {
  if (nudging_) return;  // one at a time: a finger dragged along a wall bumps once
  ++bumps_;
  sounds::Play(sounds::kBump);
  StartCoroutine(NudgeBody(direction));
}

Routine CubeNudge::NudgeBody(glm::vec3 direction) {
  const Skins* skins = gameObject()->GetComponent<Skins>();
  const Ref<GameObject> body = skins ? skins->worn : Ref<GameObject>();
  if (!body) co_return;
  nudging_ = true;
  const glm::vec3 base = body->transform().localPosition();
  float elapsed = 0;
  while (elapsed < kSeconds && body && !CubeMovement::isMoving) {
    // Out quickly, back softly.
    const float t = elapsed / kSeconds;
    const float reach =
        t < 0.3f ? std::sin(t / 0.3f * 1.5707964f) : 0.5f + 0.5f * std::cos((t - 0.3f) / 0.7f * 3.1415927f);
    // The body is a child of the cube: the world's direction in the cube's own turned and
    // stretched axes.
    const Transform& cube = transform();
    const glm::vec3 local =
        (glm::inverse(cube.localRotation()) * direction) * (kDistance * reach) / cube.localScale();
    body->transform().SetLocalPosition(base + local);
    elapsed += Time::deltaTime();
    co_await WaitFrame();
  }
  if (body) body->transform().SetLocalPosition(base);
  nudging_ = false;
}
