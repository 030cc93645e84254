// The automation protocol as tools meet it: one JSON answer per command, errors that name their
// cause without stopping the run, scripted input reaching the next frame, and the built
// `dimroll --headless` speaking nothing but JSON on standard output.
#include "platform/backends/protocol/AutomationProtocol.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/protocol/ProtocolLimits.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/services/DebugState.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;
using Json = nlohmann::json;

namespace {

// Feeds command lines to an AutomationProtocol and checks both the JSON it answers and what
// happened to the engine behind it. Most tests share a fixture that opens one known scene.
// Commands such as touch, key and click merely queue input, so those tests step a frame before
// looking at the recorder or the click counter. Later tests build their own engine to try a tiny
// frame time, hooks or a settings file. The last ones run the built program through a pipe and
// read its standard output and exit status.
constexpr float kDt = 1.0f / 60.0f;

// What the game saw of the input, frame by frame.
struct InputRecorder : Component {
  // Touches are copied into each entry, so what an earlier frame saw can still be compared after
  // later frames have run.
  struct Seen {
    std::uint64_t frame;
    std::vector<Touch> touches;
    bool backHeld;
    bool backDown;
  };
  // One entry is added per Update, so seen[0] is the first frame stepped after the scene opened
  // and seen[1] the one after it.
  std::vector<Seen> seen;
  void Update() override {
    seen.push_back(
        {Time::frameCount(), Input::touches(), Input::GetKey(Key::Back), Input::GetKeyDown(Key::Back)});
  }
};

// The test scene:
//   Canvas (canvas)
//     Panel (fade group, alpha 0.5)
//       Play (image + button, 200 x 100)  Label (text "Go")
//       Locked (button, not interactable)
//       Hidden (button, inactive)
//     Title (text "Dimroll")
//   Twin (inactive; comes first)   Holder / Twin (active)   Ghost (inactive only)
//   Player (1, 2, 3), turned 90 degrees about y, scaled (1, 2, 1)
//   Lost (at NaN)
//   Recorder (records the input)
//   Main Camera (camera)
void BuildTestScene(Scene& s, int* clicks) {
  GameObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  GameObject* panel = s.CreateObject("Panel", canvas);
  auto* panelRect = panel->AddComponent<RectTransform>();
  // Anchors at the parent's corners with no extra size make the panel as large as the canvas. That
  // is why the get tests expect 1080 x 2340 for it.
  panelRect->anchorMin = {0, 0};
  panelRect->anchorMax = {1, 1};
  panelRect->sizeDelta = {0, 0};
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;

  GameObject* play = s.CreateObject("Play", panel);
  play->AddComponent<RectTransform>()->sizeDelta = {200, 100};
  play->AddComponent<Image>()->color = {0.25f, 0.5f, 0.75f, 1};
  // The listener keeps the pointer and writes through it on each press, so the counter must live
  // as long as the button can be pressed. The fixture passes a member of its own.
  play->AddComponent<Button>()->AddListener([clicks] { ++*clicks; });
  GameObject* label = s.CreateObject("Label", play);
  label->AddComponent<RectTransform>();
  auto* text = label->AddComponent<Text>();
  text->text = "Go";
  text->color = {1, 0, 0, 1};

  GameObject* locked = s.CreateObject("Locked", panel);
  locked->AddComponent<RectTransform>();
  locked->AddComponent<Button>()->interactable = false;
  GameObject* hidden = s.CreateObject("Hidden", panel);
  hidden->AddComponent<RectTransform>();
  hidden->AddComponent<Button>();
  hidden->SetActive(false);

  GameObject* title = s.CreateObject("Title", canvas);
  title->AddComponent<RectTransform>();
  title->AddComponent<Text>()->text = "Dimroll";

  // Created ahead of the active Twin under Holder, so a lookup that simply took the first match
  // would return the wrong one.
  s.CreateObject("Twin")->SetActive(false);
  GameObject* holder = s.CreateObject("Holder");
  s.CreateObject("Twin", holder);
  s.CreateObject("Ghost")->SetActive(false);

  GameObject* player = s.CreateObject("Player");
  player->transform().SetLocalPosition({1, 2, 3});
  player->transform().SetLocalEulerAngles({0, 90, 0});
  player->transform().SetLocalScale({1, 2, 1});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // An ordinary 0.1 sits between two NaNs so that one answer shows both how a missing number and
  // how a short decimal is written.
  s.CreateObject("Lost")->transform().SetLocalPosition({nan, 0.1f, nan});
  s.CreateObject("Recorder")->AddComponent<InputRecorder>();
  // The camera is left without a tag, so the scene has no main camera until a test sets the tag
  // itself.
  s.CreateObject("Main Camera")->AddComponent<Camera>();
}

// The protocol is built from references to the engine and the backend, so both must stay declared
// above it. Members are constructed in the order they are declared.
struct ProtocolTest : ::testing::Test {
  HeadlessBackend backend;
  Engine engine;
  AutomationProtocol protocol{engine, backend, backend, kDt};
  int clicks = 0;

  void SetUp() override {
    // The builder captures the fixture and hands out the address of its click counter, which
    // starts at zero for each test because each test gets a fresh fixture.
    engine.scenes().Register("Test", [this](Scene& s) { BuildTestScene(s, &clicks); });
    engine.scenes().Register("Other", [](Scene& s) { s.CreateObject("Elsewhere"); });
    ASSERT_TRUE(engine.OpenScene("Test"));
  }
  // The reporter is set through a free function, not on the engine, so it is cleared here to keep
  // one test's lambda out of the next test's state answers.
  void TearDown() override { SetStateReporter(nullptr); }

  // A missing answer is recorded as a failure and turned into an empty string. Ask then fails
  // loudly too, since an empty string is not valid JSON and the parser throws.
  std::string Raw(const std::string& line) {
    auto answer = protocol.Handle(line);
    EXPECT_TRUE(answer.has_value()) << "no answer to: " << line;
    return answer.value_or("");
  }
  Json Ask(const std::string& line) { return Json::parse(Raw(line)); }
  // Looks the recorder up afresh on each call and dereferences it unchecked, so it may be used
  // only while the Test scene is open.
  InputRecorder& recorder() { return *engine.Find("Recorder")->GetComponent<InputRecorder>(); }
};

// The ASSERT checks return from this helper alone. The calling test carries on after a wrong size,
// but the element loop is not reached, so it cannot index past the end.
void ExpectVec(const Json& j, std::vector<double> expected, double tolerance = 1e-4) {
  ASSERT_TRUE(j.is_array()) << j;
  ASSERT_EQ(j.size(), expected.size()) << j;
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(j[i].get<double>(), expected[i], tolerance) << j;
}

}  // namespace

// --- frames -----------------------------------------------------------------------------------

TEST_F(ProtocolTest, StepRunsFramesAndReportsFrameTimeAndScene) {
  Json a = Ask("step");
  // The time is copied from the answer itself, so this comparison fixes the set of keys, the frame
  // and the scene. The time gets its own check with a tolerance below.
  EXPECT_EQ(a, (Json{{"frame", 1}, {"time", a["time"]}, {"scene", "Test"}}));
  EXPECT_NEAR(a["time"].get<double>(), kDt, 1e-9);
  a = Ask("step 3");
  EXPECT_EQ(a["frame"], 4);
  EXPECT_NEAR(a["time"].get<double>(), 4 * static_cast<double>(kDt), 1e-9);
  // Zero is a valid count: no frame runs, and the answer still reports where the run stands.
  EXPECT_EQ(Ask("step 0")["frame"], 4);
  // One frame, then three, then none: each of the four was also presented by the backend.
  EXPECT_EQ(backend.presentedFrames(), 4);
}

TEST_F(ProtocolTest, StepReportsTheSceneThatALoadSwappedIn) {
  // The load is requested before the step, and the answer must name the scene that is current
  // after the frame, not the one it started in.
  engine.LoadScene("Other");
  EXPECT_EQ(Ask("step")["scene"], "Other");
}

TEST_F(ProtocolTest, WaitRunsUntilTheGameTimeHasPassedAndNoFurther) {
  // Starting from a time other than zero shows that the wait counts from now and not from the
  // start of the run.
  Ask("step 7");
  const double before = engine.time().time;
  const Json a = Ask("wait 0.5");
  const double after = a["time"].get<double>();
  // The small allowance covers rounding in the summed frame times, which may end a hair below the
  // exact target.
  EXPECT_GE(after, before + 0.5 - 1e-6);
  EXPECT_LT(after - kDt, before + 0.5);  // one frame fewer would not have been enough
  EXPECT_EQ(a["frame"].get<std::uint64_t>(), engine.frame());
  EXPECT_EQ(Ask("wait 0")["frame"].get<std::uint64_t>(), engine.frame());
}

// --- errors -----------------------------------------------------------------------------------

TEST_F(ProtocolTest, EveryBadCommandNamesItsCauseRunsNoFrameAndTheRunGoesOn) {
  struct Case {
    const char* line;
    const char* cause;
  };
  // Causes are prefixes of the expected message. Several lines are valid up to their last word,
  // such as "step 1 2", and must be refused whole. The integer 2147483648 is one more than a
  // 32-bit int can hold, so it counts as a bad number instead of wrapping round.
  const Case cases[] = {
      {"jump", "unknown command"},
      {"STEP", "unknown command"},
      {"step x", "bad number"},
      {"step -1", "bad number"},
      {"step 1.5", "bad number"},
      {"step 1 2", "unexpected argument"},
      {"wait", "missing argument"},
      {"wait soon", "bad number"},
      {"wait -1", "bad number"},
      {"wait nan", "bad number"},
      {"wait inf", "bad number"},
      // One rule for every number: decimal, no '+', no hexadecimal ("0x10" would be 16 s).
      {"wait 0x10", "bad number"},
      {"wait +1", "bad number"},
      {"wait 1e", "bad number"},
      {"touch began 0x10 5", "bad number"},
      {"touch began 5 +5", "bad number"},
      {"touch", "missing argument"},
      {"touch began", "missing argument"},
      {"touch began 1", "missing argument"},
      {"touch pressed 1 2", "unknown phase"},
      {"touch began 1 y", "bad number"},
      {"touch began 1 2 finger", "bad number"},
      {"touch began 1 2 3 4", "unexpected argument"},
      {"key", "missing argument"},
      {"key home down", "unknown key"},
      {"key back", "missing argument"},
      {"click", "missing argument"},
      {"click /Canvas/Nope", "no such object"},
      {"click Hidden", "inactive"},
      {"click Locked", "not interactable"},
      {"click Title", "not interactable"},
      {"get", "missing argument"},
      {"get Nowhere", "no such object"},
      {"tree /Nope", "no such object"},
      {"state now", "unexpected argument"},
      {"store", "missing argument"},
      {"store frob", "unknown command"},
      {"store get", "missing argument"},
      {"store set", "missing argument"},
      {"store set k", "missing argument"},
      {"store set k float 1", "unknown kind"},
      {"store set k int", "missing argument"},
      {"store set k int 1.5", "bad number"},
      {"store set k int 2147483648", "bad number"},
      {"store set k string", "missing argument"},
      {"log all", "unexpected argument"},
      {"screenshot", "missing argument"},
      {"screenshot shot.png", "screenshots need a drawing backend"},
      {"quit now", "unexpected argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::uint64_t frame = engine.frame();
    const Json a = Ask(c.line);
    ASSERT_TRUE(a.is_object());
    ASSERT_EQ(a.size(), 1u) << a;
    ASSERT_TRUE(a.contains("error")) << a;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the message may go on to name the detail.
    EXPECT_EQ(a["error"].get<std::string>().rfind(c.cause, 0), 0u) << a;
    EXPECT_EQ(engine.frame(), frame);
    EXPECT_FALSE(protocol.quitRequested());
    // A good command after each bad one shows that the run is still alive, and the frame rising by
    // exactly one shows that nothing was left queued to run.
    EXPECT_EQ(Ask("step")["frame"].get<std::uint64_t>(), frame + 1);
  }
  // Checked after all the steps above, so a refused click that had been queued anyway would have
  // shown up by now. The same goes for a refused store command that had written its key.
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(engine.store().HasKey("k"));
}

TEST_F(ProtocolTest, ErrorsNameWhatTheyRefused) {
  EXPECT_EQ(Ask("jump high")["error"], "unknown command: jump");
  EXPECT_EQ(Ask("click /Canvas/Nope")["error"], "no such object: /Canvas/Nope");
  EXPECT_EQ(Ask("click Locked")["error"], "not interactable: Locked");
  EXPECT_EQ(Ask("click Hidden")["error"], "inactive: Hidden");
}

// --- bounds -------------------------------------------------------------------------------------

// A slip of the finger in a script (`step 1000000000`, `wait 1e12`) is refused at once, naming
// the limit, instead of running for hours without an answer.
TEST_F(ProtocolTest, StepsAndWaitsPastTheirLimitsAreRefusedAtOnceNamingTheLimit) {
  struct Case {
    std::string line;
    const char* mention;
  };
  // The first case is one frame over the limit. The 23-digit count does not fit in 64 bits either,
  // yet it must still be answered with the frame limit and not as a malformed number.
  const Case cases[] = {
      {"step 10000001", "10000000 frames"},
      {"step " + std::string(60000, '9'), "10000000 frames"},  // named even past a long excerpt
      {"step 1000000000", "10000000 frames"},
      {"step 99999999999999999999999", "10000000 frames"},
      {"wait 86400.5", "86400 s"},
      {"wait 1e12", "86400 s"},
      {"wait " + std::string(60000, '9'), "bad number"},  // past the range of a number at all
  };
  // Puts the frame counter at 3, so the check in the loop tells an untouched run from one that was
  // reset.
  Ask("step 3");
  for (const Case& c : cases) {
    // Some lines hold 60000 digits, so the trace shows just the start of each.
    SCOPED_TRACE(c.line.substr(0, 40));
    const Json a = Ask(c.line);
    ASSERT_TRUE(a.contains("error")) << a;
    EXPECT_NE(a["error"].get<std::string>().find(c.mention), std::string::npos) << a;
    EXPECT_EQ(engine.frame(), 3u);
  }
}

TEST(ProtocolBounds, AWaitThatWouldTakeTooManyFramesIsRefusedAndAShorterOneRuns) {
  HeadlessBackend backend;
  Engine engine;
  engine.scenes().Register("Empty", [](Scene&) {});
  ASSERT_TRUE(engine.OpenScene("Empty"));
  AutomationProtocol protocol(engine, backend, backend, 1e-7f);  // the shortest frame --dt takes
  // At 1e-7 s a frame, 1.5 s comes to about 15 million frames. That is over the 10 million limit
  // although the wait is far below the limit in seconds. The expected text stops after the digits
  // 1499 because the exact count depends on how the float frame time rounds.
  const Json refused = Json::parse(*protocol.Handle("wait 1.5"));
  ASSERT_TRUE(refused.contains("error")) << refused;
  EXPECT_EQ(refused["error"].get<std::string>().rfind("too long a wait: 1.5 s takes 1499", 0), 0u) << refused;
  EXPECT_NE(refused["error"].get<std::string>().find("the limit is 10000000 frames"), std::string::npos) << refused;
  EXPECT_EQ(engine.frame(), 0u);

  const Json ran = Json::parse(*protocol.Handle("wait 0.0001"));
  ASSERT_TRUE(ran.contains("frame")) << ran;
  // A thousand frames of game time, less the slack within which any wait counts as over.
  EXPECT_GT(ran["frame"].get<int>(), 980);
  EXPECT_LE(ran["frame"].get<int>(), 1000);
}

// Bytes made on demand, so that a test can send a line far longer than it wants to hold.
class GeneratedInput : public std::streambuf {
 public:
  // The strings are moved in and handed out once, so an object of this class serves a single
  // reading from start to end.
  GeneratedInput(std::string head, std::size_t filler, std::string tail)
      : head_(std::move(head)), filler_(filler), tail_(std::move(tail)) {}

 protected:
  // The stream calls this when its buffer is used up. Each call offers the next piece: the head,
  // then the filler in chunks, then the tail, then end of file. The chunk is cleared first, so
  // swapping leaves the head or tail empty, and that marks it as used.
  int_type underflow() override {
    chunk_.clear();
    if (!head_.empty()) {
      chunk_.swap(head_);
    } else if (filler_ > 0) {
      // At most 65536 bytes are made at a time, so a filler of 20 MB goes through in 320 chunks
      // and is never in memory as a whole.
      const std::size_t n = std::min<std::size_t>(filler_, 1 << 16);
      chunk_.assign(n, 'a');
      filler_ -= n;
    } else if (!tail_.empty()) {
      chunk_.swap(tail_);
    } else {
      return traits_type::eof();
    }
    setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    // Returns the first byte without consuming it, as underflow must. The conversion keeps a byte
    // of 0xff from being mistaken for end of file.
    return traits_type::to_int_type(chunk_[0]);
  }

 private:
  std::string head_;
  std::size_t filler_;
  std::string tail_;
  // The stream's read pointers point into this string, so it has to be a member that stays
  // unchanged until the next underflow.
  std::string chunk_;
};

// Runs the whole input before reading any answer, then parses one JSON value per output line. An
// answer broken over two lines would fail to parse.
std::vector<Json> RunLines(AutomationProtocol& protocol, std::streambuf& input) {
  std::istream in(&input);
  std::ostringstream out;
  // The result is expected to be 0 even when the input holds refused commands, since a refused
  // command does not make the run a failure.
  EXPECT_EQ(protocol.Run(in, out), 0);
  std::istringstream lines(out.str());
  std::vector<Json> answers;
  for (std::string line; std::getline(lines, line);) {
    answers.push_back(Json::parse(line));
    if (answers.back().contains("error")) {
      // The input line may be megabytes long, so the length of the error is bounded here for all
      // tests that use this helper.
      EXPECT_LT(line.size(), 400u) << "an error that quotes far too much";
    }
  }
  return answers;
}

TEST_F(ProtocolTest, LinesOverTheLimitAreRefusedAndTheRunGoesOn) {
  // 64 KB of line is still read: a long saved string fits.
  const std::string set = "store set k string ";
  // The command part is 19 bytes and the filler 65517, which makes exactly 65536. The carriage
  // return after them would be one byte too many, so this also shows that a line ending is not
  // counted.
  GeneratedInput fits(set, kMaxLineBytes - set.size(), "\r\nstore get k\n");
  std::vector<Json> answers = RunLines(protocol, fits);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], (Json{{"ok", true}}));
  // Comparing the length read back shows that the value was neither cut short nor given the
  // carriage return.
  EXPECT_EQ(answers[1]["value"].get<std::string>().size(), kMaxLineBytes - set.size());

  // One byte more is refused, and so is a line of 20 MB, which is never held whole.
  for (const std::size_t filler : {kMaxLineBytes - set.size() + 1, std::size_t{20} << 20}) {
    SCOPED_TRACE(filler);
    // Key j is as long as key k, so the prefix is again 19 bytes and the first filler puts the
    // line exactly one byte over. The step after it shows that reading resumes at the next line
    // and does not take the rest of the long one as a command.
    GeneratedInput tooLong("step\nstore set j string ", filler, "\nstep\nstore get j\n");
    answers = RunLines(protocol, tooLong);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_TRUE(answers[0].contains("frame"));
    ASSERT_TRUE(answers[1].contains("error")) << answers[1];
    EXPECT_NE(answers[1]["error"].get<std::string>().find("65536 bytes"), std::string::npos) << answers[1];
    // Compared with the first answer because the frame counter carries on from one pass of the
    // loop to the next.
    EXPECT_EQ(answers[2]["frame"], answers[0]["frame"].get<int>() + 1);
    // Key j was never stored by an accepted line, so a null kind means that no shortened value was
    // saved either.
    EXPECT_EQ(answers[3]["kind"], nullptr) << "nothing of the refused line was stored";
  }
  // A line handed over whole (the browser build's way) is refused the same.
  const Json direct = Ask("store set j string " + std::string(kMaxLineBytes, 'a'));
  EXPECT_NE(direct["error"].get<std::string>().find("65536 bytes"), std::string::npos) << direct;
}

TEST_F(ProtocolTest, ErrorsQuoteOnlyAShortExcerptOfWhatTheyRefused) {
  const std::string huge(60000, 'x');
  // The huge word is placed as an object name, as the command itself, as a step count, as a finger
  // and as an integer, so each of these messages has to shorten what it quotes.
  for (const std::string& line : {"get " + huge, "click " + huge, "tree " + huge, huge,
                                  "step " + std::string(60000, '9') + "x", "touch began 1 " + huge,
                                  "store set k int " + huge}) {
    SCOPED_TRACE(line.substr(0, 20));
    const std::string answer = Raw(line);
    // The limit is on the raw answer, which includes the JSON around the message. An excerpt may
    // therefore take up only part of the 300 bytes.
    EXPECT_LT(answer.size(), 300u) << answer.substr(0, 300);
    const Json a = Json::parse(answer);
    ASSERT_TRUE(a.contains("error")) << a;
    EXPECT_NE(a["error"].get<std::string>().find("bytes)"), std::string::npos) << a << ": says how long it was";
  }
  // Short details are still quoted whole.
  EXPECT_EQ(Ask("get Nowhere")["error"], "no such object: Nowhere");
}

// --- reading commands ---------------------------------------------------------------------------

TEST_F(ProtocolTest, BlankLinesAndCommentsGetNoAnswerAndTrailingCommentsAreIgnored) {
  // No answer at all differs from an error: a tool that pairs answers with commands must not count
  // these lines. The lone carriage return is what an empty line from a file with CRLF endings
  // looks like.
  for (const char* line : {"", "   ", "\t", "# a note", "   # indented note", "\r"})
    EXPECT_FALSE(protocol.Handle(line).has_value()) << '"' << line << '"';
  // Frame 2 here also shows that none of the lines above ran a frame.
  EXPECT_EQ(Ask("step 2 # two frames")["frame"], 2);
  EXPECT_EQ(Ask("step\r")["frame"], 3);
  EXPECT_EQ(engine.frame(), 3u);
}

TEST_F(ProtocolTest, RunAnswersEachCommandOnOneLineUntilTheEndOfInput) {
  // Six lines go in and four answers come out, because the empty line and the comment give none.
  // The bad command takes its own place among the answers without ending the run.
  std::istringstream in("step\n\n# comment\nbogus\nstep 2\nget Player\n");
  std::ostringstream out;
  EXPECT_EQ(protocol.Run(in, out), 0);
  std::istringstream lines(out.str());
  std::vector<Json> answers;
  for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0]["frame"], 1);
  EXPECT_TRUE(answers[1].contains("error"));
  EXPECT_EQ(answers[2]["frame"], 3);
  EXPECT_EQ(answers[3]["name"], "Player");
}

TEST_F(ProtocolTest, QuitAnswersAndStopsReading) {
  // The step after quit must be neither answered nor run, so exactly two lines are expected and
  // the frame counter stays at 1.
  std::istringstream in("step\nquit\nstep\n");
  std::ostringstream out;
  EXPECT_EQ(protocol.Run(in, out), 0);
  std::istringstream lines(out.str());
  std::string first, second, rest;
  ASSERT_TRUE(std::getline(lines, first));
  ASSERT_TRUE(std::getline(lines, second));
  EXPECT_FALSE(std::getline(lines, rest));
  EXPECT_EQ(Json::parse(first)["frame"], 1);
  // Compared as text and not as parsed JSON, so the spacing of the plain success answer is fixed
  // as well.
  EXPECT_EQ(second, R"({"ok":true})");
  EXPECT_TRUE(protocol.quitRequested());
  EXPECT_EQ(engine.frame(), 1u);
}

// --- scripted input ----------------------------------------------------------------------------

TEST_F(ProtocolTest, TouchesReachTheNextFrameInTheOrderQueuedAndOnlyThatFrame) {
  EXPECT_EQ(Raw("touch began 10 20 1"), R"({"ok":true})");
  EXPECT_EQ(Raw("touch moved 15.5 25 1"), R"({"ok":true})");
  EXPECT_EQ(Raw("touch began 5 6"), R"({"ok":true})");
  EXPECT_TRUE(recorder().seen.empty());  // queued, not delivered: no frame has run
  Ask("step 2");
  const auto& seen = recorder().seen;
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_EQ(seen[0].touches.size(), 3u);
  // The third touch was sent without a finger number and is expected as finger 0. It comes last
  // even though its id is the lowest, because touches keep the order they were queued in.
  const struct {
    int id;
    TouchPhase phase;
    glm::vec2 position;
  } expected[] = {
      {1, TouchPhase::Began, {10, 20}}, {1, TouchPhase::Moved, {15.5f, 25}}, {0, TouchPhase::Began, {5, 6}}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[0].touches[i].fingerId, expected[i].id) << i;
    EXPECT_EQ(seen[0].touches[i].phase, expected[i].phase) << i;
    EXPECT_EQ(seen[0].touches[i].position, expected[i].position) << i;
  }
  // A touch is delivered once. A finger that stays down needs a new command for each frame in
  // which it should be seen.
  EXPECT_TRUE(seen[1].touches.empty());
}

TEST_F(ProtocolTest, EveryTouchPhaseIsUnderstood) {
  // Every touch uses finger 7, so nothing but the position in the list tells them apart. The table
  // order must therefore match the order in which they are sent.
  const std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                       {"moved", TouchPhase::Moved},
                                                       {"stationary", TouchPhase::Stationary},
                                                       {"ended", TouchPhase::Ended},
                                                       {"canceled", TouchPhase::Canceled}};
  for (const auto& [name, phase] : phases) Ask(std::string("touch ") + name + " 1 2 7");
  Ask("step");
  // The checked access throws if no frame was recorded, where plain indexing would read outside
  // the vector.
  ASSERT_EQ(recorder().seen.at(0).touches.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(recorder().seen[0].touches[i].phase, phases[i].second);
}

TEST_F(ProtocolTest, BackKeyStaysHeldUntilReleased) {
  EXPECT_EQ(Raw("key back down"), R"({"ok":true})");
  // Two frames are needed to tell the states apart: the key counts as newly pressed in the first
  // frame and merely as held in the second.
  Ask("step 2");
  EXPECT_EQ(Raw("key back up"), R"({"ok":true})");
  Ask("step");
  const auto& seen = recorder().seen;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].backHeld);
  EXPECT_TRUE(seen[0].backDown);
  EXPECT_TRUE(seen[1].backHeld);
  EXPECT_FALSE(seen[1].backDown);
  EXPECT_FALSE(seen[2].backHeld);
}

// --- click --------------------------------------------------------------------------------------

TEST_F(ProtocolTest, ClickPressesTheButtonOnceAtTheNextFrame) {
  // Success means that the click was accepted, not that the listener has run. The counter stays at
  // 0 until a frame is stepped.
  EXPECT_EQ(Raw("click Play"), R"({"ok":true})");
  EXPECT_EQ(clicks, 0);
  Ask("step");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Raw("click /Canvas/Panel/Play"), R"({"ok":true})");
  // Three frames run but the count rises by one, so a click is used up by the first frame and does
  // not repeat.
  Ask("step 3");
  EXPECT_EQ(clicks, 2);
}

// --- get, tree ------------------------------------------------------------------------------------

TEST_F(ProtocolTest, GetReportsThePlacementOfAnObject) {
  const Json a = Ask("get Player");
  EXPECT_EQ(a["path"], "/Player");
  EXPECT_EQ(a["name"], "Player");
  EXPECT_EQ(a["active"], true);
  EXPECT_EQ(a["activeInHierarchy"], true);
  ExpectVec(a["position"], {1, 2, 3});
  ExpectVec(a["localPosition"], {1, 2, 3});
  ExpectVec(a["euler"], {0, 90, 0}, 1e-3);
  ExpectVec(a["scale"], {1, 2, 1});
  // Fields that belong to components the object lacks are left out altogether, not written as
  // null, so a tool can test for the key.
  for (const char* key : {"text", "alpha", "interactable", "color", "size", "rect", "background", "fov"})
    EXPECT_FALSE(a.contains(key)) << key;
}

TEST_F(ProtocolTest, GetAddsTheInterfaceFieldsAnObjectHas) {
  struct Case {
    const char* path;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  };
  // Play carries an image and a button but its text sits on the child Label, so "text" must be
  // absent from Play: fields come from the object itself and not from its children.
  const Case cases[] = {
      {"Play", {"interactable", "color", "size", "rect"}, {"text", "alpha", "fov"}},
      {"/Canvas/Panel/Play/Label", {"text", "color", "size", "rect"}, {"alpha", "interactable"}},
      {"Panel", {"alpha", "size", "rect"}, {"text", "color", "interactable"}},
      {"Main Camera", {"background", "fov"}, {"rect", "size", "color"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Json a = Ask(std::string("get ") + c.path);
    for (const char* key : c.present) EXPECT_TRUE(a.contains(key)) << key << ' ' << a;
    for (const char* key : c.absent) EXPECT_FALSE(a.contains(key)) << key << ' ' << a;
  }
  const Json play = Ask("get Play");
  EXPECT_EQ(play["interactable"], true);
  ExpectVec(play["color"], {0.25, 0.5, 0.75, 1});
  ExpectVec(play["size"], {200, 100});
  const Json label = Ask("get Label");
  EXPECT_EQ(label["text"], "Go");
  ExpectVec(label["color"], {1, 0, 0, 1});
  EXPECT_EQ(Ask("get Locked")["interactable"], false);
  // One half is exact in binary, so it can be compared directly, as can the 69 and 123.5 used for
  // the field of view in the next test.
  EXPECT_EQ(Ask("get Panel")["alpha"], 0.5);
  ExpectVec(Ask("get Panel")["size"], {1080, 2340});
}

TEST_F(ProtocolTest, GetGivesACameraItsBackgroundAndFieldOfView) {
  Camera* camera = engine.Find("Main Camera")->GetComponent<Camera>();
  camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
  camera->fieldOfView = 69;
  Json a = Ask("get Main Camera");
  ExpectVec(a["background"], {0.1, 0.2, 0.3, 1});
  EXPECT_EQ(a["fov"], 69);
  // A tool follows the zoom and the colour drift from frame to frame.
  camera->fieldOfView = 123.5f;
  camera->backgroundColor = {1, 0.5f, 0, 0.25f};
  a = Ask("get Main Camera");
  EXPECT_EQ(a["fov"], 123.5);
  ExpectVec(a["background"], {1, 0.5, 0, 0.25});
}

// A scene object answers where the main camera draws it: pixels from the lower left of the
// 1080 x 2340 screen and the depth in front of the camera, worked out by hand for a camera at
// (0, 0, -10) and for the Player at (1, 2, 3).
TEST_F(ProtocolTest, GetGivesASceneObjectWhereTheMainCameraDrawsIt) {
  GameObject* cameraObject = engine.Find("Main Camera");
  Camera* camera = cameraObject->GetComponent<Camera>();
  EXPECT_FALSE(Ask("get Player").contains("screen"));  // no main camera yet: nothing draws it
  // The tag is what makes this the main camera, and the "screen" field appears only once there is
  // one.
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition({0, 0, -10});
  camera->fieldOfView = 90;
  // 13 in front; tan 45 = 1, so y is 2 / 13 of the half height up and x 1 / (13 * 1080 / 2340)
  // = 1 / 6 of the half width right of the middle.
  ExpectVec(Ask("get Player")["screen"], {630, 1350, 13}, 1e-2);
  // Half a screen height is 5 units in the flat view: 2 units up is 0.4 of it.
  camera->orthographic = true;
  camera->orthographicSize = 5;
  // Half the screen width is 5 * 1080 / 2340, about 2.31 units, so one unit to the right is 234
  // pixels. The expected point is (774, 1638), and the depth is 13 as before because the
  // projection does not change the distance.
  ExpectVec(Ask("get Player")["screen"], {540 + 540 * 2340.0 / 1080 / 5, 1170 + 1170 * 0.4, 13}, 1e-2);
  camera->orthographic = false;
  // Turned to look along +x from (-10, 0, 0): the world's +z is on the camera's left.
  cameraObject->transform().SetPosition({-10, 0, 0});
  cameraObject->transform().SetLocalEulerAngles({0, 90, 0});
  // Seen from the camera the player is 11 ahead, 2 up and 3 to the left. That gives roughly x =
  // 221 and y = 1383, left of the middle at 540 and above the one at 1170.
  ExpectVec(Ask("get Player")["screen"], {540 - 540 * 3 / (11 * 1080 / 2340.0), 1170 + 1170 * 2 / 11.0, 11}, 1e-2);
  // Behind the camera the depth is negative.
  engine.Find("Holder")->transform().SetPosition({-12, 0, 0});
  // The camera is at x = -10 looking along +x and Holder is at x = -12, which gives a depth of -2.
  EXPECT_NEAR(Ask("get Holder")["screen"][2].get<double>(), -2, 1e-4);
  // The interface is not drawn by the camera.
  for (const char* path : {"Play", "Canvas", "Label"}) EXPECT_FALSE(Ask(std::string("get ") + path).contains("screen")) << path;
}

TEST_F(ProtocolTest, GetGivesTheRectangleOnTheScreenWhereATapLands) {
  // Play is 200 x 100 canvas units in the middle of the reference screen; a canvas unit is one
  // pixel on it. The rectangle is right before any frame has run.
  ExpectVec(Ask("get Play")["rect"], {440, 1120, 200, 100});
  ExpectVec(Ask("get Panel")["rect"], {0, 0, 1080, 2340});
  // Moved, it answers where it is now, and a tap in the middle of that rectangle presses it.
  engine.Find("Play")->GetComponent<RectTransform>()->anchoredPosition = {100, -500};
  const Json rect = Ask("get Play")["rect"];
  // The offset of (100, -500) is added to the earlier corner: 440 + 100 = 540 and 1120 - 500 =
  // 620. No frame has run since the move, so the answer cannot come from a layout kept from an
  // earlier frame.
  ExpectVec(rect, {540, 620, 200, 100});
  // The rectangle is the lower left corner followed by the size, so the middle is 540 + 100 = 640
  // and 620 + 50 = 670.
  const double cx = rect[0].get<double>() + rect[2].get<double>() / 2;
  const double cy = rect[1].get<double>() + rect[3].get<double>() / 2;
  Raw("touch began " + std::to_string(int(cx)) + " " + std::to_string(int(cy)));
  // A frame has to run between the two phases, otherwise both would arrive in the same one. The
  // press is counted after the second step.
  Raw("step");
  Raw("touch ended " + std::to_string(int(cx)) + " " + std::to_string(int(cy)));
  Raw("step");
  EXPECT_EQ(clicks, 1);
}

TEST_F(ProtocolTest, NumbersAreWrittenPlainlyAndNaNAsNull) {
  // Checked on the raw text because parsing would hide how the number was written: 0.1 must not
  // come out as the longer decimal of the nearest float.
  const std::string raw = Raw("get Lost");
  EXPECT_NE(raw.find(R"("position":[null,0.1,null])"), std::string::npos) << raw;
  EXPECT_EQ(raw.find("nan"), std::string::npos) << raw;
  EXPECT_TRUE(Json::accept(raw)) << raw;
}

TEST_F(ProtocolTest, BareNamesPreferActiveObjectsButFindInactiveOnes) {
  const Json twin = Ask("get Twin");
  EXPECT_EQ(twin["path"], "/Holder/Twin");
  EXPECT_EQ(twin["activeInHierarchy"], true);
  const Json ghost = Ask("get Ghost");
  EXPECT_EQ(ghost["path"], "/Ghost");
  EXPECT_EQ(ghost["active"], false);
  const Json hidden = Ask("get Hidden");
  EXPECT_EQ(hidden["active"], false);
  EXPECT_EQ(hidden["activeInHierarchy"], false);
  // The button's own flag is reported as it stands. An inactive object can therefore read as
  // interactable while a click on it is refused as inactive.
  EXPECT_EQ(hidden["interactable"], true);
}

TEST_F(ProtocolTest, TreeListsEveryObjectDepthFirstThenTheSurvivingScene) {
  engine.DontDestroyOnLoad(engine.CreateObject("Keeper"));
  EXPECT_EQ(Ask("tree")["objects"],
            (Json{"Canvas", "Panel", "Play", "Label", "Locked", "Hidden", "Title", "Twin", "Holder", "Twin",
                  "Ghost", "Player", "Lost", "Recorder", "Main Camera", "Keeper"}));
  // The object named in the command is not part of its own list, just what lies beneath it.
  EXPECT_EQ(Ask("tree /Canvas/Panel")["objects"], (Json{"Play", "Label", "Locked", "Hidden"}));
  // An object without children gives an empty array, so a tool can loop over the result without a
  // special case.
  EXPECT_EQ(Ask("tree Label")["objects"], Json::array());
}

TEST_F(ProtocolTest, NamesThatAreNotUtf8StillGiveOneValidLine) {
  // The byte 0xff cannot occur in UTF-8, and the JSON library's default way of writing a string
  // throws on such input. The answer must come out as valid JSON all the same.
  engine.CreateObject(
      "bad\xff"
      "name");
  const std::string raw = Raw("tree");
  EXPECT_EQ(raw.find('\n'), std::string::npos);
  EXPECT_TRUE(Json::accept(raw)) << raw;
}

// --- state ------------------------------------------------------------------------------------

TEST_F(ProtocolTest, StateWithoutAReporterIsTheSceneAlone) {
  EXPECT_EQ(Ask("state"), (Json{{"scene", "Test"}}));
}

TEST_F(ProtocolTest, StateWritesTheReporterFieldsAndNestedObjects) {
  SetStateReporter([](StateWriter& w) {
    w.Field("perspective", 2);
    w.Field("isMoving", true);
    w.Field("swipe", "left");
    w.Field("blend", 0.25f);
    // JSON has no NaN, so the field is expected to stay in the answer with a null value.
    w.Field("broken", std::nan(""));
    w.BeginObject("player");
    w.Field("position", glm::vec3(1, 2.5f, -3));
    w.EndObject();
    w.Field("after", 7);
  });
  const Json a = Ask("state");
  EXPECT_EQ(a["scene"], "Test");
  EXPECT_EQ(a["perspective"], 2);
  EXPECT_EQ(a["isMoving"], true);
  EXPECT_EQ(a["swipe"], "left");
  EXPECT_EQ(a["blend"], 0.25);
  EXPECT_TRUE(a["broken"].is_null());
  ExpectVec(a["player"]["position"], {1, 2.5, -3});
  // Exactly one field inside the nested object shows that "after", written once the object was
  // closed, did not land in it.
  EXPECT_EQ(a["player"].size(), 1u);
  EXPECT_EQ(a["after"], 7);  // back at the top level after the nested object
}

TEST_F(ProtocolTest, StateAlwaysNamesTheRunningSceneAndSurvivesAStrayEndObject) {
  // The reporter tries to pass off its own scene name and closes an object it never opened. The
  // real scene must win, and fields written after the stray close must still arrive at the top
  // level.
  SetStateReporter([](StateWriter& w) {
    w.Field("scene", "Stale");
    w.EndObject();
    w.Field("levelIndex", 3);
  });
  const Json a = Ask("state");
  EXPECT_EQ(a["scene"], "Test");
  EXPECT_EQ(a["levelIndex"], 3);
}

// --- store --------------------------------------------------------------------------------------

TEST_F(ProtocolTest, StoreSetThenGetGivesBackTheValueAndItsKind) {
  struct Case {
    const char* line;
    const char* key;
    // Kind and value are held as JSON so that one table can mix numbers and strings and be
    // compared with the answer directly.
    Json kind;
    Json value;
  };
  // One space after "string" separates and the rest is the value as it stands, so a second space
  // is kept and '#' starts no comment. With that one space and nothing after it the value is
  // empty, while a line ending at "string" lacks an argument. The lowest integer is written as a
  // long literal because 2147483648 does not fit in an int before the minus is applied.
  const Case cases[] = {
      {"store set balance int 42", "balance", "int", 42},
      {"store set lowest int -2147483648", "lowest", "int", -2147483648LL},
      {"store set avSkins string 1,0,0 0", "avSkins", "string", "1,0,0 0"},
      {"store set note string  two  spaces # kept", "note", "string", " two  spaces # kept"},
      {"store set empty string ", "empty", "string", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Raw(c.line), R"({"ok":true})");
    EXPECT_EQ(Ask(std::string("store get ") + c.key),
              (Json{{"key", c.key}, {"kind", c.kind}, {"value", c.value}}));
  }
  // Reading through the engine's own store shows that the command wrote where the game reads, not
  // to a copy kept by the protocol.
  EXPECT_EQ(engine.store().GetInt("balance"), 42);
  EXPECT_EQ(engine.store().GetString("avSkins"), "1,0,0 0");
}

TEST_F(ProtocolTest, StoreGetOfAnAbsentKeyHasNoKind) {
  // A missing key is an answer and not an error, and null in both fields keeps it apart from a
  // stored empty string.
  EXPECT_EQ(Ask("store get missing"), (Json{{"key", "missing"}, {"kind", nullptr}, {"value", nullptr}}));
}

TEST_F(ProtocolTest, StoreSetReplacesTheKindAndDumpListsEveryValue) {
  Ask("store set wasPlaying int 1");
  Ask("store set currentLevel int 4");
  Ask("store set wasPlaying string yes");
  // This value is set by code and not by a command, and the dump must list it next to the others.
  // The key that was set twice appears once, with its later value.
  engine.store().SetInt("balance", 15);
  EXPECT_EQ(Ask("store get wasPlaying")["kind"], "string");
  EXPECT_EQ(Ask("store dump"),
            (Json{{"values", {{"balance", 15}, {"currentLevel", 4}, {"wasPlaying", "yes"}}}}));
}

TEST(ProtocolStoreFile, ValuesSetJustBeforeTheEndOfInputReachTheFile) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("dimroll-protocol-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  {
    // The inner block destroys the protocol and the engine before the file is opened again, so the
    // value can reach the second store only by way of the disk.
    HeadlessBackend backend;
    EngineConfig config;
    config.files = &backend.Files();
    config.dataFolder = folder.string();
    Engine engine(config);
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.OpenScene("Empty");
    AutomationProtocol protocol(engine, backend, backend, kDt);
    std::istringstream in("store set balance int 30\n");  // no frame runs after it
    std::ostringstream out;
    EXPECT_EQ(protocol.Run(in, out), 0);
  }
  HeadlessBackend backend;
  SettingsStore reopened;
  // The name must match the file the engine keeps in its data folder, otherwise the store would
  // open without the value and the test would fail for the wrong reason.
  reopened.Open(&backend.Files(), (folder / "settings.txt").string(), [](const std::string&) {});
  EXPECT_EQ(reopened.GetInt("balance"), 30);
  std::filesystem::remove_all(folder);
}

// --- log, screenshot, hooks ------------------------------------------------------------------------

TEST_F(ProtocolTest, LogGivesTheLinesWrittenSinceTheLastLog) {
  // Takes whatever was logged while the scene was set up, so the first answer holds just the two
  // lines written below.
  engine.log().TakeNew();
  Debug::Log("INITIALIZED");
  Debug::Log("15");
  EXPECT_EQ(Ask("log"), (Json{{"lines", {"INITIALIZED", "15"}}}));
  // Asking empties the list: the second answer is an empty array, not the same lines again.
  EXPECT_EQ(Ask("log"), (Json{{"lines", Json::array()}}));
}

TEST(ProtocolHooks, AWindowBackendCanRunFramesAndTakeScreenshotsItsOwnWay) {
  HeadlessBackend backend;
  Engine engine;
  engine.scenes().Register("Empty", [](Scene&) {});
  engine.OpenScene("Empty");
  int frames = 0;
  std::string shotPath;
  AutomationProtocol::Hooks hooks;
  // With this hook in place a step calls it once per frame instead of running the engine through
  // the backend. That is why the hook has to advance the engine itself and why the backend counts
  // no presented frames.
  hooks.runFrame = [&] {
    ++frames;
    engine.Frame(0.5f);
  };
  hooks.screenshot = [&](const std::string& path, std::string&) {
    shotPath = path;
    return true;
  };
  AutomationProtocol protocol(engine, backend, backend, 0.5f, hooks);
  // Three frames of 0.5 s are exactly 1.5 s in binary, so the whole answer can be compared as
  // text, including the order of the keys.
  EXPECT_EQ(protocol.Handle("step 3"), R"({"frame":3,"time":1.5,"scene":"Empty"})");
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(backend.presentedFrames(), 0);
  // The path is the rest of the line and may contain spaces. It is not split into arguments as a
  // step's would be.
  EXPECT_EQ(protocol.Handle("screenshot out/my shot.png"), R"({"ok":true})");
  EXPECT_EQ(shotPath, "out/my shot.png");
}

TEST(ProtocolHooks, WhereThePageRunsTheClockTheClockCommandsAnswerAnErrorAndTheRestWork) {
  HeadlessBackend backend;
  Engine engine;
  engine.scenes().Register("Empty", [](Scene& s) { s.CreateObject("Thing"); });
  engine.OpenScene("Empty");
  int frames = 0;
  AutomationProtocol::Hooks hooks;
  hooks.runFrame = [&] { ++frames; };
  hooks.screenshot = [&](const std::string&, std::string&) { return true; };
  // Naming an owner is what turns the clock commands off. Both hooks are set as well, so the
  // refusals below cannot come from a missing hook.
  hooks.clockOwner = "the browser";
  AutomationProtocol protocol(engine, backend, backend, kDt, hooks);
  // Besides step and wait, the screenshot and quit commands are refused too. The last entry has
  // leading spaces and a comment, so the check must work on the command word and not on the raw
  // line.
  for (const char* line : {"step", "step 5", "wait 1", "screenshot a.png", "quit", "  step # note"}) {
    // A missing answer becomes an empty object, which has no "error" key, so the check below fails
    // with a readable message.
    const Json answer = Json::parse(protocol.Handle(line).value_or("{}"));
    ASSERT_TRUE(answer.contains("error")) << line << " -> " << answer;
    EXPECT_NE(answer["error"].get<std::string>().find("the browser runs the clock"), std::string::npos)
        << answer;
  }
  EXPECT_EQ(frames, 0);
  EXPECT_FALSE(protocol.quitRequested());
  EXPECT_EQ(Json::parse(protocol.Handle("get Thing").value_or("{}"))["name"], "Thing");
  EXPECT_EQ(protocol.Handle("store set k int 4"), R"({"ok":true})");
  EXPECT_EQ(Json::parse(protocol.Handle("store get k").value_or("{}"))["value"], 4);
  // Touches can still be queued, as they wait for the next frame no matter who runs it.
  EXPECT_EQ(protocol.Handle("touch began 10 20"), R"({"ok":true})");
}

// --- the built program ----------------------------------------------------------------------------

namespace {

struct ProcessResult {
  // Stays at -1 when the program could not be started, a value that no normal exit gives.
  int status = -1;
  std::vector<std::string> lines;
};

// Makes one shell word out of any text. A quote inside single quotes cannot be escaped, so the
// word is closed, an escaped quote added and the word opened again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The arguments go to the shell as they are, so callers must quote paths themselves. Error output
// is thrown away, which leaves in the result just what the program wrote to standard output.
ProcessResult RunDimroll(const std::string& arguments) {
  ProcessResult result;
  const std::string command = Quote(DIMROLL_EXE) + " " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  std::string out;
  std::array<char, 4096> buffer;
  // Reads until the end of the output before closing the pipe. Closing waits for the program, and
  // one that still had much to write could be cut off if nobody read it.
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    out.append(buffer.data(), n);
  const int raw = ::pclose(pipe);
  // The raw value packs the exit code together with how the process ended, so the code is taken
  // out only after a normal exit.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
  return result;
}

struct DimrollProcess : ::testing::Test {
  std::filesystem::path folder;
  void SetUp() override {
    // Skipping here leaves the folder path empty. TearDown still runs after a skip, and its check
    // for an empty path is there for that case.
    if (::access(DIMROLL_EXE, X_OK) != 0) GTEST_SKIP() << "dimroll is not built: " << DIMROLL_EXE;
    folder = std::filesystem::temp_directory_path() / ("dimroll-process-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  std::string Script(const std::string& text) {
    const auto path = folder / "script.txt";
    // The stream is a temporary that is closed at the end of this statement, so the text is in the
    // file before the path is returned. A second call in the same test overwrites the first
    // script.
    std::ofstream(path) << text;
    return path.string();
  }
};

}  // namespace

TEST_F(DimrollProcess, AnswersEveryCommandWithOneJsonLineAndExitsCleanlyAtTheEnd) {
  // There are 18 commands after the comment, hence 18 lines. Counting from 0, answer 1 is "step 5"
  // and reaches frame 6, answer 11 is the "store get" and answer 15 is the unknown command.
  const std::string script = Script(
      "# a headless run\n"
      "step\nstep 5\nwait 0.25\nstate\ntree\n"
      "touch began 540 1200 0\ntouch ended 540 1200 0\nkey back down\nstep\nkey back up\n"
      "store set protocolProbe int 7\nstore get protocolProbe\nstore dump\n"
      "get /NoSuchObject\nclick NoSuchObject\nfrobnicate\nscreenshot x.png\nlog\n");
  // The data folder lies in the test's own temporary folder, so the store commands cannot touch
  // settings saved elsewhere.
  const ProcessResult r =
      RunDimroll("--headless --data " + Quote((folder / "data").string()) + " --script " + Quote(script));
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.lines.size(), 18u);
  for (const std::string& line : r.lines) {
    SCOPED_TRACE(line);
    Json j;
    ASSERT_NO_THROW(j = Json::parse(line));
    EXPECT_TRUE(j.is_object());
  }
  EXPECT_EQ(Json::parse(r.lines[1])["frame"], 6);
  EXPECT_EQ(Json::parse(r.lines[11])["value"], 7);
  EXPECT_TRUE(Json::parse(r.lines[15]).contains("error"));
}

TEST_F(DimrollProcess, QuitEndsTheRunAndBadOptionsExitWithStatusTwoAndNoOutput) {
  const ProcessResult quit = RunDimroll("--headless --data " + Quote((folder / "data").string()) +
                                        " --script " + Quote(Script("step\nquit\nstep\n")));
  EXPECT_EQ(quit.status, 0);
  // Three commands but two answers: quit is answered and the step after it is not.
  EXPECT_EQ(quit.lines.size(), 2u);
  // Each of these must be refused before any command is read, with status 2 to tell it from a run
  // that ended normally. Standard output stays empty, since a tool would try to parse whatever it
  // found there.
  for (const char* bad : {"--headless --dt 0", "--headless --bogus", "--headless --scene NoSuchScene",
                          "--headless --script /nonexistent/script"}) {
    SCOPED_TRACE(bad);
    const ProcessResult r = RunDimroll(std::string(bad) + " --data " + Quote((folder / "data").string()));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.lines.empty());
  }
}
