// The static facades through which game code reaches the current engine: time, input, the
// screen, scene loading, the app's identity, the development log and the state reporter.
#include "platform/objects/Engine.h"
#include "platform/services/DebugState.h"

namespace platform {

// An empty template reference gives null without asking for the current engine.
GameObject* Instantiate(const TemplateRef& t, GameObject* parent) {
  return t ? Engine::Current().Instantiate(*t, parent) : nullptr;
}
GameObject* Instantiate(const TemplateRef& t, glm::vec3 position, glm::quat rotation,
                        GameObject* parent) {
  return t ? Engine::Current().Instantiate(*t, position, rotation, parent) : nullptr;
}
void Destroy(GameObject* object, float delay) { Engine::Current().Destroy(object, delay); }

// The engine's answer, false for an unknown name, is not passed on to the caller.
void SceneManager::LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().LoadSceneAsync(name);
}
std::string SceneManager::ActiveSceneName() { return Engine::Current().ActiveSceneName(); }

std::string Application::identifier() { return Engine::Current().config().packageIdentifier; }
bool Application::OpenURL(const std::string& url) { return Engine::Current().OpenLink(url); }
bool Application::ShareText(const std::string& text) { return Engine::Current().ShareText(text); }
std::string Application::pageAddress() { return Engine::Current().config().pageAddress; }

// The time facades look the engine up on every call and go straight to Current(), with no
// HasCurrent() check, so they are for use only while an engine exists.
float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::smoothDeltaTime() { return Engine::Current().time().smoothDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
double Time::time() { return Engine::Current().time().time; }
std::uint64_t Time::frameCount() { return Engine::Current().time().frameCount; }
int Time::vSyncCount() { return Engine::Current().time().vSyncCount; }
// Only stores the number in the engine's time state; this call itself changes no timing.
void Time::SetVSyncCount(int count) { Engine::Current().time().vSyncCount = count; }
int Time::targetFrameRate() { return Engine::Current().time().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Engine::Current().time().targetFrameRate = fps; }

// Reads the gate, not the raw input, so the game sees no touches while a cover is up. The gate is
// filtered after the posted callbacks have run, so such a callback still sees the view from the
// filtering before.
const std::vector<Touch>& Input::touches() { return Engine::Current().gameInput().touches(); }
int Input::touchCount() { return static_cast<int>(Engine::Current().gameInput().touches().size()); }
// The key argument is ignored: whatever key is asked for, the answer is the state of the back key.
bool Input::GetKey(Key) { return Engine::Current().gameInput().backHeld(); }
bool Input::GetKeyDown(Key) { return Engine::Current().gameInput().backWentDown(); }
// Screen measures come from the raw input state, so they stay readable while a cover hides the
// touches.
int Screen::width() { return Engine::Current().input().screenWidth; }
int Screen::height() { return Engine::Current().input().screenHeight; }
PixelRect Screen::safeArea() { return Engine::Current().input().safeArea; }

void Debug::Log(const std::string& line) { Engine::Current().log().Write(line); }

namespace {
// The local static is built on first use, so a reporter can be set during another file's static
// initialisation. It belongs to no engine and stays when the current engine changes.
StateReporter& ReporterSlot() {
  static StateReporter reporter;
  return reporter;
}
}  // namespace

void SetStateReporter(StateReporter reporter) { ReporterSlot() = std::move(reporter); }
// Refers to the slot itself: a reference kept by the caller shows whatever reporter is set later.
const StateReporter& CurrentStateReporter() { return ReporterSlot(); }

}  // namespace platform
