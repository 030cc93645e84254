#include "platform/services/Color.h"

#include <algorithm>
#include <cmath>

namespace platform {

void RGBToHSV(Color rgb, float& h, float& s, float& v) {
  // Double precision inside keeps a round trip through HSVToRGB within float rounding.
  const double r = rgb.r, g = rgb.g, b = rgb.b;
  const double maxC = std::max({r, g, b});
  const double minC = std::min({r, g, b});
  const double delta = maxC - minC;

  v = static_cast<float>(maxC);
  // A zero value carries no saturation (and dividing by it would be meaningless).
  s = maxC != 0.0 ? static_cast<float>(delta / maxC) : 0.0f;
  if (delta <= 0.0) {
    h = 0.0f;
    return;
  }

  double sector;  // hue in sixths of a turn, in [0, 6)
  if (maxC == r) {
    sector = (g - b) / delta;
    if (sector < 0.0) sector += 6.0;
  } else if (maxC == g) {
    sector = (b - r) / delta + 2.0;
  } else {
    sector = (r - g) / delta + 4.0;
  }
  h = static_cast<float>(sector / 6.0);
  // A hue a hair below a full turn rounds up to 1 in single precision; that is red again.
  if (h >= 1.0f) h = 0.0f;
}

Color HSVToRGB(float h, float s, float v) {
  double hue = static_cast<double>(h) - std::floor(static_cast<double>(h));
  // Wrapping can land on exactly 1 for tiny negative hues; a hue that is not a number at all
  // (which would make the sector index meaningless) is taken as red.
  if (!(hue >= 0.0 && hue < 1.0)) hue = 0.0;
  const double sector = hue * 6.0;  // [0, 6)
  const int index = std::min(static_cast<int>(sector), 5);
  const double f = sector - index;

  const double value = v;
  const double chroma = value * static_cast<double>(s);
  const double low = value - chroma;          // the smallest component
  const double falling = value - chroma * f;  // component on its way down in this sector
  const double rising = low + chroma * f;     // component on its way up in this sector

  double r = 0, g = 0, b = 0;
  switch (index) {
    case 0:
      r = value;
      g = rising;
      b = low;
      break;
    case 1:
      r = falling;
      g = value;
      b = low;
      break;
    case 2:
      r = low;
      g = value;
      b = rising;
      break;
    case 3:
      r = low;
      g = falling;
      b = value;
      break;
    case 4:
      r = rising;
      g = low;
      b = value;
      break;
    default:
      r = value;
      g = low;
      b = falling;
      break;
  }
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f};
}

}  // namespace platform
