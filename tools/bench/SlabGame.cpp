#include "tools/bench/SlabGame.h"

#include <fstream>

namespace bench {

std::vector<std::string> SlabGameCommand(const std::string& game, const std::filesystem::path& folder,
                                         const std::string& script) {
  const std::filesystem::path levels = folder / "levels";
  std::filesystem::create_directories(levels);
  {
    // Level 00, the cube spawning on a top corner.
    std::ofstream level(levels / "00.level");
    for (int i = 0; i < 150; ++i) {
      const int x = i % 10, y = i / 50, z = (i / 10) % 5;
      const char* name = (x == 0 && y == 2 && z == 0)   ? "SpawnPoint"
                         : (x == 9 && y == 2 && z == 4) ? "Finish"
                                                        : "Block";
      level << name << ' ' << x << ' ' << y << ' ' << z << '\n';
    }
  }
  const std::filesystem::path file = folder / "script.txt";
  std::ofstream(file) << script;
  return {game, "--data", (folder / "data").string(), "--levels", levels.string(), "--scene", "SampleScene",
          "--level", "0", "--script", file.string()};
}

// Each step is answered with a line holding the frame's number.
std::string FramesScript(int frames) { return "step 1\nstep " + std::to_string(frames - 1) + "\nquit\n"; }

}  // namespace bench
