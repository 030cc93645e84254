/*
 * Explores a puzzle breadth first, storing each distinct state once in a list that serves as both
 * record and queue. WaySearch advances a cursor through that list in time slices and stops at the
 * first finished state, rebuilding the way from parent links. Solve runs it to the end, and Needs
 * repeats Solve with one kind of play denied at a time. FindDeadEnds fills the same kind of tree
 * without stopping at a finish, then walks its edges backwards.
 */
#include "Scripts/Solver.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace {

// The states met so far, in the order met, each with the edge it was first reached by.
struct SearchTree {
  // The four vectors run in parallel: a node's number is its position in each, and `index` maps
  // the state's key to that number.
  std::vector<PuzzleState> states;
  std::vector<int> parent;
  std::vector<Action> via;
  std::vector<unsigned> used;  // kinds of play used on the way from the start
  std::unordered_map<PuzzleState::Key, int, PuzzleKeyHash> index;

  // Adds the state unless known; returns its index, or -1 when it was known.
  int Add(const PuzzleState& state, int from, Action action, unsigned usedOnTheWay) {
    // The size before the push is the number the new node gets. A known state keeps its first
    // parent, which in breadth-first order lies on a shortest way.
    const auto [found, inserted] = index.emplace(state.MakeKey(), static_cast<int>(states.size()));
    if (!inserted) return -1;
    states.push_back(state);
    parent.push_back(from);
    via.push_back(action);
    used.push_back(usedOnTheWay);
    return found->second;
  }

  std::vector<Action> PathTo(int node) const {
    std::vector<Action> path;
    // The start has parent -1, so the walk ends there and its placeholder action is never read.
    for (; parent[static_cast<std::size_t>(node)] >= 0; node = parent[static_cast<std::size_t>(node)]) {
      path.push_back(via[static_cast<std::size_t>(node)]);
    }
    std::reverse(path.begin(), path.end());
    return path;
  }
};

}  // namespace

struct WaySearch::Tree : SearchTree {};

WaySearch::WaySearch(PuzzleWorld world) : world_(std::move(world)), tree_(std::make_unique<Tree>()) {
  tree_->Add(world_.Start(), -1, Action::Right, 0);
  if (world_.Start().finished) over_ = found_ = true;
}

// Defaulted here because destroying or moving the unique_ptr needs Tree complete, and the header
// only declares it.
WaySearch::~WaySearch() = default;
WaySearch::WaySearch(WaySearch&&) noexcept = default;
WaySearch& WaySearch::operator=(WaySearch&&) noexcept = default;

std::size_t WaySearch::States() const { return tree_->states.size(); }

bool WaySearch::RunToEnd() { return Run(std::chrono::steady_clock::duration::max()); }

bool WaySearch::Run(std::chrono::steady_clock::duration budget) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point began = Clock::now();
  const bool unbounded = budget == Clock::duration::max();
  std::array<PuzzleStep, kActionCount> steps;
  // States are met in order of their distance from the start, so the first finished state met
  // lies at the fewest actions.
  while (!over_) {
    if (next_ >= tree_->states.size()) {
      over_ = true;  // every reachable state seen: no way to the finish
      break;
    }
    const std::size_t here = next_++;
    // Copied, because Add may reallocate `states` while the successors are still being stored.
    const PuzzleState state = tree_->states[here];
    const unsigned usedHere = tree_->used[here];
    const int count = world_.Successors(state, steps);
    for (int i = 0; i < count; ++i) {
      const PuzzleStep& step = steps[static_cast<std::size_t>(i)];
      const int added = tree_->Add(step.next, static_cast<int>(here), step.action, usedHere | step.used);
      if (added < 0 || !step.next.finished) continue;
      over_ = found_ = true;
      way_ = tree_->PathTo(added);
      used_ = tree_->used[static_cast<std::size_t>(added)];
      break;
    }
    // Checked after the work, so even a zero budget advances the search by one state per call.
    if (!unbounded && Clock::now() - began >= budget) break;
  }
  return over_;
}

SolveResult Solve(const PuzzleLevel& level, unsigned removed) {
  WaySearch search(PuzzleWorld(level, removed));
  search.RunToEnd();
  SolveResult result;
  result.solvable = search.Found();
  result.solution = search.Way();
  result.states = search.States();
  result.used = search.Used();
  return result;
}

std::vector<Rule> Needs(const PuzzleLevel& level, const SolveResult& found) {
  std::vector<Rule> needs;
  if (!found.solvable) return needs;
  unsigned tried = found.used;
  // Whether a hollow block was seen through on the way is not tracked per step; any level with
  // hollow blocks is tried without their see-through.
  for (const PuzzlePiece& piece : level.pieces) {
    if (IsHollowKind(piece.kind)) tried |= RuleBit(Rule::Hollow);
  }
  for (int r = 0; r < kRuleCount; ++r) {
    const Rule rule = static_cast<Rule>(r);
    if ((tried & RuleBit(rule)) == 0) continue;
    // Kinds are denied singly: where either of two would do, removing one leaves the other, and
    // neither is listed.
    if (!Solve(level, RuleBit(rule)).solvable) needs.push_back(rule);
  }
  return needs;
}

DeadEndReport FindDeadEnds(const PuzzleLevel& level) {
  PuzzleWorld world(level);
  SearchTree tree;
  tree.Add(world.Start(), -1, Action::Right, 0);
  // Grows with `states`, one list per node; the first belongs to the start.
  std::vector<std::vector<int>> cameFrom(1);  // reversed edges
  std::array<PuzzleStep, kActionCount> steps;
  for (std::size_t next = 0; next < tree.states.size(); ++next) {
    const int count = world.Successors(tree.states[next], steps);
    for (int i = 0; i < count; ++i) {
      const PuzzleStep& step = steps[static_cast<std::size_t>(i)];
      int target = tree.Add(step.next, static_cast<int>(next), step.action, 0);
      if (target < 0) {
        // An edge into a known state counts too: without it, a state whose only way on leads back
        // to an earlier one would pass for a dead end.
        target = tree.index.at(step.next.MakeKey());
      } else {
        cameFrom.emplace_back();
      }
      cameFrom[static_cast<std::size_t>(target)].push_back(static_cast<int>(next));
    }
  }

  // Walk back from every finished state: whatever is not met can no longer finish.
  std::vector<char> canFinish(tree.states.size(), 0);
  // If 0 leads to 1 and 2, and 1 to finished 3, the walk marks 3, 1 and 0; 2 stays unmarked,
  // giving one dead end, one action away.
  std::vector<int> work;
  for (std::size_t i = 0; i < tree.states.size(); ++i) {
    if (tree.states[i].finished) {
      canFinish[i] = 1;
      work.push_back(static_cast<int>(i));
    }
  }
  while (!work.empty()) {
    const int node = work.back();
    work.pop_back();
    for (int from : cameFrom[static_cast<std::size_t>(node)]) {
      // Skipping marked states ends the walk on cycles.
      if (canFinish[static_cast<std::size_t>(from)]) continue;
      canFinish[static_cast<std::size_t>(from)] = 1;
      work.push_back(from);
    }
  }

  DeadEndReport report;
  report.states = tree.states.size();
  for (std::size_t i = 0; i < tree.states.size(); ++i) {
    if (canFinish[i]) continue;
    if (report.deadEnds == 0) report.toFirstDeadEnd = tree.PathTo(static_cast<int>(i));  // met first: nearest
    ++report.deadEnds;
  }
  return report;
}

std::vector<PuzzleState> Replay(const PuzzleLevel& level, const std::vector<Action>& actions,
                                unsigned removed) {
  PuzzleWorld world(level, removed);
  std::vector<PuzzleState> states;
  PuzzleState state = world.Start();
  std::array<PuzzleStep, kActionCount> steps;
  for (Action action : actions) {
    const int count = world.Successors(state, steps);
    // Only the first `count` entries belong to this state; later ones may be left from an earlier
    // call.
    const auto taken = std::find_if(steps.begin(), steps.begin() + count,
                                    [action](const PuzzleStep& step) { return step.action == action; });
    if (taken == steps.begin() + count) break;
    state = taken->next;
    states.push_back(state);
  }
  return states;
}

std::vector<std::string> SolutionWords(const std::vector<Action>& solution) {
  std::vector<std::string> words;
  words.reserve(solution.size());
  for (Action action : solution) words.emplace_back(ActionWord(action));
  return words;
}
