#pragma once
// A button: a rectangle that runs its handlers when tapped. A usable button accepts presses; an
// unusable one is shown (dimmed) but refuses them.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/services/Color.h"

namespace platform {

class Button : public Component {
 public:
  bool interactable = true;
  // A finger that went down on the button is still down over it; for drawing the press.
  bool pressed = false;

  // Makes sure taps are handled.
  void Awake() override;

  void AddListener(std::function<void()> handler);
  void RemoveAllListeners();
  std::size_t listenerCount() const { return listeners_.size(); }

  // Interactable, enabled, on an object active in the hierarchy, and no fade group above it
  // refuses interaction.
  bool IsUsable() const;
  // Runs every handler, in the order added, when the button is usable; true if it did. The
  // interface system hears of the press first (UiSystem::SetPressObserver). A handler that
  // removes the button at once stops the remaining ones.
  bool Click();

  // Tint for drawing the face: full colour, darker while pressed, faded while unusable.
  Color Tint() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace platform
