/*
 * Runs a solver search in slices over repeated calls and remembers each finished answer under a
 * key made from the level's contents. One shared cache holds the answers and the single search
 * under way, so a caller repeats the call with the same level until a value comes back.
 */
#include "Scripts/FewestMoves.h"

#include <map>
#include <memory>
#include <string>

#include "Scripts/Solver.h"

namespace {

// A level is known by what the solver reads of it, so an opened level in the last level's slot
// is never taken for that level.
std::string KeyOf(const PuzzleLevel& level) {
  // The separators keep neighbouring numbers apart: 1 and 12 cannot read like 11 and 2.
  std::string key = std::to_string(level.index) + ":" + std::to_string(level.rotators) + ":" +
                    std::to_string(level.forklifts);
  for (const PuzzlePiece& piece : level.pieces) {
    key += static_cast<char>('a' + static_cast<int>(piece.kind));
    for (int axis = 0; axis < 3; ++axis) key += std::to_string(piece.cell[axis]) + ",";
  }
  return key;
}

struct Cache {
  std::map<std::string, int> known;
  std::string searching;
  std::unique_ptr<WaySearch> search;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

std::optional<int> FewestMoves::Of(const PuzzleLevel& level, std::chrono::steady_clock::duration budget) {
  Cache& cache = TheCache();
  const std::string key = KeyOf(level);
  if (const auto found = cache.known.find(key); found != cache.known.end()) return found->second;
  if (!cache.search || cache.searching != key) {
    cache.search = std::make_unique<WaySearch>(PuzzleWorld(level));
    cache.searching = key;
  }
  if (!cache.search->Run(budget)) return std::nullopt;
  // A way's length is its number of actions; -1 keeps "no way" distinct from a way of 0 actions.
  const int fewest = cache.search->Found() ? static_cast<int>(cache.search->Way().size()) : -1;
  cache.known.emplace(key, fewest);
  // Dropped only after the way has been measured; later calls answer from `known`.
  cache.search.reset();
  cache.searching.clear();
  return fewest;
}

void FewestMoves::ResetStatics() {
  Cache& cache = TheCache();
  cache.known.clear();
  cache.search.reset();
  cache.searching.clear();
}
