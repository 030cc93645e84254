#include "scenes/DraftJudge.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <unordered_map>

#include "Scripts/ColDetector.h"
#include "Scripts/PuzzleWorld.h"
#include "scenes/EditorLevels.h"
#include "scenes/LevelCheck.h"
#include "scenes/PuzzleLevelFile.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::duration kRunLength = std::chrono::microseconds(500);

// The fewest actions from a world's first state to the finish, searched a slice at a time.
class SteppedSearch {
 public:
  explicit SteppedSearch(const PuzzleLevel& level, unsigned removed) : world_(level, removed) {
    Add(world_.Start(), -1, Action::Right, 0);
    if (world_.Start().finished) over_ = found_ = true;
  }

  // Looks at states until the search is over or the deadline has passed; whether it is over.
  bool Run(Clock::time_point deadline) {
    std::array<PuzzleStep, kActionCount> steps;
    while (!over_) {
      if (next_ >= states_.size()) {
        over_ = true;
        break;
      }
      const std::size_t here = next_++;
      const PuzzleState state = states_[here];
      const unsigned usedHere = used_[here];
      const int count = world_.Successors(state, steps);
      for (int i = 0; i < count && !over_; ++i) {
        const PuzzleStep& step = steps[static_cast<std::size_t>(i)];
        const int added = Add(step.next, static_cast<int>(here), step.action, usedHere | step.used);
        if (added < 0 || !step.next.finished) continue;
        over_ = found_ = true;
        for (int node = added; parent_[static_cast<std::size_t>(node)] >= 0; node = parent_[static_cast<std::size_t>(node)])
          way_.push_back(via_[static_cast<std::size_t>(node)]);
        std::reverse(way_.begin(), way_.end());
        wayUsed_ = used_[static_cast<std::size_t>(added)];
      }
      if (Clock::now() >= deadline) break;
    }
    return over_;
  }

  bool Found() const { return found_; }
  const std::vector<Action>& Way() const { return way_; }
  unsigned Used() const { return wayUsed_; }
  std::size_t States() const { return states_.size(); }

 private:
  int Add(const PuzzleState& state, int from, Action action, unsigned used) {
    const auto [found, fresh] = index_.emplace(state.MakeKey(), static_cast<int>(states_.size()));
    if (!fresh) return -1;
    states_.push_back(state);
    parent_.push_back(from);
    via_.push_back(action);
    used_.push_back(used);
    return found->second;
  }

  PuzzleWorld world_;
  std::vector<PuzzleState> states_;
  std::vector<int> parent_;
  std::vector<Action> via_;
  std::vector<unsigned> used_;
  std::unordered_map<PuzzleState::Key, int, PuzzleKeyHash> index_;
  std::size_t next_ = 0;
  bool over_ = false, found_ = false;
  std::vector<Action> way_;
  unsigned wayUsed_ = 0;
};

// The level check's message without the file and line it names: the editor has no file.
std::string Problem(const std::string& error) {
  std::size_t at = error.find(": ");
  if (at == std::string::npos) return error;
  return error.substr(at + 2);
}

class DraftJudge final : public LevelJudge {
 public:
  explicit DraftJudge(std::size_t stateLimit) : stateLimit_(stateLimit) {}

  void Begin(const LevelDraft& draft) override {
    verdict_ = LevelVerdict{};
    search_.reset();
    candidates_.clear();
    const LevelFile level = DraftLevel(draft);
    std::string error;
    // "level:LINE: what" from the check; the line is the draft's piece, which the editor does
    // not show, so only what is wrong is said.
    if (!CheckLevel(level, "level", error) ||
        !PuzzleLevelOf(level, "level", ColDetector::kOpenedLevelSlot, level_, error)) {
      verdict_.kind = LevelVerdict::Kind::Invalid;
      verdict_.problem = Problem(error);
      verdict_.complete = true;
      return;
    }
    search_.emplace(level_, 0);
    searchingFor_.reset();
  }

  bool Work(double seconds) override {
    if (verdict_.complete) return true;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (!verdict_.complete && search_) {
      // In short runs, so that a search that outgrows its bound is stopped soon after.
      const bool over = search_->Run(std::min(deadline, Clock::now() + kRunLength));
      const bool tooBig = !over && search_->States() > stateLimit_;
      if (!over && !tooBig) {
        if (Clock::now() >= deadline) return false;  // the slice is spent
        continue;
      }
      if (!searchingFor_) {
        FirstSearchOver(tooBig);
      } else {
        // Without the kind of play, no way: the level needs it. A search that grew too big says
        // nothing either way, and the kind is not claimed.
        if (over && !search_->Found()) verdict_.needs.emplace_back(RuleWord(*searchingFor_));
        NextCandidate();
      }
      if (Clock::now() >= deadline) break;
    }
    return verdict_.complete;
  }

  const LevelVerdict& verdict() const override { return verdict_; }

 private:
  void FirstSearchOver(bool tooBig) {
    verdict_.states = search_->States();
    if (tooBig || !search_->Found()) {
      verdict_.kind = tooBig ? LevelVerdict::Kind::TooBig : LevelVerdict::Kind::NoWay;
      verdict_.complete = true;
      search_.reset();
      return;
    }
    verdict_.kind = LevelVerdict::Kind::Solvable;
    verdict_.moves = static_cast<int>(search_->Way().size());
    for (Action action : search_->Way()) verdict_.solution.emplace_back(ActionWord(action));
    // As the solver's own Needs: every kind the way uses is tried again without it, and hollow
    // blocks' see-through whenever the level has them.
    unsigned tried = search_->Used();
    for (const PuzzlePiece& piece : level_.pieces)
      if (IsHollowKind(piece.kind)) tried |= RuleBit(Rule::Hollow);
    for (int r = kRuleCount - 1; r >= 0; --r)
      if (tried & RuleBit(static_cast<Rule>(r))) candidates_.push_back(static_cast<Rule>(r));
    NextCandidate();
  }

  void NextCandidate() {
    search_.reset();
    if (candidates_.empty()) {
      verdict_.complete = true;
      return;
    }
    searchingFor_ = candidates_.back();
    candidates_.pop_back();
    search_.emplace(level_, RuleBit(*searchingFor_));
  }

  std::size_t stateLimit_;
  LevelVerdict verdict_;
  PuzzleLevel level_;
  std::optional<SteppedSearch> search_;
  std::optional<Rule> searchingFor_;
  std::vector<Rule> candidates_;  // still to try, the next one last
};

}  // namespace

std::unique_ptr<LevelJudge> MakeDraftJudge(std::size_t stateLimit) {
  return std::make_unique<DraftJudge>(stateLimit);
}
