/*
 * Feeds the draft to the level judge and puts what the judge knows so far into words and colours.
 * Update begins afresh when the draft's revision changes, grants a slice of time per frame until
 * the work is over, then fills the title, detail, badge and play control from one verdict. The
 * text functions depend on the verdict alone, so a half-finished one can be shown in any frame.
 */
#include "Scripts/EditorVerdict.h"

#include "Scripts/LevelEditor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// An empty list gives an empty string, so VerdictDetail words that case itself.
std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ", ";
    // Two of the solver's words read better apart on the screen.
    text += word == "climbdown" ? "climb down" : word == "pickup" ? "pick-up" : word;
  }
  return text;
}

Color Tint(LevelVerdict::Kind kind) {
  switch (kind) {
    case LevelVerdict::Kind::Solvable:
      return Color{0.20f, 0.62f, 0.42f, 0.92f};
    case LevelVerdict::Kind::NoWay:
      return Color{0.80f, 0.36f, 0.30f, 0.92f};
    case LevelVerdict::Kind::Invalid:
      return Color{0.82f, 0.55f, 0.20f, 0.92f};
    case LevelVerdict::Kind::TooBig:
      return Color{0.45f, 0.45f, 0.55f, 0.92f};
    // Judging leaves the switch for the neutral tint below.
    case LevelVerdict::Kind::Judging:
      break;
  }
  return Color{0.30f, 0.36f, 0.48f, 0.85f};
}

}  // namespace

std::string VerdictTitle(const LevelVerdict& verdict) {
  switch (verdict.kind) {
    case LevelVerdict::Kind::Judging:
      return "judging\u2026";
    case LevelVerdict::Kind::Solvable:
      return "solvable in " + std::to_string(verdict.moves) + (verdict.moves == 1 ? " move" : " moves");
    case LevelVerdict::Kind::NoWay:
      return "no way to the finish";
    case LevelVerdict::Kind::Invalid:
      // The problem itself is the title here; the detail line only adds a general remark.
      return verdict.problem;
    case LevelVerdict::Kind::TooBig:
      return "too many ways to judge";
  }
  return "";
}

std::string VerdictDetail(const LevelVerdict& verdict) {
  switch (verdict.kind) {
    case LevelVerdict::Kind::Judging:
      return "the solver is trying every way";
    case LevelVerdict::Kind::Solvable:
      // The move count can be known before the ideas are, so an empty `needs` means "none" only
      // once the verdict is complete.
      if (!verdict.complete) return "finding the ideas it needs\u2026";
      return verdict.needs.empty() ? "needs no special idea" : "needs " + Joined(verdict.needs);
    case LevelVerdict::Kind::NoWay:
      return "every way tried: " + std::to_string(verdict.states) + " positions";
    case LevelVerdict::Kind::Invalid:
      return "fix this to play the level";
    case LevelVerdict::Kind::TooBig:
      return "the solver stopped after " + std::to_string(verdict.states) + " positions";
  }
  return "";
}

// Completeness is tested first: a level whose title already says "solvable in 5 moves" still reads
// "judging" here while its ideas are being sought.
const char* VerdictWord(const LevelVerdict& verdict) {
  if (!verdict.complete) return "judging";
  switch (verdict.kind) {
    case LevelVerdict::Kind::Judging:
      return "judging";
    case LevelVerdict::Kind::Solvable:
      return "solvable";
    case LevelVerdict::Kind::NoWay:
      return "unsolvable";
    case LevelVerdict::Kind::Invalid:
      return "invalid";
    case LevelVerdict::Kind::TooBig:
      return "toobig";
  }
  return "judging";
}

const LevelVerdict& EditorVerdict::verdict() const {
  // Static, so the returned reference stays valid when there is no judge.
  static const LevelVerdict kNone;
  return judge ? judge->verdict() : kNone;
}

void EditorVerdict::Update() {
  const LevelEditor* edit = editor.get();
  const LevelDraft* draft = edit ? edit->draft() : nullptr;
  if (!judge || !draft) return;
  // Any difference restarts the judging, not just a higher revision.
  if (draft->revision() != judgedRevision_) {
    judgedRevision_ = draft->revision();
    judge->Begin(*draft);
    done_ = false;
  }
  // Work is not called again after it reports the end, until the revision changes. A frame that
  // rebuilt the pieces gives it 0.0005 seconds instead of 0.002.
  if (!done_) done_ = judge->Work(edit->RebuiltThisFrame() ? kSecondsPerBuildingFrame : kSecondsPerFrame);

  const LevelVerdict& now = judge->verdict();
  if (Text* t = title.get()) t->text = VerdictTitle(now);
  if (Text* d = detail.get()) d->text = VerdictDetail(now);
  if (Image* b = badge.get()) b->color = Tint(now.kind);
  // Only an invalid level blocks play; one still being judged, or with no way to the finish, can
  // be tried.
  if (Button* p = play.get()) p->interactable = now.kind != LevelVerdict::Kind::Invalid;
}
