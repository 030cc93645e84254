// dimroll: the game. With --headless it runs with no window and is driven, frame by frame, by
// the automation protocol on standard input (or --script FILE); otherwise it opens the window.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "platform/backends/desktop/DesktopFileSystem.h"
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

  std::ifstream script;
  if (!options.scriptFile.empty()) {
    script.open(options.scriptFile);
    if (!script) return UsageError("--script: can't read " + options.scriptFile);
  }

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
  const std::string defaultDataFolder = platform::DefaultUserDataFolder();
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
  config.dataFolder = !options.dataFolder.empty() ? options.dataFolder
                      : options.headless          ? headless.DefaultDataFolder()
                                                  : defaultDataFolder;
  config.openLink = [&relay](const std::string& url) { return relay.OpenLink(url); };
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

  if (options.headless) {
    platform::AutomationProtocol protocol(engine, headless, headless, options.frameTime);
    return protocol.Run(script.is_open() ? static_cast<std::istream&>(script) : std::cin, std::cout);
  }
#if defined(__EMSCRIPTEN__)
  return platform::RunWebApp(engine, options);
#elif defined(DIMROLL_HAVE_SDL)
  // Found in the window backend's namespace or the global one, wherever it declares it.
  return RunSdlApp(engine, options);
#else
  return kUsageError;  // unreachable: refused above
#endif
}
