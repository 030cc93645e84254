// Killed in the middle of real play: a level's solution is replayed through the headless game
// while the process is killed (SIGKILL) at a random moment, again and again, each run going on
// from what the last one saved. Every reload must hold a complete earlier or later state: the
// progress of before the level or after it, with the coins that go with it, never a file that
// cannot be read and never a mix. (The kill test of the store itself, during saves alone, is in
// tests/platform/SettingsStore_test.cpp.)
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Scripts/Solver.h"
#include "platform/backends/desktop/DesktopFileSystem.h"
#include "platform/services/SettingsStore.h"
#include "tools/monkey/GameProcess.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/ReplayScript.h"

namespace {

namespace fs = std::filesystem;
using monkey::GameProcess;
using monkey::NowMs;

// Levels played in turn; after the last one, play starts again from a fresh store.
constexpr int kLevelsPlayed = 6;

struct Saved {
  bool readable = false;
  int currentLevel = 0;
  int balance = 0;
  std::size_t entries = 0;
  std::string problem;
};

Saved ReadSaved(const fs::path& data) {
  platform::DesktopFileSystem files;
  platform::SettingsStore store;
  Saved saved;
  store.Open(&files, (data / "settings.txt").string(), [&](const std::string& line) { saved.problem = line; });
  saved.readable = saved.problem.empty() && !fs::exists(data / "settings.txt.corrupt-1");
  saved.currentLevel = store.GetInt("currentLevel");
  saved.balance = store.GetInt("balance");
  saved.entries = store.All().size();
  for (const auto& [key, entry] : store.All())
    if ((key == "currentLevel" || key == "balance" || key == "wasPlaying" || key == "index") &&
        entry.kind != platform::SettingsStore::ValueKind::Int)
      saved.problem = key + " is not an integer";
  return saved;
}

std::vector<std::vector<std::string>> Scripts() {
  std::vector<std::vector<std::string>> scripts;
  for (int index = 0; index < kLevelsPlayed; ++index) {
    PuzzleLevel level;
    std::string error;
    EXPECT_TRUE(LoadPuzzleLevelFile(std::string(DIMROLL_SOLVER_LEVELS_DIR) + (index < 10 ? "/0" : "/") + std::to_string(index) + ".level", index,
                                    level, error))
        << error;
    const SolveResult solved = Solve(level);
    EXPECT_TRUE(solved.solvable) << index;
    scripts.push_back(ReplayScript(solved.solution, index));
  }
  return scripts;
}

// Starts the game on `level` with the saved settings in `data`, hands it the whole script at
// once, and kills it `delayUs` microseconds later (or lets it finish when negative). Returns the
// run's length in milliseconds.
long long PlayAndKill(const fs::path& data, int level, const std::vector<std::string>& script, long long delayUs,
                      const fs::path& errors) {
  GameProcess game;
  std::string error;
  const long long start = NowMs();
  EXPECT_TRUE(game.Start({DIMROLL_EXE, "--headless", "--scene", "SampleScene", "--level", std::to_string(level),
                          "--data", data.string()},
                         errors.string(), error))
      << error;
  std::string all;
  for (const std::string& line : script) all += line + "\n";
  game.Send(all + "quit");
  if (delayUs >= 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    game.Kill();
  } else {
    bool killed = false;
    const int status = game.Finish(120000, killed);
    EXPECT_FALSE(killed);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  return NowMs() - start;
}

TEST(KilledDuringPlay, EveryReloadHoldsACompleteEarlierOrLaterState) {
  const std::vector<std::vector<std::string>> scripts = Scripts();
  ASSERT_EQ(scripts.size(), static_cast<std::size_t>(kLevelsPlayed));
  const fs::path dir = fs::temp_directory_path() / ("dimroll-kill-play-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path data = dir / "data";
  const fs::path errors = dir / "stderr.txt";

  // How long each level takes here (a sanitizer build is far slower): one whole run of each, not
  // killed, which must finish the level and save it.
  std::vector<long long> wholeMs;
  for (int level = 0; level < kLevelsPlayed; ++level) {
    SCOPED_TRACE("whole run of level " + std::to_string(level));
    wholeMs.push_back(std::max<long long>(1, PlayAndKill(data, level, scripts[static_cast<std::size_t>(level)], -1, errors)));
    const Saved saved = ReadSaved(data);
    ASSERT_TRUE(saved.readable) << saved.problem;
    ASSERT_EQ(saved.currentLevel, level + 1) << "the replayed solution did not finish the level";
    ASSERT_EQ(saved.balance, 5 * (level + 1));
  }
  fs::remove_all(data);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  constexpr int kKills = 150;
  int advanced = 0, killedBeforeTheSave = 0;
  Saved before;
  before.readable = true;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill) + ", level " + std::to_string(before.currentLevel));
    if (before.currentLevel >= kLevelsPlayed) {
      fs::remove_all(data);  // every level played: start again, as a new player
      before = Saved();
      before.readable = true;
    }
    // Half the kills land anywhere in the run, half near its end, where the level is finished
    // and saved.
    const long long wholeUs = wholeMs[static_cast<std::size_t>(before.currentLevel)] * 1000;
    const long long delayUs = random() % 2 ? static_cast<long long>(random() % (wholeUs + 1))
                                           : wholeUs / 2 + static_cast<long long>(random() % (wholeUs * 3 / 4 + 1));
    PlayAndKill(data, before.currentLevel, scripts[static_cast<std::size_t>(before.currentLevel)], delayUs, errors);

    const Saved after = ReadSaved(data);
    ASSERT_TRUE(after.readable) << after.problem;
    ASSERT_TRUE(after.currentLevel == before.currentLevel || after.currentLevel == before.currentLevel + 1)
        << "from level " << before.currentLevel << " to " << after.currentLevel;
    ASSERT_EQ(after.balance, 5 * after.currentLevel) << "progress and coins from different saves";
    if (after.currentLevel > before.currentLevel) ++advanced; else ++killedBeforeTheSave;
    before = after;
  }
  // Both kinds of kill happened, or the test proved little.
  EXPECT_GT(advanced, 0);
  EXPECT_GT(killedBeforeTheSave, 0);
  std::printf("killed during play %d times: %d after the level was saved, %d before\n", kKills, advanced,
              killedBeforeTheSave);
  fs::remove_all(dir);
}

}  // namespace
