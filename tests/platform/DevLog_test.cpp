// The development log keeps a recent window of lines, however long a session logs, and says how
// many left it before anyone took them; its sink still sees every line.
#include "platform/services/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(DevLog, KeepsARecentWindowAndCountsTheLinesThatLeftItUntaken) {
  DevLog log;
  std::size_t sunk = 0;
  log.SetSink([&](const std::string&) { ++sunk; });
  const std::size_t written = DevLog::kKeptLines * 3;
  for (std::size_t i = 0; i < written; ++i) log.Write("line " + std::to_string(i));
  EXPECT_EQ(sunk, written);
  ASSERT_EQ(log.All().size(), DevLog::kKeptLines);
  EXPECT_EQ(log.All().front(), "line " + std::to_string(written - DevLog::kKeptLines));

  const std::vector<std::string> taken = log.TakeNew();
  ASSERT_EQ(taken.size(), DevLog::kKeptLines + 1);
  EXPECT_EQ(taken[0], "(" + std::to_string(written - DevLog::kKeptLines) + " earlier lines were not kept)");
  EXPECT_EQ(taken[1], "line " + std::to_string(written - DevLog::kKeptLines));
  EXPECT_EQ(taken.back(), "line " + std::to_string(written - 1));

  // Taken lines are not given again; lines taken before they leave the window are not counted.
  log.Write("after");
  EXPECT_EQ(log.TakeNew(), std::vector<std::string>{"after"});
  for (std::size_t i = 0; i < DevLog::kKeptLines; ++i) log.Write("more");
  EXPECT_EQ(log.TakeNew().size(), DevLog::kKeptLines);
  EXPECT_TRUE(log.TakeNew().empty());
}

}  // namespace
}  // namespace platform
