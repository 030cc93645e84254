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
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/SdlWindow.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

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
    if (i == 0 || i == frames - 1) {
      std::printf("{\"frame\":%d}\n", i + 1);
      std::fflush(stdout);
    }
  }
  return 0;
}

struct Run {
  double firstFrame = 0;  // seconds from start to the first presented frame
  double frame = 0;       // seconds per frame after the first
  double peakMb = 0;      // peak resident memory, code pages of the program and its libraries included
  double anonPeakMb = 0;  // peak of the anonymous part alone: heap, stacks, buffers (sampled)
  bool ok = false;
  std::string error;
};

// The anonymous resident memory of a running process, in MB; 0 once it is gone.
double AnonymousMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("RssAnon:", 0) == 0) return std::atof(line.c_str() + 8) / 1024.0;
  return 0;
}

// Starts `args` and times its first two lines of output.
Run Time(std::vector<std::string> args, int frames) {
  Run run;
  int out[2];
  if (pipe(out) != 0) {
    run.error = "no pipe";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  close(out[1]);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    close(out[0]);
    run.error = std::string("cannot start ") + argv[0];
    return run;
  }
  std::vector<Clock::time_point> lines;
  std::string text;
  char buffer[4096];
  // The kernel keeps only the peak of all resident memory; the anonymous part's peak is sampled,
  // every 10 ms once the first frame is on screen (so as not to slow the start that is timed),
  // when memory only grows as the game settles.
  pollfd wait{out[0], POLLIN, 0};
  for (;;) {
    const int ready = poll(&wait, 1, lines.empty() ? -1 : 10);
    if (!lines.empty()) run.anonPeakMb = std::max(run.anonPeakMb, AnonymousMb(pid));
    if (ready < 0) break;
    if (ready == 0) continue;
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    const auto now = Clock::now();
    for (ssize_t i = 0; i < got; ++i)
      if (buffer[i] == '\n') lines.push_back(now);
    text.append(buffer, std::size_t(got));
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (lines.size() < 2 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.error = std::string(argv[0]) + " did not run its frames: " + text.substr(0, 200);
    return run;
  }
  run.firstFrame = std::chrono::duration<double>(lines[0] - start).count();
  run.frame = std::chrono::duration<double>(lines[1] - lines[0]).count() / (frames - 1);
  run.peakMb = double(usage.ru_maxrss) / 1024.0;
  run.ok = true;
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A 10 x 3 x 5 slab of blocks as level 00, the cube spawning on a top corner.
std::string WriteSlabLevel() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dimroll_overhead_levels";
  std::filesystem::create_directories(folder);
  std::ofstream file(folder / "00.level");
  for (int i = 0; i < 150; ++i) {
    const int x = i % 10, y = i / 50, z = (i / 10) % 5;
    const char* name = (x == 0 && y == 2 && z == 0) ? "SpawnPoint" : (x == 9 && y == 2 && z == 4) ? "Finish" : "Block";
    file << name << ' ' << x << ' ' << y << ' ' << z << '\n';
  }
  return folder.string();
}

std::string gSelf;  // this program, for the bare window

void GameOverBareWindow(benchmark::State& state, std::string multisampling) {
  const std::string levels = WriteSlabLevel();
  const std::string script = (std::filesystem::temp_directory_path() / "dimroll_overhead_script.txt").string();
  std::ofstream(script) << "step 1\nstep " << kFrames - 1 << "\nquit\n";
  const std::string data = (std::filesystem::temp_directory_path() / "dimroll_overhead_data").string();
  const char* other = std::getenv("DIMROLL_BENCH_GAME");
  std::vector<std::string> game = {other && *other ? other : DIMROLL_EXE, "--data", data, "--levels", levels,
                                   "--scene", "SampleScene", "--level", "0", "--script", script};
  // The automatic choice is the game's default, so a build from before the option runs too.
  if (multisampling != "auto") game.insert(game.end(), {"--multisampling", multisampling});
  const std::vector<std::string> bare = {gSelf, "--bare-window", std::to_string(kFrames), multisampling};

  std::vector<double> gameFrame, bareFrame, gameFirst, bareFirst, gamePeak, barePeak, frameOver, firstOver, memOver,
      gameAnon, bareAnon, anonOver;
  for (auto _ : state) {
    Time(game, kFrames);  // warm-up: shader cache, page cache
    Time(bare, kFrames);
    for (int pair = 0; pair < kPairs; ++pair) {
      const Run b = Time(bare, kFrames);
      const Run g = Time(game, kFrames);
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
