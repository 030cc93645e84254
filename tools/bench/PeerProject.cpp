/*
 * Turns the peer project into a disposable copy that reports on itself. The folder is copied and
 * made writable, then project.godot is rewritten in memory, one setting after another, and saved
 * over the copied file next to the probe script. The settings text is still read from the peer's
 * own file, which is opened before the copying starts. Failures come back as false with a reason
 * in `error`.
 */
#include "tools/bench/PeerProject.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace bench {

namespace {

// Loaded before the scene. The first frame is on screen once the engine has drawn one, which it
// says at the start of its next frame, with the size it drew and the settings it drew with; the
// last is reported as the engine shuts down.
constexpr const char* kProbe = R"(extends Node
const FAIR = %FAIR%
var reported = false
var lights = 0

func _ready():
	if FAIR:
		get_tree().connect("node_added", self, "_on_node_added")

# One shadow map for the sun instead of the engine's default of several split over the view.
func _on_node_added(node):
	if node is DirectionalLight:
		node.directional_shadow_mode = DirectionalLight.SHADOW_ORTHOGONAL
		lights += 1

func _process(_delta):
	if not reported and Engine.get_frames_drawn() >= 1:
		reported = true
		var drawn = get_viewport().size
		var window = OS.window_size
		var settings = [ProjectSettings.get_setting("rendering/quality/directional_shadow/size"), ProjectSettings.get_setting("rendering/quality/shadows/filter_mode"), 1 if ProjectSettings.get_setting("rendering/quality/depth/hdr") else 0]
		print("{\"frame\":%d,\"drawn\":[%d,%d],\"window\":[%d,%d],\"oneMapLights\":%d,\"shadowSize\":%d,\"shadowFilter\":%d,\"hdr\":%d}" % ([Engine.get_frames_drawn(), drawn.x, drawn.y, window.x, window.y, lights] + settings))

func _exit_tree():
	print("{\"frame\":%d}" % Engine.get_frames_drawn())
)";

constexpr const char* kProbeFile = "dimroll_bench_probe.gd";

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  // The search resumes behind the inserted text, so a `with` that contains `what` isn't replaced
  // again. `what` must not be empty, since an empty string is found at every position.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

}  // namespace

// Works on whole lines and changes or adds one, in the first section with that name. `value` is
// written as given, so a string needs its quotes from the caller.
std::string SetProjectSetting(const std::string& project, const std::string& section, const std::string& key,
                              const std::string& value) {
  std::vector<std::string> lines;
  std::istringstream in(project);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::string header = "[" + section + "]";
  const std::string entry = key + "=" + value;
  std::size_t at = lines.size();  // where the section's entries end
  bool inSection = false, found = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!line.empty() && line[0] == '[') {
      // Leaving here keeps inSection true, which later tells a section without the key from a
      // section that doesn't exist.
      if (inSection) break;
      inSection = line == header;
      if (inSection) at = i + 1;
      continue;
    }
    if (!inSection) continue;
    // The "=" belongs to the match so that a longer key isn't taken for this one: `size` must not
    // hit `size.mobile=2`.
    if (line.rfind(key + "=", 0) == 0 || line.rfind(key + " =", 0) == 0) {
      lines[i] = entry;
      found = true;
      break;
    }
    // Blank lines don't move the insertion point. With [a], x=1, a blank line and [b], it stays at
    // 2, so a new entry lands right under x=1.
    if (!line.empty()) at = i + 1;
  }
  if (!found) {
    if (!inSection) {
      lines.push_back("");
      lines.push_back(header);
      at = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

bool CopyPeerProject(const std::filesystem::path& peer, const std::filesystem::path& copy, bool fair,
                     std::string& error) {
  namespace fs = std::filesystem;
  std::ifstream original(peer / "project.godot");
  if (!original) {
    error = "no project.godot in " + peer.string();
    return false;
  }
  // Whatever `copy` held is deleted first, so it must be a folder that can be thrown away.
  std::error_code failed;
  fs::remove_all(copy, failed);
  fs::create_directories(copy, failed);
  if (!failed)
    fs::copy(peer, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing, failed);
  if (failed) {
    error = "cannot copy " + peer.string() + " to " + copy.string() + ": " + failed.message();
    return false;
  }
  // The original may be read-only; the engine writes into its copy.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(copy))
    fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, failed);
  // The loop above visits only what is inside the folder; the folder itself must be writable too
  // for the probe to be created in it.
  fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add, failed);

  std::ostringstream text;
  text << original.rdbuf();
  std::string project = SetProjectSetting(text.str(), "autoload", "DimrollBenchProbe",
                                          std::string("\"*res://") + kProbeFile + "\"");
  if (fair) {
    // One 1024 map, looked up without filtering, drawn into an ordinary 8-bit framebuffer.
    project = SetProjectSetting(project, "rendering", "quality/directional_shadow/size", "1024");
    project = SetProjectSetting(project, "rendering", "quality/shadows/filter_mode", "0");
    project = SetProjectSetting(project, "rendering", "quality/depth/hdr", "false");
  }
  // Both output streams are temporaries, closed at the end of their statements, so the text is
  // flushed before the files are reopened below.
  std::ofstream(copy / "project.godot", std::ios::trunc) << project;
  std::ofstream(copy / kProbeFile, std::ios::trunc) << Replace(kProbe, "%FAIR%", fair ? "true" : "false");
  std::ifstream check(copy / kProbeFile);
  if (!check || !std::ifstream(copy / "project.godot")) {
    error = "cannot write the project copy in " + copy.string();
    return false;
  }
  return true;
}

}  // namespace bench
