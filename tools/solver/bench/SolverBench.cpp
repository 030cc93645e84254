// How long the solver takes over the shipped levels, with the re-solves that find what each
// level needs: the work `dimroll-solve` does with no arguments.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Scripts/Solver.h"
#include "tools/solver/LevelFiles.h"

namespace {

// The static list is filled on the first call, which both benchmarks make before their timed
// loops, so file reading stays out of the figures. A level that fails to load is left out, making
// the list shorter than kLevelCount.
const std::vector<PuzzleLevel>& ShippedLevels() {
  static const std::vector<PuzzleLevel> levels = [] {
    std::vector<PuzzleLevel> loaded;
    for (int index = 0; index < kLevelCount; ++index) {
      // Pads to two digits: 7 gives "07.level", 12 gives "12.level".
      const std::string name = (index < 10 ? "0" : "") + std::to_string(index) + ".level";
      PuzzleLevel level;
      std::string error;
      if (LoadPuzzleLevelFile(std::string(DIMROLL_SOLVER_LEVELS_DIR) + "/" + name, index, level, error)) {
        loaded.push_back(std::move(level));
      }
    }
    return loaded;
  }();
  return levels;
}

void BM_AllLevelsWithNeeds(benchmark::State& state) {
  const std::vector<PuzzleLevel>& levels = ShippedLevels();
  // A total over fewer levels would look like a faster solver, so it reports an error instead.
  if (levels.size() != static_cast<std::size_t>(kLevelCount)) {
    state.SkipWithError("the shipped levels do not all load");
    return;
  }
  for (auto _ : state) {
    std::size_t needs = 0;
    // Needs starts from the result of Solve; summing the sizes gives DoNotOptimize one value that
    // depends on every level.
    for (const PuzzleLevel& level : levels) needs += Needs(level, Solve(level)).size();
    benchmark::DoNotOptimize(needs);
  }
}
BENCHMARK(BM_AllLevelsWithNeeds)->Unit(benchmark::kMillisecond);

void BM_OneLevel(benchmark::State& state) {
  const std::vector<PuzzleLevel>& levels = ShippedLevels();
  const auto index = static_cast<std::size_t>(state.range(0));
  if (index >= levels.size()) {
    state.SkipWithError("no such level");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Solve(levels[index]).states);
}
// DenseRange includes both ends, hence the - 1.
BENCHMARK(BM_OneLevel)->DenseRange(0, kLevelCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
