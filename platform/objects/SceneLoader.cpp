#include "platform/objects/SceneLoader.h"

#include <vector>

#include "platform/objects/Engine.h"

namespace platform {

SceneLoader::SceneLoader(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  persistent_->live_ = true;
}

std::string SceneLoader::ActiveName() const { return active_ ? active_->name() : std::string(); }

bool SceneLoader::Known(const std::string& name) {
  if (registry_.Has(name)) return true;
  engine_.log().Write("no scene named " + name);
  return false;
}

bool SceneLoader::Load(const std::string& name) {
  if (!Known(name)) return false;
  pendingLoad_ = name;
  return true;
}

std::shared_ptr<SceneLoad> SceneLoader::LoadAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = name;
  if (!Known(name)) {
    load->abandoned = true;
    return load;
  }
  // A newer background load replaces an older one that has not been swapped in.
  if (backgroundLoad_) backgroundLoad_->abandoned = true;
  TearDown(backgroundScene_);
  backgroundLoad_ = load;
  return load;
}

bool SceneLoader::Open(const std::string& name) {
  if (!Known(name)) return false;
  TearDown(active_);
  active_ = Build(name);
  MakeLive(*active_);
  for (std::size_t i = 0; i < engine_.systems_.size(); ++i) engine_.systems_[i]->SceneSwapped(engine_);
  return true;
}

void SceneLoader::SwapPending() {
  if (!pendingLoad_.empty()) {
    const std::string name = pendingLoad_;
    pendingLoad_.clear();
    if (backgroundLoad_) {
      backgroundLoad_->abandoned = true;
      backgroundLoad_.reset();
      TearDown(backgroundScene_);
    }
    auto next = Build(name);
    TearDown(active_);
    active_ = std::move(next);
    Begin();
    return;
  }
  if (!backgroundLoad_) return;
  if (!backgroundScene_) {
    backgroundScene_ = Build(backgroundLoad_->sceneName);
    backgroundLoad_->progress = 0.9f;
  }
  if (!backgroundLoad_->allowSceneActivation) return;
  auto load = std::move(backgroundLoad_);
  auto next = std::move(backgroundScene_);
  TearDown(active_);
  active_ = std::move(next);
  load->progress = 1;
  load->isDone = true;
  Begin();
}

void SceneLoader::TearDownAll() {
  TearDown(backgroundScene_);
  TearDown(active_);
  TearDown(persistent_);
}

std::unique_ptr<Scene> SceneLoader::Build(const std::string& name) {
  auto scene = std::make_unique<Scene>(name);
  ++engine_.buildDepth_;
  (*registry_.Find(name))(*scene);
  --engine_.buildDepth_;
  return scene;
}

void SceneLoader::MakeLive(Scene& scene) {
  scene.live_ = true;
  ++engine_.starts_;
  std::vector<Ref<GameObject>> roots;
  for (auto& r : scene.roots()) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (r) engine_.AwakeTree(*r);
}

void SceneLoader::TearDown(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  if (scene->live()) {
    std::vector<Ref<GameObject>> roots;
    for (auto& r : scene->roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
      if (r) engine_.CallOnDestroy(*r);
  }
  scene.reset();
  engine_.routines_.DropOrphans();
}

void SceneLoader::Begin() {
  // Only what the new scene wakes (and what its start-ups make) starts here; a component made
  // earlier in this frame by the old scene's steps keeps its turn in the next frame.
  const std::size_t first = engine_.pendingStarts_.size();
  MakeLive(*active_);
  for (std::size_t i = 0; i < engine_.systems_.size(); ++i) engine_.systems_[i]->SceneSwapped(engine_);
  // The new scene is drawn at the end of this frame: it is drawn as its start-ups leave it, never
  // as it was built, so its first picture is already the first picture of its opening.
  engine_.RunStarts(first);
  for (std::size_t i = 0; i < engine_.systems_.size(); ++i) engine_.systems_[i]->SceneStarted(engine_);
}

}  // namespace platform
