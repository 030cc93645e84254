// `dimroll --script FILE` without --headless: the real window app, driven by the automation
// protocol under SDL's offscreen driver, answering every command and writing real screenshots.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int status = -1;
  std::vector<std::string> out;
  std::string err;
};

// Runs the game with the arguments, standard output and error to files; no shell in between.
GameRun RunGame(const std::vector<std::string>& args, const fs::path& folder) {
  GameRun run;
  const std::string outPath = (folder / "stdout.txt").string();
  const std::string errPath = (folder / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                  "XDG_DATA_HOME=" + (folder / "xdg").string()};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0 &&
        entry.rfind("XDG_DATA_HOME=", 0) != 0)
      env.push_back(entry);
  }
  std::vector<char*> argv = {const_cast<char*>(DIMROLL_EXE)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, DIMROLL_EXE, &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream out(outPath);
  for (std::string line; std::getline(out, line);) run.out.push_back(line);
  std::ifstream err(errPath);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  return run;
}

// PNG width and height from its header, or 0 x 0.
std::pair<int, int> PngSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), 24)) return {0, 0};
  if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  auto be = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  return {be(16), be(20)};
}

class WindowApp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(DIMROLL_EXE)) GTEST_SKIP() << "no dimroll binary at " << DIMROLL_EXE;
    // Own folder per test and process: ctest runs tests side by side.
    folder = fs::path(testing::TempDir()) /
             ("dimroll_app_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
              std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  GameRun Script(const std::string& commands, std::vector<std::string> extra = {}) {
    std::ofstream(folder / "script.txt") << commands;
    std::vector<std::string> args = {"--data", (folder / "data").string(), "--script",
                                     (folder / "script.txt").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args, folder);
  }

  fs::path folder;
};

}  // namespace

TEST_F(WindowApp, AScriptDrivesTheRealWindowAndTakesScreenshots) {
  const fs::path shot = folder / "menu.png";
  const GameRun run = Script("step 3\n"
                         "screenshot " + shot.string() + "\n"
                         "screenshot " + (folder / "missing" / "x.png").string() + "\n"
                         "tree\n"
                         "step 2\n");  // the end of input ends the run
  if (run.err.find("no window") != std::string::npos) GTEST_SKIP() << "no GL context: " << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out.size(), 5u) << run.err;
  std::vector<nlohmann::json> answers;
  for (const std::string& line : run.out) {
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    answers.push_back(nlohmann::json::parse(line));
  }
  EXPECT_EQ(answers[0]["frame"], 3);
  EXPECT_EQ(answers[1], nlohmann::json({{"ok", true}}));
  ASSERT_TRUE(answers[2].contains("error"));
  EXPECT_NE(answers[2]["error"].get<std::string>().find("missing"), std::string::npos);
  EXPECT_TRUE(answers[3].contains("objects"));
  EXPECT_EQ(answers[4]["frame"], 5);  // the run went on after the error
  // The window's picture: the reference screen at half its size in points.
  const auto [w, h] = PngSize(shot);
  EXPECT_GT(w, 0);
  EXPECT_EQ(w * 2340, h * 1080) << w << " x " << h;
}

TEST_F(WindowApp, TheScreenOptionIsTheWindowsFrameInPixelsAndTheStoreGoesToData) {
  const fs::path shot = folder / "small.png";
  const GameRun run = Script("step 1\nstore set probe int 7\nstep 1\nscreenshot " + shot.string() +
                                 "\nget backgroundImage\nquit\n",
                             {"--screen", "720x1280"});
  if (run.err.find("no window") != std::string::npos) GTEST_SKIP() << "no GL context: " << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  // The frame is the size asked for, not half of it: the picture and the screen the game lays
  // its interface out on (the menu's full-screen cover).
  EXPECT_EQ(PngSize(shot), (std::pair<int, int>{720, 1280}));
  ASSERT_EQ(run.out.size(), 6u) << run.err;
  const nlohmann::json cover = nlohmann::json::parse(run.out[4]);
  EXPECT_EQ(cover["rect"], nlohmann::json::array({0, 0, 720, 1280})) << run.out[4];
  EXPECT_EQ(run.err.find("the window's frame is"), std::string::npos) << run.err;
  // The saved settings store lives in --data, not in SDL's folder for the app.
  EXPECT_TRUE(fs::exists(folder / "data" / "settings.txt"));
  EXPECT_FALSE(fs::exists(folder / "xdg" / "dimroll" / "settings.txt"));
}

TEST_F(WindowApp, WithoutDataTheStoreLivesInSdlsFolderForTheApp) {
  std::ofstream(folder / "script.txt") << "store set probe int 7\nstep 1\nquit\n";
  const GameRun run = RunGame({"--script", (folder / "script.txt").string()}, folder);
  if (run.err.find("no window") != std::string::npos) GTEST_SKIP() << "no GL context: " << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(folder / "xdg" / "dimroll" / "settings.txt")) << run.err;
}

// A screenshot goes only to a regular file: never into the protocol's own answer stream
// (/proc/self/fd/1, where PNG bytes once landed among the answers), nor into a FIFO, nor
// through a link; and a font that cannot be read is said, never an abort.
TEST_F(WindowApp, ScreenshotsGoOnlyToRegularFilesAndAnUnreadableFontIsSaid) {
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
  fs::create_symlink(folder / "elsewhere.png", folder / "link.png");
  const GameRun run = Script("step 1\n"
                             "screenshot /proc/self/fd/1\n"
                             "screenshot " + (folder / "fifo").string() + "\n"
                             "screenshot " + (folder / "link.png").string() + "\n"
                             "step 1\n");
  if (run.err.find("no window") != std::string::npos) GTEST_SKIP() << "no GL context: " << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out.size(), 5u) << run.err;
  for (std::size_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(nlohmann::json::accept(run.out[i])) << run.out[i];
    const nlohmann::json answer = nlohmann::json::parse(run.out[i]);
    EXPECT_NE(answer.value("error", "").find("regular files"), std::string::npos) << answer;
  }
  EXPECT_FALSE(fs::exists(folder / "elsewhere.png"));

  ::setenv("DIMROLL_FONT", "/proc/self/mem", 1);
  const GameRun fontless = Script("step 2\nstate\n");
  ::unsetenv("DIMROLL_FONT");
  EXPECT_EQ(fontless.status, 0) << fontless.err;
  EXPECT_EQ(fontless.out.size(), 2u) << fontless.err;
  EXPECT_NE(fontless.err.find("can't read the font at /proc/self/mem"), std::string::npos) << fontless.err;
}
