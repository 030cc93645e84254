#pragma once
// The root of an interface tree: it covers the whole screen and scales the interface so that a
// layout made for a 1080 x 2340 portrait phone fits other screens.
//
// Scale rule: with w = screen width / reference width and h = screen height / reference height,
// one canvas unit is w^(1 - m) * h^m pixels, m being `matchWidthOrHeight`. m = 0 (the default)
// follows the width, so the interface keeps its proportions across the width of any phone and
// the safe-area frames take up the difference in height; m = 1 follows the height; values in
// between blend the two geometrically.
//
// A canvas below another canvas is laid out as an ordinary rectangle of the outer one.
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace platform {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1080, 2340};
  float matchWidthOrHeight = 0;
  // Root canvases are drawn, and hit by taps, in ascending order: a higher order lies on top.
  int sortingOrder = 0;

  // Registers the canvas with the interface layout.
  void Awake() override;

  // Pixels per canvas unit on a screen of this size (1 for a degenerate screen or reference).
  float ScaleFactor(int screenWidth, int screenHeight) const;
  // The screen's size in canvas units.
  glm::vec2 UnitSize(int screenWidth, int screenHeight) const;

  // No canvas above this one.
  bool IsRoot() const;
  // The outermost canvas on the object or above it, or null.
  static Canvas* RootOf(const GameObject& object);
};

// The present screen size in pixels: the running engine's, or the reference phone's when no
// engine runs.
glm::ivec2 CurrentScreenSize();

}  // namespace platform
