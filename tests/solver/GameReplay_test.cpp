// Every shipped level's shortest solution, replayed through the real headless game by the
// automation protocol, finishes the level: the solver plays by the game's rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/solver/PuzzleLevel.h"
#include "tools/solver/ReplayScript.h"
#include "tools/solver/Solver.h"

namespace fs = std::filesystem;

namespace {

std::string LevelPath(int index) {
  return std::string(DIMROLL_SOLVER_LEVELS_DIR) + "/" + (index < 10 ? "0" : "") + std::to_string(index) +
         ".level";
}

// The last `state` answer of a headless run of `script` on level `index`.
nlohmann::json LastState(int index, const std::vector<std::string>& script, int& status) {
  const fs::path dir = fs::temp_directory_path() / ("dimroll-replay-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(index));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "script.txt");
    for (const std::string& line : script) out << line << "\n";
    out << "wait 2\nstate\nquit\n";
  }
  const std::string command = std::string(DIMROLL_EXE) + " --headless --scene SampleScene --level " +
                              std::to_string(index) + " --data '" + (dir / "data").string() + "' --script '" +
                              (dir / "script.txt").string() + "' 2>/dev/null";
  nlohmann::json last;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[1 << 16];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
    auto answer = nlohmann::json::parse(buffer, nullptr, false);
    if (answer.is_object() && answer.contains("levelIndex")) last = answer;
  }
  status = pipe ? ::pclose(pipe) : -1;
  fs::remove_all(dir);
  return last;
}

}  // namespace

class GameReplay : public ::testing::TestWithParam<int> {};

TEST_P(GameReplay, SolutionFinishesTheLevelInTheGame) {
  const int index = GetParam();
  PuzzleLevel level;
  std::string error;
  ASSERT_TRUE(LoadPuzzleLevelFile(LevelPath(index), index, level, error)) << error;
  const SolveResult result = Solve(level);
  ASSERT_TRUE(result.solvable);

  int status = -1;
  const nlohmann::json state = LastState(index, ReplayScript(result.solution, index), status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(state.is_object()) << "no state answer";
  if (index == 29) {
    EXPECT_EQ(state["lol"], 1);  // the last level ends the game where it is
    EXPECT_EQ(state["levelIndex"], 29);
  } else {
    EXPECT_EQ(state["levelIndex"], index + 1) << "solution: " << nlohmann::json(SolutionWords(result.solution));
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GameReplay, ::testing::Range(0, 30));
