#include "platform/backends/sdl/PresentPath.h"

#include <SDL2/SDL.h>

namespace platform::sdl {

PresentPath PreferredPresentPath(std::string_view videoDriver) {
  return videoDriver == "x11" ? PresentPath::Glx : PresentPath::Egl;
}

void AskForPresentPath(PresentPath path) {
  const bool egl = path == PresentPath::Egl;
  // With EGL, ES contexts come from the ES library as on a phone; with GLX, from the desktop GL
  // library's ES profile.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, egl ? "1" : "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl ? "1" : "0");
}

const char* PresentPathName(PresentPath path) { return path == PresentPath::Glx ? "GLX" : "EGL"; }

}  // namespace platform::sdl
