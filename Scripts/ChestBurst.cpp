#include "Scripts/ChestBurst.h"

#include <algorithm>
#include <cmath>

#include "Scripts/SoundEffects.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {
float Progress(float t, float from, float length) { return std::clamp((t - from) / length, 0.0f, 1.0f); }
float EaseOut(float x) { return 1 - (1 - x) * (1 - x); }
}  // namespace

void ChestBurst::Update() {
  // A display that missed a frame was hidden in between: it has just been shown again.
  const std::uint64_t frame = Time::frameCount();
  const bool shown = frame != lastFrame_ + 1;
  time_ = shown ? 0 : time_ + Time::deltaTime();
  lastFrame_ = frame;
  RectTransform* lidRect = lid ? lid->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (shown) {
    sounds::Play(sounds::kChest);
    if (lidRect) lidX_ = lidRect->anchoredPosition.x;
  }

  // The build-up: the closed chest shakes, faster and wider, and swells a little.
  if (lid) {
    const float build = Progress(time_, 0, kBuildUp);
    const bool open = time_ >= kBuildUp;
    lid->sprite = open ? openPicture : closedPicture;
    lid->color.a = open ? 1 - Progress(time_, kBuildUp + 0.1f, 0.25f) : 1;
    if (lidRect) {
      const float shake = open ? 0 : 18 * build * std::sin(time_ * (30 + 50 * build));
      lidRect->anchoredPosition.x = lidX_ + shake;
      lid->gameObject()->transform().SetLocalScale(glm::vec3(1 + 0.12f * (open ? 1 : build * build)));
    }
  }
  // Then as the lid springs open.
  const float t = time_ - kBuildUp;
  if (flash) flash->color.a = t < 0 ? 0 : 0.85f * (1 - Progress(t, 0, 0.45f));
  if (rays) {
    rays->transform().SetLocalScale(glm::vec3(EaseOut(Progress(t, 0.05f, 0.4f))));
    rays->transform().SetLocalRotation(AngleAxis(18 * std::max(t, 0.0f), {0, 0, 1}));
  }
  if (holder) {
    // Up from a third of its size past full size, then settling back; not there before.
    const float grow = EaseOut(Progress(t, 0, 0.3f));
    const float settle = Progress(t, 0.3f, 0.2f);
    const float scale = t < 0 ? 0 : t < 0.3f ? 0.3f + 0.85f * grow : 1.15f - 0.15f * settle;
    holder->transform().SetLocalScale(glm::vec3(scale));
  }
  if (banner) banner->alpha = Progress(t, 0.2f, 0.3f);
}
