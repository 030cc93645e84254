#include "platform/services/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace platform {
// Readable failures for tables of colours.
void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace platform

namespace {

using platform::Color;
using platform::HSVToRGB;
using platform::RGBToHSV;

constexpr float kRoundTrip = 1e-6f;

void ExpectNear(const Color& actual, const Color& expected, float tolerance) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << "r";
  EXPECT_NEAR(actual.g, expected.g, tolerance) << "g";
  EXPECT_NEAR(actual.b, expected.b, tolerance) << "b";
  EXPECT_NEAR(actual.a, expected.a, tolerance) << "a";
}

// Hues are a circle: 0.9999999 and 0 are neighbours.
float HueDistance(float h1, float h2) {
  const float d = std::fabs(h1 - h2);
  return std::fmin(d, 1.0f - d);
}

TEST(ColorArithmetic, OperatorsWorkComponentwiseOnAllFourChannels) {
  const Color x{0.5f, 0.25f, 1.0f, 0.75f};
  const Color y{0.25f, 0.5f, 0.125f, 0.25f};
  EXPECT_EQ(x + y, (Color{0.75f, 0.75f, 1.125f, 1.0f}));
  EXPECT_EQ(x - y, (Color{0.25f, -0.25f, 0.875f, 0.5f}));
  EXPECT_EQ(x * 2.0f, (Color{1.0f, 0.5f, 2.0f, 1.5f}));
  EXPECT_EQ(2.0f * x, x * 2.0f);
  EXPECT_EQ(Color{}, (Color{0, 0, 0, 0}));
  // Equality looks at every channel, alpha included.
  EXPECT_FALSE(x == (Color{0.5f, 0.25f, 1.0f, 0.5f}));
  EXPECT_FALSE(x == (Color{0.5f, 0.25f, 0.5f, 0.75f}));
}

TEST(ColorArithmetic, SqrMagnitudeCountsAlpha) {
  EXPECT_FLOAT_EQ((Color{1, 2, 3, 4}).SqrMagnitude(), 30.0f);
  // The menu's "no background colour saved yet" test: only all four zero counts as zero.
  EXPECT_FLOAT_EQ((Color{0, 0, 0, 0.5f}).SqrMagnitude(), 0.25f);
  EXPECT_EQ(Color{}.SqrMagnitude(), 0.0f);
}

struct LerpCase {
  float t;
  Color expected;
};

TEST(ColorArithmetic, LerpClampsTAndBlendsEachChannel) {
  const Color from{0.0f, 1.0f, 0.5f, 0.0f};
  const Color to{1.0f, 0.0f, 0.5f, 1.0f};
  const std::vector<LerpCase> cases = {
      {-1.0f, from},
      {0.0f, from},
      {0.25f, {0.25f, 0.75f, 0.5f, 0.25f}},
      {0.5f, {0.5f, 0.5f, 0.5f, 0.5f}},
      {1.0f, to},
      {3.0f, to},  // a fade step past its time left lands on the target, not beyond
  };
  for (const LerpCase& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(Color::Lerp(from, to, c.t), c.expected);
  }
}

struct HsvCase {
  const char* name;
  Color rgb;
  float h, s, v;
};

// Known colours in both directions.
const std::vector<HsvCase>& KnownColours() {
  static const std::vector<HsvCase> cases = {
      {"red", {1, 0, 0, 1}, 0.0f, 1.0f, 1.0f},
      {"yellow", {1, 1, 0, 1}, 1.0f / 6, 1.0f, 1.0f},
      {"green", {0, 1, 0, 1}, 1.0f / 3, 1.0f, 1.0f},
      {"cyan", {0, 1, 1, 1}, 0.5f, 1.0f, 1.0f},
      {"blue", {0, 0, 1, 1}, 2.0f / 3, 1.0f, 1.0f},
      {"magenta", {1, 0, 1, 1}, 5.0f / 6, 1.0f, 1.0f},
      {"dark orange", {0.5f, 0.25f, 0, 1}, 1.0f / 12, 1.0f, 0.5f},
      {"pale violet", {0.6f, 0.4f, 0.8f, 1}, 0.75f, 0.5f, 0.8f},
      {"grey", {0.5f, 0.5f, 0.5f, 1}, 0.0f, 0.0f, 0.5f},
      {"white", {1, 1, 1, 1}, 0.0f, 0.0f, 1.0f},
      {"black", {0, 0, 0, 1}, 0.0f, 0.0f, 0.0f},
  };
  return cases;
}

TEST(RGBToHSV, KnownColours) {
  for (const HsvCase& c : KnownColours()) {
    SCOPED_TRACE(c.name);
    float h = -1, s = -1, v = -1;
    RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, kRoundTrip);
    EXPECT_NEAR(s, c.s, kRoundTrip);
    EXPECT_NEAR(v, c.v, kRoundTrip);
  }
}

TEST(RGBToHSV, AlphaDoesNotChangeTheResult) {
  float h1, s1, v1, h2, s2, v2;
  RGBToHSV({0.2f, 0.7f, 0.4f, 1.0f}, h1, s1, v1);
  RGBToHSV({0.2f, 0.7f, 0.4f, 0.0f}, h2, s2, v2);
  EXPECT_EQ(h1, h2);
  EXPECT_EQ(s1, s2);
  EXPECT_EQ(v1, v2);
}

TEST(RGBToHSV, HueJustShortOfAFullTurnComesOutAsRedNotOne) {
  // Red with the faintest blue: the hue is a hair below 1, which single precision rounds up.
  float h, s, v;
  RGBToHSV({1.0f, 0.0f, 1e-9f, 1.0f}, h, s, v);
  EXPECT_GE(h, 0.0f);
  EXPECT_LT(h, 1.0f);
  EXPECT_EQ(h, 0.0f);
}

TEST(HSVToRGB, KnownColoursAreOpaque) {
  for (const HsvCase& c : KnownColours()) {
    SCOPED_TRACE(c.name);
    ExpectNear(HSVToRGB(c.h, c.s, c.v), c.rgb, kRoundTrip);
  }
}

struct HsvToRgbCase {
  const char* name;
  float h, s, v;
  Color expected;
};

TEST(HSVToRGB, HueWrapsAndSaturationAndValuePassThroughUnclamped) {
  const std::vector<HsvToRgbCase> cases = {
      {"hue 1 is red", 1.0f, 1.0f, 1.0f, {1, 0, 0, 1}},
      {"hue 4/3 is green", 4.0f / 3, 1.0f, 1.0f, {0, 1, 0, 1}},
      {"hue -1/3 is blue", -1.0f / 3, 1.0f, 1.0f, {0, 0, 1, 1}},
      {"tiny negative hue is red", -1e-9f, 1.0f, 1.0f, {1, 0, 0, 1}},
      {"value above 1", 0.25f, 0.0f, 1.2f, {1.2f, 1.2f, 1.2f, 1}},
      {"value above 1, saturated", 0.0f, 0.5f, 1.2f, {1.2f, 0.6f, 0.6f, 1}},
      {"saturation above 1 goes below 0", 0.0f, 1.1f, 0.5f, {0.5f, -0.05f, -0.05f, 1}},
      {"negative value", 0.5f, 0.5f, -0.1f, {-0.05f, -0.1f, -0.1f, 1}},
      {"negative saturation", 2.0f / 3, -0.5f, 0.4f, {0.6f, 0.6f, 0.4f, 1}},
  };
  for (const HsvToRgbCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(HSVToRGB(c.h, c.s, c.v), c.expected, kRoundTrip);
  }
}

TEST(HSVToRGB, LabelShadeOfADarkSaturatedBackgroundLeavesZeroToOne) {
  // The level-end label is the background with saturation + 0.1 and value - 0.1. On a dark,
  // strongly coloured background those leave 0 to 1, and the result must show it rather than
  // quietly clamp back to the background's own shade.
  const Color background{0.08f, 0.02f, 0.0f, 1.0f};
  float h, s, v;
  RGBToHSV(background, h, s, v);
  ASSERT_NEAR(s, 1.0f, kRoundTrip);
  ASSERT_NEAR(v, 0.08f, kRoundTrip);
  const Color label = HSVToRGB(h, s + 0.1f, v - 0.1f);
  // Value -0.02 and chroma -0.022: the channel that was brightest becomes the darkest.
  ExpectNear(label, {-0.02f, -0.0035f, 0.002f, 1.0f}, kRoundTrip);
}

TEST(HSVRoundTrip, RgbThroughHsvAndBackOverAGridOfColours) {
  constexpr int kSteps = 20;
  for (int ri = 0; ri <= kSteps; ++ri) {
    for (int gi = 0; gi <= kSteps; ++gi) {
      for (int bi = 0; bi <= kSteps; ++bi) {
        const Color rgb{ri / float(kSteps), gi / float(kSteps), bi / float(kSteps), 1.0f};
        float h, s, v;
        RGBToHSV(rgb, h, s, v);
        ASSERT_GE(h, 0.0f);
        ASSERT_LT(h, 1.0f);
        const Color back = HSVToRGB(h, s, v);
        ASSERT_NEAR(back.r, rgb.r, kRoundTrip) << ri << " " << gi << " " << bi;
        ASSERT_NEAR(back.g, rgb.g, kRoundTrip) << ri << " " << gi << " " << bi;
        ASSERT_NEAR(back.b, rgb.b, kRoundTrip) << ri << " " << gi << " " << bi;
      }
    }
  }
}

TEST(HSVRoundTrip, HsvThroughRgbAndBackIncludingOutOfRangeShades) {
  // Saturation and value go a little past 1, as the derived shades of the colour cycling do.
  for (int hi = 0; hi < 36; ++hi) {
    for (int si = 1; si <= 11; ++si) {
      for (int vi = 1; vi <= 11; ++vi) {
        const float h = hi / 36.0f, s = si / 10.0f, v = vi / 10.0f;
        float h2, s2, v2;
        RGBToHSV(HSVToRGB(h, s, v), h2, s2, v2);
        ASSERT_LE(HueDistance(h2, h), kRoundTrip) << h << " " << s << " " << v;
        ASSERT_NEAR(s2, s, kRoundTrip) << h << " " << s << " " << v;
        ASSERT_NEAR(v2, v, kRoundTrip) << h << " " << s << " " << v;
      }
    }
  }
}

}  // namespace
