// What the disk and a second copy of the game can do to the player's progress, in real runs of
// the game: a save that cannot be read is left alone, two copies never lose each other's
// progress, every failing save is shown and makes the exit status, nothing odd in the data folder
// hangs the game or leads a write out of it, and neither a reader of the answers that goes away
// nor a stop signal loses what was set. Faults a test machine cannot make (an I/O error, a full or
// read-only disk) come from the file layer's switch, DIMROLL_FILE_FAULTS.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/backends/desktop/DesktopFileSystem.h"
#include "platform/backends/desktop/SafeFiles.h"
#include "platform/services/SettingsStore.h"
#include "tools/monkey/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A folder of the test's own, removed afterwards.
class StorageFaults : public ::testing::Test {
 public:
  struct Run;

 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("dimroll-storage-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    data_ = root_ / "data";
    // The switch is read once per process, at the first file touched: this process, which reads
    // the saves the game leaves, must never take the game's faults for its own.
    ::unsetenv("DIMROLL_FILE_FAULTS");
    platform::desktop::FileFaults::Current();
  }
  void TearDown() override {
    ::unsetenv("DIMROLL_FILE_FAULTS");
    fs::remove_all(root_);
  }

  std::unique_ptr<Run> Start(std::vector<std::string> arguments = {}, const char* faults = nullptr);
  platform::SettingsStore Saved();
  std::string SaveHolding(int level);
  static bool Has(const nlohmann::json& answer, const char* field, const std::string& words);

  fs::path root_;
  fs::path data_;
  int runs_ = 0;
  platform::DesktopFileSystem files_;
};

// A run of the headless game on `data`, its standard error kept in the test's folder.
struct StorageFaults::Run {
  monkey::GameProcess game;
  fs::path errors;
  json Ask(const std::string& command) {
    if (!game.Send(command)) return json{{"error", "not sent: " + command}};
    std::string line;
    if (game.ReadLine(line, 30000) != monkey::GameProcess::ReadResult::Line)
      return json{{"error", "no answer to " + command}};
    const json answer = json::parse(line, nullptr, false);
    return answer.is_discarded() ? json{{"error", "not JSON: " + line}} : answer;
  }
  // The exit status, or 128 + the signal that ended it.
  int Finish() {
    bool timedOut = false;
    const int status = game.Finish(60000, timedOut);
    EXPECT_FALSE(timedOut) << "the game did not end";
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  }
  std::string Errors() const { return ReadBytes(errors); }
};

std::unique_ptr<StorageFaults::Run> StorageFaults::Start(std::vector<std::string> arguments,
                                                         const char* faults) {
  if (faults)
    ::setenv("DIMROLL_FILE_FAULTS", faults, 1);
  else
    ::unsetenv("DIMROLL_FILE_FAULTS");
  auto run = std::make_unique<Run>();
  run->errors = root_ / ("stderr-" + std::to_string(++runs_) + ".txt");
  std::vector<std::string> argv = {DIMROLL_EXE, "--headless", "--data", data_.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::string error;
  EXPECT_TRUE(run->game.Start(argv, run->errors.string(), error)) << error;
  return run;
}

// What a later start of the game finds in the data folder.
platform::SettingsStore StorageFaults::Saved() {
  platform::SettingsStore store;
  store.Open(&files_, (data_ / "settings.txt").string(), {});
  return store;
}

// A save made by the game itself, holding `level`.
std::string StorageFaults::SaveHolding(int level) {
  auto run = Start();
  EXPECT_EQ(run->Ask("store set currentLevel int " + std::to_string(level)), json({{"ok", true}}));
  EXPECT_EQ(run->Finish(), 0) << run->Errors();
  return ReadBytes(data_ / "settings.txt");
}

bool StorageFaults::Has(const json& answer, const char* field, const std::string& words) {
  return answer.contains(field) && answer[field].is_string() &&
         answer[field].get<std::string>().find(words) != std::string::npos;
}

// The store's status once the save under way (written on a thread of its own) has come back:
// a failure known, or nothing left to write.
json Settled(StorageFaults::Run& run) {
  json status;
  for (int frame = 0; frame < 600; ++frame) {
    status = run.Ask("store status");
    if (status["kept"] == false || status["pending"] == false) break;
    ::usleep(1000);
    run.Ask("step");
  }
  return status;
}

// The player is shown the card, with the store's own words.
void ExpectTheCardSays(StorageFaults::Run& run, const std::string& words) {
  run.Ask("step 2");
  const json card = run.Ask("get SaveNotice");
  EXPECT_EQ(card["activeInHierarchy"], true) << card;
  const json text = run.Ask("get SaveNoticeText");
  EXPECT_NE(text.value("text", "").find(words), std::string::npos) << text;
}

TEST_F(StorageFaults, ASaveThatCannotBeReadStaysWhereItIsAndThePlayerIsTold) {
  const std::string save = SaveHolding(5);
  {
    auto run = Start({}, "read:EIO");
    const json status = run->Ask("store status");
    EXPECT_EQ(status["kept"], false) << status;
    EXPECT_TRUE(Has(status, "notice", "cannot be read")) << status;
    ExpectTheCardSays(*run, "cannot be read");
    EXPECT_EQ(run->Ask("store set balance int 7"), json({{"ok", true}}));
    run->Ask("step 5");
    EXPECT_NE(run->Finish(), 0) << "a run whose progress was not kept ended as if all was well";
    EXPECT_NE(run->Errors().find("was not saved"), std::string::npos) << run->Errors();
  }
  EXPECT_EQ(ReadBytes(data_ / "settings.txt"), save);
  EXPECT_FALSE(fs::exists(data_ / "settings.txt.corrupt-1"))
      << "a save that could not be read was taken for damage";
  EXPECT_EQ(Saved().GetInt("currentLevel"), 5);
}

// Two copies on one data folder: the second says it is already running and keeps nothing, so the
// first one's progress is all there once both have ended, whoever ends last.
TEST_F(StorageFaults, TwoCopiesOnOneFolderNeverLoseTheOwnersProgress) {
  auto first = Start();
  first->Ask("step");
  first->Ask("store set currentLevel int 2");
  first->Ask("store set balance int 10");
  first->Ask("step");
  auto second = Start();
  const json status = second->Ask("store status");
  EXPECT_EQ(status["kept"], false) << status;
  EXPECT_TRUE(Has(status, "notice", "already running")) << status;
  ExpectTheCardSays(*second, "already running");
  second->Ask("store set currentLevel int 1");
  second->Ask("store set balance int 5");
  second->Ask("step 3");
  first->Ask("step 3");
  EXPECT_EQ(first->Finish(), 0) << first->Errors();
  EXPECT_EQ(second->Finish(), 1) << "the second copy's progress was not kept, and its status says so";
  platform::SettingsStore saved = Saved();
  EXPECT_EQ(saved.GetInt("currentLevel"), 2);
  EXPECT_EQ(saved.GetInt("balance"), 10);
  for (const auto& entry : fs::directory_iterator(data_))
    EXPECT_EQ(entry.path().filename(), "settings.txt") << "left in the folder";
}

// A save that fails is shown with its reason, and the last one decides the exit status; a
// leftover of the old temporary name blocks nothing.
TEST_F(StorageFaults, SaveFailuresAreShownAndTheLastOneMakesTheExitStatus) {
  struct Case {
    const char* name;
    const char* faults;
    void (*prepare)(const fs::path& data);
    const char* words;  // what the card says; null: saving works
  };
  const Case cases[] = {
      {"a file where the data folder should be", nullptr,
       [](const fs::path& data) { WriteBytes(data, "not a folder"); }, "the data folder cannot be made"},
      {"a full disk", "write:ENOSPC", [](const fs::path& data) { fs::create_directories(data); },
       "the disk is full"},
      {"a read-only disk", "write:EROFS", [](const fs::path& data) { fs::create_directories(data); },
       "the disk is read-only"},
      {"a folder named settings.txt.tmp", nullptr,
       [](const fs::path& data) { fs::create_directories(data / "settings.txt.tmp"); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data_);
    c.prepare(data_);
    auto run = Start({}, c.faults);
    run->Ask("store set balance int 40");
    run->Ask("step");
    const json status = Settled(*run);
    if (c.words) {
      EXPECT_EQ(status["kept"], false) << status;
      EXPECT_TRUE(Has(status, "notice", c.words)) << status;
      ExpectTheCardSays(*run, c.words);
      EXPECT_EQ(run->Finish(), 1);
      EXPECT_NE(run->Errors().find(c.words), std::string::npos) << run->Errors();
    } else {
      EXPECT_EQ(status, json({{"kept", true}, {"pending", false}}));
      EXPECT_EQ(run->Ask("get SaveNotice")["activeInHierarchy"], false);
      EXPECT_EQ(run->Finish(), 0) << run->Errors();
      EXPECT_EQ(Saved().GetInt("balance"), 40);
    }
  }
}

// Nothing at the save's name hangs the start or is read whole: a FIFO, a link to /dev/zero and a
// gigabyte are refused unread and kept aside, and saving goes on; the same for a level file.
TEST_F(StorageFaults, OddFilesAtTheSaveOrALevelAreRefusedNeverReadOrWaitedOn) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
    const char* logged;      // what the log says of it as the save
    const char* levelWords;  // what the refusal says of it as a level file
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "a FIFO",
       "a FIFO"},
      {"a link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, "a device",
       "a device"},
      {"a sparse gigabyte",
       [](const fs::path& file) {
         WriteBytes(file, "");
         fs::resize_file(file, std::uintmax_t(1) << 30);
       },
       "larger than a settings file can be", "too large for a level file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data_);
    fs::create_directories(data_);
    c.make(data_ / "settings.txt");
    auto run = Start();
    EXPECT_EQ(run->Ask("store status")["kept"], true);
    const json log = run->Ask("log");
    EXPECT_NE(log.dump().find(c.logged), std::string::npos) << log;
    run->Ask("store set balance int 3");
    EXPECT_EQ(run->Finish(), 0) << run->Errors();
    EXPECT_TRUE(fs::exists(fs::symlink_status(data_ / "settings.txt.corrupt-1")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data_ / "settings.txt")));
    EXPECT_EQ(Saved().GetInt("balance"), 3);

    const fs::path levels = root_ / "levels";
    fs::remove_all(levels);
    fs::create_directories(levels);
    c.make(levels / "00.level");
    auto refused = Start({"--levels", levels.string()});
    EXPECT_EQ(refused->Finish(), 1);
    const std::string said = refused->Errors();
    EXPECT_NE(said.find("00.level"), std::string::npos) << said;
    EXPECT_NE(said.find(c.levelWords), std::string::npos) << said;
  }
}

// A link planted at the old temporary name led the first save to truncate and overwrite its
// target, wherever that was.
TEST_F(StorageFaults, ALinkInTheDataFolderNeverLeadsASaveOutsideIt) {
  fs::create_directories(data_);
  const fs::path precious = root_ / "precious.txt";
  WriteBytes(precious, "the player's own file");
  fs::create_symlink(precious, data_ / "settings.txt.tmp");
  auto run = Start();
  run->Ask("store set balance int 9");
  run->Ask("step 2");
  EXPECT_EQ(run->Finish(), 0) << run->Errors();
  EXPECT_EQ(ReadBytes(precious), "the player's own file");
  EXPECT_EQ(Saved().GetInt("balance"), 9);
}

// The reader of the answers goes away (a closed pipe): the game plays its input to the end and
// makes its last save, where SIGPIPE used to end it first.
TEST_F(StorageFaults, AReaderOfTheAnswersThatGoesAwayStopsNothing) {
  auto run = Start();
  run->game.CloseOutput();
  run->game.Send("step");
  run->game.Send("store set balance int 77");
  EXPECT_EQ(run->Finish(), 0) << run->Errors();
  EXPECT_EQ(Saved().GetInt("balance"), 77);
}

// Told to stop (INT from the terminal, TERM from the system, HUP when the terminal goes), the
// game saves what was set, even before a frame ran, and ends by that signal.
TEST_F(StorageFaults, AStopSignalSavesWhatWasSetAndEndsByThatSignal) {
  int balance = 0;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    auto run = Start();
    EXPECT_EQ(run->Ask("store set balance int " + std::to_string(++balance)), json({{"ok", true}}));
    run->game.Signal(signal);
    EXPECT_EQ(run->Finish(), 128 + signal) << run->Errors();
    EXPECT_EQ(Saved().GetInt("balance"), balance);
  }
  // In the middle of a long wait as well.
  auto run = Start();
  run->Ask("store set balance int 100");
  run->game.Send("wait 80000");
  ::usleep(200 * 1000);
  run->game.Signal(SIGTERM);
  EXPECT_EQ(run->Finish(), 128 + SIGTERM);
  EXPECT_EQ(Saved().GetInt("balance"), 100);
}

TEST_F(StorageFaults, AScriptThatIsAFolderIsRefusedWithAMessage) {
  auto run = Start({"--script", root_.string()});
  EXPECT_EQ(run->Finish(), 2);
  EXPECT_NE(run->Errors().find("a folder"), std::string::npos) << run->Errors();
}

}  // namespace
