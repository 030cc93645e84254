/*
 * Grows a breadth-first tree in parallel vectors, with `states_` doubling as the queue and `next_`
 * as its head. Run expands one state at a time, and Add asks the index whether a successor is new
 * before storing it. The first finished state ends the search, and its way is read back along the
 * parent links.
 */
#include "Scripts/SteppedSearch.h"

#include <algorithm>
#include <array>

int SteppedSearch::Index::Find(const PuzzleState::Key& key, int node) {
  // Keeps the table at most half full, so a probe always meets an empty slot and ends. With 1024
  // slots, the call that finds 512 used doubles them.
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  // Works as a modulus because the size starts at 1024 and only doubles.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = PuzzleKeyHash{}(key)&mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.node < 0) {
      slot.key = key;
      slot.node = node;
      ++used_;
      return -1;
    }
    if (slot.key == key) return slot.node;
  }
}

void SteppedSearch::Index::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.node < 0) continue;
    // Keys in the old table are distinct, so the first empty slot will do without comparing.
    std::size_t at = PuzzleKeyHash{}(slot.key) & mask;
    while (slots_[at].node >= 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

SteppedSearch::SteppedSearch(const PuzzleLevel& level, unsigned removed) : world_(level, removed) {
  Add(world_.Start(), -1, Action::Right, 0);
  if (world_.Start().finished) over_ = found_ = true;
}

std::size_t SteppedSearch::ArrangedPieces() const {
  return world_.ArrangementCount() * world_.level().pieces.size();
}

int SteppedSearch::Add(const PuzzleState& state, int from, Action action, unsigned used) {
  const int node = static_cast<int>(states_.size());
  // A new key is recorded under `node` at once, so the pushes below must follow to match.
  if (index_.Find(state.MakeKey(), node) >= 0) return -1;
  states_.push_back(state);
  parent_.push_back(from);
  via_.push_back(action);
  used_.push_back(used);
  return node;
}

bool SteppedSearch::Run(Clock::time_point deadline) {
  std::array<PuzzleStep, kActionCount> steps;
  // States are met in order of their distance from the start, so the first finished state met
  // lies at the fewest actions.
  while (!over_) {
    if (next_ >= states_.size()) {
      over_ = true;  // every state met and none finished: no way
      break;
    }
    const std::size_t here = next_++;
    // A copy, since Add can reallocate `states_`.
    const PuzzleState state = states_[here];
    const unsigned usedHere = used_[here];
    const int count = world_.Successors(state, steps);
    for (int i = 0; i < count && !over_; ++i) {
      const PuzzleStep& step = steps[static_cast<std::size_t>(i)];
      const int added = Add(step.next, static_cast<int>(here), step.action, usedHere | step.used);
      if (added < 0 || !step.next.finished) continue;
      over_ = found_ = true;
      for (int node = added; parent_[static_cast<std::size_t>(node)] >= 0;
           node = parent_[static_cast<std::size_t>(node)])
        way_.push_back(via_[static_cast<std::size_t>(node)]);
      std::reverse(way_.begin(), way_.end());
      wayUsed_ = used_[static_cast<std::size_t>(added)];
    }
    if (Clock::now() >= deadline) break;
  }
  return over_;
}
