// What building a level costs: the level controller's restart (the copy of the level's template,
// the block list, both flat projections and the acting pieces) on slabs whose blocks share their
// columns in both flat views, from a few thousand blocks to the most the level check allows in
// one slab. The cost should grow with the blocks, not with their square.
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

// `side` x `height` x `side` blocks, spawn at one top corner and finish at the other.
LevelFile Slab(int side, int height) {
  LevelFile level;
  for (int y = 0; y < height; ++y)
    for (int z = 0; z < side; ++z)
      for (int x = 0; x < side; ++x) {
        const bool top = y == height - 1;
        const char* name = top && x == 0 && z == 0 ? "SpawnPoint" : top && x == side - 1 && z == side - 1 ? "Finish" : "Block";
        level.pieces.push_back({name, {x, y, z}});
      }
  return level;
}

void Restart(benchmark::State& state) {
  auto levels = std::make_shared<LevelSet>();
  std::string error;
  if (!LoadLevelSet(nullptr, "", *levels, error)) {
    state.SkipWithError("the shipped levels do not load");
    return;
  }
  (*levels)[0] = Slab(40, static_cast<int>(state.range(0)));
  ResetGameStatics();
  {
    Engine engine;
    engine.scenes().Register("SampleScene", [levels](Scene& s) { BuildGameScene(s, *levels); });
    engine.scenes().Register("MMenu", [](Scene&) {});
    CubeMovement::activeLevel = 0;
    if (!engine.OpenScene("SampleScene")) {
      state.SkipWithError("the game scene did not open");
      return;
    }
    engine.Frame(1.0f / 60);
    if (!ColDetector::colDetector) {
      state.SkipWithError("no level controller");
      return;
    }
    for (auto _ : state) {
      ColDetector::colDetector->StartingSettings();
      engine.Frame(1.0f / 60);  // the old copy goes at the end of the frame
    }
    state.counters["blocks"] = double((*levels)[0].pieces.size());
  }
  ResetGameStatics();
}
// 40 x 40 blocks a layer: 8,000, 32,000 and 128,000 blocks.
BENCHMARK(Restart)->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
