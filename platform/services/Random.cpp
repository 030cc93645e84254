#include "platform/services/Random.h"

namespace platform {
namespace {

constexpr uint64_t kDefaultSeed = 0;

uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Spreads one 64-bit seed over the generator's 256 bits of state; it never yields an all-zero
// state, which would make xoshiro return zeros for ever.
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

Random::Random() { Seed(kDefaultSeed); }

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  for (uint64_t& word : state_) word = SplitMix64(seed);
}

uint64_t Random::NextBits() {
  const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // The span fits in 32 bits even for the widest int range; worked in 64 bits, no overflow.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  // Raw outputs below `threshold` would favour the low end of the range; draw again instead.
  // (-span) % span is 2^64 mod span. At most half of the outputs are rejected, so this ends.
  const uint64_t threshold = (0 - span) % span;
  uint64_t bits = NextBits();
  while (bits < threshold) bits = NextBits();
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(bits % span));
}

float Random::UnitFromBits(uint64_t bits) {
  constexpr uint64_t kSteps = (uint64_t{1} << 24) - 1;
  // The top bits are the generator's strongest.
  return static_cast<float>(bits >> 40) / static_cast<float>(kSteps);
}

float Random::Range(float a, float b) {
  const double t = UnitFromBits(NextBits());
  // Weighted sum in double: exactly a at t = 0 and exactly b at t = 1, and never outside the
  // bounds once rounded back to float.
  return static_cast<float>((1.0 - t) * a + t * b);
}

Color Random::ColorHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax) {
  const float h = Range(hMin, hMax);
  const float s = Range(sMin, sMax);
  const float v = Range(vMin, vMax);
  return HSVToRGB(h, s, v);
}

Random& Random::Global() {
  static Random global;
  return global;
}

}  // namespace platform
