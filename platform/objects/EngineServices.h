#pragma once
// What the engine offers besides the object tree: the frame's time and input, the development
// log, the saved settings store, random numbers, the timed-sequence scheduler, links and sounds
// handed to the backend, callbacks queued for the game thread, and the systems that take part in
// the frame (user interface, contacts, camera rig, adverts). The engine is made of these and of
// its scenes (Engine.h); game code reaches them through the engine or the static facades.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/Coroutine.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Input.h"
#include "platform/services/InputGate.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/Time.h"

namespace platform {

class Engine;
class GameObject;

// A platform facility that takes part in the frame (user interface, contacts, camera rig, adverts).
// The steps are those of Engine::Frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FrameStart(Engine&) {}     // step 1, after time has advanced
  virtual void BeforeUpdates(Engine&) {}  // step 3, before the per-frame steps
  virtual void LateStep(Engine&) {}       // step 4, after the timed sequences
  virtual void SceneSwapped(Engine&) {}   // step 5, after a new scene became active
  virtual void SceneStarted(Engine&) {}   // step 5, after the new scene's start-ups
  // The interface that covers the whole screen and takes all input while it is up (an advert),
  // or null.
  virtual GameObject* ScreenCover() const { return nullptr; }
};

// The saved settings store's file in the data folder.
inline constexpr const char* kSettingsFileName = "settings.txt";

struct EngineConfig {
  std::uint64_t seed = 0;
  int screenWidth = 1080;
  int screenHeight = 2340;
  PixelRect safeArea{0, 0, 1080, 2340};
  std::string packageIdentifier = "com.dimroll.game";
  FileSystem* files = nullptr;                        // null: the store lives in memory only
  std::string dataFolder;                             // where the saved settings store keeps its file
  std::string dataFolderProblem;                      // set: there is no data folder, and why
  std::function<bool(const std::string&)> openLink;   // opens an external link; no shell
  std::function<bool(const std::string&)> shareText;  // passes a text on (share sheet, clipboard)
  // The address of the page the game is played from, which a shared level's link leads to
  // ("https://.../"); empty where the game has none (the desktop, unless built with one).
  std::string pageAddress;
  std::function<void(const std::string&)> playSound;  // plays a clip by name
  std::function<void(const std::string&)> logSink;    // e.g. standard error
};

class EngineServices {
 public:
  // Seeds the random numbers, points the log at its sink and opens the settings store.
  explicit EngineServices(EngineConfig config);
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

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
  bool ShareText(const std::string& text);
  // Hands the clip to the backend, unless an advert covers the screen (ScreenCover).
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

 protected:
  ~EngineServices() = default;

  // Step 1: frame time, smoothed frame time, game time and the timed sequences' clock.
  void AdvanceTime(float deltaTime);
  // Step 1: the callbacks posted for the game thread, then the game's view of the input.
  void DeliverPosted();
  // End of step 5: this frame's touches are used up; the back key's state becomes last frame's.
  void EndInputFrame();

  EngineConfig config_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  TimeState time_;
  InputState input_;
  InputGate gate_;
  DevLog log_;
  SettingsStore store_;
  RoutineScheduler routines_;
  RoutineClock clock_;
};

}  // namespace platform
