#pragma once
// Weak references to engine objects. Components keep references to scene objects and to other
// components; the object tree owns them, so a reference must turn into "none" the moment its
// target is removed, exactly like a destroyed object compares to null in game code.
#include <cassert>
#include <cstddef>
#include <memory>

namespace platform {

// Base of everything a Ref can point at. The token dies with the object.
class Tracked {
 public:
  Tracked() : token_(std::make_shared<char>(0)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;

  std::weak_ptr<char> LifeToken() const { return token_; }

 protected:
  // Called first thing in removal, so references turn into none before teardown callbacks run.
  void KillToken() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) token_ = target->LifeToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const {
    T* target = get();
    assert(target && "dereferencing a reference to a removed object");
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace platform
