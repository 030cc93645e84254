#pragma once
// Scenes: a named set of root objects, built in code by a registered builder.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // A live scene wakes the components added to it; a scene being loaded is not live yet.
  bool live() const { return live_; }

  // Makes a new root object (or a child of `parent`, which must belong to this scene).
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);

  std::size_t rootCount() const { return roots_.size(); }
  GameObject* root(std::size_t i) const { return roots_[i].get(); }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneLoader;
  void AdoptRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> DetachRoot(GameObject* object);

  std::string name_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
 public:
  void Register(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }
  bool Has(const std::string& name) const { return builders_.count(name) > 0; }
  const SceneBuilder* Find(const std::string& name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, SceneBuilder> builders_;
};

// A background load: built while the current scene keeps running; it replaces the current scene
// at the end of the first frame in which it is complete and its activation is allowed.
struct SceneLoad {
  std::string sceneName;
  bool allowSceneActivation = true;
  float progress = 0;  // 0.9 once built and waiting for activation, 1 when swapped in
  bool isDone = false;
  bool abandoned = false;  // another load replaced the scene first
};

}  // namespace platform
