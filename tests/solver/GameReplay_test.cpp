// Every shipped level's shortest solution, replayed through the real headless game by the
// automation protocol, finishes the level: the solver plays by the game's rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Solver.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/ReplayScript.h"

namespace fs = std::filesystem;

namespace {

std::string LevelPath(int index) {
  return std::string(DIMROLL_SOLVER_LEVELS_DIR) + "/" + (index < 10 ? "0" : "") + std::to_string(index) +
         ".level";
}

// Every `state` answer of a headless run of `script` in the game scene; `options` are added to
// the command line (the level, a levels folder).
std::vector<nlohmann::json> States(const std::string& options, const std::vector<std::string>& script,
                                   int& status) {
  static int runs = 0;
  const fs::path dir = fs::temp_directory_path() /
                       ("dimroll-replay-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "script.txt");
    for (const std::string& line : script) out << line << "\n";
    out << "quit\n";
  }
  const std::string command = std::string(DIMROLL_EXE) + " --headless --scene SampleScene " + options +
                              " --data '" + (dir / "data").string() + "' --script '" +
                              (dir / "script.txt").string() + "' 2>/dev/null";
  std::vector<nlohmann::json> states;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[1 << 16];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
    auto answer = nlohmann::json::parse(buffer, nullptr, false);
    if (answer.is_object() && answer.contains("levelIndex")) states.push_back(answer);
  }
  status = pipe ? ::pclose(pipe) : -1;
  fs::remove_all(dir);
  return states;
}

// The last `state` answer of a headless run of `script` on level `index`, two seconds on.
nlohmann::json LastState(int index, std::vector<std::string> script, int& status) {
  script.push_back("wait 2");
  script.push_back("state");
  const std::vector<nlohmann::json> states = States("--level " + std::to_string(index), script, status);
  return states.empty() ? nlohmann::json() : states.back();
}

}  // namespace

TEST(GameReplayHollowFlag, SolverAndGameAgreeAfterARoundTripThroughAFlatView) {
  // Behind a hollow block the X-Y view hides the cube in the block's hollow column; back in 3D the
  // view switch must be offered again, in the solver's model and in the game alike.
  const std::string levels = DIMROLL_GAME_FIXTURES_DIR "/behind-hollow";
  PuzzleLevel level;
  std::string error;
  ASSERT_TRUE(LoadPuzzleLevelFile(levels + "/00.level", 0, level, error)) << error;
  const std::vector<Action> actions = {Action::Right, Action::Right, Action::Right, Action::Right,
                                       Action::View,  Action::View,  Action::Left,  Action::View};
  const std::vector<PuzzleState> expected = Replay(level, actions);
  ASSERT_EQ(expected.size(), actions.size());

  // The game's state after each action: "# N word" opens action N, so the state asked for just
  // before it is the one action N - 1 left; the script's own last line asks after the last one.
  std::vector<std::string> script;
  for (const std::string& line : ReplayScript(actions, 0)) {
    const bool opensAction =
        line.size() > 2 && line.rfind("# ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[2])) != 0;
    if (opensAction && line.rfind("# 1 ", 0) != 0) script.push_back("state");
    script.push_back(line);
  }
  int status = -1;
  const std::vector<nlohmann::json> states = States("--level 0 --levels '" + levels + "'", script, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(states.size(), actions.size());
  constexpr int kPerspective[] = {0, 0, 1, 2};  // by ViewState
  for (std::size_t i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE("after action " + std::to_string(i + 1) + " " + std::string(ActionWord(actions[i])));
    const nlohmann::json& game = states[i];
    EXPECT_EQ(game["standingInHollow"], expected[i].standingInHollow);
    EXPECT_EQ(game["perspective"], kPerspective[static_cast<int>(expected[i].view)]);
    EXPECT_EQ(game["x"], expected[i].x);
    EXPECT_EQ(game["y"], expected[i].y);
    EXPECT_EQ(game["z"], expected[i].z);
  }
  EXPECT_TRUE(expected[5].InSpace());
  EXPECT_EQ(states[5]["standingInHollow"], false);  // the round trip's end
}

TEST(GameReplayNoWayBack, SolverAndGameRefuseTheReturnWhereNoBlockWouldCarryTheCube) {
  // Seen along z the cell over the floor at (1, 0, 1) is empty, but in space a block stands on
  // that floor: back in 3D nothing would carry the cube. The game used to leave it in the air at
  // depth 30; both now refuse the way back there, and take it again one roll back.
  const std::string levels = DIMROLL_GAME_FIXTURES_DIR "/no-way-back";
  PuzzleLevel level;
  std::string error;
  ASSERT_TRUE(LoadPuzzleLevelFile(levels + "/00.level", 0, level, error)) << error;
  EXPECT_EQ(Replay(level, {Action::View, Action::Right, Action::View}).size(), 2u) << "the solver went back";
  const std::vector<PuzzleState> expected =
      Replay(level, {Action::View, Action::Right, Action::Left, Action::View});
  ASSERT_EQ(expected.size(), 4u);

  // The game plays the refused view switch too (its press is refused); the state asked for before
  // each action is the one the previous action left.
  const std::vector<Action> actions = {Action::View, Action::Right, Action::View, Action::Left, Action::View};
  std::vector<std::string> script;
  for (const std::string& line : ReplayScript(actions, 0)) {
    const bool opensAction =
        line.size() > 2 && line.rfind("# ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[2])) != 0;
    if (opensAction && line.rfind("# 1 ", 0) != 0) script.push_back("state");
    script.push_back(line);
  }
  int status = -1;
  const std::vector<nlohmann::json> states = States("--level 0 --levels '" + levels + "'", script, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(states.size(), actions.size());
  const PuzzleState* solver[] = {&expected[0], &expected[1], &expected[1], &expected[2], &expected[3]};
  constexpr int kPerspective[] = {0, 0, 1, 2};  // by ViewState
  for (std::size_t i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE("after action " + std::to_string(i + 1) + " " + std::string(ActionWord(actions[i])));
    const nlohmann::json& game = states[i];
    EXPECT_EQ(game["perspective"], kPerspective[static_cast<int>(solver[i]->view)]);
    EXPECT_EQ(game["x"], solver[i]->x);
    EXPECT_EQ(game["y"], solver[i]->y);
    EXPECT_EQ(game["z"], solver[i]->z);
  }
  EXPECT_EQ(states[2]["perspective"], 1) << "the game went back";
  EXPECT_EQ(states[4]["perspective"], 0);
}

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
