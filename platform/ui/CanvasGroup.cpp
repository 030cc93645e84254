/*
 * Answers each query by walking from the object up to its root, with nothing cached, so a changed
 * group or parent shows at the next call.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/objects/GameObject.h"

namespace platform {

namespace {
// Calls `visit` for every enabled group on the object and its ancestors until it returns false.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (const auto& c : o->components())
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled())
        if (!visit(*group)) return;
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Clamped per group, before multiplying: 1.2 above 0.5 gives 0.5, not 0.6.
    alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allows = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Returning the flag ends the walk at the first refusal, so a group further up cannot
    // overwrite it with true.
    allows = g.interactable;
    return allows;
  });
  return allows;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    blocks = g.blocksRaycasts;
    return blocks;
  });
  return blocks;
}

}  // namespace platform
