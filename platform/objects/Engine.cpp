#include "platform/objects/Engine.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {
Engine* gCurrent = nullptr;
constexpr double kDueSlack = 1e-6;  // absorbs rounding in summed frame times
// Start-ups that create components which create components... give up after this many rounds in
// one step; what is left starts in the next frame's start step.
constexpr int kStartRounds = 32;
}  // namespace

const RoutineClock& CurrentRoutineClock() { return Engine::Current().routineClock(); }

Engine::Engine(EngineConfig config) : EngineServices(std::move(config)), loader_(*this) {
  previous_ = gCurrent;
  gCurrent = this;
}

Engine::~Engine() {
  routines_.Clear();
  loader_.TearDownAll();
  routines_.Clear();
  systems_.clear();
  gCurrent = previous_;
}

Engine& Engine::Current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

// --- objects --------------------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
  Scene* scene = parent ? parent->scene() : loader_.active();
  if (!scene) scene = &loader_.persistent();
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
  if (!from || from == &loader_.persistent()) return;
  std::unique_ptr<GameObject> owned = from->DetachRoot(root);
  if (owned) loader_.persistent().AdoptRoot(std::move(owned));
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
  if (loader_.active()) scenes.push_back(loader_.active());
  scenes.push_back(&loader_.persistent());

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
  if (loader_.active()) Visit(loader_.active()->roots(), visit);
  Visit(loader_.persistent().roots(), visit);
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
  // Components that waited when last looked at wait still while nothing anywhere was switched on
  // or off, enabled or disabled, made, moved or removed since: those are passed over (the menus'
  // hidden panels would otherwise be looked at every frame).
  for (int round = 0; round < kStartRounds; ++round) {
    const std::uint64_t stamp = GameObject::ShapeChanges() + GameObject::ActivityChanges();
    std::size_t from = first;
    if (first == 0 && stamp == waitingStamp_) from = std::min(waitingEnd_, pendingStarts_.size());
    if (from >= pendingStarts_.size()) break;
    std::vector<Ref<Component>> queue(pendingStarts_.begin() + static_cast<std::ptrdiff_t>(from),
                                      pendingStarts_.end());
    pendingStarts_.resize(from);
    bool startedAny = false;
    for (auto& ref : queue) {
      Component* c = ref.get();
      if (!c || c->started_) continue;
      if (!c->isActiveAndEnabled()) {
        pendingStarts_.push_back(ref);  // starts once its object is active and it is enabled
        continue;
      }
      c->started_ = true;
      ++starts_;
      c->Start();
      startedAny = true;
    }
    // All that is queued now waited as the tree stood, unless a start-up changed it meanwhile.
    const bool unchanged = stamp == GameObject::ShapeChanges() + GameObject::ActivityChanges();
    waitingStamp_ = unchanged && first == 0 ? stamp : kNoStamp;
    waitingEnd_ = pendingStarts_.size();
    if (!startedAny) break;  // only components that wait for their object or themselves are left
  }
}

void Engine::RunUpdates() {
  const std::uint64_t stamp = RunStamp();
  std::size_t from = 0;
  if (stamp == runningStamp_) {
    // Nothing that decides who runs has changed since the list was made. A step that changes it
    // (switches something off, makes or removes an object) leaves the rest of the components to
    // be looked at one by one, from the one after it.
    for (std::size_t k = 0; k < running_.size(); ++k) {
      Component* c = running_[k].component;
      c->Update();
      if (RunStamp() != stamp) {
        from = running_[k].at + 1;
        break;
      }
      if (!c->hasPerFrameStep_) runningStamp_ = kNoStamp;  // taken off the list next frame
    }
    if (from == 0) return;
    runningStamp_ = kNoStamp;
  } else {
    allComponents_.erase(std::remove_if(allComponents_.begin(), allComponents_.end(),
                                        [](const Ref<Component>& r) { return !r || !r->hasPerFrameStep_; }),
                         allComponents_.end());
    running_.clear();
  }
  // What components made during the steps add to the list waits for the next frame.
  const std::size_t count = from == 0 ? allComponents_.size() : countAtStamp_;
  const bool listing = from == 0;
  for (std::size_t i = from; i < count; ++i) {
    Component* c = allComponents_[i].get();
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    if (!c->gameObject()->scene() || !c->gameObject()->scene()->live()) continue;
    c->Update();
    if (listing && RunStamp() == stamp && c->hasPerFrameStep_) running_.push_back({i, c});
  }
  if (listing && RunStamp() == stamp) {
    runningStamp_ = stamp;
    countAtStamp_ = count;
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
  // 1. The backend has gathered this frame's touches and keys. Time advances; systems' and the
  //    game thread's queued callbacks (adverts) are delivered, and the game's view of the input
  //    is worked out (an advert that went up just now already holds this frame's input).
  AdvanceTime(deltaTime);
  RunSystems(&EngineSystem::FrameStart);
  DeliverPosted();

  // 2. Components created since the last frame start, and what their start-ups create.
  RunStarts();

  // 3. Input systems (taps, the protocol's clicks) and contacts, then the per-frame steps.
  RunSystems(&EngineSystem::BeforeUpdates);
  RunUpdates();

  // 4. Timed sequences whose wait is over, then the late step (the camera rig).
  routines_.ResumeReady(clock_);
  RunSystems(&EngineSystem::LateStep);

  // 5. Removals, a pending scene load (the new scene starts at once), the settings store.
  RunRemovals();
  loader_.SwapPending();
  routines_.DropOrphans();
  store_.Tick(time_.time);
  EndInputFrame();

  // 6. The backend draws and presents, after this call.
}

void Engine::RunSystems(void (EngineSystem::*step)(Engine&)) {
  for (std::size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*step)(*this);
}

}  // namespace platform
