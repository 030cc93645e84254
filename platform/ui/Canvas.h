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
//
// A world-space canvas stands in the scene instead of covering the screen (a label floating
// over a 3D object): its rectangle, `sizeDelta` canvas units big, is centred on its object's
// world position in the object's own X-Y plane, one canvas unit being `worldUnitsPerUnit` world
// units (times the object's scale). The layout projects it through the main camera onto the
// screen; it is drawn and tapped there like any other canvas, so it suits a camera that looks
// straight at it.
#include <glm/glm.hpp>

#include "platform/objects/Component.h"

namespace platform {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1080, 2340};
  float matchWidthOrHeight = 0;
  // Root canvases are drawn, and hit by taps, in ascending order: a higher order lies on top.
  int sortingOrder = 0;
  bool worldSpace = false;
  float worldUnitsPerUnit = 0.01f;

  // Registers the canvas with the interface layout.
  void Awake() override;

  // Pixels per canvas unit on a screen of this size (1 for a degenerate screen or reference).
  float ScaleFactor(int screenWidth, int screenHeight) const;
  // Pixels per canvas unit as drawn: the screen scale, or for a world-space canvas what its last
  // layout through the camera made of it.
  float PixelScale(int screenWidth, int screenHeight) const;
  // The screen's size in canvas units.
  glm::vec2 UnitSize(int screenWidth, int screenHeight) const;

  // No canvas above this one.
  bool IsRoot() const;
  // The outermost canvas on the object or above it, or null.
  static Canvas* RootOf(const GameObject& object);

 private:
  friend class UiSystem;
  float worldPixelScale_ = 0;
  // The last scale worked out, with what it was worked out from: asked for several times a
  // frame (two powers each time) for the same screen.
  struct ScaleMemo {
    bool valid = false;
    int width = 0, height = 0;
    glm::vec2 reference{0};
    float match = 0;
    float scale = 1;
  };
  mutable ScaleMemo scaleMemo_;
};

// The present screen size in pixels: the running engine's, or the reference phone's when no
// engine runs.
glm::ivec2 CurrentScreenSize();

}  // namespace platform
