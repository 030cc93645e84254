#include "platform/backends/web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/protocol/AutomationProtocol.h"
#include "platform/backends/web/WebBackend.h"

namespace platform {

namespace {

// A frame that took longer than this (a hidden tab, a stall) is counted as this long, so the
// game steps over it instead of leaping.
constexpr float kLongestFrame = 0.1f;

// Where the page finds the font: packed into the build at this path.
constexpr const char* kFontPath = "/fonts/DejaVuSans.ttf";

struct WebApp {
  Engine* engine = nullptr;
  std::unique_ptr<web::WebBackend> backend;
  std::optional<BackendRelay::Binding> binding;
  std::unique_ptr<AutomationProtocol> protocol;
  std::string answer;  // the last protocol answer, kept for the page to read
  double lastFrameMs = -1;
  // The game's own work per frame (input, the engine's frame, drawing calls), for the figures.
  double workMs = 0;
  long long frames = 0;
};

WebApp* app = nullptr;

void RunFrame() {
  const double start = emscripten_get_now();
  float dt = 1.0f / 60.0f;  // the first frame has no frame before it: a nominal one
  if (app->lastFrameMs >= 0) dt = float((start - app->lastFrameMs) / 1000.0);
  app->lastFrameMs = start;
  if (!(dt > 0)) dt = 1.0f / 60.0f;
  app->backend->GatherInput(app->engine->input());
  app->engine->Frame(std::min(dt, kLongestFrame));
  app->backend->Present(*app->engine);
  app->workMs += emscripten_get_now() - start;
  ++app->frames;
}

// The page's window.dimroll: the protocol, the frame figures, and the page's first-frame event.
EM_JS(void, dimroll_expose, (), {
  var command = Module.cwrap("dimroll_command", "string", ["string"]);
  window.dimroll = {
    command : function(line) {
      line = String(line);
      // (Character codes, since a backslash does not survive into the page's script.)
      if (line.indexOf(String.fromCharCode(10)) >= 0 || line.indexOf(String.fromCharCode(13)) >= 0)
        return JSON.stringify({error : "one command at a time: the line holds a line break"});
      var answer = command(line);
      return answer === "" ? null : answer;
    },
    frameStats : function() { return JSON.parse(Module.ccall("dimroll_frame_stats", "string", [], [])); },
    started : true
  };
});

EM_JS(void, dimroll_first_frame, (), {
  window.dispatchEvent(new CustomEvent("dimroll-first-frame"));
});

}  // namespace

int RunWebApp(Engine& engine, const AppOptions& options) {
  // The renderer finds the font through the same setting as on the desktop.
  setenv("DIMROLL_FONT", kFontPath, 0);
  app = new WebApp();  // lives as long as the page
  app->engine = &engine;
  std::string error;
  auto log = [&engine](const std::string& line) { engine.log().Write(line); };
  // --multisampling off (?multisampling=off) gives up the smoothing; otherwise the page asks for
  // it, since a phone's browser draws with its GPU. (The browser does not say beforehand whether
  // it renders in software, as the desktop's GL does.)
  app->backend = web::WebBackend::Create(options.multisampling != Multisampling::Off, log, error);
  if (!app->backend) {
    std::cerr << "dimroll: " << error << '\n';
    return 1;
  }
  if (options.relay) app->binding.emplace(*options.relay, *app->backend);
  AutomationProtocol::Hooks hooks;
  hooks.clockOwner = "the browser";
  app->protocol = std::make_unique<AutomationProtocol>(engine, *app->backend, *app->backend, options.frameTime, hooks);
  app->backend->OnFirstPresent([] { dimroll_first_frame(); });

  // The first scene was built before the page's screen was known (for the default screen); it is
  // built again now for the canvas and its safe area, before the first frame, so that what fits
  // itself to the screen at its start (the safe-area frames) fits this one.
  app->backend->GatherInput(engine.input());
  if (const std::string scene = engine.ActiveSceneName(); !scene.empty()) engine.OpenScene(scene);
  dimroll_expose();
  // 0 frames per second: on the browser's animation frames, at the display's own rate.
  emscripten_set_main_loop(RunFrame, 0, true);
  return 0;  // not reached
}

}  // namespace platform

extern "C" {

// One protocol line in, its one-line JSON answer out ("" for a blank line or a comment).
EMSCRIPTEN_KEEPALIVE const char* dimroll_command(const char* line) {
  if (!platform::app || !platform::app->protocol) return R"({"error":"the game has not started"})";
  const std::optional<std::string> answer = platform::app->protocol->Handle(line ? line : "");
  platform::app->answer = answer.value_or("");
  return platform::app->answer.c_str();
}

// {"frames":N,"workMs":M}: frames run so far and the milliseconds of the game's own work in
// them; the difference of two readings gives the average over a stretch of play.
EMSCRIPTEN_KEEPALIVE const char* dimroll_frame_stats() {
  static std::string text;
  const long long frames = platform::app ? platform::app->frames : 0;
  const double work = platform::app ? platform::app->workMs : 0.0;
  text = "{\"frames\":" + std::to_string(frames) + ",\"workMs\":" + std::to_string(work) + "}";
  return text.c_str();
}

}  // extern "C"
