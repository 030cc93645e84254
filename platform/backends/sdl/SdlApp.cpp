#include "platform/backends/sdl/SdlApp.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <iostream>
#include <optional>

#include "platform/backends/desktop/CommandInput.h"
#include "platform/backends/desktop/StopSignals.h"
#include "platform/backends/protocol/AutomationProtocol.h"
#include "platform/backends/sdl/SdlBackend.h"

namespace platform {

namespace {

// A frame that took longer than this (a stall, a dragged window) is counted as this long, so the
// game steps over it instead of leaping.
constexpr float kLongestFrame = 0.1f;

// The store lives in SDL's folder for the app unless --data named one. The engine opened it
// before the window existed; where SDL's folder is another one (not so on Linux, where both are
// the XDG data folder), it is opened again there and the first scene is built anew, all before
// the first frame, so nothing the game did is lost.
void UsePreferredDataFolder(Engine& engine, sdl::SdlBackend& backend, const AppOptions& options) {
  if (!options.dataFolder.empty() || !engine.config().files) return;
  const std::string preferred = backend.DefaultDataFolder();
  if (preferred.empty() || preferred == engine.config().dataFolder) return;
  // The same file name the engine gives the store in its own folder.
  engine.store().Open(engine.config().files, preferred + "/" + kSettingsFileName,
                      [&engine](const std::string& line) { engine.log().Write(line); });
  const std::string scene = engine.ActiveSceneName();
  if (!scene.empty()) engine.OpenScene(scene);
}

int RunScript(Engine& engine, sdl::SdlBackend& backend, const AppOptions& options) {
  std::string error;
  const std::unique_ptr<desktop::CommandInput> script = desktop::CommandInput::Open(options.scriptFile, error);
  if (!script) {
    std::cerr << "dimroll: --script: " << error << '\n';
    return 2;
  }
  AutomationProtocol::Hooks hooks;
  hooks.stopRequested = [] { return desktop::StopSignal() != 0; };
  hooks.runFrame = [&] {
    backend.GatherInput(engine.input());
    engine.Frame(options.frameTime);
    backend.Present(engine);
  };
  // The picture is taken at once, from the state the script has reached, so the answer can say
  // whether the file was written.
  hooks.screenshot = [&](const std::string& path, std::string& error) {
    if (!backend.Screenshot(path, error)) return false;
    backend.Redraw(engine);
    error = backend.lastScreenshotError();
    return error.empty();
  };
  AutomationProtocol protocol(engine, backend, backend, options.frameTime, hooks);
  const int status = protocol.Run(script->stream(), std::cout);
  if (!script->error().empty()) {
    std::cerr << "dimroll: --script: reading " << options.scriptFile << " failed: " << script->error() << '\n';
    return status == 0 ? 1 : status;
  }
  return status;
}

int RunInteractive(Engine& engine, sdl::SdlBackend& backend) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool first = true;
  while (!backend.quitRequested() && desktop::StopSignal() == 0) {
    backend.GatherInput(engine.input());
    if (backend.quitRequested()) break;
    const auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // The first frame has no frame before it: give it the length of a nominal frame.
    if (first || !(dt > 0)) dt = 1.0f / 60.0f;
    first = false;
    engine.Frame(std::min(dt, kLongestFrame));
    backend.Present(engine);
    backend.Pace(engine.time());
  }
  return 0;
}

// For the start-up benchmark: one line on standard error when the first frame is on screen.
void ReportFirstFrame(sdl::SdlBackend& backend) {
  const char* wanted = std::getenv("DIMROLL_REPORT_FIRST_FRAME");
  if (!wanted || !*wanted) return;
  backend.OnFirstPresent([] { std::cerr << "dimroll: first frame presented" << std::endl; });
}

}  // namespace

int RunSdlApp(Engine& engine, const AppOptions& options) {
  sdl::SdlBackendOptions backendOptions;
  if (options.screenGiven) {
    // The frame asked for, pixel for pixel (screenshots too), on a display of any density.
    backendOptions.window.width = options.screenWidth;
    backendOptions.window.height = options.screenHeight;
    backendOptions.window.sizeInPixels = true;
  } else {
    // Half the reference phone in window points: its 1080 x 2340 pixels on a double-density
    // display, and a window that fits an ordinary desktop on a single one.
    backendOptions.window.width = options.screenWidth / 2;
    backendOptions.window.height = options.screenHeight / 2;
  }
  backendOptions.window.multisampling = options.multisampling;
  backendOptions.referenceScreen = {options.screenWidth, options.screenHeight};
  backendOptions.safeArea = options.safeArea;
  // Beside the saved settings: a start with the same driver then loads the shaders it built.
  if (!engine.config().dataFolder.empty()) backendOptions.programFolder = engine.config().dataFolder + "/programs";

  std::string error;
  auto log = [&engine](const std::string& line) { engine.log().Write(line); };
  std::unique_ptr<sdl::SdlBackend> backend = sdl::SdlBackend::Create(backendOptions, log, error);
  if (!backend) {
    std::cerr << "dimroll: " << error << "\n(dimroll --headless runs without a window)\n";
    return 1;
  }
  std::optional<BackendRelay::Binding> binding;
  if (options.relay) binding.emplace(*options.relay, *backend);
  ReportFirstFrame(*backend);
  UsePreferredDataFolder(engine, *backend, options);

  // The interface is laid out for the window from the very first frame.
  backend->GatherInput(engine.input());
  // The last save is the caller's, after the window is gone.
  return options.scriptFile.empty() ? RunInteractive(engine, *backend) : RunScript(engine, *backend, options);
}

}  // namespace platform
