#pragma once
// Breadth-first search over a level's rest states: the shortest solution in player actions, the
// kinds of play a level cannot do without, and the states from which the finish is lost. The
// game asks the same search for its hints and for each level's fewest moves, a slice at a time.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/PuzzleLevel.h"
#include "Scripts/PuzzleWorld.h"

// The search for the fewest actions from a world's first state to the finish, which can stop
// after a slice of time and go on later: the game runs it within a frame budget, spread over
// frames, and never waits for it.
class WaySearch {
 public:
  explicit WaySearch(PuzzleWorld world);
  ~WaySearch();
  WaySearch(WaySearch&&) noexcept;
  WaySearch& operator=(WaySearch&&) noexcept;

  // Looks at states until the search is over or `budget` has gone by (the clock is read after
  // each state, so a slice overruns by at most one state's work). Returns whether it is over.
  bool Run(std::chrono::steady_clock::duration budget);
  bool RunToEnd();

  bool Over() const { return over_; }
  // Over and a way was found: the fewest actions (none when the first state is finished).
  bool Found() const { return found_; }
  const std::vector<Action>& Way() const { return way_; }
  unsigned Used() const { return used_; }  // RuleBit set of the kinds of play the way uses
  std::size_t States() const;              // distinct states met so far

 private:
  struct Tree;
  PuzzleWorld world_;
  std::unique_ptr<Tree> tree_;
  std::size_t next_ = 0;
  bool over_ = false, found_ = false;
  std::vector<Action> way_;
  unsigned used_ = 0;
};

struct SolveResult {
  bool solvable = false;
  std::vector<Action> solution;  // fewest actions from the start to the finish
  std::size_t states = 0;        // distinct states met by the search
  unsigned used = 0;             // RuleBit set of the kinds of play the solution uses
};

// `removed`: RuleBit set of kinds of play the player is denied.
SolveResult Solve(const PuzzleLevel& level, unsigned removed = 0);

// The kinds of play without which the level has no solution, in Rule order. Only kinds that
// `found` (the level's unrestricted solution) uses are tried again: a solution that does without
// a kind proves the level does not need it.
std::vector<Rule> Needs(const PuzzleLevel& level, const SolveResult& found);

// Every state reachable from the start (a finished level ends the search), and those of them
// from which no sequence of actions reaches the finish: where a player without a restart would
// be stuck for good.
struct DeadEndReport {
  std::size_t states = 0;
  std::size_t deadEnds = 0;
  std::vector<Action> toFirstDeadEnd;  // shortest actions into one of them, when there is one
};
DeadEndReport FindDeadEnds(const PuzzleLevel& level);

// Plays `actions` from the start: the state after each one that does something. Stops early at
// an action that does nothing in the state it meets (then the result is shorter than `actions`).
std::vector<PuzzleState> Replay(const PuzzleLevel& level, const std::vector<Action>& actions,
                                unsigned removed = 0);

// The actions as the words the solver prints ("right", "view", ...).
std::vector<std::string> SolutionWords(const std::vector<Action>& solution);
