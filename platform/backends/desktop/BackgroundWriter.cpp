/*
 * Hands one file replace at a time to a worker thread and passes its outcome back. Start fills
 * `job_`, Run empties it, writes and sets `outcome_`, and Done or Finish takes the outcome and
 * clears `busy_`. The mutex guards this shared state, and one condition variable wakes both sides.
 */
#include "platform/backends/desktop/BackgroundWriter.h"

#include <signal.h>

#include "platform/backends/desktop/SafeFiles.h"

namespace platform::desktop {

BackgroundWriter::~BackgroundWriter() {
  {
    std::unique_lock lock(mutex_);
    // Set under the lock so that the worker can't test the flag, miss the change and then sleep
    // through the notify.
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::Start(std::string path, std::string data) {
  std::unique_lock lock(mutex_);
  // Waits for the earlier write to end, not for its outcome to be taken; an outcome still waiting
  // is dropped below.
  changed_.wait(lock, [this] { return !job_ && (!busy_ || outcome_); });
  job_.emplace(std::move(path), std::move(data));
  busy_ = true;
  outcome_.reset();
  if (!thread_.joinable()) {
    // The game's stop signals (INT, TERM, HUP) go to the thread that runs the frames, which
    // saves and quits; this one only writes.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    sigset_t before;
    // A new thread inherits its creator's signal mask, so the signals are blocked just around its
    // creation.
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    thread_ = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  lock.unlock();
  changed_.notify_all();
}

std::optional<FileResult> BackgroundWriter::Done() {
  std::unique_lock lock(mutex_);
  if (!busy_ || !outcome_) return std::nullopt;
  busy_ = false;
  std::optional<FileResult> done = std::move(outcome_);
  outcome_.reset();
  return done;
}

std::optional<FileResult> BackgroundWriter::Finish() {
  std::unique_lock lock(mutex_);
  if (!busy_) return std::nullopt;
  changed_.wait(lock, [this] { return outcome_.has_value(); });
  busy_ = false;
  std::optional<FileResult> done = std::move(outcome_);
  outcome_.reset();
  return done;
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return job_ || stopping_; });
    if (!job_) return;  // stopping, and nothing left to write
    auto [path, data] = std::move(*job_);
    job_.reset();
    // The lock is released for the write, so Done can return at once while the disk is busy.
    lock.unlock();
    FileResult result = ReplaceFile(path, data);
    lock.lock();
    outcome_ = std::move(result);
    changed_.notify_all();
  }
}

}  // namespace platform::desktop
