#pragma once
// The browser backend: one full-page canvas with a WebGL 2 context drawn by the shared OpenGL
// ES 3.0 renderer at the device's pixel ratio, input from touches, the mouse, Escape and the
// back navigation (plus the automation protocol's scripted touches), Web Audio, links opened by
// the browser and files in local storage.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/backends/gles/Renderer.h"
#include "platform/backends/protocol/AutomationProtocol.h"
#include "platform/backends/web/WebAudio.h"
#include "platform/backends/web/WebInput.h"
#include "platform/backends/web/WebStorage.h"

namespace platform::web {

class WebBackend final : public Backend, public ScriptedInput {
 public:
  // The CSS selector of the page's canvas.
  static constexpr const char* kCanvas = "#canvas";
  // Where the settings store's items live in local storage (their keys start with it).
  static constexpr const char* kDataFolder = "dimroll";

  // Null with a reason when the browser gives no WebGL 2 context or a shader does not build.
  // `antialias`: the browser smooths block edges by multisampling (nearly free on a phone's GPU).
  static std::unique_ptr<WebBackend> Create(bool antialias, std::function<void(const std::string&)> log,
                                            std::string& error);
  ~WebBackend() override;

  // --- Backend ------------------------------------------------------------------------------
  void GatherInput(InputState& input) override;
  void Present(Engine& engine) override;
  void PlaySound(const std::string& clip) override;
  bool OpenLink(const std::string& url) override;
  // The phone's share sheet where the browser has one, else the clipboard.
  bool ShareText(const std::string& text) override;
  // The page's own address, without its query and fragment.
  static std::string PageAddress();
  FileSystem& Files() override { return files_; }
  std::string DefaultDataFolder() override { return kDataFolder; }
  bool Screenshot(const std::string& path, std::string& error) override;

  // --- ScriptedInput ------------------------------------------------------------------------
  void QueueTouch(const Touch& touch) override;
  void SetBackHeld(bool held) override;

  const gles::FrameStats& lastFrame() const { return lastStats_; }
  // Called once, right after the first frame is drawn.
  void OnFirstPresent(std::function<void()> callback) { firstPresent_ = std::move(callback); }

 private:
  WebBackend() = default;
  // Follows the canvas's CSS size (rotation, resizing, zoom) with its drawing buffer, and reads
  // the safe area.
  void FollowCanvasSize();
  static int ContextLost(int type, const void* event, void* data);
  static int ContextRestored(int type, const void* event, void* data);

  std::function<void(const std::string&)> log_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  std::unique_ptr<gles::Renderer> renderer_;
  std::unique_ptr<WebAudio> audio_;
  std::unique_ptr<WebInput> input_;
  WebStorage files_;
  std::vector<Touch> scriptedTouches_;
  bool scriptedBack_ = false;
  glm::vec2 cssSize_{0, 0};
  glm::ivec2 pixels_{0, 0};
  PixelRect safeArea_{0, 0, 1, 1};
  gles::FrameStats lastStats_;
  int presented_ = 0;
  std::function<void()> firstPresent_;
};

}  // namespace platform::web
