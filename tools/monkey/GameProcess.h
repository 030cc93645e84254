#pragma once
// One run of the game under test: `dimroll --headless ...` with its standard input and output
// on pipes, so that a tool can send one command, wait for its one answer, and notice a game
// that stops answering, dies, or says more than it was asked. Standard error goes to a file, so
// that the development log and any sanitizer report can be read once the run is over.
#include <sys/types.h>

#include <string>
#include <vector>

namespace monkey {

class GameProcess {
 public:
  GameProcess() = default;
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  ~GameProcess();  // kills a run that is still going

  // Starts argv[0] with the arguments argv[1..]; standard error is written to `stderrPath`.
  bool Start(const std::vector<std::string>& argv, const std::string& stderrPath, std::string& error);

  // Writes `line` and a line break. False when the game no longer reads: it has ended, or it
  // took no input for `timeoutMs`.
  bool Send(const std::string& line, int timeoutMs = 30000);

  enum class ReadResult { Line, End, Timeout };
  // Reads one line of standard output, without its line break, waiting at most `timeoutMs`.
  ReadResult ReadLine(std::string& line, int timeoutMs);

  // Closes the game's standard input and waits up to `timeoutMs` for it to end; a game that
  // does not end is killed. The status is as waitpid gives it; `timedOut` says it was killed.
  int Finish(int timeoutMs, bool& timedOut);

  // SIGKILL now, and reap.
  void Kill();
  // Sends `signal` (a stop: TERM, INT, HUP) without waiting; Finish reaps.
  void Signal(int signal);
  // Ends the game's standard input, as the end of a script does.
  void CloseInput();
  // Stops reading the game's answers, as a reader that goes away does: its writes then fail.
  void CloseOutput();

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int in_ = -1;   // the game's standard input
  int out_ = -1;  // the game's standard output
  std::string buffered_;
  bool outputEnded_ = false;
};

// Milliseconds on a steady clock.
long long NowMs();

}  // namespace monkey
