#pragma once
// Cuts a failing command list down to a short one that still fails the same way: first the
// commands after the failure go, then ever smaller chunks are taken out while the failure stays
// (delta debugging). Each try is a fresh run of the game, so the budget bounds the tries.
#include <cstddef>
#include <functional>
#include <vector>

namespace monkey {

struct ShrinkBudget {
  int maxTries = 400;
  long long maxMs = 5 * 60 * 1000;
};

// `fails` runs a candidate list and says whether it shows the same failure. `items` must fail.
// Returns the shortest failing list found; `tries` counts the runs made.
template <class T>
std::vector<T> Shrink(std::vector<T> items, const std::function<bool(const std::vector<T>&)>& fails,
                      const ShrinkBudget& budget, long long (*now)(), int& tries) {
  tries = 0;
  const long long deadline = now() + budget.maxMs;
  const auto spent = [&] { return tries >= budget.maxTries || now() >= deadline; };
  std::size_t chunks = 2;
  while (items.size() >= 2 && !spent()) {
    const std::size_t size = items.size();
    chunks = std::min(chunks, size);
    bool cut = false;
    // Try each list with one chunk taken out, the later chunks first: what follows a fault is
    // the likeliest to be idle.
    for (std::size_t c = chunks; c-- > 0 && !spent();) {
      const std::size_t begin = size * c / chunks;
      const std::size_t end = size * (c + 1) / chunks;
      std::vector<T> candidate(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(begin));
      candidate.insert(candidate.end(), items.begin() + static_cast<std::ptrdiff_t>(end), items.end());
      ++tries;
      if (fails(candidate)) {
        items = std::move(candidate);
        chunks = std::max<std::size_t>(chunks - 1, 2);
        cut = true;
        break;
      }
    }
    if (!cut) {
      if (chunks >= size) break;  // no single item can go
      chunks = std::min(size, chunks * 2);
    }
  }
  return items;
}

}  // namespace monkey
