/*
 * Keeps the object tree consistent while objects are switched, moved, reordered and destroyed. A
 * parent or a scene holds each attached object by unique pointer, so a move takes the object from
 * its old owner before handing it to the new one. Moves, reorders, attachments and destruction
 * raise the shared shape count, by which results worked out earlier are known to be stale.
 */
#include "platform/objects/GameObject.h"

#include <algorithm>

#include "platform/objects/Engine.h"
#include "platform/objects/Scene.h"

namespace platform {

GameObject::GameObject(std::string objectName, Scene* scene)
    : name(std::move(objectName)), transform_(*this), scene_(scene) {}

GameObject::~GameObject() {
  // References die first, so that nothing reaches a half-destroyed object.
  KillToken();
  ShapeChanged();
  // Component destructors run while the children and this object's own members still exist.
  components_.clear();
  children_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  // Setting the same value again must not raise the activity count, or the engine would rebuild
  // its list of running components for nothing.
  if (active_ == active) return;
  active_ = active;
  ActivityChanged();
  // The flag is already set here because activeInHierarchy reads it. Under an inactive ancestor
  // nothing is reported, and switching off only raises the count.
  if (active && activeInHierarchy() && Engine::HasCurrent()) Engine::Current().ObjectActivated(*this);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
  for (const auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

std::string GameObject::Path() const {
  std::string path;
  // Climbs from the object to its root, so each name goes in front: "/Child" becomes
  // "/Root/Child".
  for (const GameObject* o = this; o; o = o->parent_) path = "/" + o->name + path;
  return path;
}

// Passes ownership to the caller, who must store the result or the child is destroyed with it.
// Null means it was not a direct child, and nothing has changed.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::unique_ptr<GameObject>& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  children_.erase(it);
  ShapeChanged();
  owned->parent_ = nullptr;
  owned->transform_.ParentChanged();
  return owned;
}

void GameObject::SetSiblingIndex(std::size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const std::unique_ptr<GameObject>& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  // The index counts places after the object has been taken out: in A, B, C, moving A to 1 gives
  // B, A, C, and moving it to 9 is cut to 2, the end.
  const auto at = static_cast<std::ptrdiff_t>(std::min(index, siblings.size()));
  siblings.insert(siblings.begin() + at, std::move(self));
  ShapeChanged();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle

  // World values depend on the parent chain, so they are read before the object is detached.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();

  std::unique_ptr<GameObject> self =
      parent_ ? parent_->DetachChild(this) : (scene_ ? scene_->DetachRoot(this) : nullptr);
  if (!self) return;
  const bool wasActive = activeInHierarchy();

  if (newParent) {
    parent_ = newParent;
    SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else {
    Scene* target = scene_;
    target->AdoptRoot(std::move(self));
  }
  ShapeChanged();
  transform_.ParentChanged();

  if (keepWorld) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    // The local scale is the world scale divided by the parent's: 3 under a parent of 2 gives 1.5.
    // An axis where the parent's scale is zero keeps the world value, which avoids a division by
    // zero.
    const glm::vec3 ps = newParent ? newParent->transform_.lossyScale() : glm::vec3(1);
    transform_.SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
  }
  if (!wasActive && activeInHierarchy() && Engine::HasCurrent())
    Engine::Current().ObjectActivated(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  // The owner is set and the component listed before the engine hears of it, so the engine's hook
  // finds it fully attached.
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  ShapeChanged();
  if (Engine::HasCurrent()) Engine::Current().ComponentAttached(ref);
}

}  // namespace platform
