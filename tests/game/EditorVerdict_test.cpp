// The editor's verdict against the solver itself, on a table of small levels and shipped ones
// (solvable, unsolvable, invalid): the same fewest moves, the same ideas needed, the level
// check's own words for what makes a level unplayable; judged a slice at a time it comes to the
// same verdict as judged at once; and a search beyond its bound says so instead of guessing.
#include <gtest/gtest.h>

#include "Scripts/ColDetector.h"
#include "Scripts/Solver.h"
#include "scenes/BuiltinLevels.h"
#include "scenes/DraftJudge.h"
#include "scenes/EditorLevels.h"
#include "scenes/PuzzleLevelFile.h"

namespace {

LevelDraft DraftOf(const std::string& text) {
  LevelFile file;
  std::string error;
  EXPECT_TRUE(ParseLevelFile(text, "test", file, error)) << error;
  LevelDraft draft(EditorLimits());
  EXPECT_TRUE(LoadDraft(file, draft));
  return draft;
}

LevelVerdict Judge(const LevelDraft& draft, double slice, std::size_t limit = kJudgeStateLimit,
                   int* slices = nullptr) {
  std::unique_ptr<LevelJudge> judge = MakeDraftJudge(limit);
  judge->Begin(draft);
  int count = 1;
  while (!judge->Work(slice)) ++count;
  if (slices) *slices = count;
  return judge->verdict();
}

// What the solver says of the level as the game plays a level of the player's: the last slot,
// every control, the level's own stocks.
struct SolverSays {
  bool solvable = false;
  int moves = -1;
  std::vector<std::string> needs, solution;
};
SolverSays AskSolver(const LevelDraft& draft) {
  PuzzleLevel level;
  std::string error;
  EXPECT_TRUE(PuzzleLevelOf(DraftLevel(draft), "test", ColDetector::kOpenedLevelSlot, level, error)) << error;
  const SolveResult found = Solve(level);
  SolverSays says;
  says.solvable = found.solvable;
  if (!found.solvable) return says;
  says.moves = static_cast<int>(found.solution.size());
  for (Rule rule : Needs(level, found)) says.needs.emplace_back(RuleWord(rule));
  says.solution = SolutionWords(found.solution);
  return says;
}

std::string Shipped(int index, const std::string& stocks = "") { return stocks + kBuiltinLevelTexts[index]; }

TEST(EditorVerdict, AgreesWithTheSolverOnSmallAndShippedLevels) {
  const std::vector<std::pair<std::string, std::string>> levels = {
      {"a straight path", "SpawnPoint 0 0 0\nBlock 1 0 0\nFinish 2 0 0\n"},
      {"a climb", "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 1 1 0\nFinish 2 1 0\n"},
      {"a gap", "SpawnPoint 0 0 0\nFinish 2 0 0\n"},
      {"a wall of two", "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 1 1 0\nBlock 1 2 0\nFinish 2 0 0\n"},
      {"level 4", Shipped(4)},
      {"level 7 (hollow)", Shipped(7)},
      {"level 13 with its rotator", Shipped(13, "Rotators 1\n")},
      {"level 13 without", Shipped(13)},
      {"level 22 with its forklift", Shipped(22, "Forklifts 1\n")},
      {"level 22 without", Shipped(22)},
  };
  int unsolvable = 0;
  for (const auto& [what, text] : levels) {
    const LevelDraft draft = DraftOf(text);
    const LevelVerdict verdict = Judge(draft, 1.0);
    const SolverSays solver = AskSolver(draft);
    ASSERT_TRUE(verdict.complete) << what;
    EXPECT_EQ(verdict.kind, solver.solvable ? LevelVerdict::Kind::Solvable : LevelVerdict::Kind::NoWay)
        << what;
    EXPECT_EQ(verdict.moves, solver.moves) << what;
    EXPECT_EQ(verdict.needs, solver.needs) << what;
    EXPECT_EQ(verdict.solution, solver.solution) << what;
    if (!solver.solvable) ++unsolvable;
  }
  EXPECT_GE(unsolvable, 3) << "the table holds unsolvable levels too";
  EXPECT_EQ(Judge(DraftOf(Shipped(22, "Forklifts 1\n")), 1.0).needs,
            (std::vector<std::string>{"climbdown", "view", "forklift"}));
}

TEST(EditorVerdict, AnUnplayableLevelIsNamedInTheLevelChecksWords) {
  const std::pair<std::string, std::string> cases[] = {
      {"Block 0 0 0\nFinish 1 0 0\n", "no SpawnPoint: the cube would have nowhere to start"},
      {"SpawnPoint 0 0 0\nBlock 1 0 0\n", "no Finish: the level could never end"},
      {"", "no SpawnPoint: the cube would have nowhere to start"},
  };
  for (const auto& [text, problem] : cases) {
    const LevelVerdict verdict = Judge(DraftOf(text), 1.0);
    EXPECT_EQ(verdict.kind, LevelVerdict::Kind::Invalid);
    EXPECT_EQ(verdict.problem, problem);
    EXPECT_EQ(VerdictTitle(verdict), problem);
    EXPECT_TRUE(verdict.complete);
  }
}

TEST(EditorVerdict, JudgedInSlicesItComesToTheVerdictJudgedAtOnce) {
  const LevelDraft draft = DraftOf(Shipped(21, "Rotators 1\nForklifts 1\n"));
  const LevelVerdict whole = Judge(draft, 10.0);
  int slices = 0;
  const LevelVerdict sliced = Judge(draft, 0.0, kJudgeStateLimit, &slices);  // one state at a time
  EXPECT_GT(slices, 1000);
  EXPECT_EQ(sliced.kind, whole.kind);
  EXPECT_EQ(sliced.moves, whole.moves);
  EXPECT_EQ(sliced.needs, whole.needs);
  EXPECT_EQ(sliced.states, whole.states);
  EXPECT_EQ(whole.kind, LevelVerdict::Kind::Solvable);
}

TEST(EditorVerdict, ASearchBeyondItsBoundSaysSoAndStartingAgainForgetsTheLast) {
  const LevelDraft big = DraftOf(Shipped(21, "Rotators 1\nForklifts 1\n"));
  const LevelVerdict verdict = Judge(big, 1.0, 100);
  EXPECT_EQ(verdict.kind, LevelVerdict::Kind::TooBig);
  EXPECT_TRUE(verdict.complete);
  EXPECT_GT(verdict.states, 100u);
  // The same judge on another level: nothing of the first is left.
  std::unique_ptr<LevelJudge> judge = MakeDraftJudge();
  judge->Begin(big);
  judge->Work(0);
  judge->Begin(DraftOf("SpawnPoint 0 0 0\nFinish 1 0 0\n"));
  while (!judge->Work(1)) {
  }
  EXPECT_EQ(judge->verdict().kind, LevelVerdict::Kind::Solvable);
  EXPECT_EQ(judge->verdict().moves, 1);
}

}  // namespace
