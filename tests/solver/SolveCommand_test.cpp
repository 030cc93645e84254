// The dimroll-solve command: its JSON lines, its replay scripts and its errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Runs the solver executable through the shell and checks its exit status and printed text. Solve
// starts the command and collects both in a CommandRun; WriteLevel supplies small level files from
// the temporary folder, and other tests use fixtures or shipped levels. The tests expect status 0
// for a solved level, 1 for a bad file or bad usage, and 2 for a level without a solution.
struct CommandRun {
  int status = -1;
  std::string out;  // standard output and standard error together
};

CommandRun Solve(const std::string& arguments) {
  CommandRun run;
  // Standard error joins the same pipe, so a stray message would also break the tests that parse
  // the output as JSON.
  const std::string command = std::string(DIMROLL_SOLVE_EXE) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  const int raw = pclose(pipe);
  // pclose returns a wait status, not the exit code itself. A command ended by a signal has no
  // exit code and stays at -1, as does one that could not be started.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string WriteLevel(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + name;
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // command reads it.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

const std::string kFixtures = DIMROLL_SOLVER_FIXTURES_DIR;

TEST(SolveCommand, PrintsOneJsonLinePerLevelFile) {
  const CommandRun run = Solve(kFixtures + "/line.level");
  ASSERT_EQ(run.status, 0) << run.out;
  // parse rejects anything after the first value except whitespace, so this also proves that a
  // single line was printed.
  const auto line = nlohmann::json::parse(run.out);
  EXPECT_EQ(line["level"], 0);
  EXPECT_EQ(line["solvable"], true);
  EXPECT_EQ(line["moves"], 2);
  EXPECT_EQ(line["solution"], nlohmann::json::array({"right", "right"}));
  EXPECT_EQ(line["needs"], nlohmann::json::array());
  EXPECT_GT(line["states"].get<int>(), 2);
  EXPECT_TRUE(line["ms"].is_number());
  // The fields come in the documented order.
  EXPECT_EQ(run.out.rfind("{\"level\":0,\"solvable\":true,\"moves\":2,\"states\":", 0), 0u) << run.out;
}

TEST(SolveCommand, ABadFileNamesItsLineAndExitsWithOne) {
  const std::string path =
      WriteLevel("solve_command_bad.level", "SpawnPoint 0 0 0\nFinish 1 0 0\nBlock 2 zero 0\n");
  const CommandRun run = Solve(path);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(path + ":3: "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("{\"level\""), std::string::npos) << "nothing is solved after a bad file";
}

TEST(SolveCommand, AnUnsolvableLevelExitsWithTwo) {
  // No block fills the gap at x = 1. The run still prints its JSON line, with null moves and an
  // empty solution.
  const std::string path = WriteLevel("solve_command_gap.level", "SpawnPoint 0 0 0\nFinish 2 0 0\n");
  const CommandRun run = Solve(path);
  EXPECT_EQ(run.status, 2);
  const auto line = nlohmann::json::parse(run.out);
  EXPECT_EQ(line["solvable"], false);
  EXPECT_TRUE(line["moves"].is_null());
  EXPECT_EQ(line["solution"], nlohmann::json::array());
}

TEST(SolveCommand, ALevelsFolderReplacesOnlyTheFilesItHolds) {
  // Level 3 from the folder is a straight line of three; level 4 stays the shipped one.
  const std::string folder = testing::TempDir();
  WriteLevel("03.level", "# line\nSpawnPoint 0 0 0\nBlock 1 0 0\nFinish 2 0 0\n");
  const CommandRun run = Solve("--levels " + folder + " 3 4");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::size_t newline = run.out.find('\n');
  const auto first = nlohmann::json::parse(run.out.substr(0, newline));
  // The rest of the output must be exactly one more JSON value, in the order the levels were asked
  // for.
  const auto second = nlohmann::json::parse(run.out.substr(newline + 1));
  EXPECT_EQ(first["level"], 3);
  EXPECT_EQ(first["moves"], 2);
  EXPECT_EQ(second["level"], 4);
  EXPECT_EQ(second["needs"], nlohmann::json::array({"climb", "view"}));
}

TEST(SolveCommand, ScriptsTheSolutionForTheHeadlessGame) {
  const CommandRun run = Solve("--script " + kFixtures + "/line.level");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.rfind("# level 0: 2 actions", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nwait 3\n"), std::string::npos);
  std::size_t strokes = 0;
  // Each stroke to the right has one "touch moved" to x = 640, 100 past its start at 540. Leaving
  // out "touch ended", which repeats the position, counts each stroke once.
  for (std::size_t at = run.out.find("touch moved 640 1170"); at != std::string::npos;
       at = run.out.find("touch moved 640 1170", at + 1)) {
    ++strokes;
  }
  EXPECT_EQ(strokes, 2u);
  EXPECT_EQ(run.out.substr(run.out.size() - 6), "state\n");
}

TEST(SolveCommand, RefusesBadUsage) {
  // In turn: a script for two levels at once, an index past the last level, 29, and an unknown
  // option.
  EXPECT_EQ(Solve("--script 1 2").status, 1);
  EXPECT_EQ(Solve("31").status, 1);
  EXPECT_EQ(Solve("--bogus").status, 1);
  const CommandRun without = Solve("--without swimming 0");
  EXPECT_EQ(without.status, 1);
  EXPECT_NE(without.out.find("swimming"), std::string::npos);
}

TEST(SolveCommand, TakesKindsOfPlayAway) {
  // Shipped level 4 needs the flat view: without it there is no solution.
  const CommandRun run = Solve("--without view 4");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(nlohmann::json::parse(run.out)["solvable"], false);
}

}  // namespace
