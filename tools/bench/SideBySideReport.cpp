/*
 * Turns the figures of benchmark runs into two printed reports. FiguresOf makes one row per run,
 * the rows are gathered round by round for each program, PrintTable shows one variant, and
 * PrintGoals judges the medians against fixed limits. Comparisons are made within a round before
 * the median is taken, so entry i of each program's rounds must belong to the same round. Arrays
 * here are indexed by Who and Figure, so their order must follow those enums.
 */
#include "tools/bench/SideBySideReport.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

const char* const kWhoNames[kWhoCount] = {"bare window", "ours", "engine"};

namespace {

const char* const kFigureNames[kFigureCount] = {
    "frame (ms)",         "CPU per frame, process (ms)", "CPU per frame, X server (ms)",
    "peak resident (MB)", "peak anonymous (MB)",         "first frame (ms)"};

double MedianOf(const Rounds& rounds, int figure) {
  std::vector<double> v;
  for (const Figures& r : rounds) v.push_back(r[figure]);
  return Median(v);
}

// Round by round, `combine` of ours and the other's figure: its median, least and greatest.
struct Spread {
  double median = 0, low = 0, high = 0;
};
// Pairs rounds by index and drops the surplus of the longer list. With ours 10 and 30 against 20
// and 40, Ratio gives 0.5 and 0.75, which become low and high.
Spread Paired(const Rounds& ours, const Rounds& other, int figure,
              const std::function<double(double, double)>& combine) {
  std::vector<double> v;
  for (std::size_t i = 0; i < std::min(ours.size(), other.size()); ++i)
    v.push_back(combine(ours[i][figure], other[i][figure]));
  // With no pair there is no least or greatest element to dereference, so the spread stays all
  // zero.
  if (v.empty()) return {};
  return {Median(v), *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
}

// A divisor of zero or less gives 0, which keeps infinities out of the table.
double Ratio(double a, double b) { return b > 0 ? a / b : 0; }
double Over(double a, double b) { return a - b; }

// A format may use fewer than three values, since printf ignores surplus arguments. Text beyond 63
// characters is cut.
std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// The goals for the game, as the performance work states them.
struct Goal {
  const char* what;
  Variant variant;
  Figure figure;
  bool overBare;  // a difference over the empty window, not a ratio of the engine's
  // Inclusive limit: a fraction of the engine's figure, or MB or ms when `overBare` is set.
  double most;
};
const Goal kGoals[] = {
    {"CPU per frame / engine's, as shipped", {false, false}, kCpu, false, 0.10},
    {"CPU per frame / engine's, fair", {true, false}, kCpu, false, 0.40},
    {"frame / engine's, as shipped, pinned", {false, true}, kFrame, false, 0.20},
    {"frame / engine's, fair, pinned", {true, true}, kFrame, false, 0.60},
    {"anonymous memory over bare (MB)", {false, false}, kAnon, true, 12},
    {"first frame over bare (ms)", {false, false}, kFirst, true, 25},
};

}  // namespace

// Also the key under which PrintGoals looks up a variant, so Results must be filled with exactly
// this text.
std::string Variant::Name() const {
  return std::string(fair ? "fair" : "as shipped") + (pinned ? ", pinned" : ", all cores");
}

// Times arrive in seconds and leave in milliseconds (0.0125 becomes 12.5); memory passes
// unchanged.
Figures FiguresOf(const Run& r) {
  return {r.frame * 1e3, r.cpuPerFrame * 1e3, r.watchedPerFrame * 1e3,
          r.peakMb,      r.anonPeakMb,        r.firstFrame * 1e3};
}

void PrintTable(const Variant& variant, const Table& runs, bool xMeasured) {
  std::printf("\n== %s\n", variant.Name().c_str());
  std::printf("%-30s %12s %12s %12s %20s %14s\n", "", "bare window", "ours", "engine", "ours / engine",
              "ours - bare");
  for (int f = 0; f < kFigureCount; ++f) {
    if (f == kXCpu && !xMeasured) continue;
    std::string cells[kWhoCount];
    for (int w = 0; w < kWhoCount; ++w)
      cells[w] = runs[w].empty() ? "-" : Format("%.2f", MedianOf(runs[w], f));
    const Spread ratio = Paired(runs[kOurs], runs[kEngine], f, Ratio);
    const Spread over = Paired(runs[kOurs], runs[kBare], f, Over);
    const std::string ratioCell =
        runs[kEngine].empty() ? "-" : Format("%.2f (%.2f-%.2f)", ratio.median, ratio.low, ratio.high);
    const std::string overCell = runs[kBare].empty() ? "-" : Format("%+.2f", over.median);
    std::printf("%-30s %12s %12s %12s %20s %14s\n", kFigureNames[f], cells[kBare].c_str(),
                cells[kOurs].c_str(), cells[kEngine].c_str(), ratioCell.c_str(), overCell.c_str());
  }
}

void PrintGoals(const Results& results) {
  std::printf("\nGoals (medians of the rounds):\n");
  for (const Goal& g : kGoals) {
    const auto table = results.find(g.variant.Name());
    // A variant without a table is passed over silently, while one with a table but no rounds
    // prints "not measured".
    if (table == results.end()) continue;
    const Rounds& ours = table->second[kOurs];
    const Rounds& other = table->second[g.overBare ? kBare : kEngine];
    if (ours.empty() || other.empty()) {
      std::printf("  %-40s not measured\n", g.what);
      continue;
    }
    const Spread s = Paired(ours, other, g.figure, g.overBare ? Over : Ratio);
    std::printf("  %-40s %8.2f   at most %.2f: %s\n", g.what, s.median, g.most,
                s.median <= g.most ? "met" : "not yet");
  }
}

}  // namespace bench
