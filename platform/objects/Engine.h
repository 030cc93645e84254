#pragma once
// The engine: the object tree and the lifecycle of its components, run frame by frame, on top of
// its services (EngineServices.h) and its scenes (SceneLoader.h).
//
// One frame (Frame), in this order:
//   1. the backend has gathered this frame's touches and keys; time advances; systems and the
//      callbacks queued for the game thread (adverts) are run at the start of the frame;
//   2. components created since the last frame run their start step (and components those
//      start-ups create, in the same step);
//   3. systems handle input (button taps) and contacts, then every enabled component of an
//      active object runs its per-frame step;
//   4. timed sequences whose wait is over resume; then systems run their late step (camera rig);
//   5. end-of-frame removals; a pending scene load swaps scenes and the new scene's start-ups run,
//      so that it is first drawn as they leave it; the settings store saves what changed (on
//      another thread where the backend can);
//   6. the backend draws and presents.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/EngineServices.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneLoader.h"
#include "platform/objects/Template.h"

namespace platform {

// The services (time, input, log, store, random numbers, systems, links, sounds) are those of
// EngineServices; scene loading is the SceneLoader's, reached through the calls below.
class Engine : public EngineServices {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that game code reaches through the static facades (Time, Input, Debug, ...).
  static Engine& Current();
  static bool HasCurrent();

  // --- scenes -------------------------------------------------------------------------------
  SceneRegistry& scenes() { return loader_.registry(); }
  Scene* activeScene() const { return loader_.active(); }
  Scene& persistentScene() { return loader_.persistent(); }
  std::string ActiveSceneName() const { return loader_.ActiveName(); }
  // Replaces the current scene at the end of this frame; false for an unknown name.
  bool LoadScene(const std::string& name) { return loader_.Load(name); }
  // Builds the scene in the background; it replaces the current scene once built and allowed.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name) { return loader_.LoadAsync(name); }
  // Opens the first scene at once, before the first frame.
  bool OpenScene(const std::string& name) { return loader_.Open(name); }

  // --- objects ------------------------------------------------------------------------------
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // A copy of a template at its own stored placement, or at a world position and rotation.
  GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
  GameObject* Instantiate(const Template& t, glm::vec3 position, glm::quat rotation,
                          GameObject* parent = nullptr);
  // Removes the object and its children at the end of the frame, or `delay` seconds later.
  void Destroy(GameObject* object, float delay = 0);
  void DestroyImmediate(GameObject* object);
  // Moves a root object (or the root of the object) into the scene that survives loads.
  void DontDestroyOnLoad(GameObject* object);

  // "/Root/Child" from a scene root, or a bare name: the first object so named, active objects
  // first, then inactive ones. Searches the active scene, then the surviving one.
  GameObject* Find(const std::string& pathOrName) const;
  // The first active object with the tag.
  GameObject* FindWithTag(const std::string& tag) const;
  // Every object of the loaded scenes, depth first.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;
  template <class T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
      if (!found && o.activeInHierarchy())
        if (T* c = o.GetComponent<T>()) found = c;
    });
    return found;
  }

  // --- the frame ----------------------------------------------------------------------------
  void Frame(float deltaTime);
  std::uint64_t frame() const { return time_.frameCount; }

  // --- hooks for objects and components ------------------------------------------------------
  void ComponentAttached(Component& component);
  void ObjectActivated(GameObject& object);

 private:
  friend class SceneLoader;
  struct PendingRemoval {
    Ref<GameObject> object;
    double due = 0;
  };

  void AwakeTree(GameObject& object);
  // Starts what waits in the start queue from `first` on, and what those start-ups create.
  void RunStarts(std::size_t first = 0);
  void RunUpdates();
  void RunRemovals();
  void RemoveNow(GameObject& object);
  void CallOnDestroy(GameObject& object);
  // Runs one step of every system, systems added during the step included.
  void RunSystems(void (EngineSystem::*step)(Engine&));

  SceneLoader loader_;
  int buildDepth_ = 0;  // above zero while a scene or a template copy is being built

  std::vector<Ref<Component>> pendingStarts_;
  // The start queue's first `waitingEnd_` components were found waiting for their object or
  // themselves when the tree's shape and activity counts summed to `waitingStamp_`.
  static constexpr std::uint64_t kNoStamp = ~std::uint64_t(0);
  std::size_t waitingEnd_ = 0;
  std::uint64_t waitingStamp_ = kNoStamp;
  std::vector<Ref<Component>> allComponents_;  // less those found to have no per-frame step
  // Of allComponents_, the ones whose per-frame step ran when the counts below summed to
  // `runningStamp_`, in order. Most of the list waits on hidden panels, and the step needs no
  // second look at it while nothing was switched on or off, enabled or disabled, made, moved,
  // removed or started.
  struct Running {
    std::size_t at = 0;  // in allComponents_
    Component* component = nullptr;
  };
  std::vector<Running> running_;
  std::uint64_t runningStamp_ = kNoStamp;
  std::size_t countAtStamp_ = 0;  // allComponents_'s size then
  std::uint64_t starts_ = 0;  // components started and scenes made live
  std::uint64_t RunStamp() const {
    return GameObject::ShapeChanges() + GameObject::ActivityChanges() + starts_;
  }
  std::vector<PendingRemoval> removals_;
  Engine* previous_ = nullptr;
};

// Game-facing shorthands for the current engine.
GameObject* Instantiate(const TemplateRef& t, GameObject* parent = nullptr);
GameObject* Instantiate(const TemplateRef& t, glm::vec3 position, glm::quat rotation,
                        GameObject* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);

class SceneManager {
 public:
  static void LoadScene(const std::string& name);
  static std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  static std::string ActiveSceneName();
};

class Application {
 public:
  static std::string identifier();
  static bool OpenURL(const std::string& url);
  // Passes a text on through the system (share sheet, clipboard); false where it can't.
  static bool ShareText(const std::string& text);
  // Where a shared level's link leads (EngineConfig::pageAddress); may be empty.
  static std::string pageAddress();
};

}  // namespace platform
