#pragma once
// The coin balance is a saved 32-bit integer. Every change of it goes through here so that a
// balance near the limit stops at the limit instead of wrapping round to a debt (a signed
// overflow would be undefined behaviour besides).
#include <cstdint>
#include <limits>

constexpr int AddToBalance(int balance, int amount) {
  const std::int64_t sum = std::int64_t{balance} + std::int64_t{amount};
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}
