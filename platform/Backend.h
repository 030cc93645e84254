#pragma once
// What a platform backend supplies: input, presenting frames, sound, links and files.
// Desktop window, headless runner, and later a phone browser or Android, each implement it.
#include <string>

#include "platform/services/FileSystem.h"
#include "platform/services/Input.h"

namespace platform {

class Engine;

class Backend {
 public:
  virtual ~Backend() = default;
  // Step 1 of a frame: append this frame's touches and set the keys on `input`.
  virtual void GatherInput(InputState& input) = 0;
  // Step 7: draw the engine's scenes and present them.
  virtual void Present(Engine& engine) = 0;
  virtual void PlaySound(const std::string& clip) = 0;
  // Opens an external link with the system's handler; never through a shell.
  virtual bool OpenLink(const std::string& url) = 0;
  // Hands a text (a shared level's link) to the system's way of passing things on: the phone's
  // share sheet, the clipboard. False where there is none.
  virtual bool ShareText(const std::string& text) {
    (void)text;
    return false;
  }
  virtual FileSystem& Files() = 0;
  // Where the saved settings store lives unless the user names a folder.
  virtual std::string DefaultDataFolder() = 0;
  // Writes the next presented frame as PNG; false (with a reason) where nothing is drawn.
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace platform
