// How long the game's hint searches on the shipped levels: from positions met in play (a sample
// of every state reachable from each level's start, dead ends among them, where the search must
// look at everything it can still reach), the whole search's time and its longest slice, each
// slice being what one frame gives it (HintGiver::kSearchSlice), the world built from the
// position counted in the first. Times are the thread's own CPU time, so that a machine busy
// with other work does not count; the longest slice on the wall clock is given beside it. A
// figure, never a test.
//
//   hint_bench [--samples N]     (default 300 positions a level)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "Scripts/HintGiver.h"
#include "Scripts/Solver.h"
#include "tools/solver/LevelFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The calling thread's CPU time, in milliseconds.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Reach {
  std::vector<PuzzleState> states;
  std::vector<char> canFinish;
};

// Every state reachable from the start, and whether the finish can still be reached from it.
Reach Reachable(PuzzleWorld& world) {
  Reach reach;
  std::unordered_map<PuzzleState::Key, int, PuzzleKeyHash> index;
  std::vector<std::vector<int>> cameFrom;
  auto add = [&](const PuzzleState& s) {
    const auto [found, fresh] = index.emplace(s.MakeKey(), static_cast<int>(reach.states.size()));
    if (fresh) {
      reach.states.push_back(s);
      cameFrom.emplace_back();
    }
    return found->second;
  };
  add(world.Start());
  std::array<PuzzleStep, kActionCount> steps;
  for (std::size_t i = 0; i < reach.states.size(); ++i) {
    const int count = world.Successors(reach.states[i], steps);
    for (int k = 0; k < count; ++k)
      cameFrom[static_cast<std::size_t>(add(steps[static_cast<std::size_t>(k)].next))].push_back(
          static_cast<int>(i));
  }
  reach.canFinish.assign(reach.states.size(), 0);
  std::vector<int> work;
  for (std::size_t i = 0; i < reach.states.size(); ++i)
    if (reach.states[i].finished) {
      reach.canFinish[i] = 1;
      work.push_back(static_cast<int>(i));
    }
  while (!work.empty()) {
    const int node = work.back();
    work.pop_back();
    for (int from : cameFrom[static_cast<std::size_t>(node)])
      if (!reach.canFinish[static_cast<std::size_t>(from)]) {
        reach.canFinish[static_cast<std::size_t>(from)] = 1;
        work.push_back(from);
      }
  }
  return reach;
}

// The level as the game hands it to the hint at that position: the pieces standing, the stocks in hand.
PuzzleLevel LevelAt(const PuzzleLevel& level, const PuzzleWorld& world, const PuzzleState& state) {
  PuzzleLevel now = level;
  now.pieces.clear();
  int pickup = 0;
  for (const PuzzlePiece& piece : world.PiecesOf(state)) {
    if (piece.kind == PieceKind::RotatorCollectible && (state.collected >> pickup++ & 1u)) continue;
    now.pieces.push_back(piece);
  }
  now.rotators = state.rotators;
  now.forklifts = state.forklifts;
  return now;
}

struct Figures {
  double worstMs = 0, worstSliceMs = 0, worstWallSliceMs = 0;
  int mostSlices = 0;
};

void Measure(const PuzzleLevel& now, const LevelModel& model, const PuzzleState& state, Figures& f) {
  double sliceBegan = CpuMs();
  Clock::time_point wallBegan = Clock::now();
  WaySearch search{PuzzleWorld(now, model, state)};
  int slices = 0;
  double total = 0;
  for (;;) {
    const bool over = search.Run(HintGiver::kSearchSlice);
    const double slice = CpuMs() - sliceBegan;
    f.worstWallSliceMs = std::max(f.worstWallSliceMs, Ms(Clock::now() - wallBegan));
    total += slice;
    ++slices;
    f.worstSliceMs = std::max(f.worstSliceMs, slice);
    if (over) break;
    sliceBegan = CpuMs();
    wallBegan = Clock::now();
  }
  f.worstMs = std::max(f.worstMs, total);
  f.mostSlices = std::max(f.mostSlices, slices);
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t samples = 300;
  if (argc == 3 && std::string(argv[1]) == "--samples") samples = std::strtoul(argv[2], nullptr, 10);
  std::printf("hint search per shipped level, %zu positions each at most, slices of %.1f ms\n", samples,
              std::chrono::duration<double, std::milli>(HintGiver::kSearchSlice).count());
  std::printf("level  reachable  dead ends  sampled  worst search ms  worst slice ms  (wall)  most frames\n");
  Figures all;
  for (int index = 0; index < kLevelCount; ++index) {
    PuzzleLevel level;
    std::string error;
    if (!LoadPuzzleLevelFile(std::string(DIMROLL_SOLVER_LEVELS_DIR) + "/" + LevelFileName(index), index,
                             level, error)) {
      std::fprintf(stderr, "hint_bench: %s\n", error.c_str());
      return 1;
    }
    PuzzleWorld world(level);
    const Reach reach = Reachable(world);
    // Half the sample from the dead ends (they search all they can reach), half from the rest.
    std::vector<std::size_t> dead, live;
    for (std::size_t i = 0; i < reach.states.size(); ++i)
      if (!reach.states[i].finished) (reach.canFinish[i] ? live : dead).push_back(i);
    std::vector<std::size_t> picked;
    auto pick = [&](const std::vector<std::size_t>& from, std::size_t count) {
      count = std::min(count, from.size());
      for (std::size_t k = 0; k < count; ++k) picked.push_back(from[k * from.size() / count]);
    };
    pick(dead, samples / 2);
    pick(live, samples - std::min(dead.size(), samples / 2));
    Figures f;
    for (std::size_t i : picked) {
      const PuzzleState& s = reach.states[i];
      Measure(LevelAt(level, world, s), world.ModelOf(s), s, f);
    }
    std::printf("%5d  %9zu  %9zu  %7zu  %15.2f  %14.2f  %6.2f  %11d\n", index, reach.states.size(),
                dead.size(), picked.size(), f.worstMs, f.worstSliceMs, f.worstWallSliceMs, f.mostSlices);
    all.worstMs = std::max(all.worstMs, f.worstMs);
    all.worstSliceMs = std::max(all.worstSliceMs, f.worstSliceMs);
    all.worstWallSliceMs = std::max(all.worstWallSliceMs, f.worstWallSliceMs);
    all.mostSlices = std::max(all.mostSlices, f.mostSlices);
  }
  std::printf(
      "all    worst search %.2f ms, worst slice %.2f ms (%.2f ms on the wall clock), at most %d frames\n",
      all.worstMs, all.worstSliceMs, all.worstWallSliceMs, all.mostSlices);
  return 0;
}
