#pragma once
// The automation protocol: tools and tests drive the game one text command per line and get one
// line of JSON back for each. The headless runner uses it with standard input or a script; the
// window app can use it too, with its own frame and screenshot hooks.
//
// Commands: step [N] · wait S · touch PHASE X Y [ID] · key back down|up · click PATH · get PATH ·
// tree [PATH] · state · store get KEY · store set KEY int|string VALUE · store dump · store status ·
// log ·
// screenshot FILE · quit. A bad command is answered with {"error":"<cause>: <detail>"} and the run
// goes on.
//
// Bounds (platform/backends/protocol/ProtocolLimits.h), each refused at once with an error naming the
// limit: `step` and `wait` run at most ten million frames, `wait` at most a day of game time, and
// a line holds at most 64 KB (a longer one is dropped as it is read, never held whole). Errors
// quote only a short excerpt of what they refuse.
//
// A token that starts with `#` begins a comment, so whole comment lines and trailing notes are
// both fine; the one exception is the VALUE of `store set KEY string VALUE`, which is the rest of
// the line exactly as written (after the single space that ends `string`).
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"
#include "platform/objects/Engine.h"
#include "platform/services/Input.h"

namespace platform {

// Where the protocol's `touch` and `key` commands go: a backend that can take scripted input
// alongside (or instead of) a real device.
class ScriptedInput {
 public:
  virtual ~ScriptedInput() = default;
  // Delivered in the next frame, after the touches queued before it.
  virtual void QueueTouch(const Touch& touch) = 0;
  virtual void SetBackHeld(bool held) = 0;
};

class AutomationProtocol {
 public:
  struct Hooks {
    // Runs one frame. Default: the backend gathers input, the engine runs a frame of the
    // protocol's frame time, the backend presents.
    std::function<void()> runFrame;
    // Arranges for the next presented frame to be written to `path`. Default: the backend's
    // Screenshot.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
    // Set where something else runs the frames (a browser's animation frames): who that is.
    // The commands that drive the clock (step, wait, screenshot, quit) then answer an error
    // saying so, since the protocol can neither run frames nor stop the loop there.
    std::string clockOwner;
    // True once the run has been told to end (a stop signal on the desktop): the commands end
    // there, a long step or wait included, and the game saves as at the end of its input.
    std::function<bool()> stopRequested;
  };

  AutomationProtocol(Engine& engine, Backend& backend, ScriptedInput& input, float frameTime,
                     Hooks hooks = {});

  // Answers one line: the JSON answer without a line break, or nothing for a blank line or a
  // comment.
  std::optional<std::string> Handle(std::string_view line);

  // Reads commands until `quit`, the end of input or a stop, writing and flushing one line per
  // answer, then makes the store's last save. Returns the exit status of the run: 0, or
  // kNotKept when that save failed (the store's Notice says why). A reader of the answers that
  // has gone does not end the run: the commands still act, and the save is still made.
  int Run(std::istream& in, std::ostream& out);

  static constexpr int kNotKept = 1;

  bool quitRequested() const { return quit_; }
  float frameTime() const { return frameTime_; }

 private:
  struct Token {
    std::string_view text;
    std::size_t end;  // offset just past the token in the line
  };

  std::string Dispatch(const std::vector<Token>& tokens);
  // The text of arguments [first, last], inner spacing kept (names may hold spaces).
  std::string Rest(const std::vector<Token>& args, std::size_t first) const;
  std::string Step(const std::vector<Token>& args);
  std::string Wait(const std::vector<Token>& args);
  std::string TouchCommand(const std::vector<Token>& args);
  std::string KeyCommand(const std::vector<Token>& args);
  std::string Click(const std::vector<Token>& args);
  std::string Get(const std::vector<Token>& args);
  std::string Tree(const std::vector<Token>& args);
  std::string State(const std::vector<Token>& args);
  std::string Store(const std::vector<Token>& args);
  std::string LogCommand(const std::vector<Token>& args);
  std::string ScreenshotCommand(const std::vector<Token>& args);
  std::string Quit(const std::vector<Token>& args);

  void RunFrame();
  bool Stopping() const { return hooks_.stopRequested && hooks_.stopRequested(); }
  std::string FrameAnswer() const;

  Engine& engine_;
  Backend& backend_;
  ScriptedInput& input_;
  float frameTime_;
  Hooks hooks_;
  std::string_view line_;  // the line being answered
  bool quit_ = false;
};

}  // namespace platform
