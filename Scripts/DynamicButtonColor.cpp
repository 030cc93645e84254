#include "Scripts/DynamicButtonColor.h"

#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {
constexpr float kSameColour = 9.99999944e-11f;  // squared distance below which two colours match
}

void DynamicButtonColor::Start() {
  for (const auto& image : buttons)
    if (image) image->color = Color{1, 1, 1, 1};
}

void DynamicButtonColor::Update() {
  const Camera* camera = Camera::main();
  if (!camera || buttons.empty()) return;
  RGBToHSV(camera->backgroundColor, H, S, V);
  btnColor = V >= kDarkButtonsFrom ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
  // Only the first button is looked at: the set changes together or not at all. A set already
  // of the right colour is left untouched.
  const Image* first = buttons.front().get();
  if (!first || (first->color - btnColor).SqrMagnitude() < kSameColour) return;
  for (const auto& image : buttons)
    if (image) image->color = btnColor;
}
