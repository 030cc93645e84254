// Kills during play, scene changes and saving: the game replays the solver's solutions of the
// first levels, or hops between the menu, the shop and the skins screen, while a counter is set
// and saved all along; at a random moment it is stopped by INT, TERM or HUP, or killed by KILL.
// After every kill the save must be whole, never older than before (monotone), and hold
// everything the game had confirmed as saved; after a stop signal, everything it had answered,
// since a stop makes the last save. Progress and coins must come from the same save.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Scripts/Solver.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/ReplayScript.h"
#include "tools/storage/Campaigns.h"
#include "tools/storage/GameRun.h"

namespace storage {
namespace {

namespace fs = std::filesystem;

constexpr int kLevelsPlayed = 6;
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGKILL};
const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "INT";
    case SIGTERM: return "TERM";
    case SIGHUP: return "HUP";
    default: return "KILL";
  }
}

std::vector<std::vector<std::string>> Solutions() {
  std::vector<std::vector<std::string>> scripts;
  for (int index = 0; index < kLevelsPlayed; ++index) {
    PuzzleLevel level;
    std::string error;
    char name[32];
    std::snprintf(name, sizeof name, "/%02d.level", index);
    if (!LoadPuzzleLevelFile(std::string(DIMROLL_SOLVER_LEVELS_DIR) + name, index, level, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return {};
    }
    // The replay's comments are for a reader; the game answers only commands.
    std::vector<std::string> commands;
    for (const std::string& line : ReplayScript(Solve(level).solution, index))
      if (!line.empty() && line.front() != '#') commands.push_back(line);
    scripts.push_back(std::move(commands));
  }
  return scripts;
}

// The menu's screens one after the other, as a player taps through them.
const std::vector<std::string> kScreenHops = {"wait 0.6", "click OpenShop", "wait 1.2", "click OpenSkins",
                                              "wait 1.2", "click StartPlaying", "wait 1.2"};

}  // namespace

int KillCampaign(const CampaignOptions& options) {
  const auto solutions = Solutions();
  if (solutions.empty()) return 2;
  std::mt19937 random(options.seed);
  const fs::path data = options.work / "data";
  fs::remove_all(options.work);
  fs::create_directories(options.work);

  int killsBySignal[4] = {0, 0, 0, 0};
  int failures = 0, levelsFinished = 0, savedWhileKilled = 0, confirmedChecks = 0;
  long long setsAnswered = 0;
  int lastCounter = 0;  // what the save held after the last run
  const auto fail = [&](int kill, const std::string& what) {
    ++failures;
    std::printf("FAIL kill %d: %s\n", kill, what.c_str());
  };

  for (int kill = 0; kill < options.count; ++kill) {
    SavedState before = ReadSave(data);
    int level = before.Int("currentLevel").value_or(0);
    if (level >= kLevelsPlayed) {  // every level played: start again as a new player
      fs::remove_all(data);
      before = SavedState();
      level = 0;
      lastCounter = 0;
    }
    const bool play = kill % 3 != 2;  // two runs in three play, one hops between the screens
    std::vector<std::string> commands = play ? solutions[std::size_t(level)] : kScreenHops;
    std::vector<std::string> args = play ? std::vector<std::string>{"--scene", "SampleScene", "--level", std::to_string(level)}
                                         : std::vector<std::string>{};
    GameRun run;
    if (!run.Start(options.game, data, args, options.work / "stderr.txt")) return 2;

    // Counter sets all along, some followed by a look at whether they are on disk.
    std::vector<std::string> script;
    int counter = lastCounter;
    for (const std::string& command : commands) {
      script.push_back(command);
      if (random() % 3 == 0) script.push_back("store set campaign int " + std::to_string(++counter));
      // A pause for the save only where the cube is at rest, so that the moves still play.
      if (command.rfind("wait", 0) == 0 && random() % 3 == 0) script.push_back("store status");
    }
    const int signal = kSignals[random() % 4];
    const std::size_t killAt = random() % (script.size() + 1);
    int answeredCounter = lastCounter, sentCounter = lastCounter, confirmedCounter = lastCounter;
    for (std::size_t i = 0; i < script.size() && i <= killAt; ++i) {
      const std::string& command = script[i];
      const bool isSet = command.rfind("store set campaign", 0) == 0;
      if (isSet) sentCounter = std::stoi(command.substr(command.rfind(' ') + 1));
      if (i == killAt) {
        // The last command is sent and the game stopped while it works on it.
        run.process.Send(command);
        ::usleep(static_cast<useconds_t>(random() % 3000));
        break;
      }
      if (command == "store status") {  // the player pauses until the save is on disk
        if (run.WaitSaved()) confirmedCounter = answeredCounter;
        else fail(kill, "a save was never confirmed");
        continue;
      }
      const nlohmann::json answer = run.Ask(command);
      // A tap that comes in the middle of a fade is refused as a finger's would be: not a fault.
      if (answer.contains("error") && command.rfind("click", 0) != 0) fail(kill, command + ": " + answer.dump());
      if (isSet) {
        answeredCounter = sentCounter;
        ++setsAnswered;
      }
    }
    run.process.Signal(signal);
    const int status = run.Finish();
    ++killsBySignal[signal == SIGINT ? 0 : signal == SIGTERM ? 1 : signal == SIGHUP ? 2 : 3];
    if (status != 128 + signal && status != 0)
      fail(kill, std::string("stopped by ") + SignalName(signal) + ", the game ended with " + std::to_string(status));

    const SavedState after = ReadSave(data);
    if (!after.whole) fail(kill, "the save is not whole: " + after.problem);
    if (AsideCopies(data) > 0) fail(kill, "a save was put aside as damaged");
    const int saved = after.Int("campaign").value_or(0);
    const int newLevel = after.Int("currentLevel").value_or(0);
    if (saved < lastCounter) fail(kill, "an older save came back: " + std::to_string(saved) + " after " + std::to_string(lastCounter));
    if (saved > sentCounter) fail(kill, "a value never set: " + std::to_string(saved));
    // Nothing lost: a stop signal saves all that was answered; a kill, all that was confirmed.
    const int kept = signal == SIGKILL ? confirmedCounter : answeredCounter;
    if (saved < kept)
      fail(kill, std::string(SignalName(signal)) + " lost " + std::to_string(kept) + ", the save holds " + std::to_string(saved));
    if (confirmedCounter > lastCounter) ++confirmedChecks;
    if (newLevel != level && newLevel != level + 1)
      fail(kill, "the level went from " + std::to_string(level) + " to " + std::to_string(newLevel));
    if (after.present && after.Int("balance").value_or(0) != 5 * newLevel)
      fail(kill, "progress and coins from different saves");
    if (newLevel > level) ++levelsFinished;
    if (saved > answeredCounter) ++savedWhileKilled;
    lastCounter = saved;
    if (options.verbose) std::printf("kill %d by %s at command %zu of %zu: saved %d\n", kill, SignalName(signal), killAt, script.size(), saved);
  }
  std::printf("kills: %d (INT %d, TERM %d, HUP %d, KILL %d); seed %u\n", options.count, killsBySignal[0],
              killsBySignal[1], killsBySignal[2], killsBySignal[3], options.seed);
  std::printf("every save whole and monotone, nothing confirmed or answered lost: %s (%d failures)\n",
              failures == 0 ? "yes" : "NO", failures);
  std::printf("levels finished and kept across kills: %d; counter sets answered: %lld; runs that checked a confirmed "
              "save: %d; sets in flight at the kill that still reached the disk: %d\n",
              levelsFinished, setsAnswered, confirmedChecks, savedWhileKilled);
  return failures == 0 ? 0 : 1;
}

}  // namespace storage
