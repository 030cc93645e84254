#include "platform/objects/Coroutine.h"

namespace platform {

namespace {
// Seconds waits end when the clock reaches their end time; a little slack absorbs the rounding
// of summed frame times, so a 1 s wait at 60 frames per second ends after exactly 60 frames.
constexpr double kWaitSlack = 1e-6;

bool WaitOver(const Routine::promise_type& p, const RoutineClock& clock) {
  if (p.waitFrame >= clock.frame) return false;  // never in the frame in which the wait began
  switch (p.waitKind) {
    case WaitKind::None:
    case WaitKind::Frame:
      return true;
    case WaitKind::Seconds:
      return clock.time + kWaitSlack >= p.waitUntil;
  }
  return true;
}
}  // namespace

void RoutineScheduler::Start(Routine routine, std::weak_ptr<char> owner) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  h.resume();
  if (h.done()) {
    h.destroy();
    return;
  }
  entries_.push_back({h, std::move(owner)});
}

void RoutineScheduler::ResumeReady(const RoutineClock& clock) {
  // Sequences started while we resume are appended; they began waiting in this frame and so are
  // not ready, but indexing keeps the loop valid while the vector grows.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].owner.expired()) continue;
    Routine::Handle h = entries_[i].handle;
    if (!h || h.done() || !WaitOver(h.promise(), clock)) continue;
    h.resume();
  }
  DropOrphans();
}

void RoutineScheduler::DropOrphans() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.owner.expired() || e.handle.done()) {
      e.handle.destroy();
      continue;
    }
    // Moved, and only when something before it went: copying the owner's token is two atomic
    // counts, for every sequence, twice a frame.
    if (kept != i) entries_[kept] = std::move(e);
    ++kept;
  }
  entries_.resize(kept);
}

void RoutineScheduler::Clear() {
  // Destroying a frame can run destructors that start nothing; still, take the list first.
  std::vector<Entry> all;
  all.swap(entries_);
  for (Entry& e : all) e.handle.destroy();
}

}  // namespace platform
