#include "tools/monkey/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace monkey {

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

GameProcess::~GameProcess() { Kill(); }

bool GameProcess::Start(const std::vector<std::string>& argv, const std::string& stderrPath,
                        std::string& error) {
  if (argv.empty()) {
    error = "no program";
    return false;
  }
  // A game that has ended must show as a failed write, not end the tool that drives it.
  ::signal(SIGPIPE, SIG_IGN);
  int toGame[2], fromGame[2];
  if (::pipe2(toGame, O_CLOEXEC) != 0 || ::pipe2(fromGame, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  const int errFile = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (errFile < 0) {
    error = "can't write " + stderrPath + ": " + std::strerror(errno);
    return false;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a game never outlives the tool that drives it
    ::signal(SIGPIPE, SIG_DFL);          // as a shell would start it, not with the tool's own
    ::dup2(toGame[0], 0);
    ::dup2(fromGame[1], 1);
    ::dup2(errFile, 2);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(toGame[0]);
  ::close(fromGame[1]);
  ::close(errFile);
  pid_ = child;
  in_ = toGame[1];
  ::fcntl(in_, F_SETFL, ::fcntl(in_, F_GETFL) | O_NONBLOCK);  // writes wait in poll, with a timeout
  out_ = fromGame[0];
  buffered_.clear();
  outputEnded_ = false;
  return true;
}

bool GameProcess::Send(const std::string& line, int timeoutMs) {
  if (in_ < 0) return false;
  const std::string data = line + "\n";
  const long long deadline = NowMs() + timeoutMs;
  std::size_t done = 0;
  while (done < data.size()) {
    // A game that no longer reads must not stall the tool: wait for room, but not for ever.
    pollfd p{in_, POLLOUT, 0};
    const long long left = deadline - NowMs();
    if (left <= 0) return false;
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (p.revents & (POLLERR | POLLHUP))) return false;
    const ssize_t n = ::write(in_, data.data() + done, data.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

GameProcess::ReadResult GameProcess::ReadLine(std::string& line, int timeoutMs) {
  const long long deadline = NowMs() + timeoutMs;
  for (;;) {
    if (const std::size_t newline = buffered_.find('\n'); newline != std::string::npos) {
      line = buffered_.substr(0, newline);
      buffered_.erase(0, newline + 1);
      return ReadResult::Line;
    }
    if (outputEnded_ || out_ < 0) {
      if (!buffered_.empty()) {  // a last line without its line break is still something said
        line = std::move(buffered_);
        buffered_.clear();
        return ReadResult::Line;
      }
      return ReadResult::End;
    }
    const long long left = deadline - NowMs();
    if (left <= 0) return ReadResult::Timeout;
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ReadResult::Timeout;
    char chunk[65536];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      outputEnded_ = true;
      continue;
    }
    buffered_.append(chunk, static_cast<std::size_t>(n));
  }
}

void GameProcess::Signal(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

void GameProcess::CloseOutput() {
  if (out_ >= 0) ::close(out_);
  out_ = -1;
  outputEnded_ = true;
}

void GameProcess::CloseInput() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

int GameProcess::Finish(int timeoutMs, bool& timedOut) {
  timedOut = false;
  CloseInput();
  if (pid_ <= 0) return -1;
  const long long deadline = NowMs() + timeoutMs;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (NowMs() >= deadline) {
      timedOut = true;
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    // Keep draining the output, so that a game writing a lot never blocks on a full pipe.
    std::string ignored;
    if (ReadLine(ignored, 20) == ReadResult::End) ::usleep(5000);
  }
  pid_ = -1;
  if (out_ >= 0) ::close(out_);
  out_ = -1;
  return status;
}

void GameProcess::Kill() {
  CloseInput();
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  if (out_ >= 0) ::close(out_);
  out_ = -1;
}

}  // namespace monkey
