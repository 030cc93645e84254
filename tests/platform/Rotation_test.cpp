#include "platform/objects/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/services/Random.h"

namespace {

using platform::AngleAxis;
using platform::EulerFromQuat;
using platform::QuatFromEuler;
using platform::RotateAbout;

// World axes of the four rolls: up x direction (right, left, forward, back).
const glm::vec3 kRight{0, 0, -1};
const glm::vec3 kLeft{0, 0, 1};
const glm::vec3 kForward{1, 0, 0};
const glm::vec3 kBack{-1, 0, 0};

const glm::vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

glm::vec3 RollAxis(char word) {
  switch (word) {
    case 'R': return kRight;
    case 'L': return kLeft;
    case 'F': return kForward;
    default: return kBack;
  }
}

// q and -q are the same rotation.
float QuatDistance(glm::quat a, glm::quat b) {
  return std::fmin(glm::length(a - b), glm::length(a + b));
}

// Difference of two angles on the circle, in degrees.
float AngleDistance(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::fmin(d, 360.0f - d);
}

void ExpectValidAngles(glm::vec3 e) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(e[i], 0.0f) << "axis " << i;
    EXPECT_LT(e[i], 360.0f) << "axis " << i;
    EXPECT_FALSE(std::signbit(e[i])) << "axis " << i;
  }
}

void ExpectAnglesNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(AngleDistance(actual[i], expected[i]), tolerance)
        << "axis " << i << ": " << actual[i] << " vs " << expected[i];
  }
}

void ExpectVecNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
}

// A roll as the cube makes it: a world turn applied on top of the present rotation in frame
// steps of `stepDegrees`, the last step taking what is left, renormalised after every step as
// the scene transform does.
glm::quat RollInSteps(glm::quat q, glm::vec3 axis, float angle, float stepDegrees) {
  const float steps = angle / stepDegrees;
  float current = 0, previous = 0, step = stepDegrees;
  for (int i = 0; steps > i; ++i) {
    current += step;
    if (current > angle) step = angle - previous;
    q = glm::normalize(AngleAxis(step, axis) * q);
    previous = current;
  }
  return q;
}

TEST(QuatFromEuler, QuarterAndHalfTurnsHaveExactComponents) {
  const float h = std::sqrt(0.5f);
  struct Case {
    glm::vec3 euler;
    glm::quat expected;  // (w, x, y, z)
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {1, 0, 0, 0}},    {{90, 0, 0}, {h, h, 0, 0}},   {{0, 90, 0}, {h, 0, h, 0}},
      {{0, 0, 90}, {h, 0, 0, h}},   {{180, 0, 0}, {0, 1, 0, 0}},  {{0, 180, 0}, {0, 0, 1, 0}},
      {{0, 0, 180}, {0, 0, 0, 1}},  {{270, 0, 0}, {-h, h, 0, 0}}, {{0, 0, -90}, {h, 0, 0, -h}},
      {{360, 0, 0}, {-1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
    const glm::quat q = QuatFromEuler(c.euler);
    EXPECT_FLOAT_EQ(q.w, c.expected.w);
    EXPECT_FLOAT_EQ(q.x, c.expected.x);
    EXPECT_FLOAT_EQ(q.y, c.expected.y);
    EXPECT_FLOAT_EQ(q.z, c.expected.z);
    // Components that should be zero are exactly zero, not 6e-17.
    for (int i = 0; i < 4; ++i) {
      if (c.expected[i] == 0.0f) {
        EXPECT_EQ(q[i], 0.0f) << "component " << i;
      }
    }
  }
}

TEST(QuatFromEuler, TurnsAboutZThenXThenY) {
  // Expected images worked out with the matrices Ry * Rx * Rz.
  struct Case {
    glm::vec3 euler, point, expected;
  };
  const std::vector<Case> cases = {
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
      {{90, 180, 270}, {1, 2, 3}, {-2, -3, 1}},
      {{30, 0, 0}, {0, 1, 0}, {0, 0.8660254f, 0.5f}},
      {{0, 30, 0}, {0, 0, 1}, {0.5f, 0, 0.8660254f}},
      {{0, 0, 30}, {1, 0, 0}, {0.8660254f, 0.5f, 0}},
      {{30, 40, 50}, {1, 0, 0}, {0.7386058f, 0.6634139f, -0.1197639f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
    ExpectVecNear(QuatFromEuler(c.euler) * c.point, c.expected, 1e-6f);
  }
}

TEST(QuatFromEuler, AnglesOfAnySizeAreTheSameRotationAsTheirRemainders) {
  EXPECT_LT(QuatDistance(QuatFromEuler({-90, 450, 720}), QuatFromEuler({270, 90, 0})), 1e-6f);
  EXPECT_LT(QuatDistance(QuatFromEuler({-30, -400, 3600 + 15}), QuatFromEuler({330, 320, 15})),
            1e-6f);
}

TEST(QuatFromEuler, AngleThatIsNotANumberTurnsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(QuatFromEuler({nan, 0, 0}), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(QuatFromEuler({0, 90, inf}), QuatFromEuler({0, 90, 0}));
}

// Roll sequences of the cube from its unturned start. The expected angles were found
// independently by searching all quarter-turn angle triples for the one whose matrix matches
// the product of the rolls' matrices (x within 90 of 0; z = 0 at the poles).
struct RollCase {
  std::string rolls;  // R right, L left, F forward, B back
  glm::vec3 expected;
};

const std::vector<RollCase>& RollCases() {
  static const std::vector<RollCase> cases = {
      {"", {0, 0, 0}},       {"R", {0, 0, 270}},     {"L", {0, 0, 90}},      {"F", {90, 0, 0}},
      {"B", {270, 0, 0}},    {"RR", {0, 0, 180}},    {"FF", {0, 180, 180}},  {"RF", {90, 90, 0}},
      {"FR", {0, 270, 270}}, {"RFL", {0, 90, 0}},    {"RFLB", {0, 90, 270}}, {"FL", {0, 90, 90}},
      {"BR", {0, 90, 270}},  {"LB", {270, 90, 0}},   {"FFR", {0, 180, 270}}, {"RRF", {90, 180, 0}},
      {"RFF", {0, 180, 90}}, {"FRR", {270, 180, 0}}, {"RFR", {0, 270, 180}}, {"BBL", {0, 180, 90}},
      {"FRB", {0, 270, 0}},  {"LLBB", {0, 180, 0}},
  };
  return cases;
}

TEST(EulerFromQuat, RollSequencesMadeInOneTurnEach) {
  for (const RollCase& c : RollCases()) {
    SCOPED_TRACE(c.rolls);
    glm::quat q(1, 0, 0, 0);
    for (char word : c.rolls) q = AngleAxis(90, RollAxis(word)) * q;
    const glm::vec3 e = EulerFromQuat(q);
    ExpectValidAngles(e);
    ExpectAnglesNear(e, c.expected, 1e-4f);
  }
}

TEST(EulerFromQuat, RollSequencesMadeInFrameStepsRoundToTheSameQuarterTurns) {
  // 5 degrees a step at 60 frames a second; 20/3 at 45, whose last step is a short one; and
  // a whole half turn at once for comparison with a climb.
  const std::vector<float> stepSizes = {5.0f, 20.0f / 3.0f, 90.0f};
  for (float step : stepSizes) {
    for (const RollCase& c : RollCases()) {
      SCOPED_TRACE(testing::Message() << c.rolls << " in steps of " << step);
      glm::quat q(1, 0, 0, 0);
      for (char word : c.rolls) q = RollInSteps(q, RollAxis(word), 90, step);
      const glm::vec3 e = EulerFromQuat(q);
      ExpectValidAngles(e);
      ExpectAnglesNear(e, c.expected, 1e-2f);
      // What the cube's depth stretch does with them: whole degrees, remainders of 180.
      for (int i = 0; i < 3; ++i) {
        const int whole = static_cast<int>(std::nearbyint(e[i]));
        EXPECT_EQ(whole % 90, 0) << "axis " << i << " is " << e[i];
        EXPECT_EQ(whole % 180, static_cast<int>(c.expected[i]) % 180) << "axis " << i;
      }
    }
  }
}

TEST(EulerFromQuat, ClimbsAreHalfTurnsThatComeOutClean) {
  // A climb right and a climb forward each turn the cube 180 degrees in steps.
  glm::quat q = RollInSteps(glm::quat(1, 0, 0, 0), kRight, 180, 5.0f);
  ExpectAnglesNear(EulerFromQuat(q), {0, 0, 180}, 1e-2f);
  q = RollInSteps(q, kForward, 180, 5.0f);
  // Rx(180) * Rz(180) is Ry(180).
  ExpectAnglesNear(EulerFromQuat(q), {0, 180, 0}, 1e-2f);
}

TEST(EulerFromQuat, ALongWalkOfRollsStaysOnQuarterTurns) {
  // Many stepped rolls in a row, as over a long session, leave their rounding error in the
  // quaternion; every angle must still round to a multiple of 90 and describe the rotation.
  platform::Random rng(2024);
  const char words[] = {'R', 'L', 'F', 'B'};
  glm::quat q(1, 0, 0, 0);
  for (int roll = 0; roll < 3000; ++roll) {
    const float angle = rng.Range(0, 4) == 0 ? 180.0f : 90.0f;
    q = RollInSteps(q, RollAxis(words[rng.Range(0, 4)]), angle, 5.0f);
    const glm::vec3 e = EulerFromQuat(q);
    glm::vec3 rounded;
    for (int i = 0; i < 3; ++i) {
      ASSERT_LT(AngleDistance(e[i], 90.0f * std::nearbyint(e[i] / 90.0f)), 0.05f)
          << "roll " << roll << " axis " << i << " is " << e[i];
      rounded[i] = std::nearbyint(e[i]);
    }
    ASSERT_LT(QuatDistance(QuatFromEuler(rounded), glm::normalize(q)), 1e-3f) << "roll " << roll;
  }
}

TEST(EulerFromQuat, AnglesAreNormalisedIntoZeroTo360) {
  struct Case {
    const char* name;
    glm::quat q;
    glm::vec3 expected;
  };
  const std::vector<Case> cases = {
      // A hair below a full turn would be 360 in single precision: it is 0.
      {"tiny negative about x", AngleAxis(-1e-5f, kX), {0, 0, 0}},
      {"tiny negative about y", AngleAxis(-1e-5f, kY), {0, 0, 0}},
      {"tiny negative about z", AngleAxis(-1e-5f, kZ), {0, 0, 0}},
      {"small negative about y", AngleAxis(-0.01f, kY), {0, 359.99f, 0}},
      {"negative quarter about z", AngleAxis(-90, kZ), {0, 0, 270}},
      {"negative quarter about y", AngleAxis(-90, kY), {0, 270, 0}},
      {"negative zero components", glm::quat(1, -0.0f, -0.0f, -0.0f), {0, 0, 0}},
      {"negated identity", glm::quat(-1, 0, 0, 0), {0, 0, 0}},
      {"x past a quarter turn", QuatFromEuler({120, 0, 0}), {60, 180, 180}},
      {"generic", QuatFromEuler({-45, -30, 735}), {315, 330, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec3 e = EulerFromQuat(c.q);
    ExpectValidAngles(e);
    ExpectAnglesNear(e, c.expected, 1e-3f);
    for (int i = 0; i < 3; ++i) {
      if (c.expected[i] == 0.0f) {
        EXPECT_EQ(e[i], 0.0f) << "axis " << i;
      }
    }
  }
}

TEST(EulerFromQuat, SignAndLengthOfTheQuaternionDoNotMatter) {
  const glm::quat q = QuatFromEuler({20, 150, 300});
  const glm::vec3 e = EulerFromQuat(q);
  ExpectAnglesNear(e, {20, 150, 300}, 1e-4f);
  ExpectAnglesNear(EulerFromQuat(-q), e, 1e-4f);
  ExpectAnglesNear(EulerFromQuat(q * 3.0f), e, 1e-4f);
  EXPECT_EQ(EulerFromQuat(glm::quat(0, 0, 0, 0)), glm::vec3(0, 0, 0));
}

TEST(EulerFromQuat, AtThePolesTheWholeTurnGoesIntoY) {
  // With x = 90 only y - z is fixed, with x = 270 only y + z.
  struct Case {
    glm::vec3 euler, expected;
  };
  const std::vector<Case> cases = {
      {{90, 0, 0}, {90, 0, 0}},     {{90, 30, 10}, {90, 20, 0}},   {{90, 10, 30}, {90, 340, 0}},
      {{90, 0, 270}, {90, 90, 0}},  {{270, 30, 10}, {270, 40, 0}}, {{270, 200, 170}, {270, 10, 0}},
      {{-90, 0, 90}, {270, 90, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
    const glm::quat q = QuatFromEuler(c.euler);
    const glm::vec3 e = EulerFromQuat(q);
    ExpectValidAngles(e);
    ExpectAnglesNear(e, c.expected, 1e-3f);
    EXPECT_EQ(e.z, 0.0f);
    EXPECT_LT(QuatDistance(QuatFromEuler(e), q), 1e-6f);
  }
}

TEST(EulerFromQuat, JustOffThePoleKeepsAllThreeAngles) {
  // Half a degree from the pole is an ordinary rotation, not noise.
  const glm::quat q = QuatFromEuler({89.5f, 30, 10});
  ExpectAnglesNear(EulerFromQuat(q), {89.5f, 30, 10}, 1e-2f);
}

TEST(EulerFromQuat, RoundTripGivesTheSameRotation) {
  platform::Random rng(77);
  for (int i = 0; i < 2000; ++i) {
    const glm::vec3 euler{rng.Range(-360.0f, 720.0f), rng.Range(-360.0f, 720.0f),
                          rng.Range(-360.0f, 720.0f)};
    const glm::quat q = QuatFromEuler(euler);
    const glm::vec3 e = EulerFromQuat(q);
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(e[k], 0.0f);
      ASSERT_LT(e[k], 360.0f);
    }
    ASSERT_LT(QuatDistance(QuatFromEuler(e), q), 1e-5f)
        << euler.x << ", " << euler.y << ", " << euler.z;
  }
}

TEST(AngleAxis, IsRightHandedAndIgnoresAxisLength) {
  ExpectVecNear(AngleAxis(90, kZ) * glm::vec3(1, 0, 0), {0, 1, 0}, 1e-6f);
  ExpectVecNear(AngleAxis(90, kY) * glm::vec3(1, 0, 0), {0, 0, -1}, 1e-6f);
  ExpectVecNear(AngleAxis(90, kX) * glm::vec3(0, 1, 0), {0, 0, 1}, 1e-6f);
  EXPECT_LT(QuatDistance(AngleAxis(37, {0, 0, 5}), AngleAxis(37, kZ)), 1e-7f);
  EXPECT_LT(
      QuatDistance(AngleAxis(37, {1, 1, 0}), AngleAxis(37, glm::normalize(glm::vec3(1, 1, 0)))),
      1e-7f);
  EXPECT_EQ(AngleAxis(180, kY), glm::quat(0, 0, 1, 0));
}

TEST(AngleAxis, ZeroAxisOrBrokenAngleTurnsNothing) {
  EXPECT_EQ(AngleAxis(90, {0, 0, 0}), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(AngleAxis(std::numeric_limits<float>::quiet_NaN(), kX), glm::quat(1, 0, 0, 0));
}

TEST(RotateAbout, RollRightCarriesEveryCornerOfTheCubeOneCellRight) {
  // Cube at (0, 1, 0) rolls right about its lower right edge: the corner (x, y) goes to
  // (0.5 + (y - 0.5), 0.5 - (x - 0.5)); z stays.
  const glm::vec3 pivot{0.5f, 0.5f, 0};
  struct Case {
    glm::vec3 corner, expected;
  };
  const std::vector<Case> cases = {
      {{-0.5f, 0.5f, -0.5f}, {0.5f, 1.5f, -0.5f}},
      {{0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}},
      {{-0.5f, 1.5f, -0.5f}, {1.5f, 1.5f, -0.5f}},
      {{0.5f, 1.5f, -0.5f}, {1.5f, 0.5f, -0.5f}},
      {{-0.5f, 0.5f, 0.5f}, {0.5f, 1.5f, 0.5f}},
      {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
      {{-0.5f, 1.5f, 0.5f}, {1.5f, 1.5f, 0.5f}},
      {{0.5f, 1.5f, 0.5f}, {1.5f, 0.5f, 0.5f}},
      {{0, 1, 0}, {1, 1, 0}},  // the centre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.corner.x << ", " << c.corner.y << ", " << c.corner.z);
    ExpectVecNear(RotateAbout(c.corner, pivot, kRight, 90), c.expected, 1e-6f);
  }
}

TEST(RotateAbout, RollClimbAndClimbDownMoveTheCentreWhereTheMoveLeads) {
  struct Case {
    const char* name;
    glm::vec3 pivot, axis;
    float degrees;
    glm::vec3 expected;
  };
  const glm::vec3 centre{0, 1, 0};
  const std::vector<Case> cases = {
      {"roll forward", {0, 0.5f, 0.5f}, kForward, 90, {0, 1, 1}},
      {"roll back", {0, 0.5f, -0.5f}, kBack, 90, {0, 1, -1}},
      {"roll left", {-0.5f, 0.5f, 0}, kLeft, 90, {-1, 1, 0}},
      {"climb right", {0.5f, 1.5f, 0}, kRight, 180, {1, 2, 0}},
      {"climb forward", {0, 1.5f, 0.5f}, kForward, 180, {0, 2, 1}},
      {"climb down right", {0.5f, 0.5f, 0}, kRight, 180, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectVecNear(RotateAbout(centre, c.pivot, c.axis, c.degrees), c.expected, 1e-6f);
  }
}

TEST(RotateAbout, FrameStepsAddUpToTheWholeRoll) {
  const glm::vec3 pivot{0.5f, 0.5f, 0};
  glm::vec3 corner{-0.5f, 1.5f, 0.5f};
  for (int i = 0; i < 18; ++i) corner = RotateAbout(corner, pivot, kRight, 5);
  ExpectVecNear(corner, {1.5f, 1.5f, 0.5f}, 1e-5f);
  // A point on the edge stays where it is.
  EXPECT_EQ(RotateAbout(pivot, pivot, kRight, 37), pivot);
}

}  // namespace
