#pragma once
// The window app: `dimroll` without --headless. Opens the window and runs the game in real time,
// frames as long as they really take and paced by the game's frame-rate settings; or, with
// --script FILE, frame by frame under the automation protocol, each frame --dt long and drawn
// and presented. Returns the process's exit status. Escape (the back key) is the game's; closing
// the window ends the app.
#include "platform/backends/protocol/AppOptions.h"
#include "platform/objects/Engine.h"

namespace platform {

// `engine` has its scenes registered and its first scene open; `options` are the parsed command
// line, with the relay that carries the engine's sounds and links to this backend.
int RunSdlApp(Engine& engine, const AppOptions& options);

}  // namespace platform
