// The monkey player: its shrinker, the invariants it checks on answers, and whole runs against a
// stand-in game with a planted fault, which the monkey must find and cut down to what shows it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "scenes/LevelCheck.h"
#include "tools/monkey/Checker.h"
#include "tools/monkey/GameProcess.h"
#include "tools/monkey/LevelSets.h"
#include "tools/monkey/Shrink.h"

using namespace monkey;

namespace {

// The random levels are for playing: the game must start on every one of them.
TEST(MonkeyLevels, EveryRandomLevelPassesTheLevelCheck) {
  // The fixed seed makes all 20000 levels the same on every run, so the index in a failure message
  // is enough to reproduce the level.
  std::mt19937_64 random(1);
  for (int i = 0; i < 20000; ++i) {
    const LevelFile level = RandomLevel(random);
    std::string error;
    ASSERT_TRUE(CheckLevel(level, "random level " + std::to_string(i), error)) << error;
  }
}

// The shrinker gets a list whose failure needs two items far apart, so cutting to one half or the
// other can't keep it failing: the first 100 items hold only 37, the rest only 150.
TEST(MonkeyShrink, CutsAListDownToTheItemsThatMatter) {
  std::vector<int> items;
  for (int i = 0; i < 200; ++i) items.push_back(i);
  // Each wanted item sets its own bit, 1 for 37 and 2 for 150, so only a list holding both reaches
  // 3. A list with 37 alone gives 1 and counts as passing.
  const std::function<bool(const std::vector<int>&)> fails = [](const std::vector<int>& c) {
    int found = 0;
    for (int i : c) found |= (i == 37 ? 1 : 0) | (i == 150 ? 2 : 0);
    return found == 3;
  };
  int tries = 0;
  EXPECT_EQ(Shrink<int>(items, fails, {}, &NowMs, tries), (std::vector<int>{37, 150}));
  EXPECT_GT(tries, 0);
  // Bounds the cost as well as the result: 400 is two tries per item of the 200. Each try on a
  // real command list means playing the game again.
  EXPECT_LE(tries, 400);
}

// The predicate here never fails, so no cut can be accepted and only the budget can end the search
// early. The count must stop at exactly 5, the first number of the budget.
TEST(MonkeyShrink, StopsWhenTheBudgetIsSpent) {
  std::vector<int> items(100, 1);
  int tries = 0;
  const std::function<bool(const std::vector<int>&)> never = [](const std::vector<int>&) { return false; };
  const auto kept = Shrink<int>(items, never, {5, 60000}, &NowMs, tries);
  EXPECT_EQ(tries, 5);
  EXPECT_EQ(kept.size(), 100u) << "nothing that does not fail is ever kept";
}

// One conversation with the checker. All its answers go to the same Checker, so earlier pairs can
// set up what the last is judged against. There must be at least one pair, because the test takes
// the last one without checking for an empty list.
struct AnswerCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> exchange;  // command, answer; the last one fails
  // Applies to the last command only; those before it are checked as Expect::Normal and must pass.
  Expect lastExpect;
  // Compared with the whole kind, not searched for inside it, so a reworded kind in the checker
  // needs the same change here.
  const char* kind;  // the failure of the last answer; nullptr: none
};

// Several rows sit in pairs around a limit. A step from frame 1 with "step 4" must reach 5, while
// "step 3" answered with 3 instead of 4 is a fault. A currentLevel of 29 passes and 30 does not;
// avSkins passes with 11 characters and fails with 4; "9,,12" is a good bestMoves and "12,07" is
// not. The cube rows give the state twice, one frame apart: x = 2.96 is a fault when the cube is
// unmoving in perspective 0, but positions between cells pass while isMoving is true or
// perspective is 1.
const AnswerCase kAnswerCases[] = {
    {"GoodStepsAndState", {{"step", R"({"frame":1,"time":0.1,"scene":"MMenu"})"}, {"step 4", R"({"frame":5,"time":0.1,"scene":"MMenu"})"}, {"state", R"({"scene":"MMenu"})"}}, Expect::Normal, nullptr},
    {"NotJson", {{"step", "frame 1"}}, Expect::Normal, "not one JSON object"},
    {"TwoObjectsOnALine", {{"step", R"({"frame":1,"scene":"a"}{"ok":true})"}}, Expect::Normal, "not one JSON object"},
    {"StepRanTooFewFrames", {{"step", R"({"frame":1,"time":0,"scene":"a"})"}, {"step 3", R"({"frame":3,"time":0,"scene":"a"})"}}, Expect::Normal, "frame count"},
    {"StepAnsweredAsAClick", {{"step", R"({"ok":true})"}}, Expect::Normal, "unexpected answer to step"},
    {"GoodCommandRefused", {{"touch began 1 2", R"({"error":"bad"})"}}, Expect::Normal, "refused a good command"},
    {"MalformedCommandAccepted", {{"step -1", R"({"frame":1,"time":0,"scene":"a"})"}}, Expect::MustRefuse, "accepted a malformed command"},
    {"MissingObjectMayBeRefused", {{"click /Gone", R"({"error":"no such object: /Gone"})"}}, Expect::MayRefuse, nullptr},
    {"LevelIndexOutOfRange", {{"state", R"({"scene":"SampleScene","levelIndex":30})"}}, Expect::Normal, "level index out of range"},
    {"PlayerAtNaN", {{"state", R"({"scene":"SampleScene","levelIndex":3,"player":{"position":[null,1,0],"euler":[0,0,0],"scale":[1,1,1]}})"}}, Expect::Normal, "player placement not a number"},
    {"CubeAtRestOffTheGrid",
     {{"step", R"({"frame":10,"time":0,"scene":"SampleScene"})"},
      {"state", R"({"scene":"SampleScene","perspective":0,"isMoving":false,"blending":false,"forklift":false,"levelIndex":25,"player":{"position":[2.96,2.95,0],"euler":[0,0,0],"scale":[1,1,1]}})"},
      {"step", R"({"frame":11,"time":0,"scene":"SampleScene"})"},
      {"state", R"({"scene":"SampleScene","perspective":0,"isMoving":false,"blending":false,"forklift":false,"levelIndex":25,"player":{"position":[2.96,2.95,0],"euler":[0,0,0],"scale":[1,1,1]}})"}},
     Expect::Normal, "cube off the grid"},
    {"CubeMidRollIsNotAtRest",
     {{"step", R"({"frame":10,"time":0,"scene":"SampleScene"})"},
      {"state", R"({"scene":"SampleScene","perspective":0,"isMoving":true,"blending":false,"levelIndex":2,"player":{"position":[2.5,1.2,0],"euler":[0,0,40],"scale":[1,1,1]}})"},
      {"step", R"({"frame":11,"time":0,"scene":"SampleScene"})"},
      {"state", R"({"scene":"SampleScene","perspective":0,"isMoving":true,"blending":false,"levelIndex":2,"player":{"position":[2.6,1.3,0],"euler":[0,0,45],"scale":[1,1,1]}})"}},
     Expect::Normal, nullptr},
    {"CubeInAFlatViewMayStandBetweenCells",
     {{"step", R"({"frame":10,"time":0,"scene":"SampleScene"})"},
      {"state", R"({"scene":"SampleScene","perspective":1,"isMoving":false,"blending":false,"levelIndex":2,"player":{"position":[2,1,0.5],"euler":[0,0,0],"scale":[1,1,9]}})"},
      {"step", R"({"frame":11,"time":0,"scene":"SampleScene"})"},
      {"state", R"({"scene":"SampleScene","perspective":1,"isMoving":false,"blending":false,"levelIndex":2,"player":{"position":[2,1,0.5],"euler":[0,0,0],"scale":[1,1,9]}})"}},
     Expect::Normal, nullptr},
    {"SkinsOfTheWrongLength", {{"store dump", R"({"values":{"avSkins":"1000"}})"}}, Expect::Normal, "saved value of the wrong kind"},
    {"BalanceAsText", {{"store dump", R"({"values":{"balance":"5"}})"}}, Expect::Normal, "saved value of the wrong kind"},
    {"CurrentLevelPastTheLast", {{"store dump", R"({"values":{"currentLevel":30}})"}}, Expect::Normal, "saved value of the wrong kind"},
    {"BestsOfAMadeUpForm", {{"store dump", R"({"values":{"bestMoves":"12,07"}})"}}, Expect::Normal, "saved value of the wrong kind"},
    {"GoodSavedValues", {{"store dump", R"({"values":{"avSkins":"10000000001","balance":-5,"currentLevel":29,"selectedSkin":10,"wasPlaying":1,"index":3,"bestMoves":"9,,12","other":"x"}})"}}, Expect::Normal, nullptr},
    {"ErrorInTheLog", {{"log", R"({"lines":["15","Could not save settings to /x; will try again"]})"}}, Expect::Normal, "error in the log: Could not save"},
    {"PlayInTheLog", {{"log", R"({"lines":["15","Insufficient Funds!","click on /Canvas/b dropped: no longer usable"]})"}}, Expect::Normal, nullptr},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnswerCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class MonkeyChecker : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(MonkeyChecker, FindsWhatIsWrongWithAnAnswer) {
  const AnswerCase& c = GetParam();
  // A new checker for every case, so that frame counts and states seen in one row can't affect
  // another.
  Checker checker;
  // Writing the bound as i + 1 < size leaves out the last pair, and a row with a single pair skips
  // the loop.
  for (std::size_t i = 0; i + 1 < c.exchange.size(); ++i) {
    const auto failure = checker.Answer(c.exchange[i].first, Expect::Normal, c.exchange[i].second);
    ASSERT_FALSE(failure) << "answer " << i << ": " << failure->kind << " " << failure->detail;
  }
  const auto failure = checker.Answer(c.exchange.back().first, c.lastExpect, c.exchange.back().second);
  if (c.kind == nullptr) {
    // The message is evaluated only when the expectation fails, which is when failure holds
    // something to dereference.
    EXPECT_FALSE(failure) << failure->kind << ": " << failure->detail;
  } else {
    // ASSERT rather than EXPECT, since the next line dereferences failure.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, c.kind) << failure->detail;
  }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, MonkeyChecker, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Feeds End made-up wait statuses, error output and leftover answers, so each way a run can end
// badly is checked without starting a process. Ordinary lines in the error output must not count
// as a failure.
TEST(MonkeyCheckerEnd, TheRunMustEndCleanly) {
  const int exited0 = 0;          // waitpid status of exit(0)
  const int exited1 = 1 << 8;     // of exit(1)
  const int aborted = SIGABRT;    // of a death by SIGABRT
  EXPECT_FALSE(Checker::End(exited0, false, "15\nInsufficient Funds!\n", {}));
  EXPECT_EQ(Checker::End(exited1, false, "", {})->kind, "exit status");
  EXPECT_EQ(Checker::End(aborted, false, "", {})->kind, "exit status");
  EXPECT_EQ(Checker::End(exited0, true, "", {})->kind, "did not end after its input ended");
  EXPECT_EQ(Checker::End(exited0, false, "", {"{\"ok\":true}"})->kind, "output after the last answer");
  // The status is 0 here, so the report's text alone must be enough to fail the run.
  EXPECT_EQ(Checker::End(exited0, false, "x.cpp:3:5: runtime error: signed integer overflow\n", {})->kind,
            "sanitizer report: runtime error:");
  // Both the status and the text are bad here; the sanitizer report must win, as it says more than
  // the exit status.
  EXPECT_EQ(Checker::End(exited1, false, "==1==ERROR: AddressSanitizer: heap-use-after-free\n", {})->kind,
            "sanitizer report: ERROR: AddressSanitizer");
  EXPECT_EQ(Checker::End(exited0, false, "Saved settings /d/settings.txt are damaged (x)\n", {})->kind,
            "error in the log: are damaged");
}

// --- whole runs ------------------------------------------------------------------------------------

struct MonkeyRun {
  // The decoded exit code, or -1 when the command could not be started or did not exit normally.
  int status = -1;
  std::string output;
  // The raw status from system(), unlike the field above, so it has to go through WIFEXITED and
  // WEXITSTATUS. It stays -1 when no replay was asked for or the output names no script.
  int replayStatus = -1;  // of the replay script a failure leaves, when asked to run it
};

// Writes a small shell wrapper that fixes the fault, lets the monkey play that wrapper as its
// game, and collects all it prints. The order matters: the replay has to run before the work
// directory is removed, since the wrapper lives there.
MonkeyRun RunMonkey(const std::string& fault, const std::string& extra, bool runReplay = false) {
  // The process id keeps test processes running side by side apart. Runs with the same fault
  // within one process share the path, which is why it is cleared first.
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("dimroll-monkey-test-" + std::to_string(::getpid()) + "-" + fault);
  std::filesystem::remove_all(work);
  const std::string wrapper = (work / "game.sh").string();
  std::filesystem::create_directories(work);
  {
    // The stand-in game with its fault: the monkey runs the game it is given with its own options.
    FILE* f = std::fopen(wrapper.c_str(), "w");
    // With exec the game takes the shell's place, so a signal or an abort is seen by the monkey
    // directly and not through a shell in between. "$@" hands on the options the monkey adds.
    std::fprintf(f, "#!/bin/sh\nexec '%s' --fault %s \"$@\"\n", DIMROLL_FAKE_GAME, fault.c_str());
    // Closing flushes the script to disk and must come before the run; Linux refuses to execute a
    // file still open for writing.
    std::fclose(f);
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
  }
  const std::string command = std::string(DIMROLL_MONKEY_EXE) + " --game " + wrapper + " --work " +
                              (work / "run").string() + " " + extra + " 2>&1";
  MonkeyRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 4096> buffer;
  // Reads to the end of the output before pclose, so a monkey that prints more than the pipe holds
  // is not left blocked.
  for (std::size_t n; pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    run.output.append(buffer.data(), n);
  const int raw = pipe ? ::pclose(pipe) : -1;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (const std::size_t at = run.output.find("replay: sh "); runReplay && at != std::string::npos) {
    // 11 is the length of "replay: sh ", so this takes the rest of that line up to the newline.
    const std::string script = run.output.substr(at + 11, run.output.find('\n', at) - at - 11);
    // timeout passes on the script's own exit code, or gives 124 after 60 seconds, so a replay
    // that hangs can't be mistaken for one that aborts.
    run.replayStatus = ::system(("timeout 60 sh '" + script + "' >/dev/null 2>&1").c_str());
  }
  std::filesystem::remove_all(work);
  return run;
}

// The commands listed under "shortest command list".
std::vector<std::string> Shortest(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t at = output.find("shortest command list");
  // An empty list makes the caller's comparison fail, with the whole output as its message.
  if (at == std::string::npos) return lines;
  at = output.find('\n', at) + 1;
  // The list ends at the first line not indented by four spaces. The indent is cut off, so "
  // key back down" becomes "key back down".
  while (output.compare(at, 4, "    ") == 0) {
    const std::size_t end = output.find('\n', at);
    lines.push_back(output.substr(at + 4, end - at - 4));
    at = end + 1;
  }
  return lines;
}

TEST(MonkeyRuns, AGameWithoutFaultsPassesAndTheFiguresAreShown) {
  const MonkeyRun run = RunMonkey("none", "--seed 11 --sessions 12");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("seed 11: 12 sessions"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("0 failures"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("controls found in Menu: /Canvas/Play"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("controls found in Board: /Canvas/Play"), std::string::npos) << run.output;
}

// A game whose scenes cannot be learnt up front is still played, from its first scene.
TEST(MonkeyRuns, AGameThatDoesNotListItsScenesIsPlayedFromItsFirstScene) {
  const MonkeyRun run = RunMonkey("unlisted", "--seed 3 --sessions 6");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("did not list its scenes"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("controls found in Menu: /Canvas/Play"), std::string::npos) << run.output;
}

struct PlantedFault {
  const char* fault;
  const char* kind;
  const char* name;
  const char* options = "";
};

class MonkeyFindsFaults : public ::testing::TestWithParam<PlantedFault> {};

TEST_P(MonkeyFindsFaults, AndCutsTheCommandsDownToTheTwoThatShowIt) {
  const MonkeyRun run = RunMonkey(GetParam().fault, std::string("--seed 5 --sessions 40 ") + GetParam().options);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("FAILURE"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("(seed 5, session seed"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(GetParam().kind), std::string::npos) << run.output;
  EXPECT_EQ(Shortest(run.output), (std::vector<std::string>{"key back down", "click /Canvas/Play"})) << run.output;
}

TEST(MonkeyRuns, TheReplayScriptOfAFailureShowsItAgain) {
  const MonkeyRun run = RunMonkey("crash", "--seed 5 --sessions 40", true);
  ASSERT_EQ(run.status, 1) << run.output;
  ASSERT_NE(run.replayStatus, -1) << "no replay script named: " << run.output;
  EXPECT_TRUE(WIFEXITED(run.replayStatus));
  // A shell reports death by a signal as 128 plus its number, so SIGABRT, 6 on Linux, gives 134.
  EXPECT_EQ(WEXITSTATUS(run.replayStatus), 128 + SIGABRT) << "the replayed game did not abort again";
}

// The hang case sets a short answer timeout because every shrinking try that still hangs has to
// wait it out. The two-lines fault is not listed here, since its shortest list may hold a third
// command.
INSTANTIATE_TEST_SUITE_P(Planted, MonkeyFindsFaults,
                         ::testing::Values(PlantedFault{"crash", "the game ended without answering", "Crash"},
                                           PlantedFault{"log-error", "error in the log: are damaged", "LogError"},
                                           PlantedFault{"hang", "no answer in time", "Hang", "--answer-timeout 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonkeyRuns, AnAnswerOfTwoLinesIsFoundAndCutDown) {
  const MonkeyRun run = RunMonkey("two-lines", "--seed 5 --sessions 40");
  EXPECT_EQ(run.status, 1) << run.output;
  const std::vector<std::string> shortest = Shortest(run.output);
  // The extra line shows as the answer to whatever comes next, so that command stays too.
  ASSERT_GE(shortest.size(), 2u) << run.output;
  // Two when the extra line is caught as output left over at the end, three when a following
  // command reads it as its own answer. Only the first two commands are fixed, so the third is not
  // compared.
  EXPECT_LE(shortest.size(), 3u) << run.output;
  EXPECT_EQ(shortest[0], "key back down") << run.output;
  EXPECT_EQ(shortest[1], "click /Canvas/Play") << run.output;
}

}  // namespace
