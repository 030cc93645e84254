// dimroll-frame: how the game scene frames every shipped level. Each level's shortest solution is
// followed through its rests, and for every view camera (the 3D and flat views of both camera
// pairs) on every phone shape from 16 : 9 to 21 : 9 it prints how much of the free part of the
// screen (between the control panel and the level number) the level fills on its binding side, at
// the start and over the rests, how far off the middle of that part the picture stands (a share
// of its width and height), and the fewest pixels the cube and the finish keep from its edges.
//
//   dimroll-frame [--screen WxH]... [N]...     (default: every shipped level, the shapes below)
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "Scripts/Solver.h"
#include "Scripts/ViewFraming.h"
#include "tools/solver/Framing.h"
#include "tools/solver/LevelFiles.h"

namespace {

const glm::ivec2 kShapes[] = {{1080, 1920}, {1080, 2160}, {1080, 2340},
                              {1080, 2400}, {1440, 3200}, {1080, 2520}};

int Usage() {
  std::cerr << "usage: dimroll-frame [--screen WxH]... [LEVEL]...   (levels 0-29)\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<glm::ivec2> screens;
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--screen" && i + 1 < argc) {
      int w = 0, h = 0;
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 100 || h < 100 || w > 10000 || h > 10000)
        return Usage();
      screens.push_back({w, h});
    } else {
      char* end = nullptr;
      const long n = std::strtol(arg.c_str(), &end, 10);
      if (arg.empty() || *end != '\0' || n < 0 || n >= kLevelCount) return Usage();
      levels.push_back(int(n));
    }
  }
  if (screens.empty()) screens.assign(std::begin(kShapes), std::end(kShapes));
  if (levels.empty())
    for (int i = 0; i < kLevelCount; ++i) levels.push_back(i);

  std::vector<GameScreen> measured;
  for (glm::ivec2 size : screens) {
    GameScreen screen;
    std::string error;
    if (!MeasureGameScreen(size, screen, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    measured.push_back(screen);
  }
  std::printf(
      "fill: share of the free area's binding side that the level's playing space covers (aim "
      "%.0f%%), at the start (least-most over the rests); blocks: least share the blocks and the "
      "cube alone cover\noff-centre: the playing space's middle from the free area's, share of its "
      "width and height, at the start (most over the rests)\nmargins: fewest pixels the cube and the "
      "finish keep from the free area's edges\n\n",
      ViewFraming::kFill * 100);
  for (int index : levels) {
    PuzzleLevel level;
    std::string error;
    const std::string path = std::string(DIMROLL_SOLVER_LEVELS_DIR) + "/" + (index < 10 ? "0" : "") +
                             std::to_string(index) + ".level";
    if (!LoadPuzzleLevelFile(path, index, level, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    const SolveResult solved = Solve(level);
    if (!solved.solvable) {
      std::cerr << "level " << index + 1 << " has no solution\n";
      return 1;
    }
    const std::vector<FramingRest> rests = SolutionRests(level, solved.solution);
    for (const GameScreen& screen : measured)
      for (int view = 0; view < 4; ++view) {
        const ViewFigures f = MeasureView(rests, screen, view);
        std::printf(
            "level %2d  %4.0fx%-4.0f  %s  fill %4.1f%% (%4.1f-%4.1f)  blocks %4.1f%%  off-centre %+5.1f%% "
            "%+5.1f%% (%4.1f%% %4.1f%%)  cube %4.0f px  finish %4.0f px%s\n",
            index + 1, screen.size.x, screen.size.y, kViewCameraNames[view], f.startFill * 100,
            f.minFill * 100, f.maxFill * 100, f.minBlockFill * 100, f.startOffCentre.x * 100,
            f.startOffCentre.y * 100, f.maxOffCentre.x * 100, f.maxOffCentre.y * 100, f.cubeMargin,
            f.finishMargin, f.behind ? "  (a piece behind the camera)" : "");
      }
  }
  return 0;
}
