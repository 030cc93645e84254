#pragma once
// The window's events as the game's input: fingers as touches, the mouse as one more finger
// (press, drag, release = began, moved, ended), Escape and the Android back key as the back
// key, and the window closing as a request to quit. Positions become the engine's screen
// pixels with y up, whatever the window's size in points.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backends/gles/TouchTracker.h"
#include "platform/services/Input.h"

union SDL_Event;

namespace platform::sdl {

// A window point (origin top-left, y down) as a screen pixel (origin bottom-left, y up).
glm::vec2 WindowPointToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 screenSize);
// A touch position given as fractions of the window (SDL's finger events) as a screen pixel.
glm::vec2 WindowFractionToScreen(glm::vec2 fraction, glm::ivec2 screenSize);

class SdlInput {
 public:
  // Takes one event; `windowSize` in points, `screenSize` in the engine's pixels.
  void Handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 screenSize);

  // This frame's touches (appended) and the back key.
  void Gather(InputState& input);

  bool quitRequested() const { return quit_; }
  bool backHeld() const { return backHeld_; }

 private:
  gles::TouchTracker tracker_;
  bool backHeld_ = false;
  bool quit_ = false;
  bool mouseDown_ = false;
};

}  // namespace platform::sdl
