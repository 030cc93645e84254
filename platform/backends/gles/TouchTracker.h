#pragma once
// Turns the window's finger and mouse events into the game's touches: one touch per finger per
// frame, as a phone reports them. Events arrive in bursts between frames; a swipe that starts,
// moves and lifts within one frame must still show the game a Began, then a Moved, then an
// Ended, because swipes are read from Moved touches; and a quick second tap of the same finger
// waits for the first to end instead of being lost. Free of SDL so it can be tested alone.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/services/Input.h"

namespace platform::gles {

class TouchTracker {
 public:
  // `source` is the window system's name for the finger (any 64-bit value); positions are the
  // engine's screen pixels, y up.
  void Press(std::int64_t source, glm::vec2 position);
  void Move(std::int64_t source, glm::vec2 position);
  void Release(std::int64_t source, glm::vec2 position);
  // The window lost focus or the system took the touch away: every finger ends as canceled.
  void CancelAll();

  // Appends this frame's touches, one per finger, in the order the fingers went down.
  void Emit(std::vector<Touch>& out);

  bool empty() const { return strokes_.empty(); }

 private:
  // One press-to-release of one finger.
  struct Stroke {
    std::int64_t source = 0;
    int fingerId = -1;          // given when the game first sees the stroke
    glm::vec2 position{0, 0};   // latest known
    glm::vec2 reported{0, 0};   // what the game was last told
    bool lifted = false;
    bool canceled = false;
  };
  Stroke* Open(std::int64_t source);
  int FreeFingerId() const;

  std::vector<Stroke> strokes_;
};

}  // namespace platform::gles
