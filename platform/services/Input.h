#pragma once
// This frame's touches, the back key and the screen.
#include <vector>

#include <glm/glm.hpp>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0, 0};  // pixels, x to the right, y up, origin bottom-left
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Back };  // Escape on desktop, the back button on Android

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;  // lower-left corner and size, pixels
};

struct InputState {
  std::vector<Touch> touches;  // this frame's, in arrival order
  bool backHeld = false;
  bool backHeldLastFrame = false;
  int screenWidth = 1080;
  int screenHeight = 2340;
  PixelRect safeArea{0, 0, 1080, 2340};
};

class Input {
 public:
  static const std::vector<Touch>& touches();
  static int touchCount();
  static bool GetKey(Key key);      // held this frame
  static bool GetKeyDown(Key key);  // went down this frame
};

class Screen {
 public:
  static int width();
  static int height();
  static PixelRect safeArea();
};

}  // namespace platform
