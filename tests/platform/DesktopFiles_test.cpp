// The desktop's file layer under the store (and under everything else the game keeps in its data
// folder): replaces that follow no link and leave no temporary file, reads that touch only
// regular files of a bounded size, the data folder's one owner, the writes made on a thread of
// their own, and failures given in words. Faults a test machine cannot make (an I/O error, a full
// disk) come from the layer's fault switch.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/desktop/BackgroundWriter.h"
#include "platform/backends/desktop/CommandInput.h"
#include "platform/backends/desktop/DesktopFileSystem.h"
#include "platform/backends/desktop/FolderLock.h"
#include "platform/backends/desktop/SafeFiles.h"
#include "tests/platform/TestFiles.h"

namespace platform {
namespace {

using testfiles::FileExists;
using testfiles::ReadBytes;
using testfiles::TempFolder;
using testfiles::WriteBytes;

class DesktopFilesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    desktop::FileFaults::Current().readError = 0;
    desktop::FileFaults::Current().writeError = 0;
  }
  std::string In(const std::string& name) const { return folder_.path() + "/" + name; }
  // Everything in the test's folder, by name.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;
  TempFolder outside_;
  DesktopFileSystem fs_;
};

TEST_F(DesktopFilesTest, AReplaceLeavesTheNewFileAndNoTemporary) {
  const std::string path = In("f.txt");
  const std::string big(3 << 20, 'q');  // several write calls' worth
  ASSERT_TRUE(fs_.WriteFileAtomic(path, "old").ok());
  ASSERT_TRUE(fs_.WriteFileAtomic(path, big).ok());
  EXPECT_EQ(fs_.ReadFile(path, big.size()).bytes, big);
  ASSERT_TRUE(fs_.WriteFileAtomic(path, std::string("a\0b", 3)).ok());
  EXPECT_EQ(fs_.ReadFile(path, 10).bytes, std::string("a\0b", 3));
  EXPECT_EQ(Names(), std::vector<std::string>{"f.txt"});
}

// A link planted where a temporary file was once named (or at the file itself) is never followed:
// nothing outside the folder is written, and the save is made all the same.
TEST_F(DesktopFilesTest, ALinkPlantedInTheFolderNeverLeadsAWriteOutsideIt) {
  const std::string target = outside_.path() + "/precious.txt";
  WriteBytes(target, "not the game's");
  const std::string path = In("settings.txt");
  ASSERT_EQ(::symlink(target.c_str(), (path + ".tmp").c_str()), 0);
  ASSERT_TRUE(fs_.WriteFileAtomic(path, "saved").ok());
  EXPECT_EQ(ReadBytes(target), "not the game's");
  EXPECT_EQ(ReadBytes(path), "saved");

  // A link at the file itself is replaced by the file, its target left as it was.
  const std::string linked = In("linked.txt");
  ASSERT_EQ(::symlink(target.c_str(), linked.c_str()), 0);
  ASSERT_TRUE(fs_.WriteFileAtomic(linked, "mine").ok());
  EXPECT_EQ(ReadBytes(target), "not the game's");
  struct stat info{};
  ASSERT_EQ(::lstat(linked.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

// Whatever was left under the old temporary name (a folder, a FIFO) never blocks a save.
TEST_F(DesktopFilesTest, ALeftoverAtTheOldTemporaryNameNeverBlocksSaving) {
  const std::string path = In("settings.txt");
  ASSERT_EQ(::mkdir((path + ".tmp").c_str(), 0755), 0);
  ASSERT_TRUE(fs_.WriteFileAtomic(path, "one").ok());
  const std::string other = In("other.txt");
  ASSERT_EQ(::mkfifo((other + ".tmp").c_str(), 0644), 0);
  ASSERT_TRUE(fs_.WriteFileAtomic(other, "two").ok());
  EXPECT_EQ(ReadBytes(path), "one");
  EXPECT_EQ(ReadBytes(other), "two");
}

// Only regular files are read, and never past the limit: a FIFO would hang the start, a link to
// /dev/zero would read until memory ran out, a sparse file of a gigabyte would take seconds.
TEST_F(DesktopFilesTest, OnlyRegularFilesAreReadAndNeverPastTheLimit) {
  ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", In("zero").c_str()), 0);
  ASSERT_EQ(::mkdir(In("folder").c_str(), 0755), 0);
  const int sparse = ::open(In("sparse").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(sparse, 0);
  ASSERT_EQ(::ftruncate(sparse, off_t(1) << 30), 0);
  ::close(sparse);
  WriteBytes(In("eleven"), "eleven byte");

  const struct {
    const char* name;
    FileRead::Result result;
    const char* words;
  } cases[] = {
      {"fifo", FileRead::Result::NotAFile, "a FIFO"},
      {"zero", FileRead::Result::NotAFile, "a device"},
      {"folder", FileRead::Result::NotAFile, "a folder"},
      {"sparse", FileRead::Result::TooLarge, "1073741824 bytes"},
      {"eleven", FileRead::Result::TooLarge, "11 bytes"},
      {"absent", FileRead::Result::Missing, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileRead read = fs_.ReadFile(In(c.name), 10);
    EXPECT_EQ(read.result, c.result);
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_NE(read.error.find(c.words), std::string::npos) << read.error;
  }
  EXPECT_EQ(fs_.ReadFile(In("eleven"), 11).bytes, "eleven byte");
  // A file of the kernel's that says it is empty and fails every read.
  EXPECT_EQ(fs_.ReadFile("/proc/self/mem", 1 << 20).result, FileRead::Result::Failed);
}

TEST_F(DesktopFilesTest, ReadAndWriteFailuresComeBackInWords) {
  WriteBytes(In("f.txt"), "kept");
  desktop::FileFaults::Current().readError = EIO;
  const FileRead read = fs_.ReadFile(In("f.txt"), 100);
  EXPECT_EQ(read.result, FileRead::Result::Failed);
  EXPECT_EQ(read.error, "the disk reported an input/output error");

  desktop::FileFaults::Current().writeError = ENOSPC;
  EXPECT_EQ(fs_.WriteFileAtomic(In("f.txt"), "new").error, "the disk is full");
  desktop::FileFaults::Current().writeError = EROFS;
  EXPECT_EQ(fs_.WriteFileAtomic(In("f.txt"), "new").error, "the disk is read-only");
  desktop::FileFaults::Current().readError = 0;
  desktop::FileFaults::Current().writeError = 0;
  EXPECT_EQ(ReadBytes(In("f.txt")), "kept");

  // And the failures a test machine can make for real.
  EXPECT_EQ(fs_.WriteFileAtomic(In("no/such/folder/f.txt"), "x").error, "its folder is missing");
  WriteBytes(In("plain"), "a file");
  EXPECT_EQ(fs_.WriteFileAtomic(In("plain/f.txt"), "x").error, "a file stands where a folder should be");
  EXPECT_EQ(fs_.MakeDirectories(In("plain")).error, "a file stands where the folder should be");
  EXPECT_FALSE(fs_.Rename(In("absent"), In("other")).ok());
  EXPECT_EQ(Names(), (std::vector<std::string>{"f.txt", "plain"}));
}

TEST_F(DesktopFilesTest, MakeDirectoriesCreatesEveryMissingParent) {
  const std::string nested = In("a//b/c");
  EXPECT_TRUE(fs_.MakeDirectories(nested).ok());
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(fs_.MakeDirectories(nested + "/").ok()) << "an existing folder is fine";
  EXPECT_TRUE(fs_.WriteFileAtomic(nested + "/f.txt", "x").ok());
  EXPECT_FALSE(fs_.MakeDirectories(nested + "/f.txt/d").ok());
}

// One copy of the game writes in a data folder at a time; the claim goes with its holder (and,
// the kernel's, with a process however it ends), and the next owner clears what a writer killed
// mid-save left, and only that.
TEST_F(DesktopFilesTest, TheFolderHasOneOwnerAndTheNextOneClearsLeftoverTemporaries) {
  WriteBytes(In("settings.txt.tmp-Ab3dE9"), "half a save");
  ASSERT_EQ(::mkdir(In("keep.tmp-folder").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("/nowhere", In("link.tmp-zzzzzz").c_str()), 0);
  WriteBytes(In("notes.tmp-toolong"), "not ours");
  {
    const auto first = fs_.ClaimFolder(folder_.path());
    EXPECT_EQ(first->Owner(), FolderOwner::Us);
    EXPECT_EQ(Names(), (std::vector<std::string>{"keep.tmp-folder", "link.tmp-zzzzzz", "notes.tmp-toolong"}));
    WriteBytes(In("settings.txt.tmp-Ab3dE9"), "another half");
    const auto second = fs_.ClaimFolder(folder_.path());
    EXPECT_EQ(second->Owner(), FolderOwner::Elsewhere);
    EXPECT_TRUE(FileExists(In("settings.txt.tmp-Ab3dE9"))) << "a copy that does not own the folder removes nothing";
  }
  const auto next = fs_.ClaimFolder(folder_.path());
  EXPECT_EQ(next->Owner(), FolderOwner::Us);
  EXPECT_FALSE(FileExists(In("settings.txt.tmp-Ab3dE9")));
}

TEST_F(DesktopFilesTest, WritesInTheBackgroundReportTheirOutcomeOnce) {
  desktop::BackgroundWriter writer;
  EXPECT_EQ(writer.Done(), std::nullopt);
  EXPECT_EQ(writer.Finish(), std::nullopt);
  writer.Start(In("a.txt"), "first");
  writer.Start(In("a.txt"), "second");  // waits for the first
  const std::optional<FileResult> done = writer.Finish();
  ASSERT_TRUE(done.has_value());
  EXPECT_TRUE(done->ok());
  EXPECT_EQ(writer.Done(), std::nullopt) << "an outcome is given once";
  EXPECT_EQ(ReadBytes(In("a.txt")), "second");

  desktop::FileFaults::Current().writeError = ENOSPC;
  writer.Start(In("a.txt"), "third");
  EXPECT_EQ(writer.Finish()->error, "the disk is full");
  EXPECT_EQ(ReadBytes(In("a.txt")), "second");
}

TEST_F(DesktopFilesTest, CommandsComeFromAFileButNeverFromAFolder) {
  std::string error;
  EXPECT_EQ(desktop::CommandInput::Open(folder_.path(), error), nullptr);
  EXPECT_NE(error.find("a folder"), std::string::npos) << error;
  EXPECT_EQ(desktop::CommandInput::Open(In("absent"), error), nullptr);
  EXPECT_NE(error.find("can't read"), std::string::npos) << error;

  WriteBytes(In("script.txt"), "step\nquit\n");
  const auto commands = desktop::CommandInput::Open(In("script.txt"), error);
  ASSERT_NE(commands, nullptr);
  std::string first, second, third;
  EXPECT_TRUE(std::getline(commands->stream(), first));
  EXPECT_TRUE(std::getline(commands->stream(), second));
  EXPECT_FALSE(std::getline(commands->stream(), third));
  EXPECT_EQ(first + "," + second, "step,quit");
  EXPECT_EQ(commands->error(), "");
}

}  // namespace
}  // namespace platform
