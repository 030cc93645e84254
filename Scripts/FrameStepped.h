#pragma once
// The frame-stepped interpolation that the menus' fades and the menu camera's zoom share: each
// frame, while the elapsed time is below the duration, the value start + (end - start) * t is
// applied, t being the elapsed fraction; then the frame time is added and the sequence waits a
// frame. The end value itself is never applied, so a fade ends one frame short of it, which the
// transitions are timed around (the scene is replaced or the object removed right after).
//
// `apply` returns false when what it fades is gone (its scene was replaced under a sequence that
// runs on the navigation bar); the fade then ends without touching anything. `done` runs after
// the last step of a fade that was not cut short.
#include <algorithm>

#include "platform/objects/Coroutine.h"
#include "platform/services/Time.h"

struct NothingAfterwards {
  void operator()() const {}
};

template <class Apply, class Done = NothingAfterwards>
platform::Routine FrameStepped(float start, float end, float duration, Apply apply, Done done = {}) {
  float elapsed = 0;
  while (elapsed < duration) {
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    if (!apply(start + (end - start) * t)) co_return;
    elapsed += platform::Time::deltaTime();
    co_await platform::WaitFrame();
  }
  done();
}
