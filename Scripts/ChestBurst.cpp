#include "Scripts/ChestBurst.h"

#include <algorithm>

#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {
float Progress(float t, float from, float length) { return std::clamp((t - from) / length, 0.0f, 1.0f); }
float EaseOut(float x) { return 1 - (1 - x) * (1 - x); }
}  // namespace

void ChestBurst::Update() {
  // A display that missed a frame was hidden in between: it has just been shown again.
  const std::uint64_t frame = Time::frameCount();
  time_ = frame == lastFrame_ + 1 ? time_ + Time::deltaTime() : 0;
  lastFrame_ = frame;

  if (flash) flash->color.a = 0.85f * (1 - Progress(time_, 0, 0.45f));
  if (rays) {
    rays->transform().SetLocalScale(glm::vec3(EaseOut(Progress(time_, 0.05f, 0.4f))));
    rays->transform().SetLocalRotation(AngleAxis(18 * time_, {0, 0, 1}));
  }
  if (holder) {
    // Up from a third of its size past full size, then settling back.
    const float grow = EaseOut(Progress(time_, 0, 0.3f));
    const float settle = Progress(time_, 0.3f, 0.2f);
    const float scale = time_ < 0.3f ? 0.3f + 0.85f * grow : 1.15f - 0.15f * settle;
    holder->transform().SetLocalScale(glm::vec3(scale));
  }
  if (banner) banner->alpha = Progress(time_, 0.2f, 0.3f);
}
