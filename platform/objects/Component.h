#pragma once
// Base of every scene component, the game's and the platform's own (renderers, labels, ...).
//
// Lifecycle, driven by the engine:
//   Awake()    the creation step: when the component exists on an active object of a live scene
//              (at once for objects made during play; after the build for loaded scenes);
//   Start()    before the component's first frame, in the start step of the next frame;
//   Update()   the per-frame step, while enabled on an object active in the hierarchy;
//   OnDestroy() the removal step, when the object (or the component) is removed;
//   OnTriggerEnter(other) when this object's box volume enters another's trigger volume, or
//              another box enters this object's trigger volume.
#include <functional>
#include <map>
#include <string>

#include "platform/objects/Coroutine.h"
#include "platform/objects/Ref.h"

namespace platform {

class GameObject;
class Transform;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void Start() {}
  // A kind with no per-frame step keeps this one, which tells the engine so: it is not called
  // again, so that pieces which only show (blocks, labels) cost the frame nothing.
  virtual void Update() { hasPerFrameStep_ = false; }
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(GameObject& /*other*/) {}

  // Starts a timed sequence owned by this component; its first step runs now.
  void StartCoroutine(Routine routine);

  // Operations callable by name: button bindings in scene data and repeating timed calls.
  void RegisterOperation(const std::string& name, std::function<void()> operation);
  bool HasOperation(const std::string& name) const { return operations_.count(name) > 0; }
  void Invoke(const std::string& name);
  // Calls the named operation `delay` seconds from now and then every `rate` seconds, for as long
  // as the component exists. An unknown name is logged and nothing is scheduled.
  void InvokeRepeating(const std::string& name, float delay, float rate);

  // Engine bookkeeping.
  bool awakened() const { return awakened_; }
  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool hasPerFrameStep_ = true;  // until the engine learns otherwise
  std::map<std::string, std::function<void()>> operations_;
};

}  // namespace platform
