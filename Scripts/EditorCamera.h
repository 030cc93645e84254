#pragma once
// The editor's camera: it circles a point of the level at a distance, looking down at it, as the
// fingers orbit and pinch; and it says which ray a pixel of the screen looks along, for taps.
// It places the main camera on its own object every frame.
#include <glm/glm.hpp>

#include "Scripts/CellPicking.h"
#include "platform/objects/Component.h"

class EditorCamera : public platform::Component {
 public:
  static constexpr float kMinPitch = 8, kMaxPitch = 85;  // degrees above the level
  static constexpr float kMinDistance = 5, kMaxDistance = 90;
  // Degrees the view turns for a drag across the whole width of the screen.
  static constexpr float kDegreesPerScreen = 220;

  // How far above the screen's middle the pivot is seen, as a share of the half-height: the
  // level sits in the middle of the room the controls leave free.
  float screenLift = 0.14f;

  glm::vec3 pivot{0, 0, 0};
  float yaw = -6;    // degrees about the vertical; 0 looks along +z
  float pitch = 33;  // degrees down from the horizontal
  float distance = 24;

  void Start() override { Place(); }
  void Update() override { Place(); }

  // A drag of the fingers across the screen, in pixels: sideways turns about the level, up and
  // down tilts the view.
  void Orbit(glm::vec2 pixels, int screenWidth);
  // The fingers' spread now over before: above 1 moves in.
  void Zoom(float factor);
  // Looks at the middle of the box from a distance that shows it whole.
  void Frame(glm::vec3 lo, glm::vec3 hi);
  // Puts the camera where the angles and the distance say.
  void Place();

  // The ray from the camera through the pixel (from the lower left) of a screen of that size.
  Ray ScreenRay(glm::vec2 pixel, int screenWidth, int screenHeight) const;
};
