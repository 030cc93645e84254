#pragma once
// Shared pieces of the window backend's tests: a hidden window with a real ES 3.0 context under
// SDL's offscreen driver (Mesa's software renderer), the renderer, small scenes built in code,
// and ways to read colours back from a drawn frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/backends/gles/PngFile.h"
#include "platform/backends/gles/RenderTarget.h"
#include "platform/backends/gles/Renderer.h"
#include "platform/backends/gles/ViewProjection.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace sdltest {

// One hidden window and renderer for the whole test program: making a context is the slow part.
struct GlContext {
  std::unique_ptr<platform::sdl::SdlWindow> window;
  std::unique_ptr<platform::gles::Renderer> renderer;
  std::string error;

  static GlContext& Get() {
    static GlContext context = [] {
      GlContext c;
      // The offscreen driver needs no display; a run that sets its own driver keeps it.
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      setenv("SDL_AUDIODRIVER", "dummy", 0);
      platform::sdl::WindowOptions options;
      options.hidden = true;
      options.width = 270;
      options.height = 585;
      c.window = platform::sdl::SdlWindow::Open(options, c.error);
      if (c.window) c.renderer = platform::gles::Renderer::Create(nullptr);
      return c;
    }();
    return context;
  }
  // No window or context: the machine can't draw, and the test is skipped. A window without a
  // renderer is a fault of ours, and fails.
  bool hasContext() const { return window != nullptr; }
};

// RGB of a pixel, 0..255.
struct Rgb {
  int r = 0, g = 0, b = 0;
  friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

inline Rgb PixelAt(const platform::gles::Picture& p, int x, int yFromTop) {
  const std::uint8_t* px = p.At(x, yFromTop);
  return {px[0], px[1], px[2]};
}

inline int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

inline Rgb ToRgb(platform::Color c) {
  auto k = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {k(c.r), k(c.g), k(c.b)};
}

// Which of the named colours the pixel is closest to.
inline int Nearest(Rgb pixel, const std::vector<Rgb>& palette) {
  int best = -1, bestDistance = 1 << 30;
  for (std::size_t i = 0; i < palette.size(); ++i)
    if (int d = Distance(pixel, palette[i]); d < bestDistance) bestDistance = d, best = static_cast<int>(i);
  return best;
}

// Builds a scene in code, opens it in a fresh engine, and draws it into a small target.
class SceneFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 390;

  void SetUp() override {
    if (!GlContext::Get().hasContext()) GTEST_SKIP() << "no GL context: " << GlContext::Get().error;
    ASSERT_TRUE(GlContext::Get().renderer) << GlContext::Get().error;
    GlContext::Get().window->MakeCurrent();
    platform::EngineConfig config;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    config.safeArea = {0, 0, float(kWidth), float(kHeight)};
    engine = std::make_unique<platform::Engine>(config);
  }
  void TearDown() override { engine.reset(); }

  // A fresh engine for the next picture of a test (the old one goes first: engines nest).
  void Restart() {
    const platform::EngineConfig config = engine->config();
    engine.reset();
    engine = std::make_unique<platform::Engine>(config);
  }

  // Registers and opens a scene made by `build`.
  void Open(std::function<void(platform::Scene&)> build) {
    engine->scenes().Register("Test", std::move(build));
    engine->OpenScene("Test");
  }

  // A camera tagged "MainCamera" at `position`, looking along `forward`.
  static platform::Camera* AddCamera(platform::Scene& scene, glm::vec3 position, glm::quat rotation,
                                     float orthographicWeight, platform::Color background) {
    platform::GameObject* o = scene.CreateObject("Main Camera");
    o->tag = "MainCamera";
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    auto* camera = o->AddComponent<platform::Camera>();
    camera->backgroundColor = background;
    camera->fieldOfView = 40;
    camera->orthographicSize = 4;
    camera->orthographicWeight = orthographicWeight;
    camera->orthographic = orthographicWeight >= 1;
    return camera;
  }

  static std::shared_ptr<platform::Material> Flat(platform::Color color, const std::string& shader = "unlit") {
    return std::make_shared<platform::Material>(shader, color);
  }

  static platform::GameObject* AddCube(platform::Scene& scene, const std::string& name, glm::vec3 position,
                                       std::shared_ptr<platform::Material> material) {
    platform::GameObject* o = scene.CreateObject(name);
    o->transform().SetPosition(position);
    o->AddComponent<platform::MeshRenderer>(std::move(material));
    return o;
  }

  // A lit cube casting its shadow under a camera looking down at it, and an empty canvas over
  // them, returned: a scene that draws with the shaded, shadow and interface programs.
  static platform::GameObject* AddShadedCubeAndCanvas(platform::Scene& s) {
    AddCamera(s, {0, 3, -6}, glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0)), 0, {0.2f, 0.3f, 0.4f, 1});
    s.CreateObject("Sun")->AddComponent<platform::Light>()->shadowStrength = 1;
    AddCube(s, "Cube", {0, 0, 0}, Flat({0.9f, 0.6f, 0.3f, 1}, "lit"));
    platform::GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    return canvas;
  }

  void Step(int frames = 1, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) engine->Frame(dt);
  }

  // Through the shared renderer, or through `renderer` when one is given.
  platform::gles::Picture Draw(platform::gles::FrameStats* stats = nullptr,
                               platform::gles::Renderer* renderer = nullptr) {
    platform::gles::RenderTarget target(kWidth, kHeight);
    EXPECT_TRUE(target.valid());
    if (!renderer) renderer = GlContext::Get().renderer.get();
    const platform::gles::FrameStats s = renderer->Draw(*engine, target.framebuffer(), kWidth, kHeight);
    if (stats) *stats = s;
    return target.Read();
  }

  // Where a world point falls in the drawn picture (pixels from the top-left), by the camera's
  // own matrices: the test's independent idea of where the model puts things.
  static glm::vec2 Project(const platform::Camera& camera, glm::vec3 world) {
    platform::gles::Lens lens;
    lens.fieldOfView = camera.fieldOfView;
    lens.orthographicSize = camera.orthographicSize;
    lens.orthographicWeight = camera.ProjectionWeight();
    lens.nearPlane = camera.nearClipPlane;
    lens.farPlane = camera.farClipPlane;
    const glm::mat4 m = platform::gles::ProjectionMatrix(lens, float(kWidth) / kHeight) *
                        platform::gles::ViewMatrix(camera.transform().position(), camera.transform().rotation());
    const glm::vec4 clip = m * glm::vec4(world, 1);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
  }

  static Rgb At(const platform::gles::Picture& p, glm::vec2 point) {
    return PixelAt(p, std::clamp(int(point.x), 0, p.width - 1), std::clamp(int(point.y), 0, p.height - 1));
  }

  std::unique_ptr<platform::Engine> engine;
};

}  // namespace sdltest
