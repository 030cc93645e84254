/*
 * Turns SDL events into touches and two flags, back held and quit. Handle takes events one at a
 * time and keeps state between them: positions are converted to y-up screen pixels and passed to
 * the touch tracker under a source number that stays the same from press to release. Gather then
 * emits the tracker's touches, so a frame's events must be handled before it is called.
 */
#include "platform/backends/sdl/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <limits>

namespace platform::sdl {

namespace {

// The mouse gets a name no finger can have.
constexpr std::int64_t kMouseSource = std::numeric_limits<std::int64_t>::min();

// The same device and finger give the same number each time, which ties a move or release to its
// press. The product is taken unsigned because it may wrap, and signed overflow would be
// undefined.
std::int64_t FingerSource(SDL_TouchID device, SDL_FingerID finger) {
  // Fingers of different touch devices may share a number.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(device) * 0x9E3779B97F4A7C15ull) ^
         static_cast<std::int64_t>(finger);
}

bool IsBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }

}  // namespace

// With a 100 x 200 point window on a 200 x 400 pixel screen, point (0, 0) becomes fraction (0.005,
// 0.0025) and lands on pixel (1, 399), just inside the top edge.
glm::vec2 WindowPointToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 screenSize) {
  // A window reported as zero wide or high would otherwise divide by zero.
  const glm::vec2 window(std::max(windowSize.x, 1), std::max(windowSize.y, 1));
  // The middle of the point's pixel, so that the corners of the window map inside the screen.
  const glm::vec2 fraction((point.x + 0.5f) / window.x, (point.y + 0.5f) / window.y);
  return WindowFractionToScreen(fraction, screenSize);
}

glm::vec2 WindowFractionToScreen(glm::vec2 fraction, glm::ivec2 screenSize) {
  return {fraction.x * float(screenSize.x), (1.0f - fraction.y) * float(screenSize.y)};
}

void SdlInput::Handle(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 screenSize) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
      if (IsBackKey(event.key.keysym.sym)) backHeld_ = true;
      break;
    case SDL_KEYUP:
      if (IsBackKey(event.key.keysym.sym)) backHeld_ = false;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      tracker_.Press(kMouseSource, WindowPointToScreen({float(event.button.x), float(event.button.y)}, windowSize, screenSize));
      break;
    case SDL_MOUSEMOTION:
      // Motion counts only during a left-button drag; plain hovering makes no touch.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      tracker_.Move(kMouseSource, WindowPointToScreen({float(event.motion.x), float(event.motion.y)}, windowSize, screenSize));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      tracker_.Release(kMouseSource, WindowPointToScreen({float(event.button.x), float(event.button.y)}, windowSize, screenSize));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers that SDL synthesises from the mouse are dropped, since the mouse cases already
      // report that press.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const std::int64_t source = FingerSource(event.tfinger.touchId, event.tfinger.fingerId);
      const glm::vec2 at = WindowFractionToScreen({event.tfinger.x, event.tfinger.y}, screenSize);
      if (event.type == SDL_FINGERDOWN)
        tracker_.Press(source, at);
      else if (event.type == SDL_FINGERMOTION)
        tracker_.Move(source, at);
      else
        tracker_.Release(source, at);
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases never come to a window that lost focus: end what was held.
        tracker_.CancelAll();
        // With this cleared, later motion or a late button release is ignored until a new press.
        mouseDown_ = false;
        backHeld_ = false;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      tracker_.CancelAll();
      mouseDown_ = false;
      backHeld_ = false;
      break;
    default:
      break;
  }
}

void SdlInput::Gather(InputState& input) { tracker_.Emit(input.touches); }

}  // namespace platform::sdl
