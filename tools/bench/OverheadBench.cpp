// What the game costs over the bare platform, in one run: the game on a 150-block slab (the size
// of the side-by-side scene) and an empty window with the same GL context, each started as its own
// process in turn, several times, on whatever display the run has (an X server, or SDL's offscreen
// driver). For each: the time from starting the process to its first presented frame, the time of
// one frame once running, and the process's peak resident memory; then the game's overhead over
// the empty window. Medians of the pairs; the machine may be busy, so runs alternate.
//
//   overhead_bench                         the benchmarks (Google Benchmark's own options apply)
//   overhead_bench --bare-window N [MODE]  the empty window itself: N frames cleared and swapped
//   DIMROLL_BENCH_GAME=PATH overhead_bench another build of the game (an older one, to compare)
//
// Both processes answer one line on standard output after their first presented frame and one
// after the last, which is how the frames are timed from outside without any clock of theirs.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/SdlWindow.h"
#include "tools/bench/ChildRun.h"
#include "tools/bench/SlabGame.h"

namespace {

using bench::Median;

constexpr int kFrames = 600;
constexpr int kPairs = 5;

// The window the game opens for its default screen, with the same context and multisampling.
int RunBareWindow(int frames, const std::string& mode) {
  platform::sdl::WindowOptions options;
  options.multisampling = mode == "on"    ? platform::Multisampling::On
                          : mode == "off" ? platform::Multisampling::Off
                                          : platform::Multisampling::Auto;
  std::string error;
  auto window = platform::sdl::SdlWindow::Open(options, error);
  if (!window) {
    std::fprintf(stderr, "bare window: %s\n", error.c_str());
    return 1;
  }
  for (int i = 0; i < frames; ++i) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    const glm::ivec2 size = window->DrawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.6f, 0.75f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window->Swap();
    if (i == 0) {
      std::printf("{\"frame\":1,\"drawn\":[%d,%d]}\n", size.x, size.y);
      std::fflush(stdout);
    } else if (i == frames - 1) {
      std::printf("{\"frame\":%d}\n", i + 1);
      std::fflush(stdout);
    }
  }
  return 0;
}

std::string gSelf;  // this program, for the bare window

void GameOverBareWindow(benchmark::State& state, std::string multisampling) {
  const char* other = std::getenv("DIMROLL_BENCH_GAME");
  bench::Launch game{bench::SlabGameCommand(other && *other ? other : DIMROLL_EXE,
                                            std::filesystem::temp_directory_path() / "dimroll_overhead",
                                            bench::FramesScript(kFrames)),
                     {"SDL_AUDIODRIVER=dummy"}, {}, 0};
  // The automatic choice is the game's default, so a build from before the option runs too.
  if (multisampling != "auto") game.args.insert(game.args.end(), {"--multisampling", multisampling});
  const bench::Launch bare{
      {gSelf, "--bare-window", std::to_string(kFrames), multisampling}, {"SDL_AUDIODRIVER=dummy"}, {}, 0};

  std::vector<double> gameFrame, bareFrame, gameFirst, bareFirst, gamePeak, barePeak, frameOver, firstOver, memOver,
      gameAnon, bareAnon, anonOver;
  for (auto _ : state) {
    bench::TimeFrames(game);  // warm-up: shader cache, page cache
    bench::TimeFrames(bare);
    for (int pair = 0; pair < kPairs; ++pair) {
      const bench::Run b = bench::TimeFrames(bare);
      const bench::Run g = bench::TimeFrames(game);
      if (!b.ok || !g.ok) {
        state.SkipWithError((b.ok ? g.error : b.error).c_str());
        return;
      }
      gameFrame.push_back(g.frame);
      bareFrame.push_back(b.frame);
      gameFirst.push_back(g.firstFrame);
      bareFirst.push_back(b.firstFrame);
      gamePeak.push_back(g.peakMb);
      barePeak.push_back(b.peakMb);
      frameOver.push_back(g.frame - b.frame);
      firstOver.push_back(g.firstFrame - b.firstFrame);
      memOver.push_back(g.peakMb - b.peakMb);
      gameAnon.push_back(g.anonPeakMb);
      bareAnon.push_back(b.anonPeakMb);
      anonOver.push_back(g.anonPeakMb - b.anonPeakMb);
    }
    state.SetIterationTime(Median(gameFrame));
  }
  state.counters["frameMs"] = Median(gameFrame) * 1e3;
  state.counters["bareFrameMs"] = Median(bareFrame) * 1e3;
  state.counters["overFrameMs"] = Median(frameOver) * 1e3;
  state.counters["firstFrameMs"] = Median(gameFirst) * 1e3;
  state.counters["bareFirstFrameMs"] = Median(bareFirst) * 1e3;
  state.counters["overFirstFrameMs"] = Median(firstOver) * 1e3;
  state.counters["peakMB"] = Median(gamePeak);
  state.counters["barePeakMB"] = Median(barePeak);
  state.counters["privateMB"] = Median(memOver);
  state.counters["anonPeakMB"] = Median(gameAnon);
  state.counters["bareAnonPeakMB"] = Median(bareAnon);
  state.counters["anonOverMB"] = Median(anonOver);
}
BENCHMARK_CAPTURE(GameOverBareWindow, Slab150, std::string("auto"))
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameOverBareWindow, Slab150Multisampled, std::string("on"))
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--bare-window") == 0)
    return RunBareWindow(std::max(std::atoi(argv[2]), 2), argc >= 4 ? argv[3] : "auto");
  gSelf = std::filesystem::canonical("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
