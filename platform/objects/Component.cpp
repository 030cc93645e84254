/*
 * Switches a component on and off and runs its named operations, at once or on a timer. Timed
 * calls are sequences on the current engine's scheduler. Each turn looks the name up again, so
 * registering it anew changes later calls.
 */
#include "platform/objects/Component.h"

#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"

namespace platform {

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ != enabled) GameObject::ActivityChanged();
  enabled_ = enabled;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::StartCoroutine(Routine routine) {
  Engine::Current().routines().Start(std::move(routine), LifeToken());
}

void Component::RegisterOperation(const std::string& name, std::function<void()> operation) {
  operations_[name] = std::move(operation);
}

void Component::Invoke(const std::string& name) {
  auto it = operations_.find(name);
  if (it == operations_.end()) {
    Debug::Log("no operation named " + name);
    return;
  }
  it->second();
}

namespace {
// The raw `self` holds because the scheduler no longer resumes a sequence whose owner's life token
// has expired.
Routine RepeatCall(Component* self, std::string name, float delay, float rate) {
  co_await WaitSeconds(delay);
  for (;;) {
    self->Invoke(name);
    // Counted from the frame of the call, so lateness adds up: with 0.1 s frames, a rate of 0.25
    // calls every 0.3 s.
    co_await WaitSeconds(rate);
  }
}
}  // namespace

void Component::InvokeRepeating(const std::string& name, float delay, float rate) {
  if (!HasOperation(name)) {
    Debug::Log("no operation named " + name);
    return;
  }
  StartCoroutine(RepeatCall(this, name, delay, rate));
}

}  // namespace platform
