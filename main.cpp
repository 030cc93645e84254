// dimroll: the game. With --headless it runs with no window and is driven, frame by frame, by
// the automation protocol on standard input (or --script FILE); otherwise it opens the window.
#include <cstdlib>
#include <memory>
#include <iostream>
#include <optional>
#include <string>

#include "platform/backends/desktop/CommandInput.h"
#include "platform/backends/desktop/DesktopFileSystem.h"
#include "platform/backends/desktop/StopSignals.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/protocol/AppOptions.h"
#include "platform/backends/protocol/AutomationProtocol.h"
#include "platform/objects/Engine.h"
#include "scenes/GameScenes.h"

#ifdef DIMROLL_HAVE_SDL
#include "platform/backends/sdl/SdlApp.h"
#endif
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/WebApp.h"
#include "platform/backends/web/WebBackend.h"
#include "platform/backends/web/WebStorage.h"
#endif

namespace {

// Bad usage, as opposed to a failure while running.
constexpr int kUsageError = 2;
constexpr int kStartFailure = 1;

int UsageError(const std::string& message) {
  std::cerr << "dimroll: " << message << "\n(dimroll --help lists the options)\n";
  return kUsageError;
}

std::string SceneList(platform::Engine& engine) {
  std::string list;
  for (const std::string& name : engine.scenes().Names()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

#ifndef __EMSCRIPTEN__
// The last save of the run, whatever ended it: a run whose progress was not kept ends with a
// status that says so, and with why on standard error.
int FinishRun(platform::Engine& engine, int status) {
  if (!engine.store().Flush()) {
    std::cerr << "dimroll: this run's progress was not saved. " << engine.store().Notice() << '\n';
    if (status == 0) status = platform::AutomationProtocol::kNotKept;
  }
  platform::desktop::EndByStopSignal();
  return status;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  platform::AppOptions options;
  std::string error;
  if (!platform::ParseAppOptions(argc, argv, options, error)) return UsageError(error);
  if (options.help) {
    std::cout << platform::AppUsage();
    return 0;
  }
#if defined(__EMSCRIPTEN__)
  if (options.headless) return UsageError("--headless is for the desktop program; the page always draws");
#elif !defined(DIMROLL_HAVE_SDL)
  if (!options.headless) {
    std::cerr << "this build has no window backend; use --headless\n";
    return kUsageError;
  }
#endif

#ifndef __EMSCRIPTEN__
  // Told to stop (INT, TERM, HUP), the game saves and quits; a closed answer pipe stops nothing.
  platform::desktop::HandleStopSignals();
  std::unique_ptr<platform::desktop::CommandInput> commands;
  if (options.headless) {
    commands = options.scriptFile.empty() ? platform::desktop::CommandInput::StandardInput()
                                          : platform::desktop::CommandInput::Open(options.scriptFile, error);
    if (!commands) return UsageError("--script: " + error);
  }
#endif

  // The engine is made before the backend that runs it (a window backend needs the engine to
  // draw), so its sounds and links go through the relay to whichever backend binds itself.
  platform::BackendRelay relay;
  options.relay = &relay;
  platform::HeadlessBackend headless;
#ifdef __EMSCRIPTEN__
  // In the page the saved settings live in the browser's local storage.
  platform::web::WebStorage files;
  const std::string defaultDataFolder = platform::web::WebBackend::kDataFolder;
#else
  platform::DesktopFileSystem files;
  std::string noDataFolder;
  const std::string defaultDataFolder = platform::DefaultUserDataFolder(noDataFolder);
#endif
  // Bound before the engine exists, so that a sound of the first scene's start is counted too.
  std::optional<platform::BackendRelay::Binding> headlessBinding;
  if (options.headless) headlessBinding.emplace(relay, headless);

  platform::EngineConfig config;
  config.seed = options.seed;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  config.safeArea = options.safeArea;
  // The store page the pause menu's rate control opens is the one of this identifier.
  if (const char* id = std::getenv("DIMROLL_PACKAGE_ID"); id && *id) config.packageIdentifier = id;
  config.files = options.headless ? &headless.Files() : &files;
  config.dataFolder = !options.dataFolder.empty() ? options.dataFolder : defaultDataFolder;
#ifndef __EMSCRIPTEN__
  if (options.dataFolder.empty() && defaultDataFolder.empty()) config.dataFolderProblem = noDataFolder;
#endif
  config.openLink = [&relay](const std::string& url) { return relay.OpenLink(url); };
  config.shareText = [&relay](const std::string& text) { return relay.ShareText(text); };
#ifdef __EMSCRIPTEN__
  config.pageAddress = platform::web::WebBackend::PageAddress();
#else
  config.pageAddress = DIMROLL_SHARE_PAGE;  // where the browser build is served, if it is
#endif
  config.playSound = [&relay](const std::string& clip) { relay.PlaySound(clip); };
  // Standard output belongs to the protocol's answers; the development log goes to standard error.
  config.logSink = [](const std::string& line) { std::cerr << line << '\n'; };
  platform::Engine engine(config);

  GameOptions game;
  game.levelsDir = options.levelsFolder;
  game.level = options.level;
  game.openCode = options.openCode;
  if (!RegisterGameScenes(engine, game, error)) {
    std::cerr << "dimroll: " << error << '\n';
    return kStartFailure;
  }
  if (!engine.scenes().Has(options.scene))
    return UsageError("--scene: no scene named '" + options.scene + "' (scenes: " + SceneList(engine) + ")");
  engine.OpenScene(options.scene);
#ifndef __EMSCRIPTEN__
  // Where the progress goes, for whoever looks for it (the folder follows the XDG rules).
  if (engine.store().Notice().empty())
    engine.log().Write("Saved settings are kept in " + config.dataFolder + "/" + platform::kSettingsFileName);
#endif

#if defined(__EMSCRIPTEN__)
  return platform::RunWebApp(engine, options);
#else
  if (options.headless) {
    platform::AutomationProtocol::Hooks hooks;
    hooks.stopRequested = [] { return platform::desktop::StopSignal() != 0; };
    platform::AutomationProtocol protocol(engine, headless, headless, options.frameTime, hooks);
    int status = protocol.Run(commands->stream(), std::cout);
    if (!commands->error().empty()) {
      std::cerr << "dimroll: reading the commands failed: " << commands->error() << '\n';
      if (status == 0) status = kStartFailure;
    }
    return FinishRun(engine, status);
  }
#if defined(DIMROLL_HAVE_SDL)
  // Found in the window backend's namespace or the global one, wherever it declares it.
  return FinishRun(engine, RunSdlApp(engine, options));
#else
  return kUsageError;  // unreachable: refused above
#endif
#endif
}
