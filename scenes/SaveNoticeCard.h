#pragma once
// The card that says progress is not being kept (Scripts/SaveNotice), built once per engine in
// the scene that survives loads, so that every screen shows it.
namespace platform {
class Engine;
}

void AddSaveNotice(platform::Engine& engine);
