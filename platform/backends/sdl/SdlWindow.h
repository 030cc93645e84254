#pragma once
// The game's window with its OpenGL ES 3.0 context. Portrait, resizable and aware of high-density
// displays: the drawable is measured in real pixels, which is what the renderer and the touch
// coordinates use, while SDL reports mouse positions in window points.
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace platform::sdl {

struct WindowOptions {
  int width = 540;   // window points; a 2x display gives 1080 x 2340 pixels, the game's reference
  int height = 1170;
  std::string title = "Dimroll";
  bool hidden = false;  // tests render without showing anything
  int samples = 4;      // multisampling for clean block edges; dropped if the driver refuses
};

class SdlWindow {
 public:
  // Null with a reason when SDL, the window or an ES 3.0 context can't be had.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  glm::ivec2 DrawableSize() const;  // pixels
  glm::ivec2 WindowSize() const;    // points, the unit of mouse events
  double RefreshRate() const;       // Hz; 0 when the display doesn't say
  // Asks the driver to wait `interval` vertical blanks per swap; false when it won't.
  bool SetSwapInterval(int interval);
  void Swap();
  // Makes this window's context the one GL calls go to (a process may hold more than one).
  void MakeCurrent();

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace platform::sdl
