/*
 * Maps triggers to clips and advances the one that is playing. SetTrigger starts a clip at time 0,
 * and Update moves the time on and applies the clip until its length is reached.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/services/Time.h"

namespace platform {

void Animator::AddClip(const std::string& trigger, AnimationClip clip) {
  // Sample's search needs ascending times, and the stable sort keeps keys of equal time in the
  // order given.
  for (AnimationTrack& track : clip.tracks)
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  clips_[trigger] = std::make_shared<const AnimationClip>(std::move(clip));
}

void Animator::SetTrigger(const std::string& trigger) {
  ++triggerCounts_[trigger];
  auto it = clips_.find(trigger);
  if (it == clips_.end() || !isActiveAndEnabled()) return;
  const std::shared_ptr<const AnimationClip> clip = it->second;
  playing_ = trigger;
  time_ = 0;
  clip->Apply(*gameObject(), 0);
}

int Animator::TriggerCount(const std::string& trigger) const {
  auto it = triggerCounts_.find(trigger);
  return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::Update() {
  if (playing_.empty()) return;
  auto it = clips_.find(playing_);
  if (it == clips_.end()) {
    playing_.clear();
    return;
  }
  const std::shared_ptr<const AnimationClip> clip = it->second;
  time_ += Time::deltaTime();
  if (time_ >= clip->length) {
    if (clip->loop && clip->length > 0) {
      // Keeps the overshoot so that a loop doesn't drift: at length 2, a time of 2.5 goes on from
      // 0.5.
      time_ = std::fmod(time_, clip->length);
    } else {
      time_ = clip->length;
      // Cleared before the last Apply, so a trigger fired during that call keeps its new clip.
      playing_.clear();
    }
  }
  clip->Apply(*gameObject(), time_);
}

}  // namespace platform
