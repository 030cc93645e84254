#pragma once
// The game's random numbers: chest draws, cloud placement, decoration, colour targets.
// The generator and every mapping onto a range are written here rather than taken from the
// standard library, whose distributions differ between implementations: a given seed must
// replay the same chests, clouds and colours on every build, which the headless runs and the
// tests rely on.
#include <cstdint>

#include "platform/services/Color.h"

namespace platform {

class Random {
 public:
  // A fresh generator starts from the same fixed seed every time, so that runs are reproducible
  // unless the app seeds it on purpose.
  Random();
  explicit Random(uint64_t seed);
  virtual ~Random() = default;
  Random(const Random&) = default;
  Random& operator=(const Random&) = default;

  void Seed(uint64_t seed);

  // The next 64 raw bits (xoshiro256**). Every draw below is built from these; a test can
  // override it to feed chosen raw outputs, such as the extremes, through the mappings.
  virtual uint64_t NextBits();

  // A uniformly random integer in [a, b): the upper bound is never returned. With b <= a
  // there is nothing to choose from and the result is a (no draw is used up).
  int Range(int a, int b);

  // A uniformly random float between a and b with both bounds included: the lowest raw output
  // gives exactly a and the highest exactly b. The bounds may come in either order.
  float Range(float a, float b);

  // An opaque colour whose hue, saturation and value are each uniform in their range (bounds
  // included), drawn in the order hue, saturation, value. Nothing is clamped.
  Color ColorHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax);

  // The process-wide generator that the game's components draw from.
  static Random& Global();

 private:
  // The fraction in [0, 1] for a raw output: 0 for the lowest, exactly 1 for the highest, in
  // 2^24 even steps (the top 24 bits, as many as a float holds without loss).
  static float UnitFromBits(uint64_t bits);

  uint64_t state_[4];
};

}  // namespace platform
