#pragma once
// A text label on an interface rectangle (the level number, the "3D"/"2D" display, prices).
#include <string>

#include "platform/objects/Component.h"
#include "platform/services/Color.h"

namespace platform {

// Where the text sits inside its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Component {
 public:
  std::string text;
  Color color{0, 0, 0, 1};
  float fontSize = 40;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // A line too wide for the rectangle is drawn smaller, whole, instead of broken over lines (a
  // number in a small pill).
  bool shrinkToFit = false;

  // The colour as drawn: `color` with the alpha of the fade groups above applied.
  Color DrawnColor() const;
};

}  // namespace platform
