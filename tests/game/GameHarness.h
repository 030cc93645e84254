#pragma once
// Drives the game scene frame by frame with a fixed frame time, with levels written in the
// test itself.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelLibrary.h"

class GameHarness {
 public:
  // Every level index gets `fallback` unless `levels` names it. `opened`: the text of a level
  // opened from a share code, played instead of them.
  explicit GameHarness(std::vector<std::pair<int, std::string>> levels, int levelIndex = 0,
                       float dt = 1.0f / 60.0f,
                       const std::string& fallback = "SpawnPoint 0 0 0\nFinish 1 0 0\n",
                       const std::string& opened = "")
      : dt_(dt) {
    ResetGameStatics();
    platform::EngineConfig config;
    config.playSound = [this](const std::string& clip) { sounds.push_back(clip); };
    engine_ = std::make_unique<platform::Engine>(config);
    auto set = std::make_shared<LevelSet>();
    for (int i = 0; i < kLevelCount; ++i) Parse(fallback, (*set)[static_cast<std::size_t>(i)]);
    for (auto& [index, text] : levels) Parse(text, (*set)[static_cast<std::size_t>(index)]);
    auto openedLevel = std::make_shared<LevelFile>();
    if (!opened.empty()) Parse(opened, *openedLevel);
    engine_->scenes().Register("SampleScene", [set, openedLevel](platform::Scene& s) {
      BuildGameScene(s, *set, openedLevel->pieces.empty() ? nullptr : openedLevel.get());
    });
    engine_->scenes().Register("MMenu", [](platform::Scene&) {});
    CubeMovement::activeLevel = levelIndex;
    engine_->OpenScene("SampleScene");
  }
  ~GameHarness() {
    engine_.reset();
    ResetGameStatics();
  }

  platform::Engine& engine() { return *engine_; }
  ColDetector& level() { return *ColDetector::colDetector; }
  glm::vec3 PlayerPosition() { return level().Player->transform().position(); }
  platform::GameObject* Find(const std::string& name) { return engine_->Find(name); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Frame(dt_);
  }
  void Wait(double seconds) {
    const double end = engine_->time().time + seconds;
    while (engine_->time().time + 1e-9 < end) Step();
  }
  // Past the opening: cover gone, camera settled, controls faded in.
  void Open() { Wait(3.2); }

  void Touch(platform::TouchPhase phase, glm::vec2 at) {
    pending_.push_back({0, at, phase});
  }
  // A finger stroke of `dx`, `dy` pixels from the centre: began, moved, and the finger stays.
  void Stroke(float dx, float dy) {
    const glm::vec2 c(540, 1170);
    FrameWithTouches({{0, c, platform::TouchPhase::Began}});
    FrameWithTouches({{0, c + glm::vec2(dx, dy), platform::TouchPhase::Moved}});
  }
  void Lift() { FrameWithTouches({{0, glm::vec2(540, 1170), platform::TouchPhase::Ended}}); }
  // A stroke that is lifted at once, then time for the move to end.
  void Swipe(const std::string& screenDirection) {
    glm::vec2 d(0, 0);
    if (screenDirection == "up") d = {0, 100};
    if (screenDirection == "down") d = {0, -100};
    if (screenDirection == "right") d = {100, 0};
    if (screenDirection == "left") d = {-100, 0};
    Stroke(d.x, d.y);
    Lift();
  }
  void FrameWithTouches(std::vector<platform::Touch> touches) {
    for (auto& t : touches) engine_->input().touches.push_back(t);
    Step();
  }
  // A real tap on a control: a finger lands on the middle of its rectangle and lifts in the next
  // frame, where the press acts if it reaches the control.
  void Tap(const std::string& name, int finger = 0) {
    const glm::vec2 at = CentreOf(name);
    FrameWithTouches({{finger, at, platform::TouchPhase::Began}});
    FrameWithTouches({{finger, at, platform::TouchPhase::Ended}});
  }
  // Presses a button as a tap would, at the next frame.
  bool Click(const std::string& name) {
    const bool ok = QueueClick(name);
    Step();
    return ok;
  }
  // Asks for the press without running the frame, so that the frame can carry touches too.
  bool QueueClick(const std::string& name) {
    platform::GameObject* o = engine_->Find(name);
    if (!o) return false;
    return engine_->System<platform::UiSystem>().QueueClick(o).ok;
  }
  // Where a finger lands on a control: the centre of its rectangle on the screen.
  glm::vec2 CentreOf(const std::string& name) {
    platform::GameObject* o = engine_->Find(name);
    auto* rect = o ? o->GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) throw std::runtime_error("no control " + name);
    engine_->System<platform::UiSystem>().Layout(*engine_);
    const auto r = rect->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  bool Usable(const std::string& name) {
    platform::GameObject* o = engine_->Find(name);
    auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
    return b && b->IsUsable();
  }
  void SettleMove() {
    for (int i = 0; i < 200 && CubeMovement::isMoving; ++i) Step();
    Step(2);
  }

  // The clips played, in order.
  std::vector<std::string> sounds;

 private:
  static void Parse(const std::string& text, LevelFile& out) {
    std::string error;
    if (!ParseLevelFile(text, "test.level", out, error)) throw std::runtime_error(error);
  }
  std::unique_ptr<platform::Engine> engine_;
  float dt_;
  std::vector<platform::Touch> pending_;
};
