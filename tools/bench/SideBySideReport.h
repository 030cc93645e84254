#pragma once
// The side-by-side benchmark's figures and how they are printed: per variant (as shipped or fair,
// on every core or pinned), one table of medians over the rounds for the empty window, the game
// and the engine, with the game's figures as a ratio of the engine's and over the empty window's
// taken round by round; then the goals of the performance work against what was measured.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/bench/ChildRun.h"

namespace bench {

enum Who { kBare, kOurs, kEngine, kWhoCount };
extern const char* const kWhoNames[kWhoCount];

struct Variant {
  bool fair = false;
  bool pinned = false;
  std::string Name() const;
};

// The figures of one run, in the order they are printed.
enum Figure { kFrame, kCpu, kXCpu, kPeak, kAnon, kFirst, kFigureCount };
using Figures = std::array<double, kFigureCount>;
Figures FiguresOf(const Run& run);

using Rounds = std::vector<Figures>;           // one entry per round
using Table = std::array<Rounds, kWhoCount>;   // a variant's rounds of each program
using Results = std::map<std::string, Table>;  // by variant name

// `xMeasured`: whether the X server's CPU was read at all.
void PrintTable(const Variant& variant, const Table& table, bool xMeasured);
void PrintGoals(const Results& results);

}  // namespace bench
