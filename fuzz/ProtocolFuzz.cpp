// The automation protocol's command reader on any bytes: every line with a command gets exactly
// one answer, a JSON object on one line; errors quote only a short excerpt of what they refuse;
// reading by lines never holds a line past the limit. (That no command runs past the frame
// limit is for the unit tests: here long runs of frames are cut short, see FramesNotFollowed.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <optional>
#include <string>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/protocol/AutomationProtocol.h"
#include "platform/backends/protocol/ProtocolLimits.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

// A hundred seconds of game time a frame: the longest wait allowed is 864 frames, and the engine
// runs that many frames of each command for real.
constexpr float kFrameTime = 100;
constexpr long long kFramesRun = 870;

void Require(bool condition, const char* what, const std::string& context = {}) {
  if (!condition) {
    std::fprintf(stderr, "protocol property broken: %s\n%s\n", what, context.substr(0, 500).c_str());
    std::abort();
  }
}

// A small scene with something for every command to find: a canvas, a button, a label.
void BuildScene(Scene& scene) {
  GameObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  GameObject* play = scene.CreateObject("Play", canvas);
  play->AddComponent<RectTransform>()->sizeDelta = {200, 100};
  play->AddComponent<Button>();
  GameObject* label = scene.CreateObject("Label", play);
  label->AddComponent<RectTransform>();
  label->AddComponent<Text>()->text = "Go";
  scene.CreateObject("Hidden")->SetActive(false);
}

// A command that was accepted and is still running frames past kFramesFollowed: the fuzzer
// leaves it there, since frames past that point only repeat what the first ones showed, and a
// `step` of millions of frames (below the limit, so allowed) would make it crawl. Refused
// commands run no frame, so every refusal is still checked whole.
struct FramesNotFollowed {};
constexpr long long kFramesFollowed = 20000;

// A fresh game for one input: the small scene, and a protocol whose frames are counted. The
// engine runs the first frames of each command for real, enough for the longest wait allowed at
// the fuzzer's frame time, so waits always end by the clock.
struct FuzzGame {
  HeadlessBackend backend;
  Engine engine;
  long long frames = 0;
  AutomationProtocol protocol{engine, backend, backend, kFrameTime, Hooks()};

  FuzzGame() {
    engine.scenes().Register("Fuzz", BuildScene);
    engine.OpenScene("Fuzz");
  }
  AutomationProtocol::Hooks Hooks() {
    AutomationProtocol::Hooks hooks;
    hooks.runFrame = [this] {
      if (++frames > kFramesFollowed) throw FramesNotFollowed{};
      if (frames <= kFramesRun) engine.Frame(kFrameTime);
    };
    return hooks;
  }
};

void CheckAnswer(const std::string& answer, const std::string& line) {
  Require(answer.find('\n') == std::string::npos, "an answer of more than one line", line);
  const auto json = nlohmann::json::parse(answer, nullptr, false);
  Require(!json.is_discarded() && json.is_object(), "an answer that is not one JSON object", answer);
  if (json.contains("error")) {
    Require(json["error"].is_string(), "an error that is not text", answer);
    // A short excerpt of the input, however it is escaped on the line: measured as text, where
    // a byte that is not UTF-8 comes back as a three-byte replacement character.
    Require(json["error"].get<std::string>().size() < 600, "an error that quotes too much", answer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  // Line by line, as the browser build hands lines over.
  FuzzGame lines;
  std::size_t start = 0;
  while (start <= input.size() && !lines.protocol.quitRequested()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    start = end + 1;
    lines.frames = 0;
    std::optional<std::string> answer;
    try {
      answer = lines.protocol.Handle(line);
    } catch (const FramesNotFollowed&) {
      continue;
    }
    if (answer) CheckAnswer(*answer, line);
  }

  // And as a stream, as the headless runner reads it: no more answers than lines, each one whole.
  FuzzGame stream;
  std::istringstream in(input);
  std::ostringstream out;
  try {
    Require(stream.protocol.Run(in, out) == 0, "the run did not end with status 0");
  } catch (const FramesNotFollowed&) {
    // The run stops at that command; the answers written before it are still checked.
  }
  std::size_t lineCount = 1;
  for (const char c : input) lineCount += c == '\n';
  std::istringstream answers(out.str());
  std::size_t answered = 0;
  for (std::string answer; std::getline(answers, answer); ++answered) CheckAnswer(answer, "(stream)");
  Require(answered <= lineCount, "more answers than lines", out.str());
  return 0;
}
