#include "platform/ui/RectTransform.h"

#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void RectTransform::Awake() { Engine::Current().System<UiSystem>(); }

glm::vec2 RectTransform::ParentSize() const {
  const glm::ivec2 screen = CurrentScreenSize();
  for (const GameObject* p = gameObject()->parent(); p; p = p->parent()) {
    if (const Canvas* canvas = p->GetComponent<Canvas>(); canvas && canvas->IsRoot() && !canvas->worldSpace)
      return canvas->UnitSize(screen.x, screen.y);
    if (const RectTransform* rect = p->GetComponent<RectTransform>()) return rect->size();
  }
  // Not below any canvas: one unit per screen pixel.
  return glm::vec2(screen);
}

glm::vec2 RectTransform::size() const {
  // A screen canvas is as big as the screen; one standing in the scene is as big as it says.
  if (const Canvas* canvas = gameObject()->GetComponent<Canvas>();
      canvas && canvas->IsRoot() && !canvas->worldSpace) {
    const glm::ivec2 screen = CurrentScreenSize();
    return canvas->UnitSize(screen.x, screen.y);
  }
  return ParentSize() * (anchorMax - anchorMin) + sizeDelta;
}

void RectTransform::SetSize(float width, float height) {
  sizeDelta = glm::vec2(width, height) - ParentSize() * (anchorMax - anchorMin);
}

bool RectTransform::Contains(glm::vec2 pixel) const {
  const PixelRect& r = screenRect_;
  return pixel.x >= r.x && pixel.x < r.x + r.width && pixel.y >= r.y && pixel.y < r.y + r.height;
}

}  // namespace platform
