#pragma once
// The rectangle of an interface object: where it sits inside its parent's rectangle and how big
// it is. Values are in canvas units (the canvas's reference pixels); the interface layout turns
// them into screen pixels every frame.
//
// Placement: the anchors mark a region of the parent's rectangle (fractions 0..1 on each axis).
// The rectangle is as big as that region plus `sizeDelta`, and its pivot (a point given as
// fractions of its own size) sits at the point `pivot` of the anchor region, moved by
// `anchoredPosition`. Equal anchors give a rectangle of fixed size `sizeDelta` (the pause
// circle); anchors (0, 0) and (1, 1) with no size delta fill the parent (a full-screen cover,
// a safe-area frame).
//
// The object's local scale (x, y) scales the drawn rectangle, and everything below it, about
// its pivot, so a pop-up can grow out of its centre. Interface objects use neither the position
// nor the rotation of their transform: the rectangle alone places them.
#include <glm/glm.hpp>

#include "platform/objects/Component.h"
#include "platform/services/Input.h"

namespace platform {

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};

  // Makes sure the interface layout takes part in the frame.
  void Awake() override;

  // Width and height in canvas units, worked out from the parent's present size, so that it is
  // right before the first layout too. A canvas root is always as big as the screen.
  glm::vec2 size() const;
  // Gives the rectangle this width and height under its present anchors.
  void SetSize(float width, float height);
  // Size, in canvas units, of the rectangle that the anchors refer to.
  glm::vec2 ParentSize() const;

  // Where the rectangle is on the screen, in pixels (origin bottom-left, y up), local scales
  // included, as of the last layout. Empty until the first layout.
  PixelRect screenRect() const { return screenRect_; }
  // Whether the pixel lies in the screen rectangle (left and bottom edges in, right and top
  // edges out, so that two buttons side by side never both claim a tap).
  bool Contains(glm::vec2 pixel) const;

 private:
  friend class UiSystem;
  PixelRect screenRect_{};
};

}  // namespace platform
