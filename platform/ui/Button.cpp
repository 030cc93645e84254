#include "platform/ui/Button.h"

#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Button::Awake() { Engine::Current().System<UiSystem>(); }

void Button::AddListener(std::function<void()> handler) {
  if (handler) listeners_.push_back(std::move(handler));
}

void Button::RemoveAllListeners() { listeners_.clear(); }

bool Button::IsUsable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(*gameObject());
}

bool Button::Click() {
  if (!IsUsable()) return false;
  Engine::Current().System<UiSystem>().Pressed(*this);
  // A handler may add or remove handlers, or remove the button itself: run the ones that were
  // there when the press landed, and stop if the button is gone.
  const std::vector<std::function<void()>> handlers = listeners_;
  Ref<Button> self(this);
  for (const auto& handler : handlers) {
    if (!self) break;
    handler();
  }
  return true;
}

Color Button::Tint() const {
  if (!IsUsable()) return {0.78f, 0.78f, 0.78f, 0.5f};
  if (pressed) return {0.78f, 0.78f, 0.78f, 1};
  return {1, 1, 1, 1};
}

}  // namespace platform
