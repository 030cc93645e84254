#include "platform/objects/Engine.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {
Engine* gCurrent = nullptr;
constexpr double kDueSlack = 1e-6;  // absorbs rounding in summed frame times
constexpr float kSmoothing = 0.2f;
// Start-ups that create components which create components... give up after this many rounds in
// one step; what is left starts in the next frame's start step.
constexpr int kStartRounds = 32;
}  // namespace

const RoutineClock& CurrentRoutineClock() { return Engine::Current().routineClock(); }

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  previous_ = gCurrent;
  gCurrent = this;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_->live_ = true;
  input_.screenWidth = config_.screenWidth;
  input_.screenHeight = config_.screenHeight;
  input_.safeArea = config_.safeArea;
  Random::Global().Seed(config_.seed);
  if (config_.logSink) log_.SetSink(config_.logSink);
  if (config_.files) {
    const std::string folder = config_.dataFolder.empty() ? std::string(".") : config_.dataFolder;
    config_.files->MakeDirectories(folder);
    store_.Open(config_.files, folder + "/settings.txt",
                [this](const std::string& line) { log_.Write(line); });
  }
}

Engine::~Engine() {
  routines_.Clear();
  TearDownScene(backgroundScene_);
  TearDownScene(active_);
  TearDownScene(persistent_);
  routines_.Clear();
  systems_.clear();
  gCurrent = previous_;
}

Engine& Engine::Current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

// --- scenes ---------------------------------------------------------------------------------

std::string Engine::ActiveSceneName() const { return active_ ? active_->name() : std::string(); }

bool Engine::LoadScene(const std::string& name) {
  if (!registry_.Has(name)) {
    log_.Write("no scene named " + name);
    return false;
  }
  pendingLoad_ = name;
  return true;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = name;
  if (!registry_.Has(name)) {
    log_.Write("no scene named " + name);
    load->abandoned = true;
    return load;
  }
  // A newer background load replaces an older one that has not been swapped in.
  if (backgroundLoad_) backgroundLoad_->abandoned = true;
  TearDownScene(backgroundScene_);
  backgroundLoad_ = load;
  return load;
}

bool Engine::OpenScene(const std::string& name) {
  if (!registry_.Has(name)) {
    log_.Write("no scene named " + name);
    return false;
  }
  TearDownScene(active_);
  active_ = BuildScene(name);
  MakeLive(*active_);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneSwapped(*this);
  return true;
}

std::unique_ptr<Scene> Engine::BuildScene(const std::string& name) {
  auto scene = std::make_unique<Scene>(name);
  ++buildDepth_;
  (*registry_.Find(name))(*scene);
  --buildDepth_;
  return scene;
}

void Engine::MakeLive(Scene& scene) {
  scene.live_ = true;
  std::vector<Ref<GameObject>> roots;
  for (auto& r : scene.roots()) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (r) AwakeTree(*r);
}

void Engine::TearDownScene(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  if (scene->live()) {
    std::vector<Ref<GameObject>> roots;
    for (auto& r : scene->roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
      if (r) CallOnDestroy(*r);
  }
  scene.reset();
  routines_.DropOrphans();
}

void Engine::SwapScene() {
  if (!pendingLoad_.empty()) {
    const std::string name = pendingLoad_;
    pendingLoad_.clear();
    if (backgroundLoad_) {
      backgroundLoad_->abandoned = true;
      backgroundLoad_.reset();
      TearDownScene(backgroundScene_);
    }
    auto next = BuildScene(name);
    TearDownScene(active_);
    active_ = std::move(next);
    BeginScene();
    return;
  }
  if (!backgroundLoad_) return;
  if (!backgroundScene_) {
    backgroundScene_ = BuildScene(backgroundLoad_->sceneName);
    backgroundLoad_->progress = 0.9f;
  }
  if (!backgroundLoad_->allowSceneActivation) return;
  auto load = std::move(backgroundLoad_);
  auto next = std::move(backgroundScene_);
  TearDownScene(active_);
  active_ = std::move(next);
  load->progress = 1;
  load->isDone = true;
  BeginScene();
}

void Engine::BeginScene() {
  // Only what the new scene wakes (and what its start-ups make) starts here; a component made
  // earlier in this frame by the old scene's steps keeps its turn in the next frame.
  const std::size_t first = pendingStarts_.size();
  MakeLive(*active_);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneSwapped(*this);
  // The new scene is drawn at the end of this frame: it is drawn as its start-ups leave it, never
  // as it was built, so its first picture is already the first picture of its opening.
  RunStarts(first);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneStarted(*this);
}

// --- objects --------------------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
  Scene* scene = parent ? parent->scene() : active_.get();
  if (!scene) scene = persistent_.get();
  return scene->CreateObject(name, parent);
}

GameObject* Engine::Instantiate(const Template& t, GameObject* parent) {
  GameObject* copy = nullptr;
  ++buildDepth_;
  copy = CreateObject(t.name, parent);
  copy->SetActive(t.active);
  copy->transform().SetLocalPosition(t.position);
  copy->transform().SetLocalRotation(t.rotation);
  copy->transform().SetLocalScale(t.scale);
  if (t.build) t.build(*copy);
  --buildDepth_;
  if (buildDepth_ == 0 && copy->scene()->live()) AwakeTree(*copy);
  return copy;
}

GameObject* Engine::Instantiate(const Template& t, glm::vec3 position, glm::quat rotation,
                                GameObject* parent) {
  GameObject* copy = nullptr;
  ++buildDepth_;
  copy = CreateObject(t.name, parent);
  copy->SetActive(t.active);
  copy->transform().SetLocalScale(t.scale);
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  if (t.build) t.build(*copy);
  --buildDepth_;
  if (buildDepth_ == 0 && copy->scene()->live()) AwakeTree(*copy);
  return copy;
}

void Engine::Destroy(GameObject* object, float delay) {
  if (!object) return;
  removals_.push_back({Ref<GameObject>(object), time_.time + std::max(0.0f, delay)});
  if (delay <= 0) object->MarkRemovalPending();
}

void Engine::DestroyImmediate(GameObject* object) {
  if (object) RemoveNow(*object);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent()) root = root->parent();
  Scene* from = root->scene();
  if (!from || from == persistent_.get()) return;
  std::unique_ptr<GameObject> owned = from->DetachRoot(root);
  if (owned) persistent_->AdoptRoot(std::move(owned));
}

namespace {
GameObject* FindInChildren(const std::vector<std::unique_ptr<GameObject>>& list,
                           const std::string& name) {
  for (const auto& o : list)
    if (o->name == name && o->activeSelf()) return o.get();
  for (const auto& o : list)
    if (o->name == name) return o.get();
  return nullptr;
}

GameObject* FindByName(const std::vector<std::unique_ptr<GameObject>>& list,
                       const std::string& name, bool activeOnly) {
  for (const auto& o : list) {
    if (o->name == name && (!activeOnly || o->activeInHierarchy())) return o.get();
    if (GameObject* found = FindByName(o->children(), name, activeOnly)) return found;
  }
  return nullptr;
}

void Visit(const std::vector<std::unique_ptr<GameObject>>& list,
           const std::function<void(GameObject&)>& visit) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    GameObject& o = *list[i];
    visit(o);
    Visit(o.children(), visit);
  }
}
}  // namespace

GameObject* Engine::Find(const std::string& pathOrName) const {
  std::vector<const Scene*> scenes;
  if (active_) scenes.push_back(active_.get());
  scenes.push_back(persistent_.get());

  if (!pathOrName.empty() && pathOrName[0] == '/') {
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (start <= pathOrName.size()) {
      std::size_t end = pathOrName.find('/', start);
      if (end == std::string::npos) end = pathOrName.size();
      if (end > start) parts.push_back(pathOrName.substr(start, end - start));
      start = end + 1;
    }
    if (parts.empty()) return nullptr;
    for (const Scene* s : scenes) {
      GameObject* o = FindInChildren(s->roots(), parts[0]);
      for (std::size_t i = 1; o && i < parts.size(); ++i) o = FindInChildren(o->children(), parts[i]);
      if (o) return o;
    }
    return nullptr;
  }
  for (bool activeOnly : {true, false})
    for (const Scene* s : scenes)
      if (GameObject* o = FindByName(s->roots(), pathOrName, activeOnly)) return o;
  return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found && o.tag == tag && o.activeInHierarchy()) found = &o;
  });
  return found;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  if (active_) Visit(active_->roots(), visit);
  Visit(persistent_->roots(), visit);
}

// --- lifecycle ------------------------------------------------------------------------------

void Engine::ComponentAttached(Component& component) {
  allComponents_.emplace_back(&component);
  GameObject* owner = component.gameObject();
  if (buildDepth_ > 0 || !owner->scene() || !owner->scene()->live()) return;
  if (!owner->activeInHierarchy()) return;
  component.awakened_ = true;
  component.startQueued_ = true;
  pendingStarts_.emplace_back(&component);
  component.Awake();
}

void Engine::ObjectActivated(GameObject& object) {
  if (buildDepth_ > 0 || !object.scene() || !object.scene()->live()) return;
  AwakeTree(object);
}

void Engine::AwakeTree(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  Ref<GameObject> self(&object);
  for (std::size_t i = 0; self && i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    if (c.awakened_) continue;
    c.awakened_ = true;
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
    c.Awake();
  }
  if (!self) return;
  std::vector<Ref<GameObject>> children;
  for (auto& ch : object.children()) children.emplace_back(ch.get());
  for (auto& ch : children)
    if (ch && ch->parent() == &object) AwakeTree(*ch);
}

void Engine::RunStarts(std::size_t first) {
  // Round after round: a component that a start-up creates (the menu's navigation bar, the game's
  // cube and level) starts in the same step, after every component that was waiting before it,
  // so it is ready for this frame's per-frame steps and for the picture at the end of the frame.
  for (int round = 0; round < kStartRounds && first < pendingStarts_.size(); ++round) {
    std::vector<Ref<Component>> queue(pendingStarts_.begin() + static_cast<std::ptrdiff_t>(first),
                                      pendingStarts_.end());
    pendingStarts_.resize(first);
    bool startedAny = false;
    for (auto& ref : queue) {
      Component* c = ref.get();
      if (!c || c->started_) continue;
      if (!c->isActiveAndEnabled()) {
        pendingStarts_.push_back(ref);  // starts once its object is active and it is enabled
        continue;
      }
      c->started_ = true;
      c->Start();
      startedAny = true;
    }
    if (!startedAny) break;  // only components that wait for their object or themselves are left
  }
}

void Engine::RunUpdates() {
  allComponents_.erase(std::remove_if(allComponents_.begin(), allComponents_.end(),
                                      [](const Ref<Component>& r) { return !r || !r->hasPerFrameStep_; }),
                       allComponents_.end());
  const std::size_t count = allComponents_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = allComponents_[i].get();
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    if (!c->gameObject()->scene() || !c->gameObject()->scene()->live()) continue;
    c->Update();
  }
}

void Engine::RunRemovals() {
  // Removal steps may schedule more removals; keep going until nothing more is due.
  for (int guard = 0; guard < 64; ++guard) {
    std::vector<Ref<GameObject>> due;
    std::vector<PendingRemoval> later;
    for (auto& r : removals_) {
      if (!r.object) continue;
      if (r.due <= time_.time + kDueSlack)
        due.push_back(r.object);
      else
        later.push_back(r);
    }
    removals_.swap(later);
    if (due.empty()) break;
    for (auto& o : due)
      if (o) RemoveNow(*o);
  }
}

void Engine::CallOnDestroy(GameObject& object) {
  Ref<GameObject> self(&object);
  for (std::size_t i = 0; self && i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    if (c.awakened_) c.OnDestroy();
  }
  if (!self) return;
  std::vector<Ref<GameObject>> children;
  for (auto& ch : object.children()) children.emplace_back(ch.get());
  for (auto& ch : children)
    if (ch) CallOnDestroy(*ch);
}

void Engine::RemoveNow(GameObject& object) {
  Ref<GameObject> self(&object);
  CallOnDestroy(object);
  if (!self) return;
  std::unique_ptr<GameObject> owned;
  if (object.parent())
    owned = object.parent()->DetachChild(&object);
  else if (object.scene())
    owned = object.scene()->DetachRoot(&object);
  owned.reset();
}

// --- the frame ------------------------------------------------------------------------------

void Engine::Frame(float deltaTime) {
  // 2. time
  time_.frameCount += 1;
  time_.deltaTime = deltaTime;
  time_.smoothDeltaTime = time_.frameCount == 1
                              ? deltaTime
                              : time_.smoothDeltaTime + (deltaTime - time_.smoothDeltaTime) * kSmoothing;
  time_.time += deltaTime;
  clock_.frame = time_.frameCount;
  clock_.time = time_.time;

  // 1. queued callbacks, delivered on the game thread at the start of the frame
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameStart(*this);
  std::vector<std::function<void()>> posted;
  posted.swap(posted_);
  for (auto& fn : posted) fn();
  // An advert that went up just now already holds this frame's input.
  gate_.Filter(input_, ScreenCover() != nullptr);

  // 3. start steps
  RunStarts();

  // 4. input systems and contacts, then the per-frame steps
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeUpdates(*this);
  RunUpdates();

  // 5. timed sequences, then the late step
  routines_.ResumeReady(clock_);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateStep(*this);

  // 6. removals, scene swap, store
  RunRemovals();
  SwapScene();
  routines_.DropOrphans();
  store_.Flush();

  input_.touches.clear();
  input_.backHeldLastFrame = input_.backHeld;
}

GameObject* Engine::ScreenCover() const {
  for (const auto& system : systems_)
    if (GameObject* cover = system->ScreenCover()) return cover;
  return nullptr;
}

bool Engine::OpenLink(const std::string& url) {
  if (!config_.openLink) {
    log_.Write("no way to open links here: " + url);
    return false;
  }
  return config_.openLink(url);
}

void Engine::PlaySound(const std::string& clip) {
  if (config_.playSound) config_.playSound(clip);
}

}  // namespace platform
