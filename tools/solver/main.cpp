// dimroll-solve: proves levels solvable and prints, one JSON line per level, the shortest
// solution in player actions and the kinds of play the level cannot do without.
//
//   dimroll-solve [--levels DIR] [N ...]        the built-in levels (all 30 by default)
//   dimroll-solve [--index N] FILE.level ...    level files anywhere
//   dimroll-solve --script N | FILE.level       the solution as automation-protocol commands
//   dimroll-solve --dead-ends [N ... | FILE]    states from which the finish can't be reached
//   --trace                                     with each solution, where every action leaves the cube
//   --without KIND                              solve with a kind of play taken away (repeatable)
//
// Exit status: 0 when every level is solvable, 2 when one is not, 1 on a bad file or bad usage.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Scripts/Solver.h"
#include "tools/solver/LevelFiles.h"
#include "tools/solver/ReplayScript.h"

namespace {

namespace fs = std::filesystem;

struct Target {
  std::string path;
  int index = 0;
};

struct Options {
  std::string levelsDir;
  bool script = false;
  bool deadEnds = false;
  bool trace = false;
  int index = -1;        // --index: the level index of FILE arguments
  unsigned removed = 0;  // --without: RuleBit set of kinds of play taken away
  std::vector<int> levels;
  std::vector<std::string> files;
};

constexpr const char* kUsage =
    "usage: dimroll-solve [--levels DIR] [N ...]\n"
    "       dimroll-solve [--index N] FILE.level ...\n"
    "       dimroll-solve [--levels DIR] [--index N] --script N|FILE.level\n"
    "       dimroll-solve [--levels DIR] [--index N] --dead-ends [N ...|FILE.level ...]\n"
    "  --trace          print after each solution the cube's cell, view and stocks per action\n"
    "  --without KIND   take a kind of play away: climb, climbdown, view, axis, hollow,\n"
    "                   rotation, rotator, pickup, forklift (may be repeated)\n";

bool ParseRule(const std::string& word, unsigned& removed) {
  for (int r = 0; r < kRuleCount; ++r) {
    if (RuleWord(static_cast<Rule>(r)) == word) {
      removed |= RuleBit(static_cast<Rule>(r));
      return true;
    }
  }
  return false;
}

bool ParseIndex(const std::string& text, int& value) {
  if (text.empty() || text.size() > 2) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = std::stoi(text);
  return value < kLevelCount;
}

bool Fail(const std::string& message) {
  std::cerr << "dimroll-solve: " << message << "\n";
  return false;
}

bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--levels" || arg == "--index" || arg == "--without") {
      if (i + 1 == argc) return Fail(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--levels") {
        options.levelsDir = value;
      } else if (arg == "--without") {
        if (!ParseRule(value, options.removed))
          return Fail("--without takes a kind of play, not '" + value + "'");
      } else if (!ParseIndex(value, options.index)) {
        return Fail("--index takes a level index from 0 to 29, not '" + value + "'");
      }
    } else if (arg == "--script") {
      options.script = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--dead-ends") {
      options.deadEnds = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Fail("unknown option '" + arg + "'");
    } else if (int index = 0; ParseIndex(arg, index)) {
      options.levels.push_back(index);
    } else if (arg.find_first_not_of("0123456789") == std::string::npos) {
      return Fail("level index " + arg + " is not between 0 and 29");
    } else {
      options.files.push_back(arg);
    }
  }
  if (options.script && options.levels.size() + options.files.size() != 1) {
    return Fail("--script takes exactly one level");
  }
  return true;
}

std::string BuiltInPath(int index, const std::string& levelsDir) {
  const std::string name = (index < 10 ? "0" : "") + std::to_string(index) + ".level";
  // A level of the --levels folder replaces the built-in one only where it exists.
  if (!levelsDir.empty() && fs::exists(fs::path(levelsDir) / name))
    return (fs::path(levelsDir) / name).string();
  return (fs::path(DIMROLL_SOLVER_LEVELS_DIR) / name).string();
}

// A file named like a built-in level ("07.level") plays as that level index unless --index says
// otherwise; any other file as index 0.
int IndexOfFile(const std::string& path, int forced) {
  if (forced >= 0) return forced;
  int index = 0;
  const fs::path file(path);
  if (file.extension() == ".level" && ParseIndex(file.stem().string(), index)) return index;
  return 0;
}

std::vector<Target> Targets(const Options& options) {
  std::vector<Target> targets;
  for (int index : options.levels) targets.push_back({BuiltInPath(index, options.levelsDir), index});
  for (const std::string& file : options.files) targets.push_back({file, IndexOfFile(file, options.index)});
  if (targets.empty()) {
    for (int index = 0; index < kLevelCount; ++index)
      targets.push_back({BuiltInPath(index, options.levelsDir), index});
  }
  return targets;
}

nlohmann::ordered_json Report(const PuzzleLevel& level, unsigned removed) {
  const auto began = std::chrono::steady_clock::now();
  const SolveResult result = Solve(level, removed);
  std::vector<std::string> needs;
  // What a level needs is asked of the whole game; with kinds taken away the answer would mix
  // two questions, so it is left empty.
  if (removed == 0) {
    for (Rule rule : Needs(level, result)) needs.emplace_back(RuleWord(rule));
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - began;

  nlohmann::ordered_json line;
  line["level"] = level.index;
  line["solvable"] = result.solvable;
  line["moves"] =
      result.solvable ? nlohmann::ordered_json(result.solution.size()) : nlohmann::ordered_json(nullptr);
  line["states"] = result.states;
  line["ms"] = std::round(spent.count() * 100.0) / 100.0;
  line["solution"] = SolutionWords(result.solution);
  line["needs"] = needs;
  return line;
}

constexpr const char* kViewNames[] = {"3d", "3d-along-x", "flat-xy", "flat-zy"};

// One line per action of the solution: where it leaves the cube and the gadgets in hand.
void PrintTrace(const PuzzleLevel& level, const std::vector<Action>& solution, unsigned removed) {
  const std::vector<PuzzleState> states = Replay(level, solution, removed);
  for (std::size_t i = 0; i < states.size(); ++i) {
    const PuzzleState& s = states[i];
    nlohmann::ordered_json line;
    line["step"] = i + 1;
    line["action"] = std::string(ActionWord(solution[i]));
    line["cell"] = {s.x, s.y, s.z};
    line["view"] = kViewNames[static_cast<int>(s.view)];
    line["standingInHollow"] = s.standingInHollow;
    line["rotators"] = s.rotators;
    line["forklifts"] = s.forklifts;
    line["finished"] = s.finished;
    std::cout << "  " << line.dump() << "\n";
  }
}

nlohmann::ordered_json DeadEndLine(const PuzzleLevel& level) {
  const DeadEndReport report = FindDeadEnds(level);
  nlohmann::ordered_json line;
  line["level"] = level.index;
  line["states"] = report.states;
  line["deadEnds"] = report.deadEnds;
  line["toFirstDeadEnd"] = SolutionWords(report.toFirstDeadEnd);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    std::cerr << kUsage;
    return 1;
  }
  // Every file is read before anything is solved, so that a bad one stops the run at once.
  std::vector<PuzzleLevel> levels;
  for (const Target& target : Targets(options)) {
    PuzzleLevel level;
    std::string error;
    if (!LoadPuzzleLevelFile(target.path, target.index, level, error)) {
      std::cerr << "dimroll-solve: " << error << "\n";
      return 1;
    }
    levels.push_back(std::move(level));
  }

  if (options.script) {
    const SolveResult result = Solve(levels.front(), options.removed);
    if (!result.solvable) {
      std::cerr << "dimroll-solve: " << levels.front().fileName << ": no solution to script\n";
      return 2;
    }
    for (const std::string& line : ReplayScript(result.solution, levels.front().index))
      std::cout << line << "\n";
    return 0;
  }

  int status = 0;
  for (const PuzzleLevel& level : levels) {
    if (options.deadEnds) {
      std::cout << DeadEndLine(level).dump() << "\n";
      continue;
    }
    const nlohmann::ordered_json line = Report(level, options.removed);
    if (!line["solvable"].get<bool>()) status = 2;
    std::cout << line.dump() << std::endl;
    if (options.trace) {
      std::vector<Action> solution;
      for (const auto& word : line["solution"]) {
        for (int a = 0; a < kActionCount; ++a) {
          if (ActionWord(static_cast<Action>(a)) == word.get<std::string>())
            solution.push_back(static_cast<Action>(a));
        }
      }
      PrintTrace(level, solution, options.removed);
    }
  }
  return status;
}
