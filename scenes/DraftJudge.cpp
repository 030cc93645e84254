#include "scenes/DraftJudge.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "Scripts/ColDetector.h"
#include "Scripts/SteppedSearch.h"
#include "scenes/EditorLevels.h"
#include "scenes/LevelCheck.h"
#include "scenes/PuzzleLevelFile.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::duration kRunLength = std::chrono::microseconds(500);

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
    Retire();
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
    search_ = std::make_unique<SteppedSearch>(level_, 0);
    searchingFor_.reset();
  }

  bool Work(double seconds) override {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // A search done with is let go here, in the slice's time, not in the frame that ended it.
    retired_.clear();
    if (verdict_.complete) return true;
    while (!verdict_.complete && search_) {
      // In short runs, so that a search that outgrows its bound is stopped soon after.
      const bool over = search_->Run(std::min(deadline, Clock::now() + kRunLength));
      const bool tooBig =
          !over && (search_->States() > stateLimit_ || search_->ArrangedPieces() > kJudgeArrangedPieceLimit);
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
      Retire();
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

  // Sets the search aside, to be let go at the start of the next slice.
  void Retire() {
    if (search_) retired_.push_back(std::move(search_));
  }

  void NextCandidate() {
    Retire();
    if (candidates_.empty()) {
      verdict_.complete = true;
      return;
    }
    searchingFor_ = candidates_.back();
    candidates_.pop_back();
    search_ = std::make_unique<SteppedSearch>(level_, RuleBit(*searchingFor_));
  }

  std::size_t stateLimit_;
  LevelVerdict verdict_;
  PuzzleLevel level_;
  std::unique_ptr<SteppedSearch> search_;
  std::vector<std::unique_ptr<SteppedSearch>> retired_;
  std::optional<Rule> searchingFor_;
  std::vector<Rule> candidates_;  // still to try, the next one last
};

}  // namespace

std::unique_ptr<LevelJudge> MakeDraftJudge(std::size_t stateLimit) {
  return std::make_unique<DraftJudge>(stateLimit);
}
