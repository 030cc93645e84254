#include "platform/backends/web/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <limits>

#include "platform/backends/web/WebGeometry.h"

namespace {

// The mouse gets a name no finger can have.
constexpr std::int64_t kMouseSource = std::numeric_limits<std::int64_t>::min();

// The browser's back button leaves the page unless the page keeps an entry of its own on top of
// the history: the game keeps one, and each back press uses it up and is put back, so back
// works in the game as on a phone. Browsers skip entries a page adds before the player has
// touched it, so the first one is added at the first touch, click or key.
EM_JS(void, dimroll_history_arm, (), {
  Module.dimrollBackPresses = 0;
  if (!window.history || !window.history.pushState) return;
  var arm = function() { window.history.pushState({dimroll : true}, ""); };
  window.addEventListener("popstate", function() {
    Module.dimrollBackPresses++;
    arm();
  });
  var kinds = [ "touchend", "mousedown", "keydown" ];
  var first = function() {
    kinds.forEach(function(kind) { window.removeEventListener(kind, first, true); });
    arm();
  };
  kinds.forEach(function(kind) { window.addEventListener(kind, first, true); });
});

EM_JS(int, dimroll_history_take_presses, (), {
  var n = Module.dimrollBackPresses | 0;
  Module.dimrollBackPresses = 0;
  return n;
});

}  // namespace

namespace platform::web {

// The html5 callbacks, with access to the input's insides.
struct WebInputEvents {
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto* in = static_cast<WebInput*>(data);
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& t = event->touches[i];
      if (!t.isChanged) continue;
      const std::int64_t source = t.identifier;
      const glm::vec2 at = in->ToScreen(t.targetX, t.targetY);
      switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: in->tracker_.Press(source, at); break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: in->tracker_.Move(source, at); break;
        case EMSCRIPTEN_EVENT_TOUCHEND: in->tracker_.Release(source, at); break;
        default: break;
      }
    }
    // The browser took the touches away (a system gesture): the game sees them canceled, never
    // as a lifted finger that could press a button.
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) in->tracker_.CancelAll();
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events
  }

  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto* in = static_cast<WebInput*>(data);
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const glm::vec2 at = in->ToScreen(event->targetX, event->targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN:
        in->mouseDown_ = true;
        in->tracker_.Press(kMouseSource, at);
        break;
      case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (in->mouseDown_) in->tracker_.Move(kMouseSource, at);
        break;
      case EMSCRIPTEN_EVENT_MOUSEUP:
        if (!in->mouseDown_) break;
        in->mouseDown_ = false;
        in->tracker_.Release(kMouseSource, at);
        break;
      default:
        break;
    }
    return EM_TRUE;
  }

  static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* event, void* data) {
    auto* in = static_cast<WebInput*>(data);
    if (std::strcmp(event->key, "Escape") != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN)
      in->back_.EscapeDown();
    else
      in->back_.EscapeUp();
    return EM_TRUE;
  }

  static EM_BOOL Blur(int, const EmscriptenFocusEvent*, void* data) {
    static_cast<WebInput*>(data)->LetGo();
    return EM_FALSE;
  }

  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    if (event->hidden) static_cast<WebInput*>(data)->LetGo();
    return EM_FALSE;
  }
};

WebInput::WebInput(const char* canvas) {
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &WebInputEvents::Touch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &WebInputEvents::Touch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, &WebInputEvents::Touch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &WebInputEvents::Touch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &WebInputEvents::Mouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, &WebInputEvents::Mouse);
  emscripten_set_mouseup_callback(canvas, this, EM_TRUE, &WebInputEvents::Mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInputEvents::Key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInputEvents::Key);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInputEvents::Blur);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebInputEvents::Visibility);
  dimroll_history_arm();
}

glm::vec2 WebInput::ToScreen(long cssX, long cssY) const {
  return CssPointToScreen({float(cssX), float(cssY)}, cssSize_, screen_);
}

void WebInput::LetGo() {
  tracker_.CancelAll();
  mouseDown_ = false;
  back_.LetGo();
}

void WebInput::Gather(InputState& input) {
  tracker_.Emit(input.touches);
  back_.Navigations(dimroll_history_take_presses());
  backHeld_ = back_.TakeFrame();
}

}  // namespace platform::web
