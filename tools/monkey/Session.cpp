/*
 * Plays one game process in lockstep: a command comes from the `next` callback, goes to the game,
 * and its one answer is read and checked before the next command is asked for. The data folder is
 * laid out before each start, so a live session and its replays begin with the same saved
 * settings. A failed check ends the session, and `failedAt` tells which command it belongs to. A
 * plan that names a refused file takes a separate path that sends no commands. A replay goes
 * through the same loop and checks with a fixed list in place of the player.
 */
#include "tools/monkey/Session.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace monkey {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The saved settings as the session began with them, so that every replay starts alike.
void LayOutData(const SessionPlan& plan) {
  fs::remove_all(plan.dataFolder);
  if (!plan.startData.empty() && fs::exists(plan.startData))
    fs::copy(plan.startData, plan.dataFolder, fs::copy_options::recursive);
  else
    fs::create_directories(plan.dataFolder);
}

std::vector<std::string> Argv(const RunSettings& settings, const SessionPlan& plan) {
  std::vector<std::string> argv{settings.game};
  argv.insert(argv.end(), plan.arguments.begin(), plan.arguments.end());
  // The data folder is added here and not in `plan.arguments`, so a caller can redirect a run by
  // changing `dataFolder` alone.
  argv.push_back("--data");
  argv.push_back(plan.dataFolder);
  return argv;
}

std::string ShellQuote(const std::string& word) {
  if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=,:") ==
      std::string::npos)
    return word;
  std::string quoted = "'";
  // Inside single quotes a quote cannot be escaped, so the string is closed, an escaped quote
  // added and the string reopened: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string CommandLine(const RunSettings& settings, const SessionPlan& plan) {
  std::string line;
  for (const std::string& word : Argv(settings, plan)) line += (line.empty() ? "" : " ") + ShellQuote(word);
  return line;
}

RunResult RunSession(const RunSettings& settings, const SessionPlan& plan, const NextCommand& next,
                     std::vector<Command>* sent) {
  RunResult result;
  LayOutData(plan);
  const std::string errorPath = settings.workDir + "/stderr.txt";
  GameProcess game;
  std::string error;
  if (!game.Start(Argv(settings, plan), errorPath, error)) {
    result.failure = Failure{"could not start the game", error};
    return result;
  }

  if (!plan.refusedFile.empty()) {
    // The game must refuse this level set at once: no answer, status 1, the file named. Its
    // input ends at once, so a game that wrongly starts ends too.
    game.CloseInput();
    bool killed = false;
    std::string line;
    std::vector<std::string> output;
    while (game.ReadLine(line, settings.answerTimeoutMs) == GameProcess::ReadResult::Line) output.push_back(line);
    const int status = game.Finish(settings.answerTimeoutMs, killed);
    const std::string errors = ReadAll(errorPath);
    // Looked for before the exit status, so that a sanitizer report is not recorded as a mere
    // failure to refuse.
    if (const char* report = Checker::SanitizerReport(errors))
      result.failure = Failure{std::string("sanitizer report: ") + report, errors.substr(0, 2000)};
    else if (killed || !WIFEXITED(status) || WEXITSTATUS(status) != 1 || !output.empty())
      result.failure = Failure{"a bad level set was not refused", errors.substr(0, 500)};
    else if (errors.find(plan.refusedFile) == std::string::npos)
      result.failure = Failure{"the refusal does not name the file", errors.substr(0, 500)};
    return result;
  }

  Checker checker;
  struct CountRests {
    RunResult& result;
    Checker& checker;
    ~CountRests() { result.restChecks = checker.restChecks(); }
  } countRests{result, checker};
  std::string answer;
  // Null until the first answer; afterwards it points at `answer`, which the next read overwrites,
  // so a callback must take what it needs before it returns.
  const std::string* last = nullptr;
  bool quit = false;
  while (auto command = next(last)) {
    // Recorded before it is sent, so that a command which brings the game down is in the list too.
    if (sent) sent->push_back(*command);
    ++result.commandsSent;
    const std::size_t index = result.commandsSent - 1;
    if (!game.Send(command->line, settings.answerTimeoutMs)) {
      result.failure = Checker::NoAnswer(command->line, true);
      result.failedAt = index;
      return result;
    }
    const auto read = game.ReadLine(answer, settings.answerTimeoutMs);
    if (read != GameProcess::ReadResult::Line) {
      result.failure = Checker::NoAnswer(command->line, read == GameProcess::ReadResult::End);
      result.failedAt = index;
      return result;
    }
    if (auto failure = checker.Answer(command->line, command->expect, answer)) {
      result.failure = std::move(failure);
      result.failedAt = index;
      return result;
    }
    last = &answer;
    // A recorded list may already hold the closing `quit`; stopping here keeps a replay from
    // sending a second one.
    if (command->line == "quit") {
      quit = true;
      break;
    }
  }
  if (!quit && !plan.closeInput) {
    ++result.commandsSent;
    // Recorded like any other command: after 10 commands the `quit` has index 10, and a failure on
    // it can be replayed.
    if (sent) sent->push_back({"quit", Expect::Normal});
    if (!game.Send("quit", settings.answerTimeoutMs) || game.ReadLine(answer, settings.answerTimeoutMs) != GameProcess::ReadResult::Line) {
      result.failure = Checker::NoAnswer("quit", true);
      result.failedAt = result.commandsSent - 1;
      return result;
    }
  }
  // After the last answer the game says nothing more, and ends.
  game.CloseInput();
  std::vector<std::string> extra;
  std::string line;
  while (game.ReadLine(line, settings.answerTimeoutMs) == GameProcess::ReadResult::Line) extra.push_back(line);
  bool killed = false;
  const int status = game.Finish(settings.answerTimeoutMs, killed);
  result.failure = Checker::End(status, killed, ReadAll(errorPath), extra);
  // One past the last index, which marks the end of the run and no single command.
  result.failedAt = result.commandsSent;
  return result;
}

RunResult Replay(const RunSettings& settings, const SessionPlan& plan, const std::vector<Command>& commands) {
  std::size_t at = 0;
  return RunSession(
      settings, plan,
      [&](const std::string*) -> std::optional<Command> {
        // The answers are ignored. When the list runs out the session closes as the plan says, so
        // a shortened list still gets its `quit` or closed input.
        if (at >= commands.size()) return std::nullopt;
        return commands[at++];
      },
      nullptr);
}

}  // namespace monkey
