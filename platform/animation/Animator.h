#pragma once
// An animation controller fired by named triggers: SetTrigger("start") plays the clip mapped to
// "start" from its beginning, replacing whatever clip was playing. The clip's first values are
// put on at once, so that the very frame of the trigger shows them; it then advances by the
// frame time in the animator's per-frame step and ends on its exact last values.
//
// A trigger fired while the animator is switched off or its object is inactive is counted but
// plays nothing. A trigger with no clip is only counted.
#include <map>
#include <memory>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/objects/Component.h"

namespace platform {

class Animator : public Component {
 public:
  // Maps the trigger to the clip (replacing an earlier one). Keys are sorted by time here.
  void AddClip(const std::string& trigger, AnimationClip clip);
  bool HasClip(const std::string& trigger) const { return clips_.count(trigger) > 0; }

  void SetTrigger(const std::string& trigger);
  // How often the trigger has been fired.
  int TriggerCount(const std::string& trigger) const;

  bool IsPlaying() const { return !playing_.empty(); }
  // The trigger whose clip is playing, or "".
  const std::string& playingTrigger() const { return playing_; }
  float playTime() const { return time_; }

  void Update() override;

 private:
  // Held through shared pointers so that a clip being applied survives an AddClip made by a
  // component that the clip itself switches on.
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
  std::map<std::string, int> triggerCounts_;
  std::string playing_;
  float time_ = 0;
};

}  // namespace platform
