#pragma once
// Drives the shop and skins screens frame by frame with a fixed frame time. "MMenu" is an empty
// stand-in, so a test sees exactly when one of these screens leaves for it. The saved store is
// filled before a screen opens; a navigation bar can be added as the menu would make it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Chest.h"
#include "Scripts/NavigationScript.h"
#include "Scripts/ShopSystem.h"
#include "Scripts/SkinsManagement.h"
#include "Scripts/SwipeDetectionSkins.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScenes.h"
#include "scenes/NavigationBar.h"
#include "scenes/ShopScene.h"
#include "scenes/SkinsScene.h"

class ShopHarness {
 public:
  explicit ShopHarness(float dt = 1.0f / 60.0f, std::uint64_t seed = 0) : dt_(dt) {
    ResetGameStatics();
    platform::EngineConfig config;
    config.seed = seed;
    config.playSound = [this](const std::string& clip) { sounds.push_back(clip); };
    engine_ = std::make_unique<platform::Engine>(config);
    engine_->scenes().Register("Shop", [](platform::Scene& s) { BuildShopScene(s); });
    engine_->scenes().Register("Skins", [](platform::Scene& s) { BuildSkinsScene(s); });
    engine_->scenes().Register("MMenu", [](platform::Scene&) {});
  }
  ~ShopHarness() {
    engine_.reset();
    ResetGameStatics();
  }

  platform::Engine& engine() { return *engine_; }
  platform::SettingsStore& store() { return engine_->store(); }
  std::string scene() const { return engine_->ActiveSceneName(); }

  // Opens the screen and runs its first frame (the start steps).
  void Open(const std::string& name) {
    engine_->OpenScene(name);
    Step();
  }
  // Loads another screen the way a tab does, at the end of the next frame.
  void Load(const std::string& name) {
    engine_->LoadScene(name);
    Step();
    Step();
  }
  // A navigation bar like the menu's, before the screen opens.
  void AddNavigationBar() {
    engine_->scenes().Register("Boot", [](platform::Scene&) {});
    engine_->OpenScene("Boot");
    engine_->Instantiate(*MakeNavigationBarTemplate());
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Frame(dt_);
  }
  void Wait(double seconds) {
    const double end = engine_->time().time + seconds;
    while (engine_->time().time + 1e-9 < end) Step();
  }

  platform::GameObject* Find(const std::string& name) { return engine_->Find(name); }
  template <class T>
  T* Get(const std::string& name) {
    platform::GameObject* o = Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  bool Active(const std::string& name) {
    platform::GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& name) {
    auto* t = Get<platform::Text>(name);
    return t ? t->text : "<no label " + name + ">";
  }
  // Presses a control as a tap would; false when it could not be pressed.
  bool Click(const std::string& name) {
    auto result = engine_->System<platform::UiSystem>().QueueClick(Find(name));
    Step();
    return result.ok;
  }
  void Touch(platform::TouchPhase phase, float x, float y = 1170) {
    engine_->input().touches.push_back({0, {x, y}, phase});
    Step();
  }
  void HoldBack(bool held) { engine_->input().backHeld = held; }

  std::vector<std::string> TakeLog() { return engine_->log().TakeNew(); }
  static bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  platform::Camera& camera() { return *platform::Camera::main(); }

  // The clips played, in order.
  std::vector<std::string> sounds;

 private:
  std::unique_ptr<platform::Engine> engine_;
  float dt_;
};
