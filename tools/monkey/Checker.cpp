/*
 * Judges a game session from its answers, its error output and its exit status. Answer takes each
 * command with its reply, in the order they were sent, checks the shape that the command's first
 * word calls for, and passes states, store dumps and logs on to their own checks. The frame count,
 * the last state and the input flag carry over between calls, so a Checker serves one session. End
 * judges the finished process without that memory. Each check stops at the first failure it finds,
 * and an empty result means none was found.
 */
#include "tools/monkey/Checker.h"

#include <cmath>
#include <cstring>
#include <sys/wait.h>

namespace monkey {

namespace {

using Json = nlohmann::json;

// Skips leading spaces and tabs, so "  step 5" gives "step"; a blank command gives an empty word.
std::string FirstWord(const std::string& command) {
  const std::size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  const std::size_t end = command.find_first_of(" \t", start);
  return command.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> Words(const std::string& command) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
    // Trailing blanks bring the index to the end here; without this stop they would add an empty
    // last word.
    if (i >= command.size()) break;
    const std::size_t start = i;
    while (i < command.size() && command[i] != ' ' && command[i] != '\t') ++i;
    words.push_back(command.substr(start, i - start));
  }
  return words;
}

Failure Fail(std::string kind, std::string detail) { return {std::move(kind), std::move(detail)}; }

// Allows for rounding in the game's coordinates: 2.9995 counts as whole, 2.99 does not.
bool IsWhole(const Json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return std::fabs(d - std::round(d)) < 1e-3;
}

// Both bounds are included. A number written as 3.0 is a floating-point value in JSON and is
// refused.
bool IsIntInRange(const Json& v, long long lo, long long hi) {
  return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
}

// At rest in the 3D view: no roll, no lift, no camera blend.
bool AtRestIn3D(const Json& s) {
  // Missing fields mostly count against rest: the defaults stand for a wrong perspective, a moving
  // cube and a blending camera. Only a missing `forklift` is taken as no lift.
  return s.value("scene", "") == "SampleScene" && s.value("perspective", -1) == 0 &&
         !s.value("isMoving", true) && !s.value("blending", true) && !s.value("forklift", false) &&
         s.contains("player") && s["player"].is_object();
}

}  // namespace

const char* Checker::ErrorLineKind(const std::string& line) {
  // Lines the engine writes when something went wrong rather than when the game reports play.
  static const char* const kPatterns[] = {
      "are damaged",          // a saved settings file that could not be trusted
      "Could not save",       // saving failed
      "cannot be read",       // a saved settings file that could not be read
      "cannot be kept",       // no data folder to keep the settings in
      "Another copy",         // another copy of the game owns the data folder
      "no operation named",   // a button or timed call bound to nothing
      "no scene named",       // a scene load of a name that does not exist
      "no way to open links"  // the backend could not open a link
  };
  // Returns the pattern and not the line, because callers build the failure's kind from it and the
  // kind must not vary with the line's details.
  for (const char* pattern : kPatterns)
    if (line.find(pattern) != std::string::npos) return pattern;
  return nullptr;
}

const char* Checker::SanitizerReport(const std::string& errorText) {
  static const char* const kReports[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                         "runtime error:", "UndefinedBehaviorSanitizer"};
  // The list's order decides, not the position in the text: with both an AddressSanitizer error
  // and a "runtime error:", the first is named.
  for (const char* report : kReports)
    if (errorText.find(report) != std::string::npos) return report;
  return nullptr;
}

Failure Checker::NoAnswer(const std::string& command, bool ended) {
  return Fail(ended ? "the game ended without answering" : "no answer in time", command);
}

std::optional<Failure> Checker::Answer(const std::string& command, Expect expect,
                                       const std::string& answer) {
  // With exceptions turned off, bad text yields a discarded value. Text after the object also
  // makes the parse fail, which enforces one object per answer.
  Json j = Json::parse(answer, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return Fail("not one JSON object", command + " -> " + answer.substr(0, 200));
  const std::string word = FirstWord(command);
  // Refusals are settled before any shape check and before the session's memory changes, so a
  // refused `touch` does not count as input.
  if (j.contains("error")) {
    if (!j["error"].is_string()) return Fail("error that is not text", command + " -> " + answer);
    if (expect == Expect::Normal) return Fail("refused a good command", command + " -> " + answer);
    // A refused command runs no frame and queues no input.
    return std::nullopt;
  }
  if (expect == Expect::MustRefuse)
    return Fail("accepted a malformed command", command + " -> " + answer.substr(0, 200));

  // Makes the next `state` skip the rest test, since accepted input may set the cube moving.
  // CheckState clears the flag.
  if (word == "touch" || word == "key" || word == "click") inputSinceState_ = true;

  if (word == "step" || word == "wait") {
    if (!j.contains("frame") || !j["frame"].is_number_integer() || !j.contains("scene") ||
        !j["scene"].is_string())
      return Fail("unexpected answer to " + word, command + " -> " + answer);
    const long long frame = j["frame"].get<long long>();
    const auto words = Words(command);
    // Only `step` has an exact count: after frame 10, "step 5" must answer 15 and a bare "step"
    // 11. The first answer has nothing to compare with and just sets the base.
    if (word == "step" && frame_ >= 0) {
      const long long asked = words.size() > 1 ? std::stoll(words[1]) : 1;
      if (frame != frame_ + asked)
        return Fail("frame count", command + " after frame " + std::to_string(frame_) + " -> " + answer);
    }
    // This is the check that matters for `wait`, which may advance by any number of frames but not
    // go back.
    if (frame_ >= 0 && frame < frame_)
      return Fail("frame count", command + " after frame " + std::to_string(frame_) + " -> " + answer);
    frame_ = frame;
    return std::nullopt;
  }
  if (word == "touch" || word == "key" || word == "quit") {
    // Compares the whole object, so an additional member fails too.
    if (j != Json{{"ok", true}}) return Fail("unexpected answer to " + word, command + " -> " + answer);
    return std::nullopt;
  }
  if (word == "click") {
    if (j != Json{{"ok", true}}) return Fail("unexpected answer to click", command + " -> " + answer);
    return std::nullopt;
  }
  if (word == "get") {
    if (!j.contains("path") || !j.contains("position"))
      return Fail("unexpected answer to get", command + " -> " + answer.substr(0, 200));
    return std::nullopt;
  }
  if (word == "tree") {
    if (!j.contains("objects") || !j["objects"].is_array())
      return Fail("unexpected answer to tree", command + " -> " + answer.substr(0, 200));
    return std::nullopt;
  }
  if (word == "state") {
    if (!j.contains("scene")) return Fail("unexpected answer to state", command + " -> " + answer);
    return CheckState(j);
  }
  if (word == "store") {
    const auto words = Words(command);
    // Only a dump carries values to check; other `store` commands pass with any object that is not
    // an error.
    if (words.size() > 1 && words[1] == "dump") {
      if (!j.contains("values") || !j["values"].is_object())
        return Fail("unexpected answer to store dump", answer.substr(0, 200));
      return CheckStore(j["values"]);
    }
    return std::nullopt;
  }
  if (word == "log") {
    if (!j.contains("lines") || !j["lines"].is_array())
      return Fail("unexpected answer to log", answer.substr(0, 200));
    return CheckLog(j["lines"]);
  }
  // Other commands are held only to the rules above: one JSON object, and a refusal or acceptance
  // that fits `expect`.
  return std::nullopt;
}

// Checks one state by itself, then against the one before it. The comparison needs exactly one
// frame between them: states at frames 20 and 21 are compared, those at 20 and 22 are not.
std::optional<Failure> Checker::CheckState(const Json& s) {
  if (s.contains("levelIndex") && !IsIntInRange(s["levelIndex"], 0, kLevelCount - 1))
    return Fail("level index out of range", s.dump());
  if (s.contains("player") && s["player"].is_object()) {
    for (const char* field : {"position", "euler", "scale"}) {
      // A missing field gives null, which fails the array test below. The reference keeps the
      // returned temporary alive for the loop.
      const Json& v = s["player"].value(field, Json());
      if (!v.is_array() || v.size() != 3) return Fail("player without a placement", s.dump());
      for (const Json& c : v)
        if (!c.is_number()) return Fail("player placement not a number", s.dump());
    }
  }
  // The cube is at rest when two answers one quiet frame apart agree on its place; then, in the
  // 3D view, it must stand on a whole cell.
  if (!lastState_.is_null() && !inputSinceState_ && frame_ == lastStateFrame_ + 1 && AtRestIn3D(s) &&
      AtRestIn3D(lastState_) && s["player"]["position"] == lastState_["player"]["position"] &&
      s.value("levelIndex", -1) == lastState_.value("levelIndex", -2)) {
    // Counted before the cells are checked, so a failing check is included. The differing defaults
    // -1 and -2 above keep two states without a level index from matching.
    ++restChecks_;
    for (const Json& c : s["player"]["position"])
      if (!IsWhole(c)) return Fail("cube off the grid", s["player"].dump());
  }
  // Every state that passes is remembered, at rest or not, because the next one must be compared
  // with its direct predecessor.
  lastState_ = s;
  lastStateFrame_ = frame_;
  inputSinceState_ = false;
  return std::nullopt;
}

// Each key is optional, and keys not named here are ignored.
std::optional<Failure> Checker::CheckStore(const Json& values) {
  // Call only for a key known to be present: indexing a const JSON object with a missing key is
  // undefined.
  const auto wrong = [&](const std::string& key) {
    return Fail("saved value of the wrong kind", key + " = " + values[key].dump());
  };
  if (values.contains("currentLevel") && !IsIntInRange(values["currentLevel"], 0, kLevelCount - 1))
    return wrong("currentLevel");
  if (values.contains("balance") && !values["balance"].is_number_integer()) return wrong("balance");
  if (values.contains("selectedSkin") && !IsIntInRange(values["selectedSkin"], 0, 10)) return wrong("selectedSkin");
  // The flag is stored as a number, so a JSON true or false is refused.
  if (values.contains("wasPlaying") && !IsIntInRange(values["wasPlaying"], 0, 1)) return wrong("wasPlaying");
  if (values.contains("index") && !IsIntInRange(values["index"], 0, 1 << 20)) return wrong("index");
  if (values.contains("bestMoves")) {
    // Each level's best as the game writes it: decimal counts from 1, entries empty where none.
    const Json& bests = values["bestMoves"];
    if (!bests.is_string()) return wrong("bestMoves");
    std::string entry;
    // The added comma closes the last entry. "12,,7" is read as 12, empty and 7, and an empty
    // string as one empty entry, which is allowed.
    for (char c : bests.get<std::string>() + ",") {
      if (c != ',') {
        entry += c;
        continue;
      }
      // Accepts 1 to 9999 without leading zeros, so "0" and "012" fail. For an empty entry,
      // entry[0] is the terminating null character, and the test below lets it pass.
      const bool count =
          entry.size() <= 4 && entry[0] != '0' && entry.find_first_not_of("0123456789") == std::string::npos;
      if (!entry.empty() && !count) return wrong("bestMoves");
      entry.clear();
    }
  }
  if (values.contains("avSkins")) {
    const Json& skins = values["avSkins"];
    // Eleven characters, one for each number that `selectedSkin` may take, 0 to 10.
    if (!skins.is_string() || skins.get<std::string>().size() != 11 ||
        skins.get<std::string>().find_first_not_of("01") != std::string::npos)
      return wrong("avSkins");
  }
  return std::nullopt;
}

std::optional<Failure> Checker::CheckLog(const Json& lines) {
  for (const Json& line : lines) {
    if (!line.is_string()) return Fail("log line that is not text", line.dump());
    if (const char* kind = ErrorLineKind(line.get<std::string>()))
      return Fail(std::string("error in the log: ") + kind, line.get<std::string>());
  }
  return std::nullopt;
}

std::optional<Failure> Checker::End(int status, bool killed, const std::string& errorText,
                                    const std::vector<std::string>& extraOutput) {
  // Comes first because a sanitizer that stops the game also spoils its exit status, and the
  // report says more than the status would.
  if (const char* report = SanitizerReport(errorText)) {
    const std::size_t at = errorText.find(report);
    return Fail(std::string("sanitizer report: ") + report, errorText.substr(at, 2000));
  }
  // Must precede the status checks: a killed game would otherwise be reported as ended by a
  // signal.
  if (killed) return Fail("did not end after its input ended", "");
  if (!extraOutput.empty()) return Fail("output after the last answer", extraOutput.front().substr(0, 200));
  // The exit code below has a meaning only when the process exited by itself.
  if (!WIFEXITED(status)) {
    return Fail("exit status", WIFSIGNALED(status) ? std::string("killed by signal ") +
                                                         std::to_string(WTERMSIG(status))
                                                   : "ended abnormally");
  }
  if (WEXITSTATUS(status) != 0) return Fail("exit status", std::to_string(WEXITSTATUS(status)));
  std::size_t start = 0;
  // Reached only after exit status 0. A last line without a line break is checked too; `start`
  // then passes the end and the loop stops.
  while (start < errorText.size()) {
    std::size_t end = errorText.find('\n', start);
    if (end == std::string::npos) end = errorText.size();
    const std::string line = errorText.substr(start, end - start);
    if (const char* kind = ErrorLineKind(line)) return Fail(std::string("error in the log: ") + kind, line);
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace monkey
