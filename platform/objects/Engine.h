#pragma once
// The engine: the loaded scenes, the frame loop and the services the game reaches.
//
// One frame, in this order:
//   1. the backend has gathered this frame's touches and keys; systems deliver queued callbacks
//      (adverts) at the start of the frame;
//   2. time advances;
//   3. components created since the last frame run their start step (and components those
//      start-ups create, in the same step);
//   4. systems handle input (button taps) and contacts, then every enabled component of an
//      active object runs its per-frame step;
//   5. timed sequences whose wait is over resume; then systems run their late step (camera rig);
//   6. end-of-frame removals; a pending scene load swaps scenes and the new scene's start-ups run,
//      so that it is first drawn as they leave it; the settings store flushes;
//   7. the backend draws and presents.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/objects/Coroutine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Template.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Input.h"
#include "platform/services/InputGate.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/Time.h"

namespace platform {

class Engine;

// A platform facility that takes part in the frame (user interface, contacts, camera rig, adverts).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FrameStart(Engine&) {}     // step 1
  virtual void BeforeUpdates(Engine&) {}  // step 4, before the per-frame steps
  virtual void LateStep(Engine&) {}       // step 5, after the timed sequences
  virtual void SceneSwapped(Engine&) {}   // step 6, after a new scene became active
  virtual void SceneStarted(Engine&) {}   // step 6, after the new scene's start-ups
  // The interface that covers the whole screen and takes all input while it is up (an advert),
  // or null.
  virtual GameObject* ScreenCover() const { return nullptr; }
};

struct EngineConfig {
  std::uint64_t seed = 0;
  int screenWidth = 1080;
  int screenHeight = 2340;
  PixelRect safeArea{0, 0, 1080, 2340};
  std::string packageIdentifier = "com.dimroll.game";
  FileSystem* files = nullptr;   // null: the store lives in memory only
  std::string dataFolder;        // where the saved settings store keeps its file
  std::function<bool(const std::string&)> openLink;  // opens an external link; no shell
  std::function<void(const std::string&)> playSound;  // plays a clip by name
  std::function<void(const std::string&)> logSink;    // e.g. standard error
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that game code reaches through the static facades (Time, Input, Debug, ...).
  static Engine& Current();
  static bool HasCurrent();

  // --- scenes -------------------------------------------------------------------------------
  SceneRegistry& scenes() { return registry_; }
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  std::string ActiveSceneName() const;
  // Replaces the current scene at the end of this frame; false for an unknown name.
  bool LoadScene(const std::string& name);
  // Builds the scene in the background; it replaces the current scene once built and allowed.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // Opens the first scene at once, before the first frame.
  bool OpenScene(const std::string& name);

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

  // --- services -----------------------------------------------------------------------------
  TimeState& time() { return time_; }
  // This frame's input as the backend gathered it; the interface system works on this one.
  InputState& input() { return input_; }
  // This frame's input as the game's own code sees it (Input's facades): nothing while a cover
  // is up (see InputGate).
  const InputGate& gameInput() const { return gate_; }
  // The first system's screen cover, or null.
  GameObject* ScreenCover() const;
  DevLog& log() { return log_; }
  SettingsStore& store() { return store_; }
  Random& random() { return Random::Global(); }
  RoutineScheduler& routines() { return routines_; }
  const EngineConfig& config() const { return config_; }
  const RoutineClock& routineClock() const { return clock_; }
  bool OpenLink(const std::string& url);
  void PlaySound(const std::string& clip);

  // Systems: one of each kind, created on first use.
  template <class T>
  T& System() {
    for (auto& s : systems_)
      if (auto* typed = dynamic_cast<T*>(s.get())) return *typed;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    systems_.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    for (auto& s : systems_)
      if (auto* typed = dynamic_cast<T*>(s.get())) return typed;
    return nullptr;
  }

  // Runs `fn` at the start of the next frame on the game thread.
  void Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

  // --- hooks for objects and components ------------------------------------------------------
  void ComponentAttached(Component& component);
  void ObjectActivated(GameObject& object);

 private:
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
  void SwapScene();
  // Makes the scene just swapped in live and runs its start-ups.
  void BeginScene();
  void TearDownScene(std::unique_ptr<Scene>& scene);
  std::unique_ptr<Scene> BuildScene(const std::string& name);
  void MakeLive(Scene& scene);

  EngineConfig config_;
  SceneRegistry registry_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingLoad_;
  std::shared_ptr<SceneLoad> backgroundLoad_;
  std::unique_ptr<Scene> backgroundScene_;
  int buildDepth_ = 0;

  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> allComponents_;  // less those found to have no per-frame step
  std::vector<PendingRemoval> removals_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;

  TimeState time_;
  InputState input_;
  InputGate gate_;
  DevLog log_;
  SettingsStore store_;
  RoutineScheduler routines_;
  RoutineClock clock_;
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
};

}  // namespace platform
