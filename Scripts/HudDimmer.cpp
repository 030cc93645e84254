/*
 * Each frame, fades the control groups that are set to one minus the active backdrop's alpha: 0.7
 * leaves 0.3.
 */
#include "Scripts/HudDimmer.h"

#include "platform/objects/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace platform;

void HudDimmer::Update() {
  const bool shown = backdrop && backdrop->gameObject()->activeInHierarchy();
  const float veil = shown ? backdrop->color.a : 0.0f;
  for (const auto& group : controls)
    if (group) group->alpha = 1 - veil;
}
