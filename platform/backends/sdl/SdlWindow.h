#pragma once
// The game's window with its OpenGL ES 3.0 context. Portrait, resizable and aware of high-density
// displays: the drawable is measured in real pixels, which is what the renderer and the touch
// coordinates use, while SDL reports mouse positions in window points.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/backends/protocol/Multisampling.h"
#include "platform/backends/sdl/PresentPath.h"

struct SDL_Window;

namespace platform::sdl {

struct WindowOptions {
  int width = 540;   // window points; a 2x display gives 1080 x 2340 pixels, the game's reference
  int height = 1170;
  // The size is the frame's, in real pixels: the window is sized in points so that its drawable
  // has exactly width x height pixels whatever the display's density.
  bool sizeInPixels = false;
  std::string title = "Dimroll";
  bool hidden = false;  // tests render without showing anything
  int samples = 4;      // samples per pixel where multisampling is on; dropped if the driver refuses
  Multisampling multisampling = Multisampling::Auto;  // see MultisampleChoice.h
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
  // Samples per pixel of the window's frames (0: not multisampled), and the GL renderer string
  // the choice was made by.
  int samples() const { return samples_; }
  const std::string& renderer() const { return renderer_; }
  // Through GLX or EGL (see PresentPath.h).
  PresentPath presentPath() const { return path_; }

 private:
  SdlWindow() = default;
  // The window, hidden, and its context with `samples` per pixel; false with `error` if refused.
  bool Create(const WindowOptions& options, int samples, std::string& error);
  // Resizes the window so that its drawable is `pixels` on this display.
  void FitDrawable(glm::ivec2 pixels);
  void Close();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  int samples_ = 0;
  std::string renderer_;
  PresentPath path_ = PresentPath::Egl;
};

}  // namespace platform::sdl
