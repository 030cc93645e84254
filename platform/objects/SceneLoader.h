#pragma once
// Scene loading: the registry of scene builders, the active scene, the scene whose objects
// survive loads, an immediate load waiting for the end of the frame, and a background load built
// while the current scene runs and kept aside until its activation is allowed.
//
// A scene is built with the engine's wake-ups held, so its components wake only once it is live:
// at once for the first scene (Open), at the end of the frame for a load (SwapPending), where its
// start-ups also run, so that it is first drawn as they leave it.
#include <memory>
#include <string>

#include "platform/objects/Scene.h"

namespace platform {

class Engine;

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine);
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  SceneRegistry& registry() { return registry_; }
  Scene* active() const { return active_.get(); }
  Scene& persistent() const { return *persistent_; }
  std::string ActiveName() const;

  // Replaces the current scene at the end of this frame; false for an unknown name.
  bool Load(const std::string& name);
  // Builds the scene in the background; it replaces the current scene once built and allowed.
  std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);
  // Opens a scene at once, in place of the current one (the first scene, before the first frame).
  bool Open(const std::string& name);

  // Step 5 of the frame: an immediate load swaps scenes (and drops a background load); else a
  // background load is built, and swapped in once its activation is allowed. A scene swapped in
  // wakes and runs its start-ups.
  void SwapPending();

  // The engine's end: every scene's components are told, the background scene's first.
  void TearDownAll();

 private:
  std::unique_ptr<Scene> Build(const std::string& name);
  void MakeLive(Scene& scene);
  void TearDown(std::unique_ptr<Scene>& scene);
  // Makes the scene just swapped in live and runs its start-ups.
  void Begin();
  bool Known(const std::string& name);

  Engine& engine_;
  SceneRegistry registry_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingLoad_;
  std::shared_ptr<SceneLoad> backgroundLoad_;
  std::unique_ptr<Scene> backgroundScene_;
};

}  // namespace platform
