// One run of the real game binary through the automation protocol, as a player would go: the app
// starts in the menu, a level is picked with the arrows and played to its finish, the pause menu
// leads back to the menu, and the bar's tabs visit the shop and the skins screen and come home;
// a shared level opened from a link; and the editor driven the same way. Taps land where the
// protocol says controls are on the screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <utility>

#include "scenes/LevelFile.h"
#include "scenes/ShareCode.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The game as a child process: one command in, one line of JSON out.
class GameProcess {
 public:
  explicit GameProcess(const std::string& arguments) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(toChild[0], 0);
      ::dup2(fromChild[1], 1);
      ::close(toChild[1]);
      ::close(fromChild[0]);
      const std::string command =
          std::string("exec '") + DIMROLL_EXE + "' --headless " + arguments + " 2>/dev/null";
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = ::fdopen(toChild[1], "w");
    out_ = ::fdopen(fromChild[0], "r");
  }
  ~GameProcess() { Finish(); }

  bool running() const { return in_ && out_; }

  json Ask(const std::string& command) {
    std::fprintf(in_, "%s\n", command.c_str());
    std::fflush(in_);
    std::string line;
    char buffer[1 << 16];
    while (std::fgets(buffer, sizeof buffer, out_)) {
      line += buffer;
      if (!line.empty() && line.back() == '\n') break;
    }
    if (line.empty()) return json{{"error", "no answer to " + command}};
    const json answer = json::parse(line, nullptr, false);
    return answer.is_discarded() ? json{{"error", "not JSON: " + line}} : answer;
  }

  // Closes the input (the end of input quits) and gives the exit status.
  int Finish() {
    if (in_) std::fclose(in_);
    in_ = nullptr;
    if (out_) std::fclose(out_);
    out_ = nullptr;
    if (pid_ <= 0) return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

// A tap in the middle of where the object is drawn: down, then up a frame later.
void Tap(GameProcess& game, const std::string& object) {
  const json rect = game.Ask("get " + object)["rect"];
  ASSERT_TRUE(rect.is_array()) << object;
  const int x = static_cast<int>(rect[0].get<double>() + rect[2].get<double>() / 2);
  const int y = static_cast<int>(rect[1].get<double>() + rect[3].get<double>() / 2);
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  EXPECT_EQ(game.Ask("touch began " + at), json({{"ok", true}}));
  game.Ask("step");
  EXPECT_EQ(game.Ask("touch ended " + at), json({{"ok", true}}));
  game.Ask("step");
}

std::string SceneAfter(GameProcess& game, const std::string& wait) { return game.Ask(wait)["scene"]; }

TEST(AppRun, StartPickPlayToTheFinishLeaveVisitTheShopAndSkinsAndComeHome) {
  const fs::path data = fs::temp_directory_path() / ("dimroll-apprun-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string levels = std::string(DIMROLL_SOURCE_DIR) + "/tests/game/fixtures/e2e";
  // A notched phone, so that the taps also prove the bar sits where the safe area puts it.
  GameProcess game("--levels '" + levels + "' --data '" + data.string() + "' --safe-area 0,90,1080,2150");
  ASSERT_TRUE(game.running());

  // App start: the menu, on the first level, with a fresh store.
  EXPECT_EQ(SceneAfter(game, "step"), "MMenu");
  EXPECT_EQ(game.Ask("store get wasPlaying")["value"], 0);
  EXPECT_EQ(game.Ask("store get avSkins")["value"], "10000000000");
  EXPECT_EQ(game.Ask("get levelDisplay")["text"], "Level: 1");
  const json bar = game.Ask("get StartPlaying")["rect"];
  ASSERT_TRUE(bar.is_array());
  EXPECT_GE(bar[1].get<double>(), 90);  // above the system bar

  // Pick the second level: one level is finished already.
  EXPECT_EQ(game.Ask("store set currentLevel int 1"), json({{"ok", true}}));
  game.Ask("wait 0.5");
  EXPECT_EQ(game.Ask("get rightArr")["interactable"], true);
  EXPECT_EQ(game.Ask("click rightArr"), json({{"ok", true}}));
  game.Ask("wait 1.6");
  EXPECT_EQ(game.Ask("get levelDisplay")["text"], "Level: 2");
  const json menu = game.Ask("state");
  EXPECT_EQ(menu["scene"], "MMenu");
  EXPECT_EQ(menu["selectedLevel"], 1);
  EXPECT_EQ(menu["moving"], false);

  // Play: a second of transition, then the game at that level.
  EXPECT_EQ(game.Ask("click playBtn"), json({{"ok", true}}));
  EXPECT_EQ(SceneAfter(game, "wait 0.9"), "MMenu");
  EXPECT_EQ(SceneAfter(game, "wait 0.2"), "SampleScene");
  game.Ask("wait 3");
  json state = game.Ask("state");
  EXPECT_EQ(state["levelIndex"], 1);

  // One roll right onto the finish, then the next level is built: progress and coins saved.
  game.Ask("touch began 540 1170");
  game.Ask("step");
  game.Ask("touch moved 640 1170");
  game.Ask("step 2");
  game.Ask("touch ended 640 1170");
  game.Ask("wait 2.5");
  state = game.Ask("state");
  EXPECT_EQ(state["levelIndex"], 2);
  EXPECT_EQ(game.Ask("store get currentLevel")["value"], 2);
  EXPECT_EQ(game.Ask("store get balance")["value"], 5);

  // Leave through the pause menu: 2 s later the menu plays its way back with a new bar.
  Tap(game, "pauseButton");
  game.Ask("wait 0.5");
  EXPECT_EQ(game.Ask("click /Canvas/pauseMenu/pauseMenuCircle/LeaveToMainMenu"), json({{"ok", true}}));
  EXPECT_EQ(SceneAfter(game, "wait 1.9"), "SampleScene");
  EXPECT_EQ(SceneAfter(game, "wait 0.2"), "MMenu");
  game.Ask("step");
  EXPECT_GT(game.Ask("get Main Camera")["fov"].get<double>(), 150);
  game.Ask("wait 1.2");
  const json camera = game.Ask("get Main Camera");
  EXPECT_NEAR(camera["fov"].get<double>(), 69, 2.5);
  EXPECT_EQ(camera["background"].size(), 4u);
  EXPECT_GT(game.Ask("get navbarCanv")["alpha"].get<double>(), 0.95);
  EXPECT_EQ(game.Ask("get balanceDisplay")["text"], "5");
  EXPECT_EQ(game.Ask("get levelDisplay")["text"], "Level: 3");  // the highest unlocked
  EXPECT_EQ(game.Ask("store get wasPlaying")["value"], 0);

  // The shop, the skins screen, and home again, by tapping the bar.
  Tap(game, "OpenShop");
  EXPECT_EQ(SceneAfter(game, "wait 0.5"), "Shop");
  EXPECT_EQ(game.Ask("get ShopGO")["scale"][0], 1.2);
  Tap(game, "OpenSkins");
  EXPECT_EQ(SceneAfter(game, "wait 0.5"), "Skins");
  game.Ask("wait 0.5");  // past the skins screen's opening fade
  EXPECT_EQ(game.Ask("get SkinsGO")["scale"][0], 1.2);
  EXPECT_EQ(game.Ask("get ShopGO")["scale"][0], 1);
  Tap(game, "StartPlaying");
  EXPECT_EQ(SceneAfter(game, "wait 0.5"), "MMenu");
  game.Ask("wait 0.5");
  EXPECT_EQ(game.Ask("get HomeGO")["scale"][0], 1.2);
  EXPECT_EQ(game.Ask("get levelDisplay")["text"], "Level: 3");
  EXPECT_EQ(game.Ask("get backgroundImage")["activeInHierarchy"], false);
  const json names = game.Ask("tree")["objects"];
  EXPECT_EQ(std::count(names.begin(), names.end(), "NavigationBar"), 1);

  EXPECT_EQ(game.Ask("quit"), json({{"ok", true}}));
  EXPECT_EQ(game.Finish(), 0);
  fs::remove_all(data);
}

// A shared level, opened from its link as a player who was sent it would: played to the finish
// in the game scene, played again from its card, and left for the menu, which goes on with the
// player's own campaign. The player's progress and coins never change.
TEST(AppRun, OpenASharedLinkPlayItToTheFinishAgainAndGoOnToTheCampaign) {
  const fs::path data = fs::temp_directory_path() / ("dimroll-open-" + std::to_string(::getpid()));
  fs::remove_all(data);
  LevelFile level;
  std::string code, error;
  ASSERT_TRUE(
      ParseLevelFile("Rotators 1\nSpawnPoint 0 0 0\nBlock 1 0 0\nFinish 2 0 0\n", "mine", level, error));
  ASSERT_TRUE(EncodeShareCode(level, "mine", code, error)) << error;
  GameProcess game("--open 'https://example.org/dimroll/#level=" + code + "' --data '" + data.string() + "'");
  ASSERT_TRUE(game.running());
  EXPECT_EQ(game.Ask("store set currentLevel int 3"), json({{"ok", true}}));
  EXPECT_EQ(game.Ask("store set balance int 12"), json({{"ok", true}}));
  game.Ask("wait 3");
  json state = game.Ask("state");
  EXPECT_EQ(state["scene"], "SampleScene");
  EXPECT_EQ(state["openedLevel"], true);
  EXPECT_EQ(state["availableRotators"], 1);
  EXPECT_EQ(state["availableForklifts"], 0);
  EXPECT_EQ(game.Ask("get levelDisplay")["text"], "\u2605");

  // A stroke to the right, held: two rolls, and the cube stops on the finish.
  const auto rollToTheFinish = [&game] {
    game.Ask("touch began 540 1170");
    game.Ask("step");
    game.Ask("touch moved 640 1170");
    game.Ask("wait 1.5");
    game.Ask("touch ended 640 1170");
    game.Ask("wait 1.5");
  };
  rollToTheFinish();
  state = game.Ask("state");
  EXPECT_EQ(state["x"], 2);
  EXPECT_EQ(state["lol"], 1);
  EXPECT_EQ(game.Ask("get gameEndAnim")["active"], true);
  EXPECT_EQ(game.Ask("get /Canvas/gameEndAnim/Subtitle")["text"], "You have finished this shared level.");
  EXPECT_EQ(game.Ask("store get currentLevel")["value"], 3);
  EXPECT_EQ(game.Ask("store get balance")["value"], 12);

  Tap(game, "PlayAgain");
  game.Ask("wait 0.5");
  state = game.Ask("state");
  EXPECT_EQ(state["lol"], 0);
  EXPECT_EQ(state["x"], 0);
  EXPECT_EQ(state["openedLevel"], true);
  EXPECT_EQ(game.Ask("get gameEndAnim")["active"], false);

  rollToTheFinish();
  Tap(game, "/Canvas/gameEndAnim/LeaveToMainMenu");
  EXPECT_EQ(SceneAfter(game, "wait 2.5"), "MMenu");
  game.Ask("wait 1");
  EXPECT_EQ(game.Ask("get levelDisplay")["text"], "Level: 4");  // the player's own highest level
  EXPECT_EQ(game.Ask("click playBtn"), json({{"ok", true}}));
  EXPECT_EQ(SceneAfter(game, "wait 1.2"), "SampleScene");
  state = game.Ask("state");
  EXPECT_EQ(state["openedLevel"], false);
  EXPECT_EQ(state["levelIndex"], 3);
  EXPECT_EQ(game.Ask("store get currentLevel")["value"], 3);
  EXPECT_EQ(game.Ask("store get balance")["value"], 12);
  EXPECT_EQ(game.Ask("quit"), json({{"ok", true}}));
  EXPECT_EQ(game.Finish(), 0);
  fs::remove_all(data);
}

// What a command prints on both streams, and its exit status.
std::pair<std::string, int> RunGame(const std::string& arguments) {
  const std::string command = std::string("'") + DIMROLL_EXE + "' " + arguments + " 2>&1 </dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pipe ? ::pclose(pipe) : -1;
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(AppRun, ABadSharedCodeOpensNothingAndSaysWhy) {
  LevelFile level;
  std::string code, error;
  ASSERT_TRUE(ParseLevelFile("SpawnPoint 0 0 0\nFinish 1 0 0\n", "mine", level, error));
  ASSERT_TRUE(EncodeShareCode(level, "mine", code, error)) << error;
  code[3] = code[3] == 'A' ? 'B' : 'A';
  auto [output, status] = RunGame("--headless --open '#level=" + code + "'");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(output,
            "dimroll: --open: share code: damaged (its check does not match: a character was changed, "
            "lost or added)\n");
  std::tie(output, status) = RunGame("--headless --open 'x;rm -rf y'");
  EXPECT_EQ(status, 1);
  EXPECT_NE(output.find("';' at character 2 is not part of a code"), std::string::npos) << output;
}

}  // namespace

// The hint and the undo as a tool sees them: `state` names the hint in the solver's words while
// it is shown, and the moves taken less those taken back.
TEST(AppRun, AHintNamesTheSolversNextActionAndTheUndoTakesTheMoveBack) {
  const fs::path data = fs::temp_directory_path() / ("dimroll-hint-" + std::to_string(::getpid()));
  fs::remove_all(data);
  GameProcess game("--scene SampleScene --level 4 --data '" + data.string() + "'");
  ASSERT_TRUE(game.running());
  game.Ask("wait 3");
  EXPECT_EQ(game.Ask("get Undo")["interactable"], false);
  EXPECT_FALSE(game.Ask("state").contains("hint"));
  Tap(game, "Hint");
  // The search spends a slice of each frame's time; a loaded machine needs more frames for it.
  json state = game.Ask("state");
  for (int frame = 0; frame < 600 && !state.contains("hint"); ++frame) {
    game.Ask("step");
    state = game.Ask("state");
  }
  EXPECT_EQ(state["hint"], "forward");
  EXPECT_EQ(state["moves"], 0);
  game.Ask("touch began 540 1170");
  game.Ask("step");
  game.Ask("touch moved 540 1270");
  game.Ask("step");
  game.Ask("touch ended 540 1270");
  game.Ask("wait 0.8");
  state = game.Ask("state");
  EXPECT_FALSE(state.contains("hint"));
  EXPECT_EQ(state["moves"], 1);
  EXPECT_EQ(state["z"], 1);
  Tap(game, "Undo");
  game.Ask("wait 0.5");
  state = game.Ask("state");
  EXPECT_EQ(state["moves"], 0);
  EXPECT_EQ(state["z"], 0);
  EXPECT_EQ(game.Ask("store get bestMoves")["kind"], nullptr);
  EXPECT_EQ(game.Ask("quit"), json({{"ok", true}}));
  EXPECT_EQ(game.Finish(), 0);
  fs::remove_all(data);
}

// The editor driven through the protocol as any scene is: its controls clicked and tapped, a
// piece put down by a touch on the floor, the verdict read from `state` and from the line on the
// screen, the level tried in the game and kept on the device for the next run.
TEST(AppRun, TheProtocolDrivesTheEditorAndItsLevelIsKeptForTheNextRun) {
  const fs::path data = fs::temp_directory_path() / ("dimroll-editor-" + std::to_string(::getpid()));
  fs::remove_all(data);
  {
    GameProcess game("--scene Editor --data '" + data.string() + "'");
    ASSERT_TRUE(game.running());
    // The judging takes a slice of each frame's time; a loaded machine needs more frames for it.
    const auto judged = [&game] {
      json state = game.Ask("state");
      for (int frame = 0; frame < 600 && state["verdict"] == "judging"; ++frame) {
        game.Ask("step");
        state = game.Ask("state");
      }
      return state;
    };
    game.Ask("step 2");
    json state = judged();
    EXPECT_EQ(state["scene"], "Editor");
    EXPECT_EQ(state["verdict"], "solvable");
    EXPECT_EQ(state["moves"], 3);
    EXPECT_EQ(state["pieces"], 4);
    EXPECT_EQ(game.Ask("get verdictTitle")["text"], "solvable in 3 moves");

    Tap(game, "ChooseTool2");
    EXPECT_EQ(game.Ask("state")["tool"], "Hollow");
    // A touch on the floor in front of the level, just over the panel: a hollow block there.
    EXPECT_EQ(game.Ask("touch began 540 900"), json({{"ok", true}}));
    game.Ask("step");
    game.Ask("touch ended 540 900");
    game.Ask("step");
    state = game.Ask("state");
    EXPECT_EQ(state["pieces"], 5);
    EXPECT_EQ(state["hasSelection"], true);
    EXPECT_EQ(state["canUndo"], true);
    EXPECT_EQ(game.Ask("click Undo"), json({{"ok", true}}));
    game.Ask("step");
    EXPECT_EQ(game.Ask("state")["pieces"], 4);
    EXPECT_EQ(game.Ask("click Redo"), json({{"ok", true}}));
    EXPECT_EQ(game.Ask("click MoreForklifts"), json({{"ok", true}}));
    game.Ask("step 2");
    state = judged();
    EXPECT_EQ(state["pieces"], 5);
    EXPECT_EQ(state["forklifts"], 1);
    EXPECT_EQ(state["verdict"], "solvable");

    game.Ask("wait 1.5");  // kept on the device meanwhile
    EXPECT_EQ(game.Ask("state")["kept"], true);
    EXPECT_EQ(game.Ask("click Play"), json({{"ok", true}}));
    game.Ask("wait 1");
    EXPECT_EQ(game.Ask("state")["scene"], "SampleScene");
    EXPECT_EQ(game.Ask("state")["openedLevel"], true);
    EXPECT_EQ(game.Ask("state")["availableForklifts"], 1);
    EXPECT_EQ(game.Ask("quit"), json({{"ok", true}}));
    EXPECT_EQ(game.Finish(), 0);
  }
  // The next run: the editor opens on the level changed last, as it was kept.
  GameProcess again("--scene Editor --data '" + data.string() + "'");
  again.Ask("step 2");
  const json state = again.Ask("state");
  EXPECT_EQ(state["pieces"], 5);
  EXPECT_EQ(state["forklifts"], 1);
  EXPECT_EQ(state["levelName"], "Level 1");
  EXPECT_EQ(state["canUndo"], false);
  EXPECT_EQ(again.Ask("quit"), json({{"ok", true}}));
  fs::remove_all(data);
}
