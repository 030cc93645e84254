/*
 * Each Filter call sorts touches by finger id between the game and the cover, carrying both sets
 * of ids over to the next call.
 */
#include "platform/services/InputGate.h"

namespace platform {

namespace {
bool Lifts(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
}  // namespace

void InputGate::Filter(const InputState& raw, bool covered) {
  touches_.clear();
  if (covered) {
    // Strokes the game was following end where they were.
    for (const auto& [finger, position] : gameFingers_)
      touches_.push_back({finger, position, TouchPhase::Ended});
    // Emptied so that the made-up Ended touches go out once, not on every covered frame.
    gameFingers_.clear();
  }
  for (const Touch& touch : raw.touches) {
    const bool fresh = touch.phase == TouchPhase::Began;
    if (covered) {
      if (Lifts(touch.phase))
        coverFingers_.erase(touch.fingerId);
      else
        coverFingers_.insert(touch.fingerId);
      continue;
    }
    if (coverFingers_.count(touch.fingerId) && !fresh) {
      if (Lifts(touch.phase)) coverFingers_.erase(touch.fingerId);
      continue;
    }
    coverFingers_.erase(touch.fingerId);  // the same finger id down again, on the game this time
    if (Lifts(touch.phase))
      gameFingers_.erase(touch.fingerId);
    else
      gameFingers_[touch.fingerId] = touch.position;
    touches_.push_back(touch);
  }

  // Copied before backHeld_ changes, since backWentDown compares the two.
  backHeldLastFrame_ = backHeld_;
  if (covered && raw.backHeld) backHiddenUntilRelease_ = true;
  if (!raw.backHeld) backHiddenUntilRelease_ = false;
  backHeld_ = raw.backHeld && !covered && !backHiddenUntilRelease_;
}

}  // namespace platform
