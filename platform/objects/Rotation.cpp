#include "platform/objects/Rotation.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

struct SinCos {
  double sin;
  double cos;
};

// Sine and cosine of an angle in degrees, reduced in degrees first so that every multiple of 90
// gives exact 0 and ±1. Rolls and gadgets turn by quarter turns; this keeps their quaternions
// free of the tiny leftovers that sin(pi) and cos(pi / 2) carry in floating point.
SinCos SinCosDegrees(double degrees) {
  // A broken angle turns nothing: a NaN let into a transform would spread into positions and
  // from there into the cube's cell.
  if (!std::isfinite(degrees)) return {0.0, 1.0};
  double reduced = std::fmod(degrees, 360.0);  // exact
  if (reduced < 0.0) reduced += 360.0;
  // Nearest quarter turn and the remainder from it, in [-45, 45].
  const double quarters = std::nearbyint(reduced / 90.0);
  const double rest = (reduced - quarters * 90.0) * (std::numbers::pi / 180.0);
  const double s = std::sin(rest);
  const double c = std::cos(rest);
  switch (static_cast<int>(quarters) % 4) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
  }
}

glm::dquat AngleAxisDouble(double degrees, glm::dvec3 axis) {
  const double length = glm::length(axis);
  if (!(length > 0.0) || !std::isfinite(length)) return glm::dquat(1, 0, 0, 0);
  const SinCos half = SinCosDegrees(degrees * 0.5);
  const glm::dvec3 v = axis * (half.sin / length);
  return glm::dquat(half.cos, v.x, v.y, v.z);
}

double DegreesFromRadians(double radians) { return radians * (180.0 / std::numbers::pi); }

// Into [0, 360) as a float: a tiny negative angle lands a hair below 360 in double and would
// round up to 360 in single precision; that is a full turn, so 0. Adding 0 turns -0 into 0.
float NormalisedDegrees(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  float f = static_cast<float>(d) + 0.0f;
  if (f >= 360.0f) f = 0.0f;
  return f;
}

// How far cos(x) may be from 0 and still count as the gimbal pole. A roll of 90 degrees is
// made of many frame steps, each adding rounding error to the quaternion; at the pole that
// error alone decides how the turn is split between y and z, which would scatter them to
// arbitrary angles. 1e-4 lies far above that noise (the drift of thousands of rolls) and
// costs at most about 0.006 degrees of precision for a rotation that really is that close to
// the pole.
constexpr double kPoleCos = 1e-4;

}  // namespace

glm::quat QuatFromEuler(glm::vec3 degrees) {
  const glm::dquat qx = AngleAxisDouble(degrees.x, {1, 0, 0});
  const glm::dquat qy = AngleAxisDouble(degrees.y, {0, 1, 0});
  const glm::dquat qz = AngleAxisDouble(degrees.z, {0, 0, 1});
  return glm::quat(qy * qx * qz);
}

glm::vec3 EulerFromQuat(glm::quat qf) {
  glm::dquat q(qf);
  const double length = glm::length(q);
  if (!(length > 0.0) || !std::isfinite(length)) return {0, 0, 0};
  q = q / length;
  const double w = q.w, x = q.x, y = q.y, z = q.z;

  // Entries of the rotation matrix Ry * Rx * Rz (row, column) that the angles come from:
  //   m12 = -sin x,            m10 = cos x sin z,   m11 = cos x cos z,
  //   m02 = sin y cos x,       m22 = cos y cos x,
  // and at the poles m00 = cos(y -+ z), m01 = sin(y -+ z) (x = 90 and x = -90).
  const double m12 = 2 * (y * z - w * x);
  const double m10 = 2 * (x * y + w * z);
  const double m11 = 1 - 2 * (x * x + z * z);
  const double m02 = 2 * (x * z + w * y);
  const double m22 = 1 - 2 * (x * x + y * y);
  const double cosX = std::hypot(m10, m11);

  double ax, ay, az;
  if (cosX < kPoleCos) {
    const double m00 = 1 - 2 * (y * y + z * z);
    const double m01 = 2 * (x * y - w * z);
    if (m12 < 0) {  // x = 90: only y - z is fixed
      ax = 90;
      ay = DegreesFromRadians(std::atan2(m01, m00));
    } else {  // x = -90: only y + z is fixed
      ax = -90;
      ay = DegreesFromRadians(std::atan2(-m01, m00));
    }
    az = 0;
  } else {
    // atan2 against cos x rather than asin(-m12): asin loses most of its precision near the
    // poles, exactly where the cube's quarter turns about X put it.
    ax = DegreesFromRadians(std::atan2(-m12, cosX));
    ay = DegreesFromRadians(std::atan2(m02, m22));
    az = DegreesFromRadians(std::atan2(m10, m11));
  }
  return {NormalisedDegrees(ax), NormalisedDegrees(ay), NormalisedDegrees(az)};
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
  return glm::quat(AngleAxisDouble(degrees, glm::dvec3(axis)));
}

glm::vec3 RotateAbout(glm::vec3 point, glm::vec3 pivot, glm::vec3 axis, float degrees) {
  const glm::dquat turn = AngleAxisDouble(degrees, glm::dvec3(axis));
  const glm::dvec3 p(pivot);
  return glm::vec3(p + turn * (glm::dvec3(point) - p));
}

}  // namespace platform
