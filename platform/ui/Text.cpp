/*
 * Scales the label's own alpha by the group fade: 0.5 under 0.5 gives 0.25.
 */
#include "platform/ui/Text.h"

#include "platform/objects/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

Color Text::DrawnColor() const {
  Color drawn = color;
  drawn.a *= CanvasGroup::EffectiveAlpha(*gameObject());
  return drawn;
}

}  // namespace platform
