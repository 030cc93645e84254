// The window backend's costs: CPU time per frame of the game's update plus draw submission on
// the largest level, draw calls per frame against the number of blocks, and the time from
// process start to the first presented frame (with the process's peak memory). Frames are drawn
// by whatever GL the machine has (Mesa's software renderer under SDL's offscreen driver here);
// the GPU's own work is waited for outside the timed part, so the times are the CPU's.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/gles/DrawList.h"
#include "platform/backends/gles/RenderTarget.h"
#include "platform/backends/gles/Renderer.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelLibrary.h"

extern char** environ;

namespace {

using namespace platform;

constexpr int kWidth = 540;
constexpr int kHeight = 1170;

struct Gl {
  std::unique_ptr<sdl::SdlWindow> window;
  std::unique_ptr<gles::Renderer> renderer;
  std::unique_ptr<gles::RenderTarget> target;
  std::string error;
  static Gl& Get() {
    static Gl gl = [] {
      Gl g;
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      sdl::WindowOptions options;
      options.hidden = true;
      g.window = sdl::SdlWindow::Open(options, g.error);
      if (g.window) g.renderer = gles::Renderer::Create(nullptr);
      if (g.renderer) g.target = std::make_unique<gles::RenderTarget>(kWidth, kHeight);
      return g;
    }();
    return gl;
  }
};

// The level with the most pieces among the game's thirty.
int LargestLevel() {
  LevelSet levels;
  std::string error;
  if (!LoadLevelSet(nullptr, "", levels, error)) return 0;
  int best = 0;
  for (int i = 0; i < kLevelCount; ++i)
    if (levels[std::size_t(i)].pieces.size() > levels[std::size_t(best)].pieces.size()) best = i;
  return best;
}

// The game scene of the largest level, run past its opening so the view has settled.
std::unique_ptr<Engine> OpenLargestLevel() {
  ResetGameStatics();
  EngineConfig config;
  config.screenWidth = kWidth;
  config.screenHeight = kHeight;
  config.safeArea = {0, 0, float(kWidth), float(kHeight)};
  auto engine = std::make_unique<Engine>(config);
  GameOptions options;
  options.level = LargestLevel();
  std::string error;
  if (!RegisterGameScenes(*engine, options, error) || !engine->OpenScene("SampleScene")) return nullptr;
  for (int i = 0; i < 150; ++i) engine->Frame(1.0f / 60);
  return engine;
}

void GameFrame(benchmark::State& state) {
  Gl& gl = Gl::Get();
  if (!gl.target) {
    state.SkipWithError(("no GL context: " + gl.error).c_str());
    return;
  }
  auto engine = OpenLargestLevel();
  if (!engine) {
    state.SkipWithError("the game scene did not open");
    return;
  }
  gles::FrameStats stats;
  for (auto _ : state) {
    engine->Frame(1.0f / 60);
    stats = gl.renderer->Draw(*engine, gl.target->framebuffer(), kWidth, kHeight);
    state.PauseTiming();
    glFinish();  // the software GPU's own work, outside the measured time
    state.ResumeTiming();
  }
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["level"] = LargestLevel();
  engine.reset();
  ResetGameStatics();
}
BENCHMARK(GameFrame)->Unit(benchmark::kMicrosecond);

void GameUpdateOnly(benchmark::State& state) {
  auto engine = OpenLargestLevel();
  if (!engine) {
    state.SkipWithError("the game scene did not open");
    return;
  }
  for (auto _ : state) engine->Frame(1.0f / 60);
  engine.reset();
  ResetGameStatics();
}
BENCHMARK(GameUpdateOnly)->Unit(benchmark::kMicrosecond);

// The renderer's own work on the CPU before any GL call: walking the tree into batches.
void GameDrawListOnly(benchmark::State& state) {
  auto engine = OpenLargestLevel();
  if (!engine) {
    state.SkipWithError("the game scene did not open");
    return;
  }
  std::size_t instances = 0;
  for (auto _ : state) {
    const gles::DrawList list = gles::CollectDrawList(*engine);
    instances = list.instanceCount;
    benchmark::DoNotOptimize(instances);
  }
  state.counters["instances"] = double(instances);
  engine.reset();
  ResetGameStatics();
}
BENCHMARK(GameDrawListOnly)->Unit(benchmark::kMicrosecond);

// A made-up level of `n` blocks (a tenth of them hollow), the player and the sun.
void DrawCallsByBlockCount(benchmark::State& state) {
  Gl& gl = Gl::Get();
  if (!gl.target) {
    state.SkipWithError(("no GL context: " + gl.error).c_str());
    return;
  }
  const int n = int(state.range(0));
  Engine engine;
  engine.input().screenWidth = kWidth;
  engine.input().screenHeight = kHeight;
  engine.scenes().Register("Blocks", [n](Scene& s) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({4, 18, -22});
    cam->transform().SetRotation(QuatFromEuler({35, -10, 0}));
    cam->AddComponent<Camera>()->fieldOfView = 40;
    auto block = std::make_shared<Material>("block");
    auto hollow = std::make_shared<Material>("hollow", Color{1, 1, 1, 0.35f});
    for (int i = 0; i < n; ++i) {
      GameObject* o = s.CreateObject("Block");
      o->transform().SetPosition({float(i % 16), float(i / 256), float((i / 16) % 16)});
      o->AddComponent<MeshRenderer>(i % 10 == 0 ? hollow : block);
    }
    GameObject* player = s.CreateObject("Player");
    player->transform().SetPosition({0, 8, 0});
    player->AddComponent<MeshRenderer>(std::make_shared<Material>("player", Color{1, 0.3f, 0.3f, 1}));
    GameObject* sun = s.CreateObject("Sun");
    sun->transform().SetRotation(QuatFromEuler({50, -30, 0}));
    sun->AddComponent<Light>()->shadowStrength = 0.5f;
  });
  engine.OpenScene("Blocks");
  engine.Frame(1.0f / 60);
  gles::FrameStats stats;
  for (auto _ : state) {
    stats = gl.renderer->Draw(engine, gl.target->framebuffer(), kWidth, kHeight);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["blocks"] = n;
}
BENCHMARK(DrawCallsByBlockCount)->Arg(16)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);

// From starting the process to the first frame on screen, reported by the app itself on
// standard error; the child's peak resident memory comes from the kernel when it ends.
void StartToFirstFrame(benchmark::State& state, std::vector<std::string> extra) {
  const std::string script = "/tmp/dimroll_bench_first_frame.txt";
  std::ofstream(script) << "step 1\nquit\n";
  const std::string data = "/tmp/dimroll_bench_data";
  long peakKb = 0;
  for (auto _ : state) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args = {DIMROLL_EXE, "--data", data, "--script", script};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                    "DIMROLL_REPORT_FIRST_FRAME=1"};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, DIMROLL_EXE, &actions, nullptr, argv.data(), envp.data());
    close(pipeFds[1]);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      close(pipeFds[0]);
      state.SkipWithError("dimroll did not start");
      return;
    }
    std::string err;
    bool seen = false;
    double seconds = 0;
    char buffer[4096];
    while (!seen) {
      const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      err.append(buffer, std::size_t(got));
      if (err.find("first frame presented") != std::string::npos) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seen = true;
      }
    }
    while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    peakKb = std::max(peakKb, usage.ru_maxrss);
    if (!seen) {
      state.SkipWithError(("no frame was presented: " + err).c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["peakRssMB"] = double(peakKb) / 1024.0;
}
BENCHMARK_CAPTURE(StartToFirstFrame, Menu, std::vector<std::string>{})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToFirstFrame, LargestLevel,
                  std::vector<std::string>{"--scene", "SampleScene", "--level", std::to_string(LargestLevel())})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
