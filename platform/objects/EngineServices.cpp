/*
 * Sets up the engine's services from one configuration and handles the time and input that change
 * each frame. A frame advances time, runs the posted callbacks, then filters the input for the
 * game, and clears the touches at its end. One query, ScreenCover, decides both what that filter
 * lets through and whether a sound is played.
 */
#include "platform/objects/EngineServices.h"

namespace platform {

namespace {
constexpr float kSmoothing = 0.2f;
}  // namespace

EngineServices::EngineServices(EngineConfig config) : config_(std::move(config)) {
  input_.screenWidth = config_.screenWidth;
  input_.screenHeight = config_.screenHeight;
  input_.safeArea = config_.safeArea;
  Random::Global().Seed(config_.seed);
  if (config_.logSink) log_.SetSink(config_.logSink);
  // The callback may keep `this`: the services can't be copied, and log_ is declared before
  // store_, so it outlives the store.
  auto log = [this](const std::string& line) { log_.Write(line); };
  if (!config_.dataFolderProblem.empty()) {
    store_.OpenInMemory(config_.dataFolderProblem, log);
  } else if (config_.files) {
    const std::string folder = config_.dataFolder.empty() ? std::string(".") : config_.dataFolder;
    store_.Open(config_.files, folder + "/" + kSettingsFileName, log);
  }
}

void EngineServices::AdvanceTime(float deltaTime) {
  time_.frameCount += 1;
  time_.deltaTime = deltaTime;
  time_.smoothDeltaTime = time_.frameCount == 1
                              ? deltaTime
                              : time_.smoothDeltaTime + (deltaTime - time_.smoothDeltaTime) * kSmoothing;
  time_.time += deltaTime;
  clock_.frame = time_.frameCount;
  clock_.time = time_.time;
}

void EngineServices::DeliverPosted() {
  std::vector<std::function<void()>> posted;
  // A callback that posts again fills the emptied queue, so its work waits a frame and the loop's
  // vector never changes under it.
  posted.swap(posted_);
  for (auto& fn : posted) fn();
  // An advert that went up just now already holds this frame's input.
  gate_.Filter(input_, ScreenCover() != nullptr);
}

void EngineServices::EndInputFrame() {
  input_.touches.clear();
  input_.backHeldLastFrame = input_.backHeld;
}

GameObject* EngineServices::ScreenCover() const {
  // Systems are asked in the order they were created, and the first cover found wins.
  for (const auto& system : systems_)
    if (GameObject* cover = system->ScreenCover()) return cover;
  return nullptr;
}

bool EngineServices::OpenLink(const std::string& url) {
  if (!config_.openLink) {
    log_.Write("no way to open links here: " + url);
    return false;
  }
  return config_.openLink(url);
}

bool EngineServices::ShareText(const std::string& text) {
  return config_.shareText && config_.shareText(text);
}

void EngineServices::PlaySound(const std::string& clip) {
  // An advert on the screen has the sound to itself: nothing of the game plays under it.
  if (ScreenCover()) return;
  if (config_.playSound) config_.playSound(clip);
}

}  // namespace platform
