#pragma once
// Colours as the renderer and the colour cycling see them: four floats, nominally 0 to 1.
// Nothing here clamps: the colour cycling builds label and background shades as "a bit more
// saturated, a bit darker" than the camera background and relies on those sums passing through
// as they are, even when they leave 0 to 1.

#include <algorithm>

namespace platform {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  // Exact componentwise equality; tolerance tests use SqrMagnitude of the difference.
  friend bool operator==(const Color&, const Color&) = default;

  friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  friend Color operator*(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
  friend Color operator*(float k, Color c) { return c * k; }

  // Componentwise blend from `from` (t = 0) to `to` (t = 1); t is clamped to [0, 1] so that
  // a fade step that overshoots its time left lands on the target instead of past it. Here, to
  // be inlined: the colour cycling and the blinking labels blend several colours every frame.
  static Color Lerp(Color from, Color to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }

  // Squared length over r, g, b and a: the "is this colour zero" and "do these two colours
  // differ" tests compare it with the game's position tolerance.
  float SqrMagnitude() const { return r * r + g * g + b * b + a * a; }
};

// Hue, saturation and value of an RGB colour (alpha ignored). Hue is in [0, 1): pure red is 0,
// never 1. Greys, black included, have hue 0 and saturation 0. Components outside 0 to 1 are
// taken as they are, so a colour made by HSVToRGB from out-of-range values converts back to
// the same hue, saturation and value (as long as its value is not 0).
void RGBToHSV(Color rgb, float& h, float& s, float& v);

// The opaque colour of hue h, saturation s and value v. The hue wraps (1.25 is 0.25, -0.25 is
// 0.75); saturation and value are not clamped, so s > 1 or v > 1 give components outside 0 to 1.
Color HSVToRGB(float h, float s, float v);

}  // namespace platform
