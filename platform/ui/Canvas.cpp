/*
 * Works out how many pixels a canvas unit takes and where a canvas stands in its tree. PixelScale
 * and UnitSize both build on ScaleFactor, so they agree for a screen canvas. Const calls rewrite
 * the remembered scale without a lock, so keep them on one thread.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Canvas::Awake() { Engine::Current().System<UiSystem>().Register(*this); }

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  // The negated tests also turn away a NaN reference; returning 1 keeps UnitSize's division
  // defined.
  if (screenWidth <= 0 || screenHeight <= 0 || !(referenceResolution.x > 0) ||
      !(referenceResolution.y > 0))
    return 1;
  ScaleMemo& memo = scaleMemo_;
  // Every input is compared, so the public fields may change at any time without a reset.
  if (memo.valid && memo.width == screenWidth && memo.height == screenHeight &&
      memo.reference == referenceResolution && memo.match == matchWidthOrHeight)
    return memo.scale;
  const double m = std::clamp(static_cast<double>(matchWidthOrHeight), 0.0, 1.0);
  const double w = screenWidth / static_cast<double>(referenceResolution.x);
  const double h = screenHeight / static_cast<double>(referenceResolution.y);
  // For the default reference, a 2160 x 2340 screen has w = 2, h = 1: scale 2 at m = 0, about 1.41
  // at m = 0.5.
  memo = {true, screenWidth, screenHeight, referenceResolution, matchWidthOrHeight,
          static_cast<float>(std::pow(w, 1.0 - m) * std::pow(h, m))};
  return memo.scale;
}

float Canvas::PixelScale(int screenWidth, int screenHeight) const {
  return worldSpace ? worldPixelScale_ : ScaleFactor(screenWidth, screenHeight);
}

glm::vec2 Canvas::UnitSize(int screenWidth, int screenHeight) const {
  return glm::vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)) /
         ScaleFactor(screenWidth, screenHeight);
}

bool Canvas::IsRoot() const {
  for (const GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* root = nullptr;
  // No early exit: each canvas found higher up replaces the last.
  for (const GameObject* o = &object; o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

glm::ivec2 CurrentScreenSize() {
  if (!Engine::HasCurrent()) return {1080, 2340};
  const InputState& input = Engine::Current().input();
  return {input.screenWidth, input.screenHeight};
}

}  // namespace platform
