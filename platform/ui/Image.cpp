/*
 * Fades a copy of the colour at each call, so `color` keeps its alpha.
 */
#include "platform/ui/Image.h"

#include "platform/objects/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

Color Image::DrawnColor() const {
  Color drawn = color;
  drawn.a *= CanvasGroup::EffectiveAlpha(*gameObject());
  return drawn;
}

}  // namespace platform
