// What one frame of the game scene costs with no window: every component's per-frame step,
// the timed sequences and the camera rig, on a level whose pieces are at rest. The largest
// shipped level (62 pieces), a 150-block slab (the size of the side-by-side scene) and a
// 2,000-block one show whether the cost grows with the level while nothing moves.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "platform/objects/Engine.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelLibrary.h"

namespace {

using namespace platform;

// A slab of `width` x `height` x `depth` blocks, spawn at one top corner and finish at the other.
LevelFile Slab(int width, int height, int depth) {
  LevelFile level;
  for (int y = 0; y < height; ++y)
    for (int z = 0; z < depth; ++z)
      for (int x = 0; x < width; ++x) {
        const bool top = y == height - 1;
        const char* name = top && x == 0 && z == 0                   ? "SpawnPoint"
                           : top && x == width - 1 && z == depth - 1 ? "Finish"
                                                                     : "Block";
        level.pieces.push_back({name, {x, y, z}});
      }
  return level;
}

// The shipped levels, with `level` in place of level 0 when it has pieces.
std::shared_ptr<LevelSet> Levels(const LevelFile& level) {
  auto set = std::make_shared<LevelSet>();
  std::string error;
  if (!LoadLevelSet(nullptr, "", *set, error)) return nullptr;
  if (!level.pieces.empty()) (*set)[0] = level;
  return set;
}

// Runs the game scene on `levelIndex` and times its frames once the opening is over (the cover
// gone, the camera settled), the cube standing still.
void FrameAtRest(benchmark::State& state, std::shared_ptr<LevelSet> levels, int levelIndex) {
  if (!levels) {
    state.SkipWithError("the shipped levels do not load");
    return;
  }
  ResetGameStatics();
  {
    Engine engine;
    engine.scenes().Register("SampleScene", [levels](Scene& s) { BuildGameScene(s, *levels); });
    engine.scenes().Register("MMenu", [](Scene&) {});
    CubeMovement::activeLevel = levelIndex;
    if (!engine.OpenScene("SampleScene")) {
      state.SkipWithError("the game scene did not open");
      return;
    }
    for (int i = 0; i < 240; ++i) engine.Frame(1.0f / 60);
    if (!ColDetector::colDetector || !ColDetector::colDetector->activeLevel) {
      state.SkipWithError("no level was built");
      return;
    }
    state.counters["pieces"] = double((*levels)[std::size_t(levelIndex)].pieces.size());
    for (auto _ : state) engine.Frame(1.0f / 60);
  }
  ResetGameStatics();
}

void LargestShippedLevel(benchmark::State& state) {
  // Level 02 is the one with the most pieces (62).
  FrameAtRest(state, Levels({}), 2);
}
BENCHMARK(LargestShippedLevel)->Unit(benchmark::kMicrosecond);

void SlabOf150(benchmark::State& state) { FrameAtRest(state, Levels(Slab(10, 3, 5)), 0); }
BENCHMARK(SlabOf150)->Unit(benchmark::kMicrosecond);

void SlabOf2000(benchmark::State& state) { FrameAtRest(state, Levels(Slab(20, 5, 20)), 0); }
BENCHMARK(SlabOf2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
