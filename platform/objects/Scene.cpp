/*
 * Creates objects and passes root objects into and out of the scene that owns them, counting each
 * shape change so that kept component look-ups are renewed.
 */
#include "platform/objects/Scene.h"

#include <algorithm>

#include "platform/objects/GameObject.h"

namespace platform {

Scene::~Scene() { roots_.clear(); }

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(name, this);
  GameObject* raw = owned.get();
  GameObject::ShapeChanged();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    roots_.push_back(std::move(owned));
  }
  return raw;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
  // A former child's kept world placement still includes its old parent, so it is marked stale
  // once the link is cut.
  if (object->parent_) {
    object->parent_ = nullptr;
    object->transform().ParentChanged();
  }
  object->SetSceneRecursive(this);
  roots_.push_back(std::move(object));
  GameObject::ShapeChanged();
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(),
                         [&](const std::unique_ptr<GameObject>& r) { return r.get() == object; });
  // Not a root of this scene: nothing changes hands and no shape change is counted.
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  GameObject::ShapeChanged();
  return owned;
}

}  // namespace platform
