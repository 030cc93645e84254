#pragma once
// The editor's touch language, read from this frame's touches: a finger that goes down and comes
// up without travelling is a tap; one finger dragged, or two fingers moved together, orbit the
// view; two fingers drawn apart or together zoom it. A touch that went down on a control of the
// interface belongs to the control, and a finger that took part in an orbit or a pinch never
// taps.
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <vector>

#include "platform/services/Input.h"

struct GestureFrame {
  std::optional<glm::vec2> tap;  // pixel of a tap that ended this frame
  glm::vec2 orbit{0, 0};         // pixels the view was dragged by
  float zoom = 1;                // the fingers' spread now over before: above 1 pulls in
};

class EditorGestures {
 public:
  // `tapSlop`: pixels a finger may travel and still tap.
  explicit EditorGestures(float tapSlop = 24) : tapSlop_(tapSlop) {}

  void set_tapSlop(float pixels) { tapSlop_ = pixels; }

  // `overControl(pixel)`: whether a finger going down there lands on the interface.
  GestureFrame Read(const std::vector<platform::Touch>& touches,
                    const std::function<bool(glm::vec2)>& overControl);

  // Forget every finger (the view was covered, the scene is leaving).
  void Clear() { fingers_.clear(); }
  int fingerCount() const;

 private:
  struct Finger {
    glm::vec2 start{0, 0}, last{0, 0};
    bool onControl = false;
    bool gestured = false;  // took part in an orbit or a pinch: no tap
  };

  float tapSlop_;
  std::map<int, Finger> fingers_;
};
