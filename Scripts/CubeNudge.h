#pragma once
// What a stroke the level refuses does: a soft bump, and the cube's drawn body nudged a little
// towards where it was sent and back. Only the skin the cube wears moves; the cube itself (its
// place, turn and scale, which the rules own) never does.
//
// The move decision tells it of every answer it gives. A refusal counts once the next decision
// has not taken the stroke either (refused it again, or the finger has gone): the flags a roll's
// end clears are scanned again in between, so a stroke that lands in the frame a roll ends, and
// moves the cube a frame later, is not taken for a refused one.
#include <glm/glm.hpp>
#include <string>

#include "platform/objects/Component.h"

class CubeNudge : public platform::Component {
 public:
  static constexpr float kDistance = 0.09f;  // world units, at the furthest
  static constexpr float kSeconds = 0.2f;

  // The decision on stroke number `stroke` (SwipeDetection::strokes), the word being `word`: a
  // move started, or none.
  void Decided(bool moved, const std::string& word, int stroke);
  // The bump and the nudge towards `direction`.
  void Nudge(glm::vec3 direction);
  bool nudging() const { return nudging_; }
  // How many strokes have been bumped (for tests and tools).
  int bumps() const { return bumps_; }

 private:
  platform::Routine NudgeBody(glm::vec3 direction);
  int answered_ = -1;  // the last stroke answered (moved, or bumped)
  int pending_ = -1;   // a stroke refused once, waiting for the next decision
  glm::vec3 pendingDirection_{0, 0, 0};
  bool nudging_ = false;
  int bumps_ = 0;
};
