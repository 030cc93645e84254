#pragma once
// The command line of `dimroll`, shared by the headless runner and the window app, and the small
// pieces both need to start: where the player's data lives by default, and a relay that carries
// the engine's sounds and links to whichever backend ends up running the app.
#include <cstdint>
#include <string>

#include "platform/Backend.h"
#include "platform/backends/protocol/Multisampling.h"
#include "platform/services/Input.h"

namespace platform {

class BackendRelay;

struct AppOptions {
  bool headless = false;
  bool help = false;
  float frameTime = 1.0f / 60.0f;  // --dt, seconds per frame
  std::string dataFolder;          // --data; empty: the backend's default folder
  std::string levelsFolder;        // --levels; empty: the built-in level files
  std::string scene = "MMenu";     // --scene, the first scene
  int level = 0;                   // --level, handed to the game scene
  std::uint64_t seed = 0;          // --seed
  int screenWidth = 1080;          // --screen WxH
  int screenHeight = 2340;
  bool screenGiven = false;        // --screen was on the command line (the window takes it as is)
  PixelRect safeArea{0, 0, 1080, 2340};  // --safe-area X,Y,W,H; the whole screen unless given
  std::string scriptFile;                // --script; empty: standard input
  std::string openCode;                  // --open CODE or LINK: a shared level for the game scene
  Multisampling multisampling = Multisampling::Auto;  // --multisampling auto|on|off

  // Set by main, not by the command line: the running backend binds itself here, because the
  // engine (which needs somewhere to send sounds and links) is made before a window backend.
  BackendRelay* relay = nullptr;
};

// The number of levels the game ships; --level takes 0 to kLevelCount - 1.
inline constexpr int kLevelCount = 30;

// Reads argv[1..argc-1]. Every option also takes the form --name=value. Strict: an unknown or
// repeated option, a missing or malformed value, or a stray argument is an error; then `error`
// names the option and what was wrong, and `options` must not be used.
bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error);

// The text of --help.
std::string AppUsage();

// $XDG_DATA_HOME/dimroll (an absolute one), else ~/.local/share/dimroll with the home folder
// from HOME or the system's user list. Empty, with `why` for the player, when there is none.
std::string DefaultUserDataFolder(std::string& why);

// Forwards sounds and links to the bound backend; with none bound, sounds are dropped and links
// fail.
class BackendRelay {
 public:
  // Binds a backend for the binding's lifetime, so a backend that goes away first can never be
  // called afterwards.
  class [[nodiscard]] Binding {
   public:
    Binding(BackendRelay& relay, Backend& backend);
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

   private:
    BackendRelay& relay_;
    Backend* previous_;
  };

  Binding Bind(Backend& backend) { return Binding(*this, backend); }
  bool bound() const { return backend_ != nullptr; }
  void PlaySound(const std::string& clip);
  bool OpenLink(const std::string& url);
  bool ShareText(const std::string& text);

 private:
  Backend* backend_ = nullptr;
};

}  // namespace platform
