#pragma once
// The backend of `dimroll --headless`: no window, no drawing, no audio. Input comes only from
// the automation script, sounds and links are recorded so that tools can check them, and the
// saved settings store lives in ordinary files.
#include <map>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/backends/desktop/DesktopFileSystem.h"
#include "platform/backends/protocol/AutomationProtocol.h"

namespace platform {

class HeadlessBackend final : public Backend, public ScriptedInput {
 public:
  // --- scripted input ---------------------------------------------------------------------
  // The touch reaches the game in the next frame, after the touches queued before it.
  void QueueTouch(const Touch& touch) override;
  // The back key stays as set until set again, as a held key does.
  void SetBackHeld(bool held) override;

  // --- Backend ----------------------------------------------------------------------------
  void GatherInput(InputState& input) override;
  void Present(Engine& engine) override;
  void PlaySound(const std::string& clip) override;
  bool OpenLink(const std::string& url) override;
  bool ShareText(const std::string& text) override;
  FileSystem& Files() override { return files_; }
  std::string DefaultDataFolder() override;
  bool Screenshot(const std::string& path, std::string& error) override;

  // --- what happened, for tools and tests ----------------------------------------------------
  int SoundCount(const std::string& clip) const;
  const std::map<std::string, int>& Sounds() const { return sounds_; }
  const std::vector<std::string>& OpenedLinks() const { return links_; }
  const std::vector<std::string>& SharedTexts() const { return shared_; }
  int presentedFrames() const { return presented_; }

 private:
  DesktopFileSystem files_;
  std::vector<Touch> queuedTouches_;
  bool backHeld_ = false;
  std::map<std::string, int> sounds_;
  std::vector<std::string> links_;
  std::vector<std::string> shared_;
  int presented_ = 0;
};

}  // namespace platform
