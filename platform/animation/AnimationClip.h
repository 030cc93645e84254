#pragma once
// A small keyframed animation as data: tracks that move values of objects below the animated
// object over time (a level-change banner sliding in, a panel fading, a label switched on).
//
// Each track names its target by a path relative to the animated object ("" for the object
// itself, "Banner/Label" for a grandchild; inactive objects are found too, so a track can
// switch them on) and one property. Values between keys are interpolated linearly; before the
// first key the first value holds and after the last key the last. The active flag does not
// interpolate: it takes the value of the last key at or before the time (on when x >= 0.5).
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class GameObject;

enum class AnimatedProperty {
  LocalPosition,     // transform, x y z
  LocalScale,        // transform, x y z
  AnchoredPosition,  // interface rectangle, x y
  Alpha,             // fade group, x
  Active,            // active flag, x
};

struct Keyframe {
  float time = 0;  // seconds from the start of the clip
  glm::vec3 value{0, 0, 0};
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::vector<Keyframe> keys;  // in ascending time

  // The track's value at the time; (0, 0, 0) for a track without keys.
  glm::vec3 Sample(float time) const;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // Puts every track's value at the time onto its target below `root`. Tracks whose target or
  // property holder is missing are skipped.
  void Apply(GameObject& root, float time) const;
};

// The object at a path of child names below `root` ("" is `root` itself), or null.
GameObject* FindRelative(GameObject& root, const std::string& path);

}  // namespace platform
