// The saved settings store when the disk or another copy of the game gets in its way: a save
// that cannot be read is not damage, a failing save is shown, paused and tried again, a folder
// owned by another copy is never written, the owner's saves are followed, nothing waits for the
// disk, and a value kept for the record costs no save of its own. On files in memory, with
// switches for the failures a phone's storage can produce.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/FileSystem.h"
#include "platform/services/SettingsStore.h"

namespace platform {
namespace {

constexpr const char* kPath = "data/settings.txt";

class FakeFiles final : public FileSystem {
 public:
  FileRead ReadFile(const std::string& path, std::size_t maxBytes) override {
    FileRead read;
    const auto it = files.find(path);
    if (it == files.end()) return read;
    if (!readError.empty()) {
      read.result = FileRead::Result::Failed;
      read.error = readError;
    } else if (it->second.size() > maxBytes) {
      read.result = FileRead::Result::TooLarge;
      read.error = std::to_string(it->second.size()) + " bytes";
    } else {
      read.result = FileRead::Result::Read;
      read.bytes = it->second;
    }
    return read;
  }
  FileResult WriteFileAtomic(const std::string& path, const std::string& data) override {
    ++writes;
    if (failingWrites > 0) {
      --failingWrites;
      return FileResult::Failed(writeError);
    }
    files[path] = data;
    return FileResult::Done();
  }
  FileResult Rename(const std::string& from, const std::string& to) override {
    const auto it = files.find(from);
    if (failRenames || it == files.end()) return FileResult::Failed("refused");
    files[to] = it->second;
    files.erase(from);
    return FileResult::Done();
  }
  bool Exists(const std::string& path) override { return files.contains(path); }
  FileResult MakeDirectories(const std::string&) override {
    return folderError.empty() ? FileResult::Done() : FileResult::Failed(folderError);
  }

  // The folder's owner as the test sets it, and the owner's saves as news.
  struct Claim final : FolderClaim {
    explicit Claim(FakeFiles& files) : files(files) {}
    FolderOwner Owner() override { return files.owner; }
    bool ChangedElsewhere() override { return std::exchange(files.changedElsewhere, false); }
    FakeFiles& files;
  };
  std::unique_ptr<FolderClaim> ClaimFolder(const std::string&) override { return std::make_unique<Claim>(*this); }

  // With `holdSaves`, a save started in the background stays under way until Land().
  void StartReplace(const std::string& path, std::string data) override {
    if (holdSaves) {
      held = {path, std::move(data)};
      return;
    }
    FileSystem::StartReplace(path, std::move(data));
  }
  std::optional<FileResult> ReplaceDone() override {
    if (held) return std::nullopt;
    return FileSystem::ReplaceDone();
  }
  std::optional<FileResult> FinishReplace() override {
    Land();
    return FileSystem::ReplaceDone();
  }
  void Land() {
    if (!held) return;
    auto [path, data] = std::move(*held);
    held.reset();
    FileSystem::StartReplace(path, data);
  }

  std::map<std::string, std::string> files;
  std::string readError;
  std::string writeError = "the disk is full";
  std::string folderError;
  int failingWrites = 0;
  int writes = 0;
  bool failRenames = false;
  FolderOwner owner = FolderOwner::Us;
  bool changedElsewhere = false;
  bool holdSaves = false;
  std::optional<std::pair<std::string, std::string>> held;
};

class StoreFaultsTest : public ::testing::Test {
 protected:
  SettingsStore Open() {
    SettingsStore store;
    store.Open(&files_, kPath, [this](const std::string& line) { log_.push_back(line); });
    return store;
  }
  // A whole save holding `level`, as the store writes it.
  std::string SaveOf(int level) {
    FakeFiles scratch;
    SettingsStore store;
    store.Open(&scratch, kPath, {});
    store.SetInt("currentLevel", level);
    EXPECT_TRUE(store.Flush());
    return scratch.files[kPath];
  }
  bool Logged(const std::string& words) const {
    for (const std::string& line : log_)
      if (line.find(words) != std::string::npos) return true;
    return false;
  }

  FakeFiles files_;
  std::vector<std::string> log_;
};

// A read error (an I/O error, no permission) is not damage: the real save sits there untouched,
// so it stays where it is, is never written over in the run, and the player is told.
TEST_F(StoreFaultsTest, ASaveThatCannotBeReadStaysWhereItIsAndIsNeverWrittenOver) {
  for (const char* error : {"the disk reported an input/output error", "no permission to read it"}) {
    SCOPED_TRACE(error);
    files_ = FakeFiles();
    log_.clear();
    const std::string save = SaveOf(12);
    files_.files[kPath] = save;
    files_.readError = error;
    SettingsStore store = Open();
    EXPECT_TRUE(store.All().empty());
    EXPECT_NE(store.Notice().find("cannot be read"), std::string::npos) << store.Notice();
    EXPECT_NE(store.Notice().find(error), std::string::npos) << store.Notice();
    EXPECT_FALSE(files_.Exists(std::string(kPath) + ".corrupt-1")) << "a save that could not be read is not damaged";
    store.SetInt("currentLevel", 0);
    store.Tick(0);
    store.Tick(100);
    EXPECT_FALSE(store.Flush()) << "the last save of the run did not keep the change";
    EXPECT_EQ(files_.writes, 0);
    EXPECT_EQ(files_.files[kPath], save);
    EXPECT_TRUE(Logged("cannot be read"));
  }
}

TEST_F(StoreFaultsTest, ADataFolderThatCannotBeMadeSaysSoAndTheRunGoesOnInMemory) {
  files_.folderError = "a file stands where a folder should be";
  SettingsStore store = Open();
  EXPECT_NE(store.Notice().find("the data folder cannot be made (a file stands where a folder should be)"),
            std::string::npos)
      << store.Notice();
  store.SetInt("balance", 5);
  store.Tick(0);
  EXPECT_EQ(store.GetInt("balance"), 5);
  EXPECT_EQ(files_.writes, 0);
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(Logged("cannot be kept"));

  SettingsStore nowhere;
  nowhere.OpenInMemory("there is no home folder to keep it in", {});
  EXPECT_NE(nowhere.Notice().find("no home folder"), std::string::npos);
  EXPECT_TRUE(nowhere.Flush()) << "nothing changed: nothing was lost";
  nowhere.SetInt("balance", 1);
  EXPECT_FALSE(nowhere.Flush());
}

// A failing save is shown to the player with its reason, tried again after a pause that grows
// while it keeps failing (not on every frame), and the notice goes once a save gets through.
TEST_F(StoreFaultsTest, AFailingSaveIsShownTriedAgainAfterAGrowingPauseAndClearedWhenItWorks) {
  SettingsStore store = Open();
  files_.failingWrites = 3;
  store.SetInt("balance", 5);
  store.Tick(10);
  EXPECT_EQ(files_.writes, 1);
  EXPECT_EQ(store.Notice(), "Progress is not being kept: the disk is full.");
  EXPECT_TRUE(store.Dirty());
  store.SetString("avSkins", "11000000000");  // changed while saving fails
  store.Tick(10.5);
  EXPECT_EQ(files_.writes, 1) << "tried again before the pause was over";
  store.Tick(11);  // a second later
  EXPECT_EQ(files_.writes, 2);
  store.Tick(12.5);
  EXPECT_EQ(files_.writes, 2) << "the pause grows";
  store.Tick(13);  // two seconds later
  EXPECT_EQ(files_.writes, 3);
  EXPECT_EQ(log_.size(), 1u) << "one line for the run of failures of one reason";
  store.Tick(17);
  EXPECT_EQ(files_.writes, 4);
  EXPECT_EQ(store.Notice(), "");
  EXPECT_FALSE(store.Dirty());
  EXPECT_TRUE(Logged("works again"));
  SettingsStore next = Open();
  EXPECT_EQ(next.GetInt("balance"), 5);
  EXPECT_EQ(next.GetString("avSkins"), "11000000000");
}

TEST_F(StoreFaultsTest, TheLastSaveOfARunSaysWhetherItKeptEverything) {
  SettingsStore store = Open();
  EXPECT_TRUE(store.Flush()) << "nothing to keep";
  store.SetInt("balance", 5);
  files_.failingWrites = 1;
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.Notice(), "Progress is not being kept: the disk is full.");
  EXPECT_TRUE(store.Flush()) << "tried again at once: the run is ending";
  EXPECT_EQ(Open().GetInt("balance"), 5);
}

TEST_F(StoreFaultsTest, CleanStoreWritesNothing) {
  SettingsStore store = Open();
  EXPECT_TRUE(store.Flush());
  store.SetInt("wasPlaying", 1);
  store.Tick(0);
  store.SetInt("wasPlaying", 1);
  store.Tick(1);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(files_.writes, 1);
}

// A second copy of the game on the same data folder plays on without saving, says so, and
// leaves the owner's files alone, a damaged one too.
TEST_F(StoreFaultsTest, ACopyThatDoesNotOwnTheFolderNeverWritesAndSaysSo) {
  files_.files[kPath] = SaveOf(3);
  files_.owner = FolderOwner::Elsewhere;
  SettingsStore store = Open();
  EXPECT_EQ(store.GetInt("currentLevel"), 3) << "it still shows the owner's progress";
  EXPECT_NE(store.Notice().find("already running"), std::string::npos) << store.Notice();
  store.SetInt("currentLevel", 9);
  store.Tick(0);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(files_.writes, 0);
  EXPECT_EQ(files_.files[kPath], SaveOf(3));

  files_.files[kPath] = "damaged";
  SettingsStore other = Open();
  EXPECT_EQ(files_.files[kPath], "damaged") << "only the owner moves a damaged save aside";
  EXPECT_FALSE(files_.Exists(std::string(kPath) + ".corrupt-1"));
}

// A tab that does not own the save shows the owner's saves as they come, and when the owner goes
// and it takes the folder over, it saves from the owner's last save on.
TEST_F(StoreFaultsTest, AFollowerShowsTheOwnersSavesAndTakesOverWhenTheOwnerGoes) {
  files_.owner = FolderOwner::Undecided;
  SettingsStore store = Open();
  store.SetInt("wasPlaying", 0);
  store.Tick(0);
  EXPECT_EQ(files_.writes, 0) << "nothing is written before the owner is known";
  EXPECT_EQ(store.Notice(), "");

  files_.owner = FolderOwner::Elsewhere;
  store.Tick(0.1);
  EXPECT_NE(store.Notice().find("already running"), std::string::npos);
  files_.files[kPath] = SaveOf(4);  // the owner saves
  files_.changedElsewhere = true;
  store.Tick(0.2);
  EXPECT_EQ(store.GetInt("currentLevel"), 4);
  EXPECT_FALSE(store.HasKey("wasPlaying")) << "what was never kept gives way to the owner's save";

  files_.owner = FolderOwner::Us;
  store.Tick(0.3);
  EXPECT_EQ(store.Notice(), "");
  EXPECT_EQ(files_.writes, 0) << "nothing changed since the owner's save";
  store.SetInt("balance", 5);
  store.Tick(0.4);
  EXPECT_EQ(files_.writes, 1);
  SettingsStore next = Open();
  EXPECT_EQ(next.GetInt("currentLevel"), 4);
  EXPECT_EQ(next.GetInt("balance"), 5);
}

// A copy that opened on a damaged save it did not own, and then takes the folder over, moves the
// damaged save aside before its first save would write over it, whether the file cannot be parsed
// or is too large to read.
TEST_F(StoreFaultsTest, ACopyThatTakesTheFolderOverMovesTheDamagedSaveAsideBeforeSaving) {
  for (const std::string& damaged : {std::string("damaged"), "dimroll-settings 1\n" + std::string(2 << 20, 'x')}) {
    SCOPED_TRACE(damaged.size());
    files_ = FakeFiles();
    files_.files[kPath] = damaged;
    files_.owner = FolderOwner::Elsewhere;
    SettingsStore store = Open();
    store.SetInt("balance", 5);
    store.Tick(0);
    EXPECT_EQ(files_.files[kPath], damaged) << "only the owner moves a damaged save aside";

    files_.owner = FolderOwner::Us;
    store.Tick(0.1);
    store.Tick(0.2);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(files_.files[std::string(kPath) + ".corrupt-1"], damaged);
    EXPECT_EQ(Open().GetInt("balance"), 5);
  }
}

// The frame never waits for the disk: a save under way is left to finish while the game goes on,
// one save at a time, and the next one carries everything that changed meanwhile.
TEST_F(StoreFaultsTest, ASaveUnderWayIsNotWaitedForAndTheNextOneCarriesTheLatestValues) {
  SettingsStore store = Open();
  files_.holdSaves = true;
  store.SetInt("balance", 5);
  store.Tick(0);
  ASSERT_TRUE(files_.held.has_value());
  EXPECT_TRUE(store.Dirty());
  store.SetInt("balance", 6);
  store.SetInt("currentLevel", 2);
  store.Tick(0.1);
  EXPECT_EQ(files_.writes, 0) << "a second save started while one was under way";
  files_.Land();
  store.Tick(0.2);  // takes the first save's outcome and starts the next
  files_.Land();
  store.Tick(0.3);
  EXPECT_FALSE(store.Dirty());
  EXPECT_EQ(files_.writes, 2);
  SettingsStore next = Open();
  EXPECT_EQ(next.GetInt("balance"), 6);
  EXPECT_EQ(next.GetInt("currentLevel"), 2);
}

// A value kept for the record only (the colour index, every 15 seconds) starts no save: it goes
// with the next real one, and with the last one of the run.
TEST_F(StoreFaultsTest, ARecordOnlyValueRidesWithTheNextSave) {
  SettingsStore store = Open();
  store.MarkRecordOnly("index");
  for (int i = 1; i <= 40; ++i) {
    store.SetInt("index", i);
    store.Tick(i * 15.0);
  }
  EXPECT_EQ(files_.writes, 0);
  EXPECT_TRUE(store.Dirty());
  EXPECT_FALSE(store.ProgressPending()) << "a kill now loses nothing but the record";
  store.SetInt("balance", 5);
  EXPECT_TRUE(store.ProgressPending());
  store.Tick(700);
  EXPECT_EQ(files_.writes, 1);
  EXPECT_EQ(Open().GetInt("index"), 40);
  store.SetInt("index", 41);
  store.Tick(800);
  EXPECT_EQ(files_.writes, 1);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(files_.writes, 2);
  EXPECT_EQ(Open().GetInt("index"), 41);
  // The mark lasts across a reopen of the store (the window opens it again in its own folder).
  store.Open(&files_, kPath, {});
  store.SetInt("index", 42);
  store.Tick(900);
  EXPECT_EQ(files_.writes, 2);
}

// Values can grow past what a settings file may hold (the protocol's `store set` can make them):
// that save is refused and said, rather than written into a file the next start would refuse.
TEST_F(StoreFaultsTest, ASaveLargerThanASettingsFileCanBeIsRefusedAndSaid) {
  SettingsStore store = Open();
  store.SetString("huge", std::string(SettingsStore::kMaxFileBytes, 'x'));
  store.Tick(0);
  EXPECT_EQ(files_.writes, 0);
  EXPECT_NE(store.Notice().find("larger than a settings file can be"), std::string::npos) << store.Notice();
  store.SetString("huge", "small again");
  store.Tick(5);
  EXPECT_EQ(store.Notice(), "");
  EXPECT_EQ(Open().GetString("huge"), "small again");
}

TEST_F(StoreFaultsTest, ASaveLongerThanTheLimitIsPutAsideUnread) {
  files_.files[kPath] = std::string(SettingsStore::kMaxFileBytes + 1, 'x');
  SettingsStore store = Open();
  EXPECT_TRUE(store.All().empty());
  EXPECT_TRUE(files_.Exists(std::string(kPath) + ".corrupt-1"));
  EXPECT_TRUE(Logged("larger than a settings file can be"));
  EXPECT_EQ(store.Notice(), "");
}

TEST_F(StoreFaultsTest, DamagedFileThatCannotBeMovedIsNeverOverwrittenAndSaysSo) {
  files_.files[kPath] = "dimroll-settings 1\nint \"currentLevel\" = 12\n";  // cut short
  files_.failRenames = true;
  SettingsStore store = Open();
  EXPECT_TRUE(store.All().empty());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find(kPath), std::string::npos) << log_[0];
  EXPECT_NE(store.Notice().find("cannot be moved aside"), std::string::npos) << store.Notice();

  store.SetInt("currentLevel", 0);
  store.Tick(0);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.GetInt("currentLevel"), 0);  // the run goes on in memory
  EXPECT_EQ(files_.writes, 0);
  EXPECT_EQ(files_.files[kPath], "dimroll-settings 1\nint \"currentLevel\" = 12\n");
}

TEST_F(StoreFaultsTest, EarlierKeptFilesAreSkippedWhenNamingTheNextOne) {
  const std::string base = kPath;
  files_.files[base + ".corrupt-1"] = "first";
  files_.files[base + ".corrupt-2"] = "second";
  files_.files[base + ".corrupt-4"] = "fourth";
  files_.files[kPath] = "third";
  Open();
  EXPECT_EQ(files_.files[base + ".corrupt-1"], "first");
  EXPECT_EQ(files_.files[base + ".corrupt-2"], "second");
  EXPECT_EQ(files_.files[base + ".corrupt-3"], "third");
  EXPECT_EQ(files_.files[base + ".corrupt-4"], "fourth");
  EXPECT_FALSE(files_.files.contains(kPath));
}

}  // namespace
}  // namespace platform
