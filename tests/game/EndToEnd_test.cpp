// Plays a small level through the real headless game and its automation protocol, from the first
// stroke to the next level, and checks what was saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct ProcessRun {
  int status = -1;
  std::vector<json> answers;
};

ProcessRun RunScript(const std::vector<std::string>& args, const std::string& script) {
  const fs::path dir = fs::temp_directory_path() / ("dimroll-e2e-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path scriptFile = dir / "script.txt";
  std::ofstream(scriptFile) << script;
  std::string command = std::string(DIMROLL_EXE) + " --headless";
  for (const auto& a : args) command += " '" + a + "'";
  command += " --script '" + scriptFile.string() + "' 2>/dev/null";
  ProcessRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[1 << 16];
  std::string line;
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      run.answers.push_back(json::parse(line));
      line.clear();
    }
  }
  run.status = ::pclose(pipe);
  return run;
}

// A stroke of 100 pixels from the middle of the screen, held while the cube rolls.
std::string Stroke(int dx, int dy, double hold) {
  std::ostringstream s;
  s << "touch began 540 1170\nstep\ntouch moved " << 540 + dx << " " << 1170 + dy << "\nstep\n"
    << "touch ended " << 540 + dx << " " << 1170 + dy << "\nwait " << hold << "\n";
  return s.str();
}

}  // namespace

TEST(EndToEnd, FirstStrokeToTheNextLevelWithProgressSaved) {
  const fs::path data = fs::temp_directory_path() / ("dimroll-e2e-data-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string levels = std::string(DIMROLL_SOURCE_DIR) + "/tests/game/fixtures/e2e";
  std::string script = "wait 3\nstate\n";
  script += Stroke(100, 0, 0.6);  // roll right onto (1, 1, 0)
  script += Stroke(100, 0, 0.9);  // climb onto the block at (2, 1, 0)
  script += Stroke(100, 0, 0.6);  // roll onto the finish
  script += "state\nwait 1.5\nstate\nstore dump\nquit\n";

  const ProcessRun run = RunScript({"--scene", "SampleScene", "--level", "0", "--levels", levels, "--data", data.string()},
                            script);
  ASSERT_EQ(run.status, 0);
  ASSERT_GE(run.answers.size(), 4u);
  for (const json& a : run.answers) EXPECT_FALSE(a.contains("error")) << a.dump();

  std::vector<json> states;
  for (const json& a : run.answers)
    if (a.contains("levelIndex")) states.push_back(a);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]["scene"], "SampleScene");
  EXPECT_EQ(states[0]["levelIndex"], 0);
  EXPECT_EQ(states[1]["lol"], 1);  // standing on the finish
  EXPECT_NEAR(states[1]["player"]["position"][0].get<double>(), 3, 1e-3);
  EXPECT_NEAR(states[1]["player"]["position"][1].get<double>(), 2, 1e-3);
  EXPECT_EQ(states[2]["levelIndex"], 1);
  EXPECT_EQ(states[2]["lol"], 0);
  EXPECT_NEAR(states[2]["player"]["position"][0].get<double>(), 4, 1e-3);
  EXPECT_NEAR(states[2]["player"]["position"][2].get<double>(), 4, 1e-3);

  const json& dump = run.answers[run.answers.size() - 2];
  ASSERT_TRUE(dump.contains("values")) << dump.dump();
  EXPECT_EQ(dump["values"]["currentLevel"], 1);
  EXPECT_EQ(dump["values"]["balance"], 5);

  // The values were on disk when the process ended: a second run reads them back.
  const ProcessRun again = RunScript({"--scene", "SampleScene", "--data", data.string()}, "store get balance\nquit\n");
  ASSERT_EQ(again.status, 0);
  ASSERT_FALSE(again.answers.empty());
  EXPECT_EQ(again.answers[0]["value"], 5);
  fs::remove_all(data);
}

TEST(EndToEnd, BackFromAHollowColumnTheViewSwitchWorksAgainInThreeDimensions) {
  // Hidden behind a hollow block in the X-Y view, the cube stands in its hollow column; the way
  // back to 3D must not leave the view switch refused there.
  const fs::path data = fs::temp_directory_path() / ("dimroll-e2e-hollow-" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string levels = std::string(DIMROLL_SOURCE_DIR) + "/tests/game/fixtures/behind-hollow";
  std::string script = "wait 3\n";
  for (int i = 0; i < 4; ++i) script += Stroke(100, 0, 0.6);
  script += "click button2\nwait 1.2\nstate\n";  // in the flat view
  script += "click button2\nwait 1.2\nstate\n";  // back in 3D
  script += Stroke(-100, 0, 0.6);
  script += "get button2\nclick button2\nwait 1.2\nstate\nquit\n";

  const ProcessRun run = RunScript(
      {"--scene", "SampleScene", "--level", "0", "--levels", levels, "--data", data.string()}, script);
  fs::remove_all(data);
  ASSERT_EQ(run.status, 0);
  for (const json& a : run.answers) EXPECT_FALSE(a.contains("error")) << a.dump();
  std::vector<json> states;
  json button;
  for (const json& a : run.answers) {
    if (a.contains("levelIndex")) states.push_back(a);
    if (a.value("name", "") == "button2") button = a;
  }
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]["perspective"], 1);
  EXPECT_EQ(states[0]["standingInHollow"], true);
  EXPECT_EQ(states[0]["ableToMove"], false);
  EXPECT_EQ(states[1]["perspective"], 0);
  EXPECT_EQ(states[1]["standingInHollow"], false);
  EXPECT_NEAR(states[1]["player"]["position"][0].get<double>(), 4, 1e-3);
  EXPECT_NEAR(states[1]["player"]["position"][2].get<double>(), 2, 1e-3);
  EXPECT_EQ(button["interactable"], true) << button.dump();
  EXPECT_EQ(states[2]["perspective"], 1);  // the view switch took the press
  EXPECT_NEAR(states[2]["player"]["position"][0].get<double>(), 3, 1e-3);
}

TEST(EndToEnd, ClickRefusesWhatATapCouldNotReachAndSaysWhatCoversIt) {
  // The game opens behind its cover for a second, the menu behind its own for 0.4 s: a finger on
  // a control there lands on the cover, and so must a click.
  const std::string game =
      "step 1\nclick button1\nstep 1\nclick button1\n"
      "get button1\ntouch began 150 230\ntouch ended 150 230\nstep 1\n"  // a real tap, where the click was refused
      "wait 2.5\nstate\nget axis1\nclick button1\nwait 1.5\nstate\nquit\n";
  const ProcessRun run = RunScript({"--scene", "SampleScene", "--level", "0"}, game);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.answers.size(), 15u);
  EXPECT_EQ(run.answers[1], json({{"error", "covered by coverImg: button1"}}));
  EXPECT_EQ(run.answers[3], json({{"error", "covered by coverImg: button1"}}));
  // The tap went where the control is, and did nothing either: the axis stayed.
  EXPECT_EQ(run.answers[4]["rect"], json::array({45, 125, 210, 210})) << run.answers[4].dump();
  EXPECT_EQ(run.answers[9]["activeAxis"], 0) << run.answers[9].dump();
  EXPECT_EQ(run.answers[9]["blending"], false);
  EXPECT_EQ(run.answers[10]["active"], false);  // one camera pair only
  // Once the cover has gone the same click is taken.
  EXPECT_EQ(run.answers[11], json({{"ok", true}}));
  EXPECT_EQ(run.answers[13]["activeAxis"], 1) << run.answers[13].dump();

  const ProcessRun menu = RunScript({}, "step 1\nclick playBtn\nwait 0.5\nclick playBtn\nquit\n");
  ASSERT_EQ(menu.status, 0);
  ASSERT_EQ(menu.answers.size(), 5u);
  EXPECT_EQ(menu.answers[1], json({{"error", "covered by backgroundImage: playBtn"}}));
  EXPECT_EQ(menu.answers[3], json({{"ok", true}}));
}
