#pragma once
// What must hold whatever a player does, checked on every answer of a monkey session:
//
// - every command is answered by exactly one line holding one JSON object, of the shape its
//   command gives (a frame count that advances by exactly the frames a `step` asked for);
// - in the 3D view, a cube at rest stands on whole cells;
// - the level index stays within the game's levels;
// - the saved values the game knows have the kinds and ranges the game gives them;
// - no error line in the development log, no sanitizer report, exit status 0.
//
// A failure carries a `kind` that stays the same however the run that shows it is cut down,
// so that the shrinker can tell "the same failure" from another one.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace monkey {

struct Failure {
  std::string kind;    // stable: what broke ("cube off the grid", "exit status", ...)
  std::string detail;  // this occurrence: values, lines
};

// What a command is allowed to answer. Commands that name objects may meet an error (the object
// may be gone); commands the monkey makes malformed on purpose must meet one.
enum class Expect { Normal, MayRefuse, MustRefuse };

class Checker {
 public:
  static constexpr int kLevelCount = 30;

  // The answer of one command (no line break).
  std::optional<Failure> Answer(const std::string& command, Expect expect, const std::string& answer);
  // The command got no answer: the game ended, or said nothing within the time allowed.
  static Failure NoAnswer(const std::string& command, bool ended);
  // The run's end: waitpid status, whether it had to be killed, everything on standard error,
  // and anything the game wrote on standard output after its last answer.
  static std::optional<Failure> End(int status, bool killed, const std::string& errorText,
                                    const std::vector<std::string>& extraOutput);
  // A development-log line that reports something going wrong, or nullptr.
  static const char* ErrorLineKind(const std::string& line);
  // A sanitizer's report in standard error, or nullptr.
  static const char* SanitizerReport(const std::string& errorText);

  // How often the cube was found at rest in the 3D view and its cell checked.
  long long restChecks() const { return restChecks_; }

 private:
  std::optional<Failure> CheckState(const nlohmann::json& state);
  std::optional<Failure> CheckStore(const nlohmann::json& values);
  std::optional<Failure> CheckLog(const nlohmann::json& lines);

  long long frame_ = -1;  // the frame count of the last answer that gave one; -1: none yet
  // The rest test compares two `state` answers one quiet frame apart.
  nlohmann::json lastState_;
  long long lastStateFrame_ = -1;
  bool inputSinceState_ = true;
  long long restChecks_ = 0;
};

}  // namespace monkey
