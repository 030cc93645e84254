#pragma once
// How the window's GL context is made and its frames handed to the display. On an X11 desktop
// through GLX, as the desktop's own programs do: there Mesa's software renderer puts each frame
// into the X server through shared memory, where through EGL it writes the whole frame down the
// X server's socket, which costs the game and the X server a copy of every frame. Everywhere else
// (phones, Wayland, no display at all) through EGL, and on X11 too where GLX offers no ES 3.0
// context.
#include <string_view>

namespace platform::sdl {

enum class PresentPath { Glx, Egl };

// The path to try first under SDL's video driver of that name ("x11", "wayland", "offscreen",
// "android", ...).
PresentPath PreferredPresentPath(std::string_view videoDriver);

// Tells SDL which path the next GL window takes. SDL itself falls back to EGL when GLX can't make
// an ES context of the version asked for.
void AskForPresentPath(PresentPath path);

const char* PresentPathName(PresentPath path);

}  // namespace platform::sdl
