#include "Scripts/ColorManager2.h"

#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
Color WithAlpha(Color c, float a) { return Color{c.r, c.g, c.b, a}; }
// The blocks' front faces carry their colour at this strength over the gradient.
constexpr float kFrontTint = 0.3f;
}  // namespace

void ColorManager2::Start() {
  maxIndex = static_cast<int>(fogColors.size());
  if (hollowMaterial) {
    // The hollow blocks' frame and sides stay dark whatever the palette does.
    hollowMaterial->SetColor("_ColorHigh", Color{0, 0, 0, 1});
    hollowMaterial->SetColor("_ColorX", Color{0, 0, 0, 1});
    hollowMaterial->SetColor("_ColorY", Color{0.1f, 0.1f, 0.1f, 1});
  }
}

void ColorManager2::Update() {
  const float dt = Time::deltaTime();
  if (index == maxIndex) index = 0;
  // A palette shorter than the entry asked for (or a block palette shorter than the fog one) has
  // nothing to show; the derived colours still follow whatever the background is.
  const bool haveEntry = index >= 0 && index < maxIndex && index < static_cast<int>(cubeColors.size());
  if (haveEntry) {
    if (!(timeLeft > dt))
      Arrive();
    else
      Approach(dt);
  }
  if (Camera* camera = Camera::main()) DeriveColors(camera->backgroundColor);
}

void ColorManager2::Arrive() {
  const Color cube = cubeColors[static_cast<std::size_t>(index)];
  const Color fog = fogColors[static_cast<std::size_t>(index)];
  if (fogMaterial) {
    fogMaterial->SetColor("_ColorHigh", cube);
    fogMaterial->SetColor("_ColorY", WithAlpha(cube, kFrontTint));
    fogMaterial->SetColor("_ColorLow", fog);
  }
  if (hollowMaterial) hollowMaterial->SetColor("_ColorLow", fog);
  if (Camera* camera = Camera::main()) camera->backgroundColor = fog;
  index += 1;
  // Kept for the record only; a new visit starts from the scene's own entry.
  Engine::Current().store().SetInt("index", index);
  timeLeft = kSecondsPerEntry;
}

void ColorManager2::Approach(float dt) {
  const Color cube = cubeColors[static_cast<std::size_t>(index)];
  const Color fog = fogColors[static_cast<std::size_t>(index)];
  // The even approach: each colour moves by the share frame time / time left of what remains,
  // which carries it along a straight line at an even pace onto the entry when the time runs out.
  const float share = dt / timeLeft;
  auto approach = [&](Material& m, const char* property, Color target) {
    m.SetColor(property, Color::Lerp(m.GetColor(property), target, share));
  };
  if (fogMaterial) {
    approach(*fogMaterial, "_ColorHigh", cube);
    approach(*fogMaterial, "_ColorY", WithAlpha(cube, kFrontTint));
    approach(*fogMaterial, "_ColorLow", fog);
  }
  if (hollowMaterial) approach(*hollowMaterial, "_ColorLow", fog);
  if (Camera* camera = Camera::main())
    camera->backgroundColor = Color::Lerp(camera->backgroundColor, fog, share);
  timeLeft -= dt;
}

void ColorManager2::DeriveColors(Color background) {
  if (Image* fade = levelFinishedFade.get()) fade->color = background;
  RGBToHSV(background, H, S, V);
  if (backgroundMaterial) {
    backgroundMaterial->SetColor("_ColorLow", background);
    backgroundMaterial->SetColor("_ColorHigh", HSVToRGB(H, S + 0.02f, V - 0.04f));
  }
  // The level numbers: a little richer and darker than the screen behind them. Not clamped: a
  // fully saturated background gives a saturation past 1, and it passes as it is.
  if (Text* text = levelFinishedText.get()) {
    text->color = HSVToRGB(H, S + 0.1f, V - 0.1f);
    if (Text* text2 = levelFinishedText2.get()) text2->color = text->color;
  }
  for (Text* label : {btntext1.get(), btntext2.get(), btntext3.get()})
    if (label) label->color = background;
}
