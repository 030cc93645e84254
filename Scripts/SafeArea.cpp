/*
 * Turns the safe area's pixel rectangle into the rectangle's anchors, once, in Awake.
 */
#include "Scripts/SafeArea.h"

#include "platform/objects/GameObject.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

void SafeArea::Awake() {
  rectTransform = gameObject()->GetComponent<RectTransform>();
  safeArea = Screen::safeArea();
  minAnchor = {safeArea.x, safeArea.y};
  maxAnchor = {safeArea.x + safeArea.width, safeArea.y + safeArea.height};
  // Anchors are fractions of the screen: on a width of 1000 pixels, an area at x 50 that is 900
  // wide gives 0.05 and 0.95.
  minAnchor.x /= static_cast<float>(Screen::width());
  minAnchor.y /= static_cast<float>(Screen::height());
  maxAnchor.x /= static_cast<float>(Screen::width());
  maxAnchor.y /= static_cast<float>(Screen::height());
  if (!rectTransform) return;
  rectTransform->anchorMin = minAnchor;
  rectTransform->anchorMax = maxAnchor;
}
