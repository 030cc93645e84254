#pragma once
// A component of an object, for what asks for it every frame: looked up once and kept while the
// tree keeps its shape. A component is added, and an object made or removed, only with a change
// of the shape count, so the answer kept is the one a fresh look would give, null included (a
// component added later is found at the next ask).
#include <cstdint>

#include "platform/objects/GameObject.h"

namespace platform {

template <class T>
class KeptComponent {
 public:
  // The object's first component of kind T, or null; null for no object.
  T* Of(const GameObject* object) {
    const std::uint64_t shape = GameObject::ShapeChanges();
    if (object != object_ || shape != shape_) {
      object_ = object;
      shape_ = shape;
      found_ = object ? object->GetComponent<T>() : nullptr;
    }
    return found_;
  }

 private:
  const GameObject* object_ = nullptr;
  std::uint64_t shape_ = ~std::uint64_t(0);
  T* found_ = nullptr;
};

}  // namespace platform
