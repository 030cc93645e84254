#include "platform/backends/gles/TouchTracker.h"

namespace platform::gles {

TouchTracker::Stroke* TouchTracker::Open(std::int64_t source) {
  for (Stroke& s : strokes_)
    if (s.source == source && !s.lifted && !s.canceled) return &s;
  return nullptr;
}

int TouchTracker::FreeFingerId() const {
  // The lowest id not in use, as phones number fingers: a lone finger is always 0.
  for (int id = 0;; ++id) {
    bool used = false;
    for (const Stroke& s : strokes_) used = used || s.fingerId == id;
    if (!used) return id;
  }
}

void TouchTracker::Press(std::int64_t source, glm::vec2 position) {
  if (Stroke* open = Open(source)) {
    // A press without a release in between (a lost event): take it as a move.
    open->position = position;
    return;
  }
  Stroke s;
  s.source = source;
  s.position = position;
  s.reported = position;
  strokes_.push_back(s);
}

void TouchTracker::Move(std::int64_t source, glm::vec2 position) {
  if (Stroke* open = Open(source)) open->position = position;
}

void TouchTracker::Release(std::int64_t source, glm::vec2 position) {
  if (Stroke* open = Open(source)) {
    open->position = position;
    open->lifted = true;
  }
}

void TouchTracker::CancelAll() {
  for (Stroke& s : strokes_)
    if (!s.lifted) s.canceled = true;
}

void TouchTracker::Emit(std::vector<Touch>& out) {
  std::vector<Stroke> kept;
  std::vector<std::int64_t> servedSources;
  for (Stroke& s : strokes_) {
    bool waiting = false;
    for (std::int64_t served : servedSources) waiting = waiting || served == s.source;
    if (waiting) {
      // An earlier stroke of the same finger is still being reported this frame.
      kept.push_back(s);
      continue;
    }
    servedSources.push_back(s.source);
    if (s.canceled && s.fingerId < 0) continue;  // canceled before the game ever saw it

    Touch t;
    bool finished = false;
    if (s.fingerId < 0) {
      s.fingerId = FreeFingerId();
      t.phase = TouchPhase::Began;
    } else if (s.canceled) {
      t.phase = TouchPhase::Canceled;
      finished = true;
    } else if (s.position != s.reported) {
      t.phase = TouchPhase::Moved;
      s.reported = s.position;
    } else if (s.lifted) {
      t.phase = TouchPhase::Ended;
      finished = true;
    } else {
      t.phase = TouchPhase::Stationary;
    }
    t.fingerId = s.fingerId;
    t.position = s.reported;
    out.push_back(t);
    if (!finished) kept.push_back(s);
  }
  strokes_ = std::move(kept);
}

}  // namespace platform::gles
