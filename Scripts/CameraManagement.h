#pragma once
// The game scene's cameras: the two camera groups with their 3D and flat-view virtual cameras,
// the transition camera, the cover that fades the scene in and out, and the shadow fade.
#include <array>
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/services/Color.h"

namespace platform {
class Light;
class Text;
}  // namespace platform

class CameraManagement : public platform::Component {
 public:
  std::array<platform::Ref<platform::GameObject>, 2> axis;  // 0: x pair, 1: z pair
  platform::Ref<platform::GameObject> x3d, x2d, z3d, z2d;   // the four view cameras
  platform::Ref<platform::GameObject> transitionCam;
  platform::Ref<platform::Text> perspectiveDisplay;         // "3D" or "2D"
  int activeAxis = 0;
  platform::Ref<platform::GameObject> player;
  platform::Ref<platform::Light> directionalLight;
  platform::Ref<platform::GameObject> coverImg;

  static inline platform::Ref<CameraManagement> cameraManagement;
  static inline platform::Color bgColor{0, 0, 0, 0};  // the menu's background, handed over
  static void ResetStatics() {
    cameraManagement.reset();
    bgColor = {0, 0, 0, 0};
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The view switch: 3D to the flat view of the pair in use and back. Refused during a roll, and
  // on the way back while no block would carry the cube into space.
  void ChangePerspective();
  // The switch itself, refused only during a roll: a restart leaves a flat view whatever stands
  // under the cube, since it builds the level afresh at once.
  void SwitchPerspective();
  void ChangeAxis();
  void SetFollow();
  platform::Routine OpeningSequence();
  // Draws away from the level and fades out, then opens `scene` (the menu, or the editor the
  // level came from).
  platform::Routine OppositeStart(std::string scene = "MMenu");
  platform::Routine FadeBGImg(float start, float end);
  platform::Routine LerpShadows(float a, float b);
};
