/*
 * Multiplies the image's alpha by the canvas group's effective alpha, leaving `color` unchanged.
 */
#include "platform/Image.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"

namespace platform {

Color Image::DrawnColor() const {
  Color drawn = color;
  drawn.a *= CanvasGroup::EffectiveAlpha(*gameObject());
  return drawn;
}

}  // namespace platform
