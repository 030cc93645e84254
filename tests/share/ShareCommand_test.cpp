// dimroll-share, run as a player or a designer runs it: level files to codes and back, and the
// files and codes it refuses, each with a message and a non-zero exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "scenes/LevelLibrary.h"
#include "tools/solver/LevelFiles.h"

namespace fs = std::filesystem;

namespace {

// Drives the built command-line program through a shell and checks its output, its messages and
// its exit status. The Share helper returns these as one Result, with stdout and stderr kept apart
// so that a test can require one of them to be empty. The tests feed a printed code back through
// --decode, check which source supplies the stocks, and compare refusals by status and first
// message line. Level files the tests write go to the test temp folder and are removed at the end.
struct Result {
  std::string out, err;
  // Stays at -1 unless the shell exits normally, so a run that never started or was killed cannot
  // pass for one of the exit codes 0 to 255.
  int status = -1;
};

// Runs dimroll-share with `arguments` (already quoted for the shell).
Result Share(const std::string& arguments) {
  // One name serves the whole process: the shell truncates the file on each run, so calls in one
  // process must follow one another. The process id keeps test programs running side by side
  // apart.
  const std::string errFile = testing::TempDir() + "share-err-" + std::to_string(::getpid());
  const std::string command =
      std::string("'") + DIMROLL_SHARE_EXE + "' " + arguments + " 2>'" + errFile + "'";
  Result result;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) result.out += buffer;
  // pclose waits for the program to end, so the error file is complete before it is read below.
  const int status = pipe ? ::pclose(pipe) : -1;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  result.err.assign(std::istreambuf_iterator<char>(err), {});
  fs::remove(errFile);
  return result;
}

// The text must hold no single quote of its own, which would end the quoting early.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

TEST(ShareCommand, EveryShippedLevelGoesToACodeAndBackWithItsStocks) {
  for (int i = 0; i < kLevelCount; ++i) {
    const std::string path = std::string(DIMROLL_LEVELS_DIR) + "/" + LevelFileName(i);
    SCOPED_TRACE(path);
    // No --index is given, so the index whose stocks are expected below can only come from the
    // path.
    const Result encoded = Share(Quoted(path));
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    ASSERT_EQ(encoded.out.back(), '\n');
    const std::string code = encoded.out.substr(0, encoded.out.size() - 1);
    // The 64 characters of URL-safe base64, without '=' padding, so a code needs no escaping in a
    // link.
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    const Result decoded = Share("--decode " + Quoted(code));
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(decoded.err, "");

    std::ifstream in(path);
    const std::string original((std::istreambuf_iterator<char>(in)), {});
    LevelFile before, after;
    std::string error;
    ASSERT_TRUE(ParseLevelFile(original, path, before, error)) << error;
    ASSERT_TRUE(ParseLevelFile(decoded.out, "decoded", after, error)) << error;
    EXPECT_EQ(after.pieces, before.pieces);
    // A shipped level names no stocks: its code carries the ones its index deals.
    EXPECT_EQ(after.rotators, RotatorStock(i));
    EXPECT_EQ(after.forklifts, ForkliftStock(i));
  }
}

TEST(ShareCommand, TheStocksComeFromTheFileThenTheIndexThenNone) {
  const std::string dir = testing::TempDir();
  const std::string named = dir + "share-named.level", plain = dir + "share-plain.level";
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // program opens it.
  std::ofstream(named) << "Forklifts 3\nSpawnPoint 0 0 0\nFinish 1 0 0\n";
  std::ofstream(plain) << "SpawnPoint 0 0 0\nFinish 1 0 0\n";
  // Returns whatever the decoded level holds ahead of its SpawnPoint line, which for these levels
  // is the stock lines alone.
  const auto stocksOf = [](const std::string& arguments) {
    const Result encoded = Share(arguments);
    EXPECT_EQ(encoded.status, 0) << encoded.err;
    const Result decoded = Share("--decode " + Quoted(encoded.out.substr(0, encoded.out.find('\n'))));
    return decoded.out.substr(0, decoded.out.find("SpawnPoint"));
  };
  // The file names only Forklifts, so its 3 stands while the missing Rotators come from index 25,
  // which deals 1.
  EXPECT_EQ(stocksOf(Quoted(named) + " --index 25"), "Rotators 1\nForklifts 3\n");
  EXPECT_EQ(stocksOf(Quoted(plain)), "Rotators 0\nForklifts 0\n");
  EXPECT_EQ(stocksOf("--index 27 " + Quoted(plain)), "Rotators 2\nForklifts 1\n");
  fs::remove(named);
  fs::remove(plain);
}

TEST(ShareCommand, RefusesWhatItCannotShareOrReadWithAMessage) {
  const std::string dir = testing::TempDir();
  const std::string bad = dir + "share-bad.level";
  std::ofstream(bad) << "SpawnPoint 0 0 0\nBlock 0 0 0\nFinish 1 0 0\n";
  struct Case {
    std::string arguments;
    int status;
    std::string err;  // the first line of the message
  };
  // Status 1 means a level or code was refused, 2 that the command line itself was wrong. The bad
  // level given with --index 30 gets the index message, so the options are judged before the file.
  // The damaged code differs from the one in the --decode usage case by a single character.
  const Case cases[] = {
      {Quoted(bad), 1,
       "dimroll-share: " + bad + ":2: 'Block' at (0, 0, 0) shares its cell with the piece of line 1"},
      {Quoted(dir + "no-such.level"), 1, "dimroll-share: " + dir + "no-such.level: no such file"},
      {Quoted(dir), 1, "dimroll-share: " + dir + ": not a regular file"},
      {"--decode AQAAUipBDBEFYA", 1,
       "dimroll-share: share code: damaged (its check does not match: a character was changed, lost or "
       "added)"},
      {"--decode ''", 1, "dimroll-share: share code: empty (no code given)"},
      {"", 2, "dimroll-share: no level file given"},
      {"--decode", 2, "dimroll-share: --decode needs a value"},
      {"--index 30 " + Quoted(bad), 2, "dimroll-share: --index takes one level index from 0 to 29"},
      {"--decode AQAAUipADBEFYA " + Quoted(bad), 2, "dimroll-share: --decode takes a code and nothing else"},
      {"--link", 2, "dimroll-share: unknown option '--link'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = Share(c.arguments);
    EXPECT_EQ(result.status, c.status);
    // A refusal leaves stdout empty, so a caller that captures it never takes part of a level or
    // code for a result.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.err);
  }
  fs::remove(bad);
}

}  // namespace
