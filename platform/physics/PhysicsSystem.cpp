#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/objects/GameObject.h"

namespace platform {

namespace {

// Tells every component of `self` that it entered contact with `other`. Components may remove
// objects or switch boxes off from inside the call, so everything is held by reference.
void SendEnter(GameObject& self, GameObject& other) {
  Ref<GameObject> selfRef(&self);
  Ref<GameObject> otherRef(&other);
  std::vector<Ref<Component>> components;
  for (const auto& c : self.components()) components.emplace_back(c.get());
  for (const auto& c : components) {
    if (!selfRef || !otherRef) return;
    if (c && c->awakened()) c->OnTriggerEnter(*otherRef);
  }
}

}  // namespace

void PhysicsSystem::Register(BoxCollider& box) {
  for (const auto& b : boxes_)
    if (b.get() == &box) return;
  boxes_.emplace_back(&box);
}

bool PhysicsSystem::WasTouching(const BoxCollider* solid, const BoxCollider* trigger) const {
  for (const auto& c : touching_)
    if (c.solid.get() == solid && c.trigger.get() == trigger) return true;
  return false;
}

void PhysicsSystem::Step() {
  boxes_.erase(std::remove_if(boxes_.begin(), boxes_.end(), [](const Ref<BoxCollider>& b) { return !b; }),
               boxes_.end());

  solids_.clear();
  triggers_.clear();
  for (const auto& ref : boxes_) {
    BoxCollider* box = ref.get();
    if (!box->isActiveAndEnabled()) continue;
    (box->isTrigger ? triggers_ : solids_).push_back({box, {}});
  }
  // Without a trigger volume about (most levels, once their pick-ups are taken) nothing can
  // touch, and no box needs to know where it is.
  if (!triggers_.empty())
    for (auto* list : {&solids_, &triggers_})
      for (Placed& p : *list) p.bounds = p.box->WorldBounds();

  std::vector<Contact> now;
  std::vector<Contact> entering;
  for (const Placed& s : solids_)
    for (const Placed& t : triggers_) {
      if (s.box->gameObject() == t.box->gameObject()) continue;
      if (!s.bounds.Overlaps(t.bounds, kContactEpsilon)) continue;
      Contact contact{Ref<BoxCollider>(s.box), Ref<BoxCollider>(t.box)};
      if (!WasTouching(s.box, t.box)) entering.push_back(contact);
      now.push_back(contact);
    }
  touching_ = std::move(now);

  for (const Contact& c : entering) {
    // An earlier entry's handler may have removed or switched off either box.
    if (!c.solid || !c.trigger || !c.solid->isActiveAndEnabled() || !c.trigger->isActiveAndEnabled())
      continue;
    GameObject* solidObject = c.solid->gameObject();
    GameObject* triggerObject = c.trigger->gameObject();
    Ref<GameObject> triggerRef(triggerObject);
    SendEnter(*solidObject, *triggerObject);
    if (triggerRef && c.solid) SendEnter(*triggerObject, *solidObject);
  }
}

void PhysicsSystem::BeforeUpdates(Engine&) { Step(); }

void PhysicsSystem::SceneSwapped(Engine&) {
  boxes_.erase(std::remove_if(boxes_.begin(), boxes_.end(), [](const Ref<BoxCollider>& b) { return !b; }),
               boxes_.end());
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                 [](const Contact& c) { return !c.solid || !c.trigger; }),
                  touching_.end());
}

}  // namespace platform
