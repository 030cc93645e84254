/*
 * Turns a frame's touches into a tap, an orbit and a zoom, holding every finger in a map by its id
 * from Began until it lifts. Read notes where the view's fingers stood, takes in the new
 * positions, derives the motion from the difference, and only then judges taps and forgets lifted
 * fingers.
 */
#include "Scripts/EditorGestures.h"

#include <vector>

using platform::Touch;
using platform::TouchPhase;

int EditorGestures::fingerCount() const {
  int count = 0;
  for (const auto& [id, finger] : fingers_)
    if (!finger.onControl) ++count;
  return count;
}

GestureFrame EditorGestures::Read(const std::vector<Touch>& touches,
                                  const std::function<bool(glm::vec2)>& overControl) {
  GestureFrame frame;
  // The view's fingers as they stood when the frame began: what this frame's motion is read
  // against.
  std::map<int, glm::vec2> before;
  for (const auto& [id, finger] : fingers_)
    if (!finger.onControl) before[id] = finger.last;

  // Erasing waits until the motion is read, so a finger's last step still counts and can still
  // rule out its tap.
  std::vector<std::pair<int, TouchPhase>> lifted;
  for (const Touch& touch : touches) {
    if (touch.phase == TouchPhase::Began) {
      Finger finger;
      finger.start = finger.last = touch.position;
      finger.onControl = overControl && overControl(touch.position);
      // The new finger is not in the map yet, so a count above 0 means another one is already on
      // the view.
      if (!finger.onControl && fingerCount() > 0) {
        // A second finger on the view: whatever the fingers do now is a gesture, not a tap.
        finger.gestured = true;
        for (auto& [id, other] : fingers_)
          if (!other.onControl) other.gestured = true;
      }
      fingers_[touch.fingerId] = finger;
      continue;
    }
    auto found = fingers_.find(touch.fingerId);
    if (found == fingers_.end()) continue;  // a finger that went down before the editor looked
    found->second.last = touch.position;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
      lifted.emplace_back(touch.fingerId, touch.phase);
  }

  // A finger that began this frame has no entry in `before`, so it moves nothing until the next
  // frame.
  std::vector<std::pair<glm::vec2, glm::vec2>> moved;  // (before, now) of the view's fingers
  for (const auto& [id, at] : before) {
    auto found = fingers_.find(id);
    if (found != fingers_.end()) moved.emplace_back(at, found->second.last);
  }
  if (moved.size() == 1) {
    Finger* only = nullptr;
    for (auto& [id, finger] : fingers_)
      if (before.count(id)) only = &finger;
    // Measured straight from the start: with a slop of 24, 24 pixels still tap and 25 orbit. The
    // mark stays even if the finger returns.
    if (only && !only->gestured && glm::length(only->last - only->start) > tapSlop_) only->gestured = true;
    if (only && only->gestured) frame.orbit = moved[0].second - moved[0].first;
  } else if (moved.size() >= 2) {
    const auto& [a0, a1] = moved[0];
    const auto& [b0, b1] = moved[1];
    // The midpoint orbits and the spread zooms: fingers at x 100 and 200 going to 90 and 230 orbit
    // by 10 and zoom by 1.4. Further fingers are ignored.
    frame.orbit = (a1 + b1) * 0.5f - (a0 + b0) * 0.5f;
    const float spreadBefore = glm::length(b0 - a0), spreadNow = glm::length(b1 - a1);
    // Nearly touching fingers would give a wild ratio or a division by zero, so the zoom stays 1.
    if (spreadBefore > 1 && spreadNow > 1) frame.zoom = spreadNow / spreadBefore;
  }

  for (const auto& [id, phase] : lifted) {
    auto found = fingers_.find(id);
    if (found == fingers_.end()) continue;
    const Finger& finger = found->second;
    if (phase == TouchPhase::Ended && !finger.onControl && !finger.gestured &&
        glm::length(finger.last - finger.start) <= tapSlop_)
      frame.tap = finger.last;
    fingers_.erase(found);
  }
  return frame;
}
