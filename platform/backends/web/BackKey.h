#pragma once
// The game's back key in a browser, from two sources: Escape, a key held as long as it is down,
// and the browser's back navigation, which has no "up" of its own. Free of emscripten, so it is
// tested natively.
//
// The game reads the key once per frame, while events come between frames: a press and release
// of Escape within one frame still shows as held for that frame, and each back navigation holds
// the key for one frame and lets it go for the next, so that presses in quick succession are each
// seen as a press.
namespace platform::web {

class BackKey {
 public:
  void EscapeDown() {
    escapeHeld_ = true;
    escapePressed_ = true;
  }
  void EscapeUp() { escapeHeld_ = false; }
  void Navigations(int count) { navigations_ += count > 0 ? count : 0; }
  // The page lost focus or was hidden: a held Escape is released (its "up" never comes).
  void LetGo() {
    escapeHeld_ = false;
    escapePressed_ = false;
  }

  // Whether the back key is held in the frame about to run; call once per frame.
  bool TakeFrame() {
    if (pulse_) {
      pulse_ = false;
    } else if (navigations_ > 0) {
      --navigations_;
      pulse_ = true;
    }
    const bool held = escapeHeld_ || escapePressed_ || pulse_;
    escapePressed_ = false;
    return held;
  }

 private:
  bool escapeHeld_ = false;
  bool escapePressed_ = false;  // went down since the last frame (it may be up again already)
  int navigations_ = 0;         // back navigations not yet shown to the game
  bool pulse_ = false;          // the key is down this frame for a back navigation
};

}  // namespace platform::web
