#pragma once
// What the game's own code is allowed to see of this frame's input. While something covers the
// whole screen (an advert), touches and the back key belong to it alone: the game sees no
// touches and the back key released, so no stroke rolls the cube and no screen behind reacts to
// back. The covering interface still gets every touch through the interface system.
//
// A finger belongs to whoever had the screen when it went down: strokes under way when a cover
// goes up end there for the game (the game is told the finger lifted where it last was), and a
// finger that went down on the cover stays hidden from the game until it lifts, even after the
// cover is gone. The back key, once held under a cover, stays released for the game until it is
// let go.
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <vector>

#include "platform/services/Input.h"

namespace platform {

class InputGate {
 public:
  // Works out this frame's view for the game from what the backend gathered.
  void Filter(const InputState& raw, bool covered);

  const std::vector<Touch>& touches() const { return touches_; }
  bool backHeld() const { return backHeld_; }
  bool backWentDown() const { return backHeld_ && !backHeldLastFrame_; }

 private:
  std::vector<Touch> touches_;
  std::map<int, glm::vec2> gameFingers_;  // down for the game, at their last position
  std::set<int> coverFingers_;            // went down while covered, not yet lifted
  bool backHeld_ = false;
  bool backHeldLastFrame_ = false;
  bool backHiddenUntilRelease_ = false;
};

}  // namespace platform
