#include "platform/services/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "platform/services/Color.h"

namespace {

using platform::Color;
using platform::Random;

// Feeds chosen raw outputs through the mappings, so that the extremes of the generator can be
// tested directly instead of waiting for them to come up by chance.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::vector<uint64_t> outputs)
      : outputs_(outputs.begin(), outputs.end()) {}
  uint64_t NextBits() override {
    EXPECT_FALSE(outputs_.empty()) << "more draws than scripted";
    if (outputs_.empty()) return 0;
    const uint64_t bits = outputs_.front();
    outputs_.pop_front();
    return bits;
  }
  size_t Left() const { return outputs_.size(); }

 private:
  std::deque<uint64_t> outputs_;
};

constexpr uint64_t kLowest = 0;
constexpr uint64_t kHighest = UINT64_MAX;

TEST(RandomSequence, SameSeedGivesSameSequenceAndReseedingRestartsIt) {
  Random a(42), b(42);
  std::vector<uint64_t> first;
  for (int i = 0; i < 1000; ++i) {
    first.push_back(a.NextBits());
    ASSERT_EQ(first.back(), b.NextBits()) << "draw " << i;
  }
  a.Seed(42);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.NextBits(), first[i]) << "draw " << i;
}

TEST(RandomSequence, DifferentSeedsGiveDifferentSequences) {
  Random a(1), b(2);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.NextBits() == b.NextBits();
  EXPECT_EQ(same, 0);
}

TEST(RandomSequence, FreshGeneratorsAllStartFromTheSameSeed) {
  Random a, b, zero(0);
  for (int i = 0; i < 100; ++i) {
    const uint64_t bits = a.NextBits();
    ASSERT_EQ(bits, b.NextBits());
    ASSERT_EQ(bits, zero.NextBits());
  }
}

// Pinned first outputs. They come from the published xoshiro256** and SplitMix64 algorithms
// and the game's own mappings; if any of these changes, every seeded run (chests, clouds,
// colours) replays differently, so a change here must be deliberate.
TEST(RandomSequence, KnownFirstRawOutputs) {
  Random zero(0);
  EXPECT_EQ(zero.NextBits(), 0x99ec5f36cb75f2b4ull);
  EXPECT_EQ(zero.NextBits(), 0xbf6e1f784956452aull);
  EXPECT_EQ(zero.NextBits(), 0x1a5f849d4933e6e0ull);
  EXPECT_EQ(zero.NextBits(), 0x6aa594f1262d2d2cull);

  Random other(20240601);
  EXPECT_EQ(other.NextBits(), 0x59761096949c683dull);
  EXPECT_EQ(other.NextBits(), 0x7e436068556fab29ull);
}

TEST(RandomSequence, KnownFirstIntegerAndFloatDraws) {
  Random ints(20240601);
  const std::vector<int> expectedInts = {97, 41, 22, 24, 1, 24};
  for (int expected : expectedInts) EXPECT_EQ(ints.Range(0, 100), expected);

  Random floats(20240601);
  const std::vector<float> expectedFloats = {-3.0108447074890137f, -0.1356881856918335f,
                                             8.019142150878906f, 1.525890827178955f};
  for (float expected : expectedFloats) EXPECT_EQ(floats.Range(-10.0f, 10.0f), expected);

  Random unit(0);
  const std::vector<float> expectedUnit = {0.6012630462646484f, 0.7477741241455078f,
                                           0.10301996022462845f, 0.41658905148506165f};
  for (float expected : expectedUnit) EXPECT_EQ(unit.Range(0.0f, 1.0f), expected);
}

TEST(RandomInt, UpperBoundIsNeverReturnedAndLowerBoundIsReached) {
  // The decoration's coin toss and a chest's range of skins.
  struct Case {
    int a, b;
  };
  const std::vector<Case> cases = {{0, 2}, {0, 6}, {6, 9}, {9, 11}, {-3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
    Random rng(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int r = rng.Range(c.a, c.b);
      ASSERT_GE(r, c.a);
      ASSERT_LT(r, c.b);
      seen.insert(r);
    }
    // Every value of the range comes up, the lower bound included.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.b - c.a));
    EXPECT_EQ(*seen.begin(), c.a);
    EXPECT_EQ(*seen.rbegin(), c.b - 1);
  }
}

TEST(RandomInt, EmptyOrReversedRangeGivesLowerBoundWithoutDrawing) {
  ScriptedRandom rng({});
  EXPECT_EQ(rng.Range(5, 5), 5);
  EXPECT_EQ(rng.Range(5, 4), 5);
  EXPECT_EQ(rng.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomInt, ExtremeRawOutputsStayInsideTheRange) {
  // 2^64 - 1 is 0 modulo 3 and modulo 2; 2^64 - 2 is 2 modulo 3.
  ScriptedRandom rng({kHighest, kHighest - 1, kHighest, kHighest - 1});
  EXPECT_EQ(rng.Range(0, 3), 0);
  EXPECT_EQ(rng.Range(0, 3), 2);
  EXPECT_EQ(rng.Range(10, 12), 11);
  EXPECT_EQ(rng.Range(10, 12), 10);
}

TEST(RandomInt, RawOutputsThatWouldBiasTheLowEndAreDrawnAgain) {
  // 2^64 is 1 modulo 3, so a raw 0 would give 0 one time more often than 1 or 2.
  ScriptedRandom rng({kLowest, 5});
  EXPECT_EQ(rng.Range(0, 3), 2);
  EXPECT_EQ(rng.Left(), 0u);
}

TEST(RandomInt, WidestRangeNeitherOverflowsNorLeavesIt) {
  // The span is 2^32 - 1, and 2^64 is 1 modulo that: only a raw 0 is drawn again.
  ScriptedRandom rng({kHighest, 0xfffffffeull, 0x80000000ull, kLowest, 5});
  EXPECT_EQ(rng.Range(INT_MIN, INT_MAX), INT_MIN);
  EXPECT_EQ(rng.Range(INT_MIN, INT_MAX), INT_MAX - 1);
  EXPECT_EQ(rng.Range(INT_MIN, INT_MAX), 0);
  EXPECT_EQ(rng.Range(INT_MIN, INT_MAX), INT_MIN + 5);
  EXPECT_EQ(rng.Left(), 0u);
}

TEST(RandomInt, EachValueOfASmallRangeComesUpAboutEquallyOften) {
  Random rng(99);
  constexpr int kDraws = 60000;
  int counts[6] = {};
  for (int i = 0; i < kDraws; ++i) ++counts[rng.Range(0, 6)];
  for (int count : counts) EXPECT_NEAR(count, kDraws / 6, kDraws / 6 / 20);
}

struct FloatBoundsCase {
  float a, b;
};

TEST(RandomFloat, LowestRawOutputGivesExactlyTheLowerBoundAndHighestTheUpper) {
  // The ranges the game draws from (cloud placement and size, drift speed, menu colours) and
  // a few awkward ones.
  const std::vector<FloatBoundsCase> cases = {
      {0.0f, 1.0f},
      {0.1f, 0.5f},
      {0.0f, 0.6f},
      {-10.0f, 10.0f},
      {2.0f, 8.0f},
      {2.0f, 3.5f},
      {0.3f, 1.2f},
      {0.6f, 2.0f},
      {0.85f, 1.0f},
      {0.5f, 0.85f},
      {3.0f, 3.0f},
      {1.0f, 0.0f},
      {-1e-7f, 1e7f},
      // Here a + (b - a) in float misses b by one step.
      {-2.7f, 0.1f},
      {0.15f, 0.95f},
  };
  for (const FloatBoundsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << "]");
    ScriptedRandom rng({kLowest, kHighest, kHighest >> 40 << 40, kHighest - (uint64_t{1} << 40)});
    EXPECT_EQ(rng.Range(c.a, c.b), c.a);
    EXPECT_EQ(rng.Range(c.a, c.b), c.b);
    // Only the top bits decide: the highest top bits with zero low bits are still the bound.
    EXPECT_EQ(rng.Range(c.a, c.b), c.b);
    // One step below the top still lies within the bounds after rounding to float.
    const float nearTop = rng.Range(c.a, c.b);
    EXPECT_GE(nearTop, std::fmin(c.a, c.b));
    EXPECT_LE(nearTop, std::fmax(c.a, c.b));
  }
}

TEST(RandomFloat, RawOutputsSpreadInEvenStepsOverTheUnitRange) {
  // 2^24 steps from 0 to 1: the top 24 raw bits count the steps.
  constexpr uint64_t kSteps = (uint64_t{1} << 24) - 1;
  const std::vector<uint64_t> topBits = {1, 2, uint64_t{1} << 23, kSteps - 1};
  for (uint64_t k : topBits) {
    SCOPED_TRACE(k);
    ScriptedRandom rng({k << 40});
    const float r = rng.Range(0.0f, 1.0f);
    EXPECT_NEAR(r, static_cast<double>(k) / kSteps, 1e-7 * static_cast<double>(k) / kSteps);
    EXPECT_LT(r, 1.0f);
    EXPECT_GT(r, 0.0f);
  }
}

TEST(RandomFloat, DrawsNeverLeaveTheirBounds) {
  Random rng(3);
  const std::vector<FloatBoundsCase> cases = {{0.1f, 0.5f}, {-10.0f, 10.0f}, {0.6f, 2.0f}};
  for (const FloatBoundsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << "]");
    float lowest = c.b, highest = c.a;
    for (int i = 0; i < 100000; ++i) {
      const float r = rng.Range(c.a, c.b);
      ASSERT_GE(r, c.a);
      ASSERT_LE(r, c.b);
      lowest = std::fmin(lowest, r);
      highest = std::fmax(highest, r);
    }
    // Spread over the whole range, not bunched at one end.
    EXPECT_LT(lowest, c.a + (c.b - c.a) * 0.001f);
    EXPECT_GT(highest, c.b - (c.b - c.a) * 0.001f);
  }
}

TEST(RandomColor, ExtremeDrawsGiveTheCornerColoursInHueSaturationValueOrder) {
  ScriptedRandom rng({kLowest, kLowest, kLowest,     //
                      kHighest, kHighest, kHighest,  //
                      kLowest, kHighest, kLowest});
  EXPECT_EQ(rng.ColorHSV(0.2f, 0.4f, 0.5f, 0.85f, 0.85f, 1.0f),
            platform::HSVToRGB(0.2f, 0.5f, 0.85f));
  EXPECT_EQ(rng.ColorHSV(0.2f, 0.4f, 0.5f, 0.85f, 0.85f, 1.0f),
            platform::HSVToRGB(0.4f, 0.85f, 1.0f));
  EXPECT_EQ(rng.ColorHSV(0.2f, 0.4f, 0.5f, 0.85f, 0.85f, 1.0f),
            platform::HSVToRGB(0.2f, 0.85f, 0.85f));
  EXPECT_EQ(rng.Left(), 0u);
}

TEST(RandomColor, DrawsAreOpaqueAndWithinTheirHueSaturationAndValueRanges) {
  struct Case {
    float hMin, hMax, sMin, sMax, vMin, vMax;
  };
  // The player cube's blink colours, and a narrow band of hues away from the wrap at red.
  const std::vector<Case> cases = {{0.0f, 1.0f, 0.5f, 0.85f, 0.85f, 1.0f},
                                   {0.3f, 0.45f, 0.2f, 0.4f, 0.3f, 0.6f}};
  constexpr float kSlack = 1e-5f;
  Random rng(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "h [" << c.hMin << ", " << c.hMax << "]");
    for (int i = 0; i < 5000; ++i) {
      const Color color = rng.ColorHSV(c.hMin, c.hMax, c.sMin, c.sMax, c.vMin, c.vMax);
      ASSERT_EQ(color.a, 1.0f);
      float h, s, v;
      platform::RGBToHSV(color, h, s, v);
      // A hue of 1 is red again, reported as 0.
      if (c.hMin == 0.0f && c.hMax == 1.0f) {
        ASSERT_GE(h, 0.0f);
        ASSERT_LT(h, 1.0f);
      } else {
        ASSERT_GE(h, c.hMin - kSlack);
        ASSERT_LE(h, c.hMax + kSlack);
      }
      ASSERT_GE(s, c.sMin - kSlack);
      ASSERT_LE(s, c.sMax + kSlack);
      ASSERT_GE(v, c.vMin - kSlack);
      ASSERT_LE(v, c.vMax + kSlack);
    }
  }
}

TEST(RandomGlobal, IsOneInstanceThatCanBeSeeded) {
  Random& global = Random::Global();
  EXPECT_EQ(&global, &Random::Global());
  global.Seed(123);
  Random twin(123);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Global().Range(0, 1000), twin.Range(0, 1000));
}

}  // namespace
