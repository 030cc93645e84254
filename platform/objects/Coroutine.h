#pragma once
// Timed sequences: C++20 coroutines that run across frames.
//
//   Routine FadeIn() { for (...) { ...; co_await WaitFrame(); } co_await WaitSeconds(1); }
//   StartCoroutine(FadeIn());
//
// The first step runs inside StartCoroutine. A sequence waits one frame or a number of seconds of
// game time and resumes in the first frame in which its wait is over, after every per-frame step
// of that frame. It ends with the component (and so the object) that started it and is never
// cancelled otherwise.
//
// This is the only header that names the coroutine library, so that a toolchain that has only
// <experimental/coroutine> (clang 14 with libc++) builds too.
#if __has_include(<coroutine>) && (!defined(__clang__) || defined(__cpp_impl_coroutine))
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
#if defined(__clang__)
// clang 14 with libc++ (emscripten's) has coroutines only here and warns at every coroutine
// body that they are moving to <coroutine>, which the branch above takes where it exists. The
// warning is silenced for the rest of each file that includes this header, on this branch only.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace platform::coro
#endif

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace platform {

enum class WaitKind { None, Frame, Seconds };

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double waitUntil = 0;        // game time at which a seconds wait is over
    std::uint64_t waitFrame = 0; // frame in which the wait began

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the coroutine over to whoever runs it.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_ = nullptr;
};

// The clock that waits are measured against; the engine keeps it.
struct RoutineClock {
  std::uint64_t frame = 0;
  double time = 0;
};
const RoutineClock& CurrentRoutineClock();

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::Frame;
    h.promise().waitFrame = CurrentRoutineClock().frame;
  }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    const RoutineClock& clock = CurrentRoutineClock();
    h.promise().waitKind = WaitKind::Seconds;
    h.promise().waitFrame = clock.frame;
    h.promise().waitUntil = clock.time + seconds;
  }
  void await_resume() const noexcept {}
};

// Runs the sequences of one engine. Each sequence is tied to the life token of its owner.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler() { Clear(); }

  // Runs the first step at once; keeps the sequence if it waits.
  void Start(Routine routine, std::weak_ptr<char> owner);
  // Resumes every sequence whose wait is over in this frame; drops those whose owner is gone.
  void ResumeReady(const RoutineClock& clock);
  // Drops sequences whose owner is gone without resuming them.
  void DropOrphans();
  void Clear();
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Routine::Handle handle;
    std::weak_ptr<char> owner;
  };
  std::vector<Entry> entries_;
};

}  // namespace platform
