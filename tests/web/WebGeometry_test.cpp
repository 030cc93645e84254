// The page's measures as the game sees them: a sharp canvas at the device's pixel ratio, touches
// in screen pixels with y up, and the safe area from the CSS insets.
#include "platform/backends/web/WebGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::PixelRect;
using namespace platform::web;

TEST(CanvasPixels, AreTheCssSizeAtTheDevicePixelRatioRoundedAndNeverEmpty) {
  EXPECT_EQ(CanvasPixels({390, 844}, 3.0), glm::ivec2(1170, 2532));
  // A fractional ratio (a zoomed page, many Android phones) rounds to whole pixels.
  EXPECT_EQ(CanvasPixels({412.5f, 915}, 2.625), glm::ivec2(1083, 2402));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CanvasPixels({390, 844}, nan), glm::ivec2(390, 844));
  EXPECT_EQ(CanvasPixels({390, 844}, 0.0), glm::ivec2(390, 844));
  // A hidden canvas (no layout yet) still gets a drawable buffer.
  EXPECT_EQ(CanvasPixels({0, 0}, 2.0), glm::ivec2(1, 1));
  EXPECT_EQ(CanvasPixels({std::numeric_limits<float>::infinity(), 100}, 2.0).y, 200);
}

TEST(CssPointToScreen, FlipsYAndScalesToTheDrawingBufferAtThePixelsMiddle) {
  const glm::vec2 css(390, 844);
  const glm::ivec2 screen(1170, 2532);
  // The top-left CSS pixel is near the top-left of the screen, which is y = height with y up.
  const glm::vec2 topLeft = CssPointToScreen({0, 0}, css, screen);
  EXPECT_FLOAT_EQ(topLeft.x, 1.5f);
  EXPECT_FLOAT_EQ(topLeft.y, 2532 - 1.5f);
  const glm::vec2 bottomRight = CssPointToScreen({389, 843}, css, screen);
  EXPECT_NEAR(bottomRight.x, 1170 - 1.5f, 1e-3);
  EXPECT_NEAR(bottomRight.y, 1.5f, 1e-3);
  // A stroke upwards on the glass is a stroke towards greater y for the game.
  EXPECT_GT(CssPointToScreen({195, 300}, css, screen).y, CssPointToScreen({195, 500}, css, screen).y);
  // A canvas without size never divides by zero.
  const glm::vec2 p = CssPointToScreen({5, 5}, {0, 0}, {1, 1});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(SafeAreaFromInsets, LeavesOutTheNotchAndTheHomeIndicatorInScreenPixelsWithYUp) {
  // An iPhone in portrait: 47 CSS pixels of notch on top, 34 of home indicator below, at 3x.
  const PixelRect area = SafeAreaFromInsets({47, 0, 34, 0}, {390, 844}, {1170, 2532});
  EXPECT_FLOAT_EQ(area.x, 0);
  EXPECT_FLOAT_EQ(area.y, 34 * 3);  // the lower edge, y up: above the home indicator
  EXPECT_FLOAT_EQ(area.width, 1170);
  EXPECT_FLOAT_EQ(area.height, 2532 - 47 * 3 - 34 * 3);
  // Turned to landscape the notch is at a side.
  const PixelRect side = SafeAreaFromInsets({0, 47, 21, 47}, {844, 390}, {2532, 1170});
  EXPECT_FLOAT_EQ(side.x, 141);
  EXPECT_FLOAT_EQ(side.width, 2532 - 2 * 141);
  EXPECT_FLOAT_EQ(side.y, 63);
}

TEST(SafeAreaFromInsets, FallsBackToTheWholeScreenForInsetsThatMakeNoSense) {
  const auto whole = [](const PixelRect& r) {
    return r.x == 0 && r.y == 0 && r.width == 1170 && r.height == 2532;
  };
  EXPECT_TRUE(whole(SafeAreaFromInsets({}, {390, 844}, {1170, 2532})));
  EXPECT_TRUE(whole(SafeAreaFromInsets({500, 0, 500, 0}, {390, 844}, {1170, 2532})));  // nothing left
  EXPECT_TRUE(whole(SafeAreaFromInsets({10, 0, 0, 0}, {0, 0}, {1170, 2532})));         // no layout
  // A negative or unreadable inset counts as none, the others still apply.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const PixelRect r = SafeAreaFromInsets({nan, -5, 10, 0}, {390, 844}, {1170, 2532});
  EXPECT_FLOAT_EQ(r.y, 30);
  EXPECT_FLOAT_EQ(r.height, 2532 - 30);
  EXPECT_FLOAT_EQ(r.width, 1170);
}
