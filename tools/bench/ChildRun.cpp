/*
 * Runs a program as a child process on Linux and measures it from outside, through a pipe on its
 * standard output and the files under /proc. TimeFrames drives the rest: it merges the
 * environment, spawns the child, takes a mark of clock and CPU time at each report line, then
 * reaps the child and divides the differences between the first and last marks by the frames
 * between them. The remaining functions stand apart and help a caller choose a program, find the X
 * server to watch, or condense several runs into one figure.
 */
#include "tools/bench/ChildRun.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// The frame number of a report line, or -1 when the line is no report.
int FrameOf(const std::string& line) {
  // The offset 8 is the length of the searched key with its quotes and colon, so {"frame":600}
  // gives 600.
  const std::size_t at = line.find("\"frame\":");
  if (at == std::string::npos) return -1;
  return std::atoi(line.c_str() + at + 8);
}

// The launch's own entries go in first, then each inherited one that is neither replaced nor
// unset. The unset names filter only inherited entries, so a name in both lists keeps the launch's
// value.
std::vector<std::string> Environment(const Launch& launch) {
  std::vector<std::string> env = launch.env;
  // Requiring '=' right after the name keeps a name such as SDL from matching
  // SDL_AUDIODRIVER=dummy.
  auto named = [](const std::string& entry, const std::string& name) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
  };
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const bool replaced = std::any_of(launch.env.begin(), launch.env.end(), [&](const std::string& mine) {
      return named(entry, mine.substr(0, mine.find('=')));
    });
    const bool removed = std::any_of(launch.unset.begin(), launch.unset.end(),
                                     [&](const std::string& n) { return named(entry, n); });
    if (!replaced && !removed) env.push_back(entry);
  }
  return env;
}

// Where a report was heard: when, and how much CPU the process and the watched one had used.
struct Mark {
  Clock::time_point when;
  int frame = 0;
  double cpu = 0;
  double watched = 0;
};

}  // namespace

// The search for the bracket runs from the end because the process name may itself contain one.
// With 100 ticks a second, 250 user and 50 system ticks give 3 seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(file, stat)) return -1;
  // The name in brackets may hold spaces; the fields after it start with the state (field 3),
  // and user and system time are fields 14 and 15, in clock ticks.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) user = std::strtoull(field.c_str(), nullptr, 10);
    if (number == 15) system = std::strtoull(field.c_str(), nullptr, 10);
  }
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// The kernel gives this figure in kB, so 2048 becomes 2 MB.
double AnonymousMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("RssAnon:", 0) == 0) return std::atof(line.c_str() + 8) / 1024.0;
  return 0;
}

Run TimeFrames(const Launch& launch) {
  Run run;
  if (launch.args.empty()) {
    run.error = "nothing to run";
    return run;
  }
  int out[2];
  if (pipe(out) != 0) {
    run.error = "no pipe";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child performs these actions in the order they were added.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = launch.args;
  std::vector<char*> argv;
  // argv and envp only point into the strings of args and env, so both vectors must stay alive and
  // unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = Environment(launch);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Taken before the spawn, so the first frame's time includes creating the process.
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  // The parent must drop its copy of the write end, or read would never see the end of the output.
  close(out[1]);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    close(out[0]);
    run.error = "cannot start " + launch.args[0] + ": " + std::strerror(spawned);
    return run;
  }
  // The clock is read first, so the time spent reading /proc does not delay the mark.
  auto mark = [&](int frame) {
    return Mark{Clock::now(), frame, CpuSeconds(pid), launch.watched ? CpuSeconds(launch.watched) : 0};
  };
  std::vector<Mark> reports;
  std::string text, line;
  char buffer[4096];
  // The kernel keeps only the peak of all resident memory; the anonymous part's peak is sampled,
  // every 10 ms once the first frame is on screen (so as not to slow the start that is timed),
  // when memory only grows as the program settles.
  pollfd wait{out[0], POLLIN, 0};
  for (;;) {
    const int ready = poll(&wait, 1, reports.empty() ? -1 : 10);
    if (!reports.empty()) run.anonPeakMb = std::max(run.anonPeakMb, AnonymousMb(pid));
    if (ready < 0) break;
    if (ready == 0) continue;
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    // One read may hold several lines or part of one; line carries an unfinished piece over to the
    // next read.
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] != '\n') {
        line += buffer[i];
        continue;
      }
      if (const int frame = FrameOf(line); frame >= 0) {
        reports.push_back(mark(frame));
        if (reports.size() == 1) run.firstReport = line;
      }
      if (text.size() < 400) text += line + " | ";
      line.clear();
    }
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  // Reaping waits until the output has ended, since the child's /proc entry must still exist when
  // the last report is marked.
  wait4(pid, &status, 0, &usage);
  if (reports.size() < 2 || reports.back().frame <= reports.front().frame || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    run.error = launch.args[0] + " did not run its frames: " + text.substr(0, 300);
    return run;
  }
  const Mark& first = reports.front();
  const Mark& last = reports.back();
  // Reports of frames 1 and 600 give 599 frames, as the first mark comes after frame 1 was shown.
  run.frames = last.frame - first.frame;
  run.firstFrame = std::chrono::duration<double>(first.when - start).count();
  run.frame = std::chrono::duration<double>(last.when - first.when).count() / run.frames;
  // A process that is gone by the last report (it should still be there, unreaped) is charged
  // with all it used, start-up included.
  const double lastCpu = last.cpu >= 0 ? last.cpu
                                       : double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                                             double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.cpuPerFrame = (lastCpu - std::max(first.cpu, 0.0)) / run.frames;
  run.watchedPerFrame = launch.watched ? (last.watched - first.watched) / run.frames : 0;
  run.peakMb = double(usage.ru_maxrss) / 1024.0;
  run.ok = true;
  return run;
}

// The vector is a copy, so sorting leaves the caller's order alone. An even count averages the
// middle two: 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  // The last entry has no colon, so its end is clipped to the string's length and the next start
  // lies past it, ending the loop. Empty entries are skipped: /a::/b tries only /a and /b.
  for (std::size_t from = 0; from <= dirs.size();) {
    const std::size_t to = std::min(dirs.find(':', from), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(from, to - from)) / name;
    if (to > from && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    from = to + 1;
  }
  return "";
}

// Only a local display counts: :1.0 leads to /tmp/.X1-lock, while host:0 gives 0. Failing to read
// the process's name also gives 0, which covers a lock file left by a server that has gone.
pid_t XServer(std::string& name) {
  const char* display = std::getenv("DISPLAY");
  if (!display || display[0] != ':') return 0;
  std::ifstream lock("/tmp/.X" + std::to_string(std::atoi(display + 1)) + "-lock");
  long pid = 0;
  if (!(lock >> pid) || pid <= 0) return 0;
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  if (!std::getline(comm, name)) return 0;
  return pid_t(pid);
}

}  // namespace bench
