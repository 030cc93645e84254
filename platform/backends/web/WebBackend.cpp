#include "platform/backends/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include "platform/backends/web/WebGeometry.h"
#include "platform/objects/Engine.h"
#include "platform/services/PlainUrl.h"

namespace {

// The CSS safe-area insets (notches, rounded corners, the home indicator), read through an
// invisible element padded by them; zero where the browser has none. Needs the page's
// viewport to say viewport-fit=cover.
EM_JS(void, dimroll_safe_area_insets, (float* out), {
  var probe = Module.dimrollSafeAreaProbe;
  if (!probe) {
    probe = document.createElement("div");
    probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;" +
                          "pointer-events:none;padding:env(safe-area-inset-top) " +
                          "env(safe-area-inset-right) env(safe-area-inset-bottom) " +
                          "env(safe-area-inset-left);";
    document.body.appendChild(probe);
    Module.dimrollSafeAreaProbe = probe;
  }
  var style = window.getComputedStyle(probe);
  var read = function(v) {
    var n = parseFloat(v);
    return isFinite(n) ? n : 0;
  };
  HEAPF32[(out >> 2) + 0] = read(style.paddingTop);
  HEAPF32[(out >> 2) + 1] = read(style.paddingRight);
  HEAPF32[(out >> 2) + 2] = read(style.paddingBottom);
  HEAPF32[(out >> 2) + 3] = read(style.paddingLeft);
});

EM_JS(void, dimroll_open_link, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});

// The share sheet needs the tap that asked for it, which is still being handled: the game reads
// the touch in the same event's frame or the next, so the browser may refuse it; the clipboard
// is the way left then.
EM_JS(int, dimroll_share_text, (const char* text), {
  var value = UTF8ToString(text);
  var copy = function() {
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(value).catch(function(){});
  };
  if (navigator.share) {
    navigator.share({text : value}).catch(copy);
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    copy();
    return 1;
  }
  return 0;
});

// The page's address, written into `out` (at most `size` bytes with the ending zero); its length
// in bytes, which is `size` or more when it did not fit.
EM_JS(int, dimroll_page_address, (char* out, int size), {
  var address = location.origin + location.pathname;
  stringToUTF8(address, out, size);
  return lengthBytesUTF8(address);
});

}  // namespace

namespace platform::web {

std::unique_ptr<WebBackend> WebBackend::Create(bool antialias, std::function<void(const std::string&)> log,
                                               std::string& error) {
  std::unique_ptr<WebBackend> b(new WebBackend());
  b->log_ = std::move(log);

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;  // WebGL 2 is OpenGL ES 3.0
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;  // the page behind never shows through
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = antialias ? EM_TRUE : EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    error = "this browser gives no WebGL 2 context";
    return nullptr;
  }
  b->context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);

  b->FollowCanvasSize();
  b->renderer_ = gles::Renderer::Create(b->log_);
  b->renderer_->BuildEveryProgram();
  // A phone may take the GL context away (a tab in the background, a GPU reset). Saying that
  // the loss is handled asks the browser to give it back; then the renderer is made anew.
  emscripten_set_webglcontextlost_callback(kCanvas, b.get(), EM_TRUE, &WebBackend::ContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, b.get(), EM_TRUE, &WebBackend::ContextRestored);
  b->audio_ = std::make_unique<WebAudio>(b->log_);
  b->input_ = std::make_unique<WebInput>(kCanvas);
  b->input_->SetGeometry(b->cssSize_, b->pixels_);
  return b;
}

WebBackend::~WebBackend() {
  // GL objects go before the context that owns them.
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebBackend::FollowCanvasSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const glm::vec2 css{static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
  const glm::ivec2 pixels = CanvasPixels(css, emscripten_get_device_pixel_ratio());
  if (css != cssSize_ || pixels != pixels_) {
    cssSize_ = css;
    pixels_ = pixels;
    emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
    if (input_) input_->SetGeometry(css, pixels);
  }
  // Read every frame: the insets can change without the size (a browser bar that hides, a page
  // added to the home screen), and one computed style of an unchanged page costs next to nothing.
  float insets[4] = {0, 0, 0, 0};
  dimroll_safe_area_insets(insets);
  safeArea_ = SafeAreaFromInsets({insets[0], insets[1], insets[2], insets[3]}, css, pixels);
}

void WebBackend::GatherInput(InputState& input) {
  FollowCanvasSize();
  input_->Gather(input);
  for (const Touch& t : scriptedTouches_) input.touches.push_back(t);
  scriptedTouches_.clear();
  input.backHeld = input_->backHeld() || scriptedBack_;
  // The game's screen is the canvas's drawing buffer, in device pixels.
  input.screenWidth = pixels_.x;
  input.screenHeight = pixels_.y;
  input.safeArea = safeArea_;
}

EM_BOOL WebBackend::ContextLost(int, const void*, void* data) {
  auto* b = static_cast<WebBackend*>(data);
  // Its GL objects are gone with the context; dropping them now deletes nothing real.
  b->renderer_.reset();
  if (b->log_) b->log_("the GL context was lost; drawing waits for it to come back");
  return EM_TRUE;
}

EM_BOOL WebBackend::ContextRestored(int, const void*, void* data) {
  auto* b = static_cast<WebBackend*>(data);
  emscripten_webgl_make_context_current(b->context_);
  b->renderer_ = gles::Renderer::Create(b->log_);
  b->renderer_->BuildEveryProgram();
  if (b->log_) b->log_("the GL context is back");
  return EM_TRUE;
}

void WebBackend::Present(Engine& engine) {
  // Without a context there is nothing to draw with; the game itself goes on.
  if (!renderer_ || emscripten_is_webgl_context_lost(context_)) return;
  emscripten_webgl_make_context_current(context_);
  // The browser shows the canvas's buffer when this animation frame ends; no swap to ask for.
  lastStats_ = renderer_->Draw(engine, 0, pixels_.x, pixels_.y);
  ++presented_;
  if (presented_ == 1 && firstPresent_) firstPresent_();
}

void WebBackend::PlaySound(const std::string& clip) {
  if (audio_) audio_->Play(clip);
}

bool WebBackend::OpenLink(const std::string& url) {
  if (!IsPlainUrl(url) || RunsInThePage(url)) {
    if (log_) log_("refusing to open a malformed link: " + url);
    return false;
  }
  dimroll_open_link(url.c_str());
  return true;
}

bool WebBackend::ShareText(const std::string& text) { return dimroll_share_text(text.c_str()) != 0; }

std::string WebBackend::PageAddress() {
  // An address longer than any link the game makes is no address to make links from.
  char address[2048];
  const int length = dimroll_page_address(address, sizeof address);
  return length > 0 && length < int(sizeof address) ? std::string(address, std::size_t(length))
                                                    : std::string();
}

bool WebBackend::Screenshot(const std::string&, std::string& error) {
  error = "the browser runs the clock; take the page's own screenshot";
  return false;
}

void WebBackend::QueueTouch(const Touch& touch) { scriptedTouches_.push_back(touch); }

void WebBackend::SetBackHeld(bool held) { scriptedBack_ = held; }

}  // namespace platform::web
