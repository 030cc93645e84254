#include "tools/monkey/LevelSets.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "scenes/LevelLibrary.h"

namespace monkey {

namespace fs = std::filesystem;

LevelFile RandomLevel(std::mt19937_64& random) {
  const auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  LevelFile level;
  std::set<std::tuple<int, int, int>> taken;
  const auto put = [&](const char* name, glm::ivec3 cell) {
    if (!taken.insert({cell.x, cell.y, cell.z}).second) return false;
    level.pieces.push_back({name, cell, 0});
    return true;
  };
  glm::ivec3 at{0, 0, 0};
  put("SpawnPoint", at);
  const int length = roll(3, 18);
  for (int i = 0; i < length; ++i) {
    const int direction = roll(0, 3);
    at += direction == 0 ? glm::ivec3{1, 0, 0} : direction == 1 ? glm::ivec3{-1, 0, 0}
        : direction == 2 ? glm::ivec3{0, 0, 1} : glm::ivec3{0, 0, -1};
    at.y = std::max(-3, std::min(4, at.y + roll(-1, 1) * (roll(0, 3) == 0)));
    const int kind = roll(0, 9);
    const char* name = kind == 0 ? "Hollow" : kind == 1 ? "Rotator" : kind == 2 ? "HollowRotator" : "Block";
    put(name, at);
    // A floating rotator above the path now and then, where the cube will pass.
    if (roll(0, 7) == 0) put("RotatorCollectible", at + glm::ivec3{0, 1, 0});
    // A stray block beside the path, for walls and hiding places in the flat views.
    if (roll(0, 3) == 0) put("Block", at + glm::ivec3{roll(-1, 1), roll(0, 2), roll(-1, 1)});
  }
  at += glm::ivec3{1, 0, 0};
  if (!put("Finish", at)) {
    // The path came back on itself; the finish goes above the last piece instead, on the first
    // free cell from five up: a level without one is refused at start.
    glm::ivec3 above = at + glm::ivec3{0, 5, 0};
    while (!put("Finish", above)) above.y += 1;
  }
  return level;
}

std::vector<LevelOverride> MakeLevelOverrides(const std::string& workDir, std::uint64_t seed) {
  std::mt19937_64 random(seed ^ 0x6c6576656c73ull);
  std::vector<LevelOverride> sets;
  const auto makeFolder = [&](const std::string& name) {
    const fs::path folder = fs::path(workDir) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
  };
  const auto write = [](const fs::path& path, const std::string& text) { std::ofstream(path) << text; };

  for (int set = 0; set < 2; ++set) {
    const fs::path folder = makeFolder("levels-random-" + std::to_string(set));
    for (int i = 0; i < kLevelCount; ++i) write(folder / LevelFileName(i), FormatLevelFile(RandomLevel(random)));
    sets.push_back({folder.string(), {}});
  }
  {
    const fs::path folder = makeFolder("levels-few");
    for (int i : {0, 11, 21, 29}) write(folder / LevelFileName(i), FormatLevelFile(RandomLevel(random)));
    sets.push_back({folder.string(), {}});
  }
  {
    const fs::path folder = makeFolder("levels-malformed");
    write(folder / LevelFileName(5), "SpawnPoint 0 0 0\nBlock 1 zero 0\nFinish 2 0 0\n");
    sets.push_back({folder.string(), (folder / LevelFileName(5)).string()});
  }
  {
    // A folder where a level file should be: the file exists but can never be read.
    const fs::path folder = makeFolder("levels-unreadable");
    fs::create_directories(folder / LevelFileName(3));
    sets.push_back({folder.string(), (folder / LevelFileName(3)).string()});
  }
  return sets;
}

}  // namespace monkey
