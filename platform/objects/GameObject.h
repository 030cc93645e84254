#pragma once
// A named scene object: tag, active flag, parent, ordered children, transform and components.
// The object tree owns its objects: a parent owns its children, a scene owns its roots.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Transform.h"

namespace platform {

class Scene;

class GameObject : public Tracked {
 public:
  GameObject(std::string name, Scene* scene);
  ~GameObject() override;

  std::string name;
  std::string tag;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return children_[i].get(); }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // First direct child with this name, or null.
  GameObject* FindChild(const std::string& childName) const;
  // Re-parents the object (null: a root of its scene). With keepWorld the world placement is
  // kept; otherwise the local values are.
  void SetParent(GameObject* newParent, bool keepWorld = true);
  // Moves the object to place `index` among its parent's children (the last place when `index`
  // is beyond it); a root keeps its place.
  void SetSiblingIndex(std::size_t index);
  // "/Root/Child" path from the scene root, for tools and messages.
  std::string Path() const;

  Scene* scene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (const auto& ch : children_)
      if (T* found = ch->GetComponentInChildren<T>()) return found;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Counts the changes of the tree's shape, in every scene: an object made, moved to another
  // parent or scene, or removed, a component added. What is worked out from the shape alone (the
  // interface's rectangles) holds for as long as the count stays the same.
  static std::uint64_t ShapeChanges() { return shapeChanges_; }
  // Counts every object switched on or off and every component enabled or disabled, in every
  // scene: whether a component is active and enabled can change only with this count or the shape.
  static std::uint64_t ActivityChanges() { return activityChanges_; }

  // Removal bookkeeping, for the engine.
  bool removalPending() const { return removalPending_; }
  void MarkRemovalPending() { removalPending_ = true; }

 private:
  friend class Component;
  friend class Engine;
  friend class Scene;
  void AttachComponent(std::unique_ptr<Component> component);
  std::unique_ptr<GameObject> DetachChild(GameObject* child);
  void SetSceneRecursive(Scene* scene);
  static void ShapeChanged() { ++shapeChanges_; }
  static void ActivityChanged() { ++activityChanges_; }

  static inline std::uint64_t shapeChanges_ = 0;
  static inline std::uint64_t activityChanges_ = 0;

  Transform transform_;
  bool active_ = true;
  bool removalPending_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
