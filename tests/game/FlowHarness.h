#pragma once
// Runs the whole app as the player meets it, the four real scenes with the built-in levels, at a
// fixed frame time; the saved store can be filled before the first scene opens.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scripts/MainMenu.h"
#include "Scripts/NavigationScript.h"
#include "Scripts/Transitions.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"

class FlowHarness {
 public:
  explicit FlowHarness(float dt = 1.0f / 60.0f, platform::EngineConfig config = {}) : dt_(dt) {
    ResetGameStatics();
    engine_ = std::make_unique<platform::Engine>(std::move(config));
    std::string error;
    if (!RegisterGameScenes(*engine_, GameOptions{}, error)) throw std::runtime_error(error);
  }
  ~FlowHarness() {
    engine_.reset();
    ResetGameStatics();
  }

  // The app opens its first scene; nothing has run yet.
  void Open(const std::string& scene = "MMenu") {
    if (!engine_->OpenScene(scene)) throw std::runtime_error("no scene " + scene);
  }

  platform::Engine& engine() { return *engine_; }
  platform::SettingsStore& store() { return engine_->store(); }
  std::string scene() const { return engine_->ActiveSceneName(); }
  double time() const { return engine_->time().time; }
  float dt() const { return dt_; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Frame(dt_);
  }
  // Runs frames until `seconds` more of game time have passed.
  void Wait(double seconds) {
    const double end = engine_->time().time + seconds;
    while (engine_->time().time + 1e-9 < end) Step();
  }
  // Runs frames until the scene is `name`, at most `limit` seconds; the frames it took.
  int StepUntilScene(const std::string& name, double limit = 5) {
    int frames = 0;
    const double end = time() + limit;
    while (scene() != name && time() < end) {
      Step();
      ++frames;
    }
    return frames;
  }

  platform::GameObject* Find(const std::string& name) { return engine_->Find(name); }
  template <class T>
  T& Get(const std::string& name) {
    platform::GameObject* o = Find(name);
    if (!o) throw std::runtime_error("no object " + name);
    T* c = o->GetComponent<T>();
    if (!c) throw std::runtime_error(name + " has no such component");
    return *c;
  }
  // Asks for a tap on the button; it lands in the next frame, which this runs.
  bool Click(const std::string& name) {
    auto result = engine_->System<platform::UiSystem>().QueueClick(Find(name));
    if (!result.ok) return false;
    Step();
    return true;
  }
  // Taps a control that leaves for another scene and runs frames until that scene is shown;
  // whether it is.
  bool ClickInto(const std::string& name, const std::string& scene) {
    if (!Click(name)) return false;
    StepUntilScene(scene);
    return this->scene() == scene;
  }
  // Where a finger lands on a control: the middle of its rectangle on the screen, as laid out now.
  glm::vec2 CentreOf(const std::string& name) {
    auto& rect = Get<platform::RectTransform>(name);
    engine_->System<platform::UiSystem>().Layout(*engine_);
    const auto r = rect.screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Real taps, one finger on each control (the same control may be named twice): all go down in
  // one frame and lift together in the next, so the taps are read one after the other in that
  // frame, in this order. Runs both frames.
  void TapTogether(const std::vector<std::string>& controls) {
    std::vector<glm::vec2> at;
    for (const std::string& control : controls) at.push_back(CentreOf(control));
    for (std::size_t i = 0; i < at.size(); ++i)
      engine_->input().touches.push_back({static_cast<int>(i), at[i], platform::TouchPhase::Began});
    Step();
    for (std::size_t i = 0; i < at.size(); ++i)
      engine_->input().touches.push_back({static_cast<int>(i), at[i], platform::TouchPhase::Ended});
    Step();
  }
  void Tap(const std::string& control) { TapTogether({control}); }
  bool Interactable(const std::string& name) { return Get<platform::Button>(name).interactable; }
  float Alpha(const std::string& name) { return Get<platform::CanvasGroup>(name).alpha; }
  std::string Text(const std::string& name) { return Get<platform::Text>(name).text; }
  bool Active(const std::string& name) {
    platform::GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  platform::Camera& MainCamera() { return *platform::Camera::main(); }
  void SetBack(bool held) { engine_->input().backHeld = held; }

 private:
  std::unique_ptr<platform::Engine> engine_;
  float dt_;
};
