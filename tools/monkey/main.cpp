// dimroll-monkey: random play through the automation protocol, with the game's invariants
// checked on every answer. A failure prints the seed, the game's command line and the shortest
// command list that still shows it, cut down automatically, and the tool exits with status 1.
//
//   dimroll-monkey --game build/dimroll [--seed N] [--minutes M | --sessions N]
//                  [--work DIR] [--keep-going] [--shrink-seconds S]
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "platform/backends/protocol/NumberText.h"
#include "tools/monkey/LevelSets.h"
#include "tools/monkey/Player.h"
#include "tools/monkey/Session.h"
#include "tools/monkey/Shrink.h"

namespace fs = std::filesystem;
using namespace monkey;

namespace {

struct Options {
  std::string game;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  // Has no effect once `sessions` is given.
  double minutes = 1;
  long long sessions = -1;  // when given, runs this many sessions instead of a time
  std::string work;
  bool keepGoing = false;
  int shrinkSeconds = 300;
  int answerTimeoutSeconds = 30;
};

// Status 2 tells a bad command line from a failure found in the game, which gives 1.
int Usage(const std::string& message) {
  std::cerr << "dimroll-monkey: " << message << "\n"
            << "usage: dimroll-monkey --game PATH [--seed N] [--minutes M | --sessions N] [--work DIR]\n"
               "                      [--keep-going] [--shrink-seconds S] [--answer-timeout S]\n";
  return 2;
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the following argument and moves `i` past it, so an option must call this once at
    // most. At the end of the list it sets `error` and returns an empty string.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return {};
      }
      return argv[++i];
    };
    bool ok = true;
    if (arg == "--game") {
      o.game = value();
    } else if (arg == "--seed") {
      ok = platform::ParseInteger(value(), o.seed);
      o.seedGiven = true;
    } else if (arg == "--minutes") {
      ok = platform::ParseReal(value(), o.minutes) && o.minutes > 0;
    } else if (arg == "--sessions") {
      ok = platform::ParseInteger(value(), o.sessions) && o.sessions > 0;
    } else if (arg == "--work") {
      o.work = value();
    } else if (arg == "--keep-going") {
      o.keepGoing = true;
    } else if (arg == "--shrink-seconds") {
      ok = platform::ParseInteger(value(), o.shrinkSeconds) && o.shrinkSeconds >= 0;
    } else if (arg == "--answer-timeout") {
      ok = platform::ParseInteger(value(), o.answerTimeoutSeconds) && o.answerTimeoutSeconds > 0;
    } else {
      error = "unknown option " + arg;
      return false;
    }
    // Tested before `ok`, because a missing value also fails to parse: a trailing `--seed` is then
    // reported as needing a value, not as having a bad one.
    if (!error.empty()) return false;
    if (!ok) {
      error = "bad value for " + arg;
      return false;
    }
  }
  if (o.game.empty()) {
    error = "--game is needed";
    return false;
  }
  return true;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scenes the game has, as its own refusal of an unknown one lists them, so that new scenes
// are played as soon as they exist.
std::vector<std::string> DiscoverScenes(const RunSettings& settings) {
  // Started with a scene name meant to be refused. The exit status does not matter here; the list
  // is taken from standard error, and an empty result means that none was found.
  GameProcess probe;
  std::string error;
  const std::string errorPath = settings.workDir + "/scenes.txt";
  std::vector<std::string> scenes;
  if (!probe.Start({settings.game, "--headless", "--scene", "?", "--data", settings.workDir + "/probe-data"},
                   errorPath, error))
    return scenes;
  bool killed = false;
  probe.Finish(settings.answerTimeoutMs, killed);
  const std::string text = ReadAll(errorPath);
  const std::size_t start = text.find("(scenes: ");
  if (start == std::string::npos) return scenes;
  const std::size_t end = text.find(')', start);
  // The 9 skips the marker "(scenes: " itself.
  std::string list = text.substr(start + 9, end - start - 9);
  // For "A, B" the first comma is at 1, which gives "A" and moves on to 3; no comma follows, so
  // the rest up to 4 gives "B", and 6 ends the loop. An empty list adds nothing.
  for (std::size_t at = 0; at <= list.size();) {
    std::size_t comma = list.find(", ", at);
    if (comma == std::string::npos) comma = list.size();
    if (comma > at) scenes.push_back(list.substr(at, comma - at));
    at = comma + 2;
  }
  return scenes;
}

struct Screen {
  int width, height;
  const char* safeArea;  // nullptr: the whole screen
};
constexpr Screen kScreens[] = {{1080, 2340, nullptr}, {1080, 2340, "0,96,1080,2148"},
                               {720, 1600, nullptr}, {1440, 3200, "30,120,1380,2960"},
                               {1080, 1920, nullptr}};

// Totals over the sessions played; the replays made while shrinking are not counted.
struct Figures {
  long long sessions = 0, commands = 0, failures = 0, refusedSets = 0, restChecks = 0;
};

// Only the text of each command is kept, one per line as `--script` is given it; what was expected
// of the answer is dropped.
void WriteScript(const fs::path& path, const std::vector<Command>& commands) {
  std::ofstream out(path);
  for (const Command& c : commands) out << c.line << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!ParseOptions(argc, argv, o, error)) return Usage(error);
  // One draw gives 32 bits, so two are joined into a 64-bit seed. It is printed below, so that it
  // can be given back with `--seed`.
  if (!o.seedGiven) o.seed = std::random_device{}() ^ (static_cast<std::uint64_t>(std::random_device{}()) << 32);
  // The process id keeps monkeys running side by side out of each other's folders.
  if (o.work.empty()) o.work = (fs::temp_directory_path() / ("dimroll-monkey-" + std::to_string(::getpid()))).string();
  fs::create_directories(o.work);
  // Made absolute so that the command lines printed and the replay script find the game from any
  // folder.
  o.game = fs::absolute(o.game).string();

  RunSettings settings{o.game, o.work, o.answerTimeoutSeconds * 1000};
  const std::vector<std::string> scenes = DiscoverScenes(settings);
  if (scenes.empty())
    std::cout << "monkey: the game did not list its scenes; every session starts in its first scene" << std::endl;
  // Made once and shared by the sessions. The sets draw from a generator of their own, so making
  // them does not shift the session seeds.
  const std::vector<LevelOverride> overrides = MakeLevelOverrides(o.work, o.seed);
  std::string sceneList;
  for (const std::string& s : scenes) sceneList += (sceneList.empty() ? "" : ", ") + s;
  std::cout << "monkey: seed " << o.seed << ", scenes " << (sceneList.empty() ? "(not listed)" : sceneList)
            << ", work folder " << o.work << std::endl;

  // Used for nothing but session seeds, one draw each, so the seed of the tenth session does not
  // depend on how the first nine went.
  std::mt19937_64 random(o.seed);
  // Grows from session to session, so what a player does depends on the earlier sessions as well
  // as on its seed. That is why a failure is replayed from the commands sent and not from the
  // session seed.
  SceneKnowledge knowledge;
  Figures figures;
  const long long started = NowMs();
  const long long deadline = started + static_cast<long long>(o.minutes * 60000);
  long long lastReport = started;
  // The saved settings left by the latest session that passed.
  const fs::path carried = fs::path(o.work) / "carried-data";
  int exitStatus = 0;

  for (long long session = 0;; ++session) {
    // A session count takes precedence over the time. The deadline is looked at only between
    // sessions, so one already running is played to its end.
    if (o.sessions >= 0 ? session >= o.sessions : NowMs() >= deadline) break;
    const std::uint64_t sessionSeed = random();
    // The order of the draws below is part of what a seed means: a roll added or moved changes the
    // later choices of the session.
    std::mt19937_64 pick(sessionSeed);
    const auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick); };

    SessionPlan plan;
    const Screen& screen = kScreens[roll(0, static_cast<int>(std::size(kScreens)) - 1)];
    // The rolls stand in a braced list, which C++ evaluates from left to right, so their order is
    // fixed.
    plan.arguments = {"--headless", "--seed", std::to_string(roll(0, 1 << 30)), "--level",
                      std::to_string(roll(0, 29)), "--screen",
                      std::to_string(screen.width) + "x" + std::to_string(screen.height)};
    if (!scenes.empty())
      plan.arguments.insert(plan.arguments.end(),
                            {"--scene", scenes[static_cast<std::size_t>(roll(0, static_cast<int>(scenes.size()) - 1))]});
    if (screen.safeArea) plan.arguments.insert(plan.arguments.end(), {"--safe-area", screen.safeArea});
    // One session in four plays on an override. Two of the five sets must be refused, so about one
    // session in ten tests a refusal.
    if (roll(0, 3) == 0) {
      const LevelOverride& set = overrides[static_cast<std::size_t>(roll(0, static_cast<int>(overrides.size()) - 1))];
      plan.arguments.insert(plan.arguments.end(), {"--levels", set.folder});
      plan.refusedFile = set.refusedFile;
    }
    plan.dataFolder = (fs::path(o.work) / "data").string();
    // Most sessions go on from what the earlier ones saved, as a player's next run does.
    const fs::path start = fs::path(o.work) / "start-data";
    // Cleared first, so that a session which carries nothing over finds no folder here and starts
    // with empty settings. The copy stays as it was while the game changes its data folder, which
    // lets a replay start from the same state.
    fs::remove_all(start);
    if (roll(0, 3) != 0 && fs::exists(carried)) fs::copy(carried, start, fs::copy_options::recursive);
    plan.startData = fs::exists(start) ? start.string() : "";
    plan.closeInput = roll(0, 1) == 0;

    // The screen size bounds the touches. The 40 to 400 are actions, and one action can queue
    // several commands.
    Player player(sessionSeed, screen.width, screen.height, roll(40, 400), knowledge);
    // Now and then the monkey hands itself coins and unlocked levels, as a long-time player has.
    std::vector<Command> opening;
    if (roll(0, 3) == 0) opening.push_back({"store set balance int " + std::to_string(roll(0, 20000)), Expect::Normal});
    if (roll(0, 3) == 0) opening.push_back({"store set currentLevel int " + std::to_string(roll(0, 29)), Expect::Normal});
    // The opening commands go through the same callback as the player's, so they are recorded in
    // `sent` and come back in a replay.
    std::size_t openingAt = 0;
    std::vector<Command> sent;
    const RunResult result = RunSession(
        settings, plan,
        [&](const std::string* last) -> std::optional<Command> {
          if (openingAt < opening.size()) return opening[openingAt++];
          return player.Next(last);  // it reads only the answers to its own commands
        },
        &sent);
    ++figures.sessions;
    figures.commands += static_cast<long long>(result.commandsSent);
    figures.restChecks += result.restChecks;
    if (!plan.refusedFile.empty()) ++figures.refusedSets;

    if (!result.failure) {
      // Only a session that was played and passed hands its settings on; what a failed one left
      // behind does not reach later sessions.
      if (plan.refusedFile.empty() && fs::exists(plan.dataFolder)) {
        // Removed first because the copy does not overwrite: it would throw on a file that is
        // already there.
        fs::remove_all(carried);
        fs::copy(plan.dataFolder, carried, fs::copy_options::recursive);
      }
    } else {
      ++figures.failures;
      exitStatus = 1;
      const Failure& failure = *result.failure;
      std::cout << "\nmonkey: FAILURE in session " << session << " (seed " << o.seed << ", session seed "
                << sessionSeed << "): " << failure.kind << "\n  " << failure.detail << "\n  game: "
                << CommandLine(settings, plan) << "\n  after " << result.commandsSent << " commands"
                << std::endl;
      // Keep what reproduces it: the saved settings it started from and the commands.
      const fs::path keep = fs::path(o.work) / ("failure-" + std::to_string(figures.failures));
      // Failures are numbered from 1 in every run, so a reused work folder may hold an older one
      // under this name.
      fs::remove_all(keep);
      fs::create_directories(keep);
      if (!plan.startData.empty()) fs::copy(plan.startData, keep / "start-data", fs::copy_options::recursive);
      // Points at the copy in the failure's folder, since the next session clears the shared start
      // folder.
      SessionPlan kept = plan;
      kept.startData = plan.startData.empty() ? "" : (keep / "start-data").string();
      // A failure on the seventh command has `failedAt` 6 and keeps 7 entries. One at the end has
      // `failedAt` equal to the count, and the minimum keeps the iterator within the list.
      std::vector<Command> commands(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(
                                                                    std::min(sent.size(), result.failedAt + 1)));
      // Written before the shrinking starts, so the full list is there even if the tool is stopped
      // meanwhile.
      WriteScript(keep / "commands.txt", sent);
      // Compares the kind only, not the detail. A candidate that fails in another way counts as
      // passing, so the shrinker does not wander off to a different failure. Each call is a fresh
      // run of the game.
      const auto sameFailure = [&](const std::vector<Command>& candidate) {
        const RunResult again = Replay(settings, kept, candidate);
        return again.failure && again.failure->kind == failure.kind;
      };
      int tries = 0;
      std::vector<Command> shortest = commands;
      if (plan.refusedFile.empty() && o.shrinkSeconds > 0) {
        // The shrinker requires a list that fails, so the full one is tried first; this run is not
        // counted in `tries`. A refused set has no commands to cut and skips all this.
        if (!sameFailure(commands)) {
          std::cout << "monkey: the failure did not come back on a replay; the whole list is in "
                    << (keep / "commands.txt").string() << std::endl;
        } else {
          // At most 1000 replays, or the seconds given: the default 300 become 300000 ms. The time
          // is checked between replays, so the last one may run over.
          shortest = Shrink<Command>(commands, sameFailure, {1000, o.shrinkSeconds * 1000LL}, &NowMs, tries);
        }
      }
      // Written even when nothing was cut, because the replay script reads this file; it then
      // holds the whole list.
      WriteScript(keep / "shortest.txt", shortest);
      std::cout << "monkey: shortest command list (" << shortest.size() << " of " << sent.size()
                << " commands, " << tries << " replays), saved settings from " << kept.startData
                << (kept.startData.empty() ? "(none)" : "") << ":\n";
      for (const Command& c : shortest) std::cout << "    " << c.line << "\n";
      // A script that replays it as the shrinker did: the saved settings the session started
      // from, laid out afresh, then the shortest list.
      SessionPlan replay = kept;
      // A data folder of its own, so that running the script leaves the one used by the sessions
      // alone.
      replay.dataFolder = (keep / "data").string();
      {
        // The enclosing braces close the stream, so the script is completely written before its
        // path is printed.
        std::ofstream script(keep / "replay.sh");
        script << "#!/bin/sh\n# Replays monkey failure " << figures.failures << ": " << failure.kind << "\nset -e\n"
               << "rm -rf '" << replay.dataFolder << "'\nmkdir -p '" << replay.dataFolder << "'\n";
        // The "/." copies what is in the folder and not the folder itself, so the files land
        // directly in the data folder.
        if (!kept.startData.empty()) script << "cp -R '" << kept.startData << "/.' '" << replay.dataFolder << "/'\n";
        // With `exec` the game takes the place of the shell, and its exit status becomes that of
        // the script.
        script << "exec " << CommandLine(settings, replay) << " --script '" << (keep / "shortest.txt").string() << "'\n";
      }
      std::cout << "  replay: sh " << (keep / "replay.sh").string() << std::endl;
      // Leaves the loop but not the program: the summary below is still printed.
      if (!o.keepGoing) break;
    }
    // Reached only between sessions, so a long session or shrink delays the report beyond 30
    // seconds.
    if (NowMs() - lastReport >= 30000) {
      lastReport = NowMs();
      std::cout << "monkey: " << figures.sessions << " sessions, " << figures.commands << " commands, "
                << figures.failures << " failures, " << (lastReport - started) / 1000 << " s" << std::endl;
    }
  }
  // Includes the time spent on shrinking, so the rates below fall when failures were found.
  const double minutes = static_cast<double>(NowMs() - started) / 60000.0;
  char line[640];
  std::snprintf(line, sizeof line,
                "monkey: seed %llu: %lld sessions (%lld on level sets the game must refuse), %lld commands in "
                "%.1f min: %.0f commands/min, %.1f sessions/min; the cube checked at rest %lld times; %lld failures",
                static_cast<unsigned long long>(o.seed), figures.sessions, figures.refusedSets, figures.commands,
                minutes, figures.commands / minutes, figures.sessions / minutes, figures.restChecks, figures.failures);
  std::cout << line << std::endl;
  // A scene can appear with 0 controls, because the player's lookups create its entry before any
  // control is known.
  for (const auto& [scene, controls] : knowledge.controls) {
    std::string names;
    for (const auto& [path, control] : controls) names += (names.empty() ? "" : " ") + path;
    std::cout << "monkey: " << controls.size() << " controls found in " << scene << ": " << names << std::endl;
  }
  return exitStatus;
}
