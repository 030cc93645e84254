/*
 * Prepares runs of the game on a generated level and finds the window size that yields a wanted
 * picture size. SlabGameCommand writes the level and script to disk and returns the arguments that
 * point at them. ScreenThatDraws launches such a command, measures the screenshot it leaves, and
 * corrects its request once.
 */
#include "tools/bench/SlabGame.h"

#include <array>
#include <cstring>
#include <fstream>

#include "tools/bench/ChildRun.h"

namespace bench {

namespace {

// A PNG file's width and height, from its header; (0, 0) when it is none.
std::array<int, 2> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  // A missing file or one under 24 bytes fails the read. In a PNG, the width and height follow the
  // signature and the first chunk's length and type, at bytes 16 and 20.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header + 1, "PNG", 3) != 0)
    return {0, 0};
  // PNG stores numbers with the high byte first: 0, 0, 5, 0 is 5 << 8 = 1280.
  auto be32 = [&](int at) {
    return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 | int(header[at + 3]);
  };
  return {be32(16), be32(20)};
}

}  // namespace

std::vector<std::string> SlabGameCommand(const std::string& game, const std::filesystem::path& folder,
                                         const std::string& script) {
  const std::filesystem::path levels = folder / "levels";
  std::filesystem::create_directories(levels);
  {
    // Level 00, the cube spawning on a top corner.
    std::ofstream level(levels / "00.level");
    // x runs fastest, then z, then y, with 50 blocks to a layer. So i = 100 is (0, 2, 0), the
    // spawn point, and i = 149 is (9, 2, 4), the finish.
    for (int i = 0; i < 150; ++i) {
      const int x = i % 10, y = i / 50, z = (i / 10) % 5;
      const char* name = (x == 0 && y == 2 && z == 0)   ? "SpawnPoint"
                         : (x == 9 && y == 2 && z == 4) ? "Finish"
                                                        : "Block";
      level << name << ' ' << x << ' ' << y << ' ' << z << '\n';
    }
  }
  const std::filesystem::path file = folder / "script.txt";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the command is returned.
  std::ofstream(file) << script;
  return {game,          "--data",        (folder / "data").string(),
          "--levels",    levels.string(), "--scene",
          "SampleScene", "--level",       "0",
          "--script",    file.string()};
}

// Each step is answered with a line holding the frame's number.
std::string FramesScript(int frames) { return "step 1\nstep " + std::to_string(frames - 1) + "\nquit\n"; }

std::optional<std::string> ScreenThatDraws(const std::string& game, const std::filesystem::path& folder,
                                           int width, int height, std::string& report) {
  std::array<int, 2> ask{width, height};
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::filesystem::path shot = folder / ("drawn" + std::to_string(attempt) + ".png");
    const std::string screen = std::to_string(ask[0]) + "x" + std::to_string(ask[1]);
    // The subfolder keeps the probe's level and script from overwriting those in `folder`.
    Launch probe{SlabGameCommand(game, folder / "calibration",
                                 "step 1\nscreenshot " + shot.string() + "\nstep 1\nquit\n"),
                 {"SDL_AUDIODRIVER=dummy"},
                 {"SDL_VIDEODRIVER", "DIMROLL_SHADOWS_EVERY_FRAME"},
                 0};
    probe.args.insert(probe.args.end(), {"--screen", screen});
    const Run run = TimeFrames(probe);
    const std::array<int, 2> drawn = PngSize(shot);
    if (!run.ok || drawn[0] <= 0 || drawn[1] <= 0) {
      report = "the game did not draw a screenshot: " + run.error;
      return std::nullopt;
    }
    report += (report.empty() ? "" : "; ") + std::string("--screen ") + screen + " draws " +
              std::to_string(drawn[0]) + " x " + std::to_string(drawn[1]);
    if (drawn[0] == width && drawn[1] == height) return screen;
    // If 1280 was asked and 2560 drawn, the next request is 1280 * 1280 / 2560 = 640. Multiplying
    // first keeps the integer division from losing the proportion, and the check above rules out a
    // zero divisor.
    ask = {ask[0] * width / drawn[0], ask[1] * height / drawn[1]};
  }
  return std::nullopt;
}

}  // namespace bench
