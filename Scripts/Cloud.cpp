#include "Scripts/Cloud.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "platform/objects/Engine.h"
#include "platform/objects/Transform.h"

using namespace platform;

void Cloud::StartDrift() { StartCoroutine(moveCloud()); }

Routine Cloud::moveCloud() {
  const glm::vec3 start = transform().position();
  const glm::vec3 end(kEndX, start.y, start.z);
  float elapsed = 0;
  // Drift time runs at r / 2 of game time, so a run lasts 60 / r seconds: 30 to 100.
  const float r = Engine::Current().random().Range(0.6f, 2.0f);
  while (elapsed < kDuration) {
    transform().SetPosition(glm::mix(start, end, std::clamp(elapsed / kDuration, 0.0f, 1.0f)));
    elapsed += Time::deltaTime() * r * 0.5f;
    co_await WaitFrame();
  }
  StartDrift();
}
