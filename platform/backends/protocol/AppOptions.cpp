#include "platform/backends/protocol/AppOptions.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <set>
#include <unistd.h>
#include <string_view>
#include <vector>

#include "platform/backends/protocol/NumberText.h"
#include "platform/backends/protocol/ProtocolLimits.h"
#include "platform/services/TextExcerpt.h"

namespace platform {

namespace {

// Larger than any screen the game will meet; keeps the pixel arithmetic far from overflow.
constexpr int kMaxScreenSide = 16384;
// The smallest safe area the screens can be laid out in (tests/game/SafeArea_test.cpp lays
// every screen out in it): nearly the whole width, and the height of a 16:9 phone.
constexpr double kMinSafeWidthShare = 0.95;
constexpr double kMinSafeHeightPerWidth = 16.0 / 9.0;

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

struct OptionRule {
  std::string_view name;
  bool takesValue;
};

constexpr OptionRule kOptions[] = {
    {"--headless", false}, {"--help", false},     {"--dt", true},     {"--data", true},
    {"--levels", true},    {"--scene", true},     {"--level", true},  {"--seed", true},
    {"--screen", true},    {"--safe-area", true}, {"--script", true}, {"--multisampling", true},
    {"--open", true},
};

const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& rule : kOptions)
    if (rule.name == name) return &rule;
  return nullptr;
}

std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

bool Apply(std::string_view name, const std::string& value, AppOptions& o, bool& safeAreaGiven,
           std::string& error) {
  const std::string opt(name);
  if (name == "--headless") {
    o.headless = true;
  } else if (name == "--help") {
    o.help = true;
  } else if (name == "--dt") {
    double dt = 0;
    // A frame of no time would make `wait` run for ever; a negative one would run time back.
    if (!ParseReal(value, dt) || dt <= 0 || static_cast<float>(dt) <= 0 ||
        !std::isfinite(static_cast<float>(dt)))
      return Fail(error, opt + ": bad number '" + Excerpt(value) + "' (seconds per frame, above 0)");
    // Frames so short that a second of game time takes more frames than one command may run
    // would leave every wait of the game out of reach.
    if (static_cast<double>(static_cast<float>(dt)) < kMinFrameTime)
      return Fail(error, opt + ": " + Excerpt(value) + " is below the limit of " + NumberText(kMinFrameTime) +
                             " s (a second of game time may take at most " +
                             std::to_string(kMaxFramesPerCommand) + " frames)");
    o.frameTime = static_cast<float>(dt);
  } else if (name == "--data" || name == "--levels" || name == "--scene" || name == "--script" ||
             name == "--open") {
    if (value.empty()) return Fail(error, opt + ": needs a non-empty value");
    if (name == "--open") o.openCode = value;  // read by the game, which knows what a code holds
    if (name == "--data") o.dataFolder = value;
    if (name == "--levels") o.levelsFolder = value;
    if (name == "--scene") o.scene = value;
    if (name == "--script") o.scriptFile = value;
  } else if (name == "--level") {
    int level = 0;
    if (!ParseInteger(value, level))
      return Fail(error, opt + ": bad number '" + Excerpt(value) + "' (a whole number)");
    // The game keeps per-level tables of exactly kLevelCount entries; any other index would
    // read past them.
    if (level < 0 || level >= kLevelCount)
      return Fail(error,
                  opt + ": " + Excerpt(value) + " is not a level (0 to " + std::to_string(kLevelCount - 1) + ")");
    o.level = level;
  } else if (name == "--seed") {
    if (!ParseInteger(value, o.seed))
      return Fail(error, opt + ": bad number '" + Excerpt(value) + "' (a whole number from 0 to " +
                             std::to_string(UINT64_MAX) + ")");
  } else if (name == "--screen") {
    const auto parts = Split(value, 'x');
    int w = 0, h = 0;
    if (parts.size() != 2 || !ParseInteger(parts[0], w) || !ParseInteger(parts[1], h))
      return Fail(error, opt + ": bad size '" + Excerpt(value) + "' (expected WxH, e.g. 1080x2340)");
    if (w <= 0 || h <= 0 || w > kMaxScreenSide || h > kMaxScreenSide)
      return Fail(error, opt + ": " + Excerpt(value) + " is out of range (1 to " + std::to_string(kMaxScreenSide) +
                             " pixels a side)");
    o.screenWidth = w;
    o.screenHeight = h;
    o.screenGiven = true;
  } else if (name == "--safe-area") {
    const auto parts = Split(value, ',');
    double v[4] = {};
    bool ok = parts.size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) ok = ParseReal(parts[i], v[i]);
    if (!ok) return Fail(error, opt + ": bad rectangle '" + Excerpt(value) + "' (expected X,Y,W,H in pixels)");
    if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0)
      return Fail(error, opt + ": " + Excerpt(value) + " needs X and Y of 0 or more and W and H above 0");
    o.safeArea = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                  static_cast<float>(v[3])};
    safeAreaGiven = true;
  } else if (name == "--multisampling") {
    if (value == "auto")
      o.multisampling = Multisampling::Auto;
    else if (value == "on")
      o.multisampling = Multisampling::On;
    else if (value == "off")
      o.multisampling = Multisampling::Off;
    else
      return Fail(error, opt + ": '" + value + "' is not one of auto, on, off");
  }
  return true;
}

}  // namespace

bool ParseAppOptions(int argc, const char* const* argv, AppOptions& options, std::string& error) {
  AppOptions o;
  std::set<std::string, std::less<>> seen;
  bool safeAreaGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "-h") {
      o.help = true;
      continue;
    }
    if (arg.size() < 3 || arg.substr(0, 2) != "--")
      return Fail(error, "unexpected argument '" + std::string(arg) + "'");
    const std::size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    const OptionRule* rule = FindOption(name);
    if (!rule) return Fail(error, "unknown option '" + std::string(name) + "'");
    if (!seen.insert(std::string(name)).second) return Fail(error, std::string(name) + ": given twice");
    std::string value;
    if (rule->takesValue) {
      if (eq != std::string_view::npos) {
        value = std::string(arg.substr(eq + 1));
      } else if (i + 1 < argc && argv[i + 1]) {
        value = argv[++i];
      } else {
        return Fail(error, std::string(name) + ": needs a value");
      }
    } else if (eq != std::string_view::npos) {
      return Fail(error, std::string(name) + ": takes no value");
    }
    if (!Apply(name, value, o, safeAreaGiven, error)) return false;
  }
  if (!o.openCode.empty()) {
    // A shared level is played in the game scene, on its own: no other first scene or level.
    if (seen.count("--scene") && o.scene != "SampleScene")
      return Fail(error,
                  "--open: the level opens in the game scene SampleScene, not '" + Excerpt(o.scene) + "'");
    if (seen.count("--level"))
      return Fail(error, "--open: a shared level is played on its own; drop --level");
    o.scene = "SampleScene";
  }
  if (!safeAreaGiven) {
    o.safeArea = {0, 0, static_cast<float>(o.screenWidth), static_cast<float>(o.screenHeight)};
  } else {
    // Checked once every option is read, so that --safe-area may come before --screen.
    const PixelRect& s = o.safeArea;
    if (static_cast<double>(s.x) + s.width > o.screenWidth ||
        static_cast<double>(s.y) + s.height > o.screenHeight)
      return Fail(error, "--safe-area: the rectangle reaches outside the " + std::to_string(o.screenWidth) +
                             "x" + std::to_string(o.screenHeight) + " screen");
    // The screens are laid out across the screen's width; they need nearly all of it, and at
    // least the height of a 16:9 phone of that width, or controls overlap and leave the screen.
    const double minWidth = std::ceil(kMinSafeWidthShare * o.screenWidth);
    const double minHeight = std::ceil(kMinSafeHeightPerWidth * o.screenWidth);
    if (s.width < minWidth || s.height < minHeight)
      return Fail(error, "--safe-area: " + NumberText(s.width) + "x" + NumberText(s.height) +
                             " is too small to lay the screens out (at least " + NumberText(minWidth) + "x" +
                             NumberText(minHeight) + " on a screen " + std::to_string(o.screenWidth) +
                             " wide: 95% of its width, and 16:9 of it high)");
  }
  options = o;
  return true;
}

std::string AppUsage() {
  return "usage: dimroll [options]\n"
         "\n"
         "  --headless          run with no window; commands come from standard input or --script\n"
         "  --script FILE       read automation commands from FILE\n"
         "  --dt S              frame time in seconds (default 1/60, at least 1e-07)\n"
         "  --data DIR          folder of the saved progress (default $XDG_DATA_HOME/dimroll, else\n"
         "                      ~/.local/share/dimroll)\n"
         "  --levels DIR        use DIR/NN.level instead of a built-in level where it exists\n"
         "  --scene NAME        first scene (default MMenu)\n"
         "  --level N           level index handed to the game scene (0 to 29, default 0)\n"
         "  --open CODE         play the shared level of CODE (or of a link ending in #level=CODE)\n"
         "                      in the game scene\n"
         "  --seed N            random seed (default 0)\n"
         "  --screen WxH        screen size in pixels (default 1080x2340); given, it is also the\n"
         "                      window's frame (without it the window opens at 540x1170 points)\n"
         "  --safe-area X,Y,W,H safe area in pixels, from the lower left (default the whole screen)\n"
         "  --multisampling M   smooth block edges by multisampling: auto (on a GPU, not on a\n"
         "                      software renderer), on or off (default auto)\n"
         "  --help              show this text\n";
}

std::string DefaultUserDataFolder(std::string& why) {
  // The XDG rules ignore a relative XDG_DATA_HOME; the home folder comes from HOME, else from the
  // user's entry in the system's user list.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/dimroll";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/dimroll";
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
    return std::string(user->pw_dir) + "/.local/share/dimroll";
  // Never the working folder, which is wherever the game happened to be started.
  why = "there is no home folder to keep it in (HOME is not set); --data names a folder";
  return {};
}

BackendRelay::Binding::Binding(BackendRelay& relay, Backend& backend)
    : relay_(relay), previous_(relay.backend_) {
  relay_.backend_ = &backend;
}

BackendRelay::Binding::~Binding() { relay_.backend_ = previous_; }

void BackendRelay::PlaySound(const std::string& clip) {
  if (backend_) backend_->PlaySound(clip);
}

bool BackendRelay::OpenLink(const std::string& url) { return backend_ && backend_->OpenLink(url); }

bool BackendRelay::ShareText(const std::string& text) { return backend_ && backend_->ShareText(text); }

}  // namespace platform
