#include "platform/backends/headless/HeadlessBackend.h"

#include <utility>

#include "platform/backends/protocol/AppOptions.h"

namespace platform {

void HeadlessBackend::QueueTouch(const Touch& touch) { queuedTouches_.push_back(touch); }

void HeadlessBackend::SetBackHeld(bool held) { backHeld_ = held; }

void HeadlessBackend::GatherInput(InputState& input) {
  // Appended, not assigned: the engine clears the list at the end of every frame, and anything
  // already gathered this frame keeps its place before the script's touches.
  for (const Touch& t : queuedTouches_) input.touches.push_back(t);
  queuedTouches_.clear();
  input.backHeld = backHeld_;
}

void HeadlessBackend::Present(Engine&) { ++presented_; }

void HeadlessBackend::PlaySound(const std::string& clip) { ++sounds_[clip]; }

bool HeadlessBackend::OpenLink(const std::string& url) {
  // A scripted run must never start a browser; the link is kept for the script to inspect,
  // and the game sees the link as opened, as it would on a phone.
  links_.push_back(url);
  return true;
}

bool HeadlessBackend::ShareText(const std::string& text) {
  // As with links: kept for the script, and passed on as far as the game can tell.
  shared_.push_back(text);
  return true;
}

std::string HeadlessBackend::DefaultDataFolder() {
  std::string why;
  return DefaultUserDataFolder(why);
}

bool HeadlessBackend::Screenshot(const std::string&, std::string& error) {
  error = "screenshots need a drawing backend";
  return false;
}

int HeadlessBackend::SoundCount(const std::string& clip) const {
  auto it = sounds_.find(clip);
  return it == sounds_.end() ? 0 : it->second;
}

}  // namespace platform
