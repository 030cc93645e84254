/*
 * Plays a clip's tracks onto objects at one moment in time. Apply finds each track's target by its
 * path, samples the track and writes the value to the matching property. It keeps no state between
 * calls, so any time can be applied in any order. Where two tracks drive the same property of one
 * object, the later track in the list wins.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/objects/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {

glm::vec3 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return glm::vec3(0);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  std::size_t next = 1;
  while (keys[next].time <= time) ++next;  // stops: the last key's time is above `time`
  const Keyframe& a = keys[next - 1];
  const Keyframe& b = keys[next];
  // A switch keeps the earlier key's value up to the next key, because a blend would cross 0.5
  // partway between them.
  if (property == AnimatedProperty::Active) return a.value;
  const float span = b.time - a.time;  // above 0: a.time <= time < b.time
  const float t = (time - a.time) / span;
  // With keys 10 at 1 s and 20 at 3 s, time 1.5 gives t = 0.25 and the value 12.5.
  return a.value * (1 - t) + b.value * t;
}

GameObject* FindRelative(GameObject& root, const std::string& path) {
  GameObject* o = &root;
  std::size_t start = 0;
  while (o && start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // Empty parts are skipped, so "A//B" and "/A/B" lead to the same object as "A/B".
    if (end > start) o = o->FindChild(path.substr(start, end - start));
    start = end + 1;
  }
  return o;
}

void AnimationClip::Apply(GameObject& root, float time) const {
  for (const AnimationTrack& track : tracks) {
    GameObject* target = FindRelative(root, track.path);
    if (!target) continue;
    const glm::vec3 v = track.Sample(time);
    switch (track.property) {
      case AnimatedProperty::LocalPosition:
        target->transform().SetLocalPosition(v);
        break;
      case AnimatedProperty::LocalScale:
        target->transform().SetLocalScale(v);
        break;
      case AnimatedProperty::AnchoredPosition:
        if (auto* rect = target->GetComponent<RectTransform>()) rect->anchoredPosition = glm::vec2(v);
        break;
      case AnimatedProperty::Alpha:
        if (auto* group = target->GetComponent<CanvasGroup>()) group->alpha = v.x;
        break;
      case AnimatedProperty::Active:
        target->SetActive(v.x >= 0.5f);
        break;
    }
  }
}

}  // namespace platform
