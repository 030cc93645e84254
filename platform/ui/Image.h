#pragma once
// A coloured picture on an interface rectangle (a button face, a full-screen cover, a backdrop).
#include <string>

#include "platform/objects/Component.h"
#include "platform/services/Color.h"

namespace platform {

class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Name of the picture; empty draws a plain rectangle in `color`.
  std::string sprite;
  // A target catches taps on its rectangle, so that what lies beneath it does not get them.
  bool raycastTarget = true;

  // The colour as drawn: `color` with the alpha of the fade groups above applied.
  Color DrawnColor() const;
};

}  // namespace platform
