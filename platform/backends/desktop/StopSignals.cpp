/*
 * Stores the number of the first stop signal for polling, then re-raises it under the default
 * action when asked.
 */
#include "platform/backends/desktop/StopSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace platform::desktop {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void NoteStop(int signal) {
  // Only the first signal is kept: SIGINT followed by SIGTERM leaves SIGINT stored.
  if (received == 0) received = signal;
}

}  // namespace

void HandleStopSignals() {
  struct sigaction stop {};
  stop.sa_handler = NoteStop;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = 0;  // no SA_RESTART: a read waiting for the next command returns
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &stop, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

int StopSignal() { return received; }

void EndByStopSignal() {
  const int signal = received;
  if (signal == 0) return;
  // NoteStop is still installed, so without SIG_DFL the raise would merely call it and return.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signal, &byDefault, nullptr);
  ::raise(signal);
}

}  // namespace platform::desktop
