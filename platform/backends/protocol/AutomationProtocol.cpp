#include "platform/backends/protocol/AutomationProtocol.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/backends/protocol/NumberText.h"
#include "platform/backends/protocol/ProtocolLimits.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/services/Color.h"
#include "platform/services/DebugState.h"
#include "platform/services/TextExcerpt.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// Keeps fields in the order they are written, so answers read like the commands' documentation.
using Json = nlohmann::ordered_json;

// Game time sums single-precision frame times in double precision; a wait that lands within
// this of its end is over, as for the engine's own timed waits.
constexpr double kWaitSlack = 1e-6;

// A plain JSON number. NaN and the infinities have no JSON spelling: they are null. A value that
// came from a float is written with the float's shortest spelling (0.1, not 0.10000000149011612),
// so that tools can compare it with the numbers they wrote.
Json Number(double value) {
  if (!std::isfinite(value)) return nullptr;
  const float narrow = static_cast<float>(value);
  if (static_cast<double>(narrow) != value) return value;
  char buffer[32];
#if defined(_LIBCPP_VERSION)
  // libc++ before 15 (emscripten's) has no floating-point to_chars: the fewest significant
  // digits that read back as the same float are the same shortest spelling.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(narrow));
    if (std::strtof(buffer, nullptr) == narrow) break;
  }
#else
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, narrow);
  if (ec != std::errc()) return value;
  *end = '\0';
#endif
  return std::strtod(buffer, nullptr);
}

Json Vec(glm::vec2 v) { return Json::array({Number(v.x), Number(v.y)}); }
Json Vec(glm::vec3 v) { return Json::array({Number(v.x), Number(v.y), Number(v.z)}); }
Json ColorJson(const Color& c) { return Json::array({Number(c.r), Number(c.g), Number(c.b), Number(c.a)}); }

std::string Dump(const Json& j) {
  // Object names and saved strings are not guaranteed to be UTF-8; never let one break a line.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Ok() { return R"({"ok":true})"; }

// Details quote only a short excerpt of what was refused (Excerpt), so that a path or number of
// megabytes never comes back whole; a detail that is still long is cut as a last resort.
std::string Error(const std::string& cause, const std::string& detail = {}) {
  constexpr std::size_t kMaxDetailBytes = 2 * kExcerptBytes + 64;
  return Dump(Json{{"error", detail.empty() ? cause : cause + ": " + Excerpt(detail, kMaxDetailBytes)}});
}

// A count of frames or seconds, whole numbers without a fraction, huge ones as powers of ten.
std::string Amount(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

std::string FrameLimit() { return "(the limit is " + std::to_string(kMaxFramesPerCommand) + " frames a command)"; }

// The answer to a line longer than kMaxLineBytes, whose text is never looked at.
std::string LineTooLong() {
  return Error("line too long", "the limit is " + std::to_string(kMaxLineBytes) + " bytes");
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Writes the game's shared state as one JSON object.
class JsonStateWriter final : public StateWriter {
 public:
  using StateWriter::Field;
  void Field(const std::string& name, bool value) override { Top()[name] = value; }
  void Field(const std::string& name, int value) override { Top()[name] = value; }
  void Field(const std::string& name, double value) override { Top()[name] = Number(value); }
  void Field(const std::string& name, const std::string& value) override { Top()[name] = value; }
  void Field(const std::string& name, glm::vec3 value) override { Top()[name] = Vec(value); }
  void BeginObject(const std::string& name) override {
    Json& child = Top()[name];
    child = Json::object();
    // Only the innermost object is written to while it is open, so this pointer stays valid.
    open_.push_back(&child);
  }
  void EndObject() override {
    if (open_.size() > 1) open_.pop_back();  // an extra EndObject can't close the answer itself
  }
  Json& root() { return root_; }

 private:
  Json& Top() { return *open_.back(); }
  Json root_ = Json::object();
  std::vector<Json*> open_{&root_};
};

void CollectNames(const GameObject& object, Json& names) {
  for (const auto& child : object.children()) {
    names.push_back(child->name);
    CollectNames(*child, names);
  }
}

void CollectNames(const Scene& scene, Json& names) {
  for (const auto& root : scene.roots()) {
    names.push_back(root->name);
    CollectNames(*root, names);
  }
}

}  // namespace

AutomationProtocol::AutomationProtocol(Engine& engine, Backend& backend, ScriptedInput& input,
                                       float frameTime, Hooks hooks)
    : engine_(engine), backend_(backend), input_(input), frameTime_(frameTime), hooks_(std::move(hooks)) {}

std::optional<std::string> AutomationProtocol::Handle(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // scripts saved on Windows
  if (line.size() > kMaxLineBytes) return LineTooLong();
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') break;
    const std::size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    tokens.push_back({line.substr(start, i - start), i});
  }
  if (tokens.empty()) return std::nullopt;
  line_ = line;
  std::string answer = Dispatch(tokens);
  line_ = {};
  return answer;
}

namespace {

enum class LineRead { Line, TooLong, End };

// One line of at most kMaxLineBytes (and a carriage return), without its line break. A longer
// line is read on to its end and dropped as it goes, so that it never takes more memory than
// the limit.
LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return LineRead::End;
  bool any = false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) return any ? LineRead::Line : LineRead::End;
    any = true;
    if (c == '\n') return LineRead::Line;
    if (line.size() > kMaxLineBytes) {
      for (int d = c; d != '\n' && d != std::char_traits<char>::eof(); d = buffer->sbumpc()) {
      }
      line.clear();
      return LineRead::TooLong;
    }
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace

int AutomationProtocol::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && !Stopping()) {
    const LineRead read = ReadLine(in, line);
    if (read == LineRead::End) break;
    // Handle refuses a long line too; the reader only keeps it from being held whole.
    const auto answer = read == LineRead::TooLong ? std::optional<std::string>(LineTooLong()) : Handle(line);
    // A stream whose reader has gone fails from then on; the commands go on all the same.
    if (answer && out) out << *answer << '\n' << std::flush;
  }
  // The store saves at the end of a frame, in the background; a value set just before the run
  // ends must not be lost, and a save that fails must not end the run as if all was well.
  return engine_.store().Flush() ? 0 : kNotKept;
}

std::string AutomationProtocol::Rest(const std::vector<Token>& args, std::size_t first) const {
  const std::size_t start = args[first].end - args[first].text.size();
  return std::string(line_.substr(start, args.back().end - start));
}

std::string AutomationProtocol::Dispatch(const std::vector<Token>& tokens) {
  const std::string_view command = tokens[0].text;
  const std::vector<Token> args(tokens.begin() + 1, tokens.end());
  if (!hooks_.clockOwner.empty() &&
      (command == "step" || command == "wait" || command == "screenshot" || command == "quit"))
    return Error(hooks_.clockOwner + " runs the clock", std::string(command) + " is not available here");
  if (command == "step") return Step(args);
  if (command == "wait") return Wait(args);
  if (command == "touch") return TouchCommand(args);
  if (command == "key") return KeyCommand(args);
  if (command == "click") return Click(args);
  if (command == "get") return Get(args);
  if (command == "tree") return Tree(args);
  if (command == "state") return State(args);
  if (command == "store") return Store(args);
  if (command == "log") return LogCommand(args);
  if (command == "screenshot") return ScreenshotCommand(args);
  if (command == "quit") return Quit(args);
  return Error("unknown command", Excerpt(command));
}

// --- frames -----------------------------------------------------------------------------------

void AutomationProtocol::RunFrame() {
  if (hooks_.runFrame) {
    hooks_.runFrame();
    return;
  }
  backend_.GatherInput(engine_.input());
  engine_.Frame(frameTime_);
  backend_.Present(engine_);
}

std::string AutomationProtocol::FrameAnswer() const {
  return Dump(Json{{"frame", engine_.frame()},
                   {"time", Number(engine_.time().time)},
                   {"scene", engine_.ActiveSceneName()}});
}

std::string AutomationProtocol::Step(const std::vector<Token>& args) {
  long long count = 1;
  if (args.size() > 1) return Error("unexpected argument", Excerpt(args[1].text));
  if (!args.empty()) {
    const std::string_view text = args[0].text;
    if (!ParseInteger(text, count) || count < 0) {
      if (text.find_first_not_of("0123456789") != std::string_view::npos)
        return Error("bad number", Excerpt(text) + " (frames: a whole number, 0 or more)");
      count = kMaxFramesPerCommand + 1;  // too many digits for a number are too many frames too
    }
  }
  if (count > kMaxFramesPerCommand)
    return Error("too many frames", Excerpt(args[0].text) + " " + FrameLimit());
  for (long long n = 0; n < count && !Stopping(); ++n) RunFrame();
  return FrameAnswer();
}

std::string AutomationProtocol::Wait(const std::vector<Token>& args) {
  if (args.empty()) return Error("missing argument", "S (seconds of game time)");
  if (args.size() > 1) return Error("unexpected argument", Excerpt(args[1].text));
  double seconds = 0;
  if (!ParseReal(args[0].text, seconds) || seconds < 0)
    return Error("bad number", Excerpt(args[0].text) + " (seconds: 0 or more)");
  // Frames of no time would never get there.
  if (!(frameTime_ > 0)) return Error("bad number", "the frame time is not above 0");
  if (seconds > kMaxWaitSeconds)
    return Error("too long a wait",
                 Excerpt(args[0].text) + " s (the limit is " + Amount(kMaxWaitSeconds) + " s, a day of game time)");
  const double frames = std::ceil((seconds - kWaitSlack) / static_cast<double>(frameTime_));
  if (frames > static_cast<double>(kMaxFramesPerCommand))
    return Error("too long a wait", Excerpt(args[0].text) + " s takes " + Amount(frames) + " frames of " +
                                        Number(frameTime_).dump() + " s " + FrameLimit());
  const double until = engine_.time().time + seconds;
  // Bounded as well: far from the start of time, a tiny frame time could stop moving the clock.
  for (long long n = 0; n < kMaxFramesPerCommand && engine_.time().time + kWaitSlack < until && !Stopping(); ++n)
    RunFrame();
  return FrameAnswer();
}

// --- input ------------------------------------------------------------------------------------

std::string AutomationProtocol::TouchCommand(const std::vector<Token>& args) {
  static const char* const kUsage = "touch PHASE X Y [ID]";
  if (args.empty()) return Error("missing argument", std::string("PHASE (") + kUsage + ")");
  const std::string_view phaseName = args[0].text;
  TouchPhase phase;
  if (phaseName == "began")
    phase = TouchPhase::Began;
  else if (phaseName == "moved")
    phase = TouchPhase::Moved;
  else if (phaseName == "stationary")
    phase = TouchPhase::Stationary;
  else if (phaseName == "ended")
    phase = TouchPhase::Ended;
  else if (phaseName == "canceled")
    phase = TouchPhase::Canceled;
  else
    return Error("unknown phase", Excerpt(phaseName) + " (began, moved, stationary, ended or canceled)");
  if (args.size() < 3)
    return Error("missing argument", std::string(args.size() < 2 ? "X" : "Y") + " (" + kUsage + ")");
  if (args.size() > 4) return Error("unexpected argument", Excerpt(args[4].text));
  double x = 0, y = 0;
  if (!ParseReal(args[1].text, x)) return Error("bad number", Excerpt(args[1].text) + " (X in pixels)");
  if (!ParseReal(args[2].text, y)) return Error("bad number", Excerpt(args[2].text) + " (Y in pixels)");
  int id = 0;
  if (args.size() == 4 && !ParseInteger(args[3].text, id))
    return Error("bad number", Excerpt(args[3].text) + " (ID: a whole number)");
  Touch touch;
  touch.fingerId = id;
  touch.position = {static_cast<float>(x), static_cast<float>(y)};
  touch.phase = phase;
  input_.QueueTouch(touch);
  return Ok();
}

std::string AutomationProtocol::KeyCommand(const std::vector<Token>& args) {
  if (args.empty()) return Error("missing argument", "KEY (key back down, key back up)");
  if (args[0].text != "back") return Error("unknown key", Excerpt(args[0].text) + " (only back)");
  if (args.size() < 2) return Error("missing argument", "down or up");
  if (args.size() > 2) return Error("unexpected argument", Excerpt(args[2].text));
  if (args[1].text == "down")
    input_.SetBackHeld(true);
  else if (args[1].text == "up")
    input_.SetBackHeld(false);
  else
    return Error("unknown key state", Excerpt(args[1].text) + " (down or up)");
  return Ok();
}

std::string AutomationProtocol::Click(const std::vector<Token>& args) {
  if (args.empty()) return Error("missing argument", "PATH");
  const std::string path = Rest(args, 0);
  GameObject* object = engine_.Find(path);
  if (!object) return Error("no such object", path);
  Button* button = object->GetComponent<Button>();
  if (!button) return Error("not interactable", path + " has no button");
  const ClickRequest request = engine_.System<UiSystem>().QueueClick(*button);
  if (!request.ok) return Error(request.error, path);
  return Ok();
}

// --- inspection -------------------------------------------------------------------------------

std::string AutomationProtocol::Get(const std::vector<Token>& args) {
  if (args.empty()) return Error("missing argument", "PATH");
  const std::string path = Rest(args, 0);
  const GameObject* object = engine_.Find(path);
  if (!object) return Error("no such object", path);
  const Transform& t = object->transform();
  Json j{{"path", object->Path()},         {"name", object->name},
         {"active", object->activeSelf()}, {"activeInHierarchy", object->activeInHierarchy()},
         {"position", Vec(t.position())},  {"localPosition", Vec(t.localPosition())},
         {"euler", Vec(t.eulerAngles())},  {"scale", Vec(t.localScale())}};
  const Text* text = object->GetComponent<Text>();
  const Image* image = object->GetComponent<Image>();
  if (text) j["text"] = text->text;
  if (const CanvasGroup* group = object->GetComponent<CanvasGroup>()) j["alpha"] = Number(group->alpha);
  if (const Button* button = object->GetComponent<Button>()) j["interactable"] = button->interactable;
  // A button face carries both a picture and a label; the picture is what the object looks like.
  if (image)
    j["color"] = ColorJson(image->color);
  else if (text)
    j["color"] = ColorJson(text->color);
  if (const Camera* camera = object->GetComponent<Camera>()) {
    j["background"] = ColorJson(camera->backgroundColor);
    j["fov"] = Number(camera->fieldOfView);
  }
  // A scene object (not part of an interface) is drawn by the main camera: where it lands on
  // the screen, and how far in front of the camera it is.
  if (!object->GetComponent<RectTransform>() && !Canvas::RootOf(*object))
    if (const Camera* main = Camera::main())
      j["screen"] = Vec(main->WorldToScreenPoint(t.position(), engine_.input().screenWidth,
                                                   engine_.input().screenHeight));
  if (const RectTransform* rect = object->GetComponent<RectTransform>()) {
    j["size"] = Vec(rect->size());
    // Laid out afresh, so that a scene swapped in at the end of the last frame answers with
    // where its controls are now, not with the empty rectangle of no layout yet.
    engine_.System<UiSystem>().Layout(engine_);
    const PixelRect r = rect->screenRect();
    j["rect"] = Json::array({Number(r.x), Number(r.y), Number(r.width), Number(r.height)});
  }
  return Dump(j);
}

std::string AutomationProtocol::Tree(const std::vector<Token>& args) {
  Json names = Json::array();
  if (args.empty()) {
    if (const Scene* active = engine_.activeScene()) CollectNames(*active, names);
    CollectNames(engine_.persistentScene(), names);
  } else {
    const std::string path = Rest(args, 0);
    const GameObject* object = engine_.Find(path);
    if (!object) return Error("no such object", path);
    CollectNames(*object, names);
  }
  return Dump(Json{{"objects", std::move(names)}});
}

std::string AutomationProtocol::State(const std::vector<Token>& args) {
  if (!args.empty()) return Error("unexpected argument", Excerpt(args[0].text));
  JsonStateWriter writer;
  if (const StateReporter& reporter = CurrentStateReporter()) reporter(writer);
  // Written last, so the answer always names the scene that is really running.
  writer.root()["scene"] = engine_.ActiveSceneName();
  return Dump(writer.root());
}

std::string AutomationProtocol::Store(const std::vector<Token>& args) {
  if (args.empty()) return Error("missing argument", "get, set, dump or status");
  const std::string_view sub = args[0].text;
  SettingsStore& store = engine_.store();
  if (sub == "status") {
    // Whether progress is being kept (and if not, the notice the player sees), and whether some
    // change of progress has not reached the disk yet (a value kept for the record only, which
    // waits for the next save, does not count).
    if (args.size() > 1) return Error("unexpected argument", Excerpt(args[1].text));
    const std::string notice = store.Notice();
    Json j{{"kept", notice.empty()}, {"pending", store.ProgressPending()}};
    if (!notice.empty()) j["notice"] = notice;
    return Dump(j);
  }
  if (sub == "dump") {
    if (args.size() > 1) return Error("unexpected argument", Excerpt(args[1].text));
    Json values = Json::object();
    for (const auto& [key, entry] : store.All()) {
      if (entry.kind == SettingsStore::ValueKind::Int)
        values[key] = entry.intValue;
      else
        values[key] = entry.stringValue;
    }
    return Dump(Json{{"values", std::move(values)}});
  }
  if (sub == "get") {
    if (args.size() < 2) return Error("missing argument", "KEY");
    if (args.size() > 2) return Error("unexpected argument", Excerpt(args[2].text));
    const std::string key(args[1].text);
    Json j{{"key", key}, {"kind", nullptr}, {"value", nullptr}};
    if (const auto entry = store.Find(key)) {
      if (entry->kind == SettingsStore::ValueKind::Int) {
        j["kind"] = "int";
        j["value"] = entry->intValue;
      } else {
        j["kind"] = "string";
        j["value"] = entry->stringValue;
      }
    }
    return Dump(j);
  }
  if (sub == "set") {
    if (args.size() < 2) return Error("missing argument", "KEY (store set KEY int|string VALUE)");
    if (args.size() < 3) return Error("missing argument", "KIND (int or string)");
    const std::string key(args[1].text);
    const std::string_view kind = args[2].text;
    if (kind == "int") {
      if (args.size() < 4) return Error("missing argument", "VALUE");
      if (args.size() > 4) return Error("unexpected argument", Excerpt(args[4].text));
      std::int32_t value = 0;
      if (!ParseInteger(args[3].text, value))
        return Error("bad number",
                     Excerpt(args[3].text) + " (a whole number from -2147483648 to 2147483647)");
      store.SetInt(key, value);
      return Ok();
    }
    if (kind == "string") {
      // The value is everything after the one space that ends "string", as it is: spaces,
      // and even a '#', are part of a saved string.
      const std::size_t after = args[2].end;
      if (after >= line_.size())
        return Error("missing argument", "VALUE (may be empty: end the line with a space)");
      store.SetString(key, std::string(line_.substr(after + 1)));
      return Ok();
    }
    return Error("unknown kind", Excerpt(kind) + " (int or string)");
  }
  return Error("unknown command", "store " + Excerpt(sub) + " (get, set, dump or status)");
}

std::string AutomationProtocol::LogCommand(const std::vector<Token>& args) {
  if (!args.empty()) return Error("unexpected argument", Excerpt(args[0].text));
  Json lines = Json::array();
  for (const std::string& line : engine_.log().TakeNew()) lines.push_back(line);
  return Dump(Json{{"lines", std::move(lines)}});
}

std::string AutomationProtocol::ScreenshotCommand(const std::vector<Token>& args) {
  if (args.empty()) return Error("missing argument", "FILE");
  const std::string file = Rest(args, 0);
  std::string error;
  const bool ok = hooks_.screenshot ? hooks_.screenshot(file, error) : backend_.Screenshot(file, error);
  if (!ok) return Error(error.empty() ? "screenshot failed" : error);
  return Ok();
}

std::string AutomationProtocol::Quit(const std::vector<Token>& args) {
  if (!args.empty()) return Error("unexpected argument", Excerpt(args[0].text));
  quit_ = true;
  return Ok();
}

}  // namespace platform
