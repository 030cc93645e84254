#pragma once
// One run of the game under the monkey: how it is started, the commands sent, and what was
// checked. The same runner plays a live session (the player picks each next command from what
// the game answered) and replays a fixed list (to reproduce and shrink a failure).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/monkey/Checker.h"
#include "tools/monkey/GameProcess.h"

namespace monkey {

struct Command {
  std::string line;
  Expect expect = Expect::Normal;
};

struct SessionPlan {
  std::vector<std::string> arguments;  // after the program: --headless, --seed, --scene, ...
  std::string dataFolder;              // given as --data; filled from startData before a run
  std::string startData;               // the saved settings the session began with (a folder)
  std::string refusedFile;             // not empty: the game must refuse to start, naming it
  bool closeInput = false;             // end by closing standard input instead of `quit`
};

struct RunResult {
  std::optional<Failure> failure;
  std::size_t failedAt = 0;  // index of the command whose answer failed; the count when at the end
  std::size_t commandsSent = 0;
  long long restChecks = 0;  // times the cube was found at rest in the 3D view and checked
};

struct RunSettings {
  std::string game;     // the dimroll binary
  std::string workDir;  // where standard error is kept
  int answerTimeoutMs = 30000;
};

// Gives the next command, having seen every answer so far; nullopt ends the session.
using NextCommand = std::function<std::optional<Command>(const std::string* lastAnswer)>;

RunResult RunSession(const RunSettings& settings, const SessionPlan& plan, const NextCommand& next,
                     std::vector<Command>* sent);

RunResult Replay(const RunSettings& settings, const SessionPlan& plan, const std::vector<Command>& commands);

// The dimroll command line of a plan, quoted for a shell, for reports.
std::string CommandLine(const RunSettings& settings, const SessionPlan& plan);

}  // namespace monkey
