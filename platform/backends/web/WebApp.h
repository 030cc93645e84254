#pragma once
// The game in a browser page: the frame loop on the browser's animation frames and the
// automation protocol as window.dimroll.command(line).
#include "platform/backends/protocol/AppOptions.h"
#include "platform/objects/Engine.h"

namespace platform {

// Starts the frame loop and never returns to the caller: the browser calls each frame from then
// on, and the caller's objects stay alive for the page's life. Returns only when the game can't
// start here (no WebGL 2): then with a non-zero status, after saying why on standard error.
int RunWebApp(Engine& engine, const AppOptions& options);

}  // namespace platform
