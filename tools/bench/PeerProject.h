#pragma once
// The general engine's side of the side-by-side benchmark: a copy of the peer project (a folder
// with a project.godot that draws the same 150 cubes and quits after 600 frames), made in a
// folder of our own, since the engine writes into the project it runs and the original stays as
// it is. The copy gains a small probe, loaded before the scene, that reports the first presented
// frame with the size it was drawn at, and the last frame as the engine shuts down, in the same
// {"frame":N} lines the game's own benchmarks read; its fair variant also sets the engine to one
// 1024 shadow map, without filtering or HDR.
#include <filesystem>
#include <string>

namespace bench {

// False with a reason when `peer` is no project or the copy can't be written into `copy`.
bool CopyPeerProject(const std::filesystem::path& peer, const std::filesystem::path& copy, bool fair,
                     std::string& error);

// The text of a project file with `key` in `[section]` set to `value`, added where it is missing.
std::string SetProjectSetting(const std::string& project, const std::string& section, const std::string& key,
                              const std::string& value);

}  // namespace bench
