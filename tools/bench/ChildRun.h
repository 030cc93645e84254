#pragma once
// One benchmarked program run as a process of its own and timed from outside, by the lines it
// prints: each program says {"frame":N,...} on standard output after its first presented frame
// and again after its last, so no clock of its own is trusted. Besides the times, the run reads
// the CPU time the process has used (all its threads) at those two moments, and the same for
// another process that works for it (the X server, which takes every presented frame), and the
// process's peak memory.
#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

struct Launch {
  std::vector<std::string> args;   // args[0] is the program's path
  std::vector<std::string> env;    // NAME=VALUE set for it, over this process's own environment
  std::vector<std::string> unset;  // names taken out of the environment it gets
  pid_t watched = 0;               // another process whose CPU time is read alongside; 0: none
};

struct Run {
  double firstFrame = 0;       // seconds from start to the first presented frame
  double frame = 0;            // seconds per frame between the first and the last report
  double cpuPerFrame = 0;      // the process's CPU seconds per frame over the same frames
  double watchedPerFrame = 0;  // the watched process's CPU seconds per frame over them
  double peakMb = 0;           // peak resident memory, code pages of the program and its libraries included
  double anonPeakMb = 0;       // peak of the anonymous part alone: heap, stacks, buffers (sampled)
  int frames = 0;              // frames between the two reports
  std::string firstReport;     // the line of the first report, for what else the program says there
  bool ok = false;
  std::string error;
};

// Starts the program, waits for it to end, and measures it; standard error goes to /dev/null.
Run TimeFrames(const Launch& launch);

// The CPU time, user and system, that a process has used so far, in seconds; -1 once it is gone.
double CpuSeconds(pid_t pid);

// The anonymous resident memory of a running process, in MB; 0 once it is gone.
double AnonymousMb(pid_t pid);

double Median(std::vector<double> values);

// A program found on the PATH, or empty.
std::string OnPath(const std::string& name);

// The X server of the display this process runs on (from the lock file it keeps with its process
// id), with its process name in `name`; 0 when there is none to be found.
pid_t XServer(std::string& name);

}  // namespace bench
