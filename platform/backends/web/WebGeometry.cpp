/*
 * Converts the page's CSS pixels, with y running down, into the drawing buffer's device pixels,
 * with y running up, using fallbacks for unusable sizes, ratios and insets.
 */
#include "platform/backends/web/WebGeometry.h"

#include <algorithm>
#include <cmath>

namespace platform::web {

namespace {

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

glm::ivec2 CanvasPixels(glm::vec2 cssSize, double devicePixelRatio) {
  const double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  const auto side = [ratio](float css) {
    const double pixels = std::isfinite(css) ? std::round(double(css) * ratio) : 1.0;
    // Clamped while still a double, since casting an out-of-range value to int is undefined; a
    // zero side becomes 1.
    return static_cast<int>(std::clamp(pixels, 1.0, 16384.0));
  };
  return {side(cssSize.x), side(cssSize.y)};
}

glm::vec2 CssPointToScreen(glm::vec2 cssPoint, glm::vec2 cssSize, glm::ivec2 screen) {
  const glm::vec2 size(std::max(cssSize.x, 1.0f), std::max(cssSize.y, 1.0f));
  // The middle of the CSS pixel the browser reports (it gives whole pixels), so the page's
  // corners land inside the screen.
  const glm::vec2 fraction((cssPoint.x + 0.5f) / size.x, (cssPoint.y + 0.5f) / size.y);
  // On a 540 x 1170 page and 1080 x 2340 screen, CSS (0, 0) gives (1, 2339).
  return {fraction.x * float(screen.x), (1.0f - fraction.y) * float(screen.y)};
}

PixelRect SafeAreaFromInsets(const CssInsets& insets, glm::vec2 cssSize, glm::ivec2 screen) {
  const PixelRect whole{0, 0, float(screen.x), float(screen.y)};
  // Negated so that NaN also returns here, before the divisions.
  if (!(cssSize.x > 0) || !(cssSize.y > 0)) return whole;
  const float kx = float(screen.x) / cssSize.x;
  const float ky = float(screen.y) / cssSize.y;
  const float left = std::max(Finite(insets.left), 0.0f) * kx;
  const float right = std::max(Finite(insets.right), 0.0f) * kx;
  const float top = std::max(Finite(insets.top), 0.0f) * ky;
  const float bottom = std::max(Finite(insets.bottom), 0.0f) * ky;
  // With 2340 high and scaled insets of 100 above and 40 below, y is 40 and height 2200.
  const PixelRect area{left, bottom, float(screen.x) - left - right, float(screen.y) - top - bottom};
  // Insets that meet or overlap leave no area.
  if (!(area.width > 0) || !(area.height > 0)) return whole;
  return area;
}

}  // namespace platform::web
