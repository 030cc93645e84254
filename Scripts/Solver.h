#pragma once
// Breadth-first search over a level's rest states: the shortest solution in player actions, the
// kinds of play a level cannot do without, and the states from which the finish is lost.
#include <cstddef>
#include <string>
#include <vector>

#include "Scripts/PuzzleLevel.h"
#include "Scripts/PuzzleWorld.h"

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
