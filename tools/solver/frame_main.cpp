// dimroll-frame: fits the game scene's four view cameras to the shipped levels. Every level's
// shortest solution is played through the game scene; at every rest the blocks and the cube,
// relative to the cube, must stand in the free part of the screen. Prints, per camera, the
// follow offset and the lens that give the largest picture that still fits; those are the values
// to put into scenes/GameScene.cpp after a change to the levels or to the interface.
//
//   dimroll-frame [--margin PIXELS]     (default 40, at the 1080 x 2340 reference screen)
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Scripts/Solver.h"
#include "tools/solver/Framing.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/ReplayScript.h"

int main(int argc, char** argv) {
  float margin = 40;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--margin" && i + 1 < argc) {
      margin = std::strtof(argv[++i], nullptr);
    } else {
      std::cerr << "usage: dimroll-frame [--margin PIXELS]\n";
      return 1;
    }
  }
  std::vector<FramedRest> rests;
  ReplayedLevel last;
  for (int index = 0; index < 30; ++index) {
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
      std::cerr << "level " << index << " has no solution\n";
      return 1;
    }
    ReplayedLevel replayed;
    if (!ReplayRests(index, ReplayScript(solved.solution, index), replayed, error)) {
      std::cerr << "level " << index << ": " << error << "\n";
      return 1;
    }
    rests.insert(rests.end(), replayed.rests.begin(), replayed.rests.end());
    last = replayed;
  }
  std::printf("free area: (%.0f, %.0f) to (%.0f, %.0f), margin %.0f, %zu rests\n", last.freeArea.min.x,
              last.freeArea.min.y, last.freeArea.max.x, last.freeArea.max.y, margin, rests.size());
  for (int c = 0; c < 4; ++c) {
    const platform::CameraPose& pose = rests.front().cameras[c];
    const bool ortho = rests.front().orthographic[c];
    const FollowLens fit =
        FitCamera(rests, pose.rotation, ortho, pose.fieldOfView, last.freeArea, margin, last.screen);
    std::printf("%s: offset {%.2ff, %.2ff, %.2ff}, %s %.2f\n", kViewCameraNames[c], fit.offset.x,
                fit.offset.y, fit.offset.z, ortho ? "orthographic size" : "field of view", fit.lens);
  }
  return 0;
}
