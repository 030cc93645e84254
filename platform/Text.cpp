/*
 * Multiplies the text's alpha by the canvas group's effective alpha, leaving `color` unchanged.
 */
#include "platform/Text.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"

namespace platform {

Color Text::DrawnColor() const {
  Color drawn = color;
  drawn.a *= CanvasGroup::EffectiveAlpha(*gameObject());
  return drawn;
}

}  // namespace platform
