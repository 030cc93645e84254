#pragma once
// A fade group: one alpha for a whole interface subtree (a panel that fades in, a menu that
// fades out). Groups nest: the alpha that is drawn is the product of every enabled group on the
// object and above it, each taken between 0 and 1, so that a fade that overshoots 1 by a frame
// step draws as fully opaque.
#include "platform/objects/Component.h"

namespace platform {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  // A group that is not interactable makes every button below it unusable.
  bool interactable = true;
  // A group that does not block taps lets them through its subtree to whatever lies beneath.
  bool blocksRaycasts = true;

  // Product of the alphas of the enabled groups on the object and its ancestors.
  static float EffectiveAlpha(const GameObject& object);
  // No enabled group on the object or above it refuses interaction.
  static bool AllowsInteraction(const GameObject& object);
  // No enabled group on the object or above it lets taps through.
  static bool BlocksRaycasts(const GameObject& object);
};

}  // namespace platform
