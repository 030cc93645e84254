#pragma once
// The page's events as the game's input: fingers on the canvas as touches, the mouse as one
// more finger, Escape and the browser's back navigation as the back key. Positions become the
// engine's screen pixels with y up. Touches are taken from the browser (no scrolling, no zoom,
// no mouse events made up from them).
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/backends/gles/TouchTracker.h"
#include "platform/backends/web/BackKey.h"
#include "platform/services/Input.h"

namespace platform::web {

class WebInput {
 public:
  // Listens on the canvas with this CSS selector (and on the window for keys, focus and
  // history). Stays registered for the page's life: the backend lives as long as the page.
  explicit WebInput(const char* canvasSelector);
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // The canvas as events will find it until the next call: CSS size and drawing-buffer pixels.
  void SetGeometry(glm::vec2 cssSize, glm::ivec2 screen) {
    cssSize_ = cssSize;
    screen_ = screen;
  }

  // This frame's touches (appended) and whether the back key is held (see BackKey).
  void Gather(InputState& input);
  bool backHeld() const { return backHeld_; }

 private:
  friend struct WebInputEvents;
  glm::vec2 ToScreen(long cssX, long cssY) const;
  // Releases never come to a page that lost focus or was hidden: end what was held.
  void LetGo();

  gles::TouchTracker tracker_;
  glm::vec2 cssSize_{1, 1};
  glm::ivec2 screen_{1, 1};
  BackKey back_;
  bool mouseDown_ = false;
  bool backHeld_ = false;
};

}  // namespace platform::web
