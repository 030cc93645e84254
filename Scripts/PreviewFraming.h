#pragma once
// Places the menu's camera for the level shown: the preview is drawn as large as the game's first
// view of that level (the first 3D camera, framing the level as the game scene does on this
// screen), centred between the tagline and the level selection's controls, and never larger than
// fits there. A slide to the next level carries the camera along from one level's place to the
// other's as the previews travel. The camera keeps its own direction and its field of view at
// rest, which the menu's zoom changes on its way to the game.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Scripts/LevelFraming.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class RectTransform;
}  // namespace platform

class MainMenu;

class PreviewFraming : public platform::Component {
 public:
  // The largest share of the room between the tagline and the controls a preview may take.
  static constexpr float kMostFill = 0.9f;

  // Scene values: the level selection; the rectangles the preview stands between; the menu
  // camera's field of view at rest; and the game's first view: its direction and lens, and where
  // its interface leaves the level room, in canvas units from the safe area's bottom and top.
  platform::Ref<MainMenu> menu;
  platform::Ref<platform::RectTransform> above, below;
  float menuFieldOfView = 69;
  ViewLens gameView;
  float gamePanelTop = 0, gameTopRowBottom = 0;
  float gameFill = 0.75f;

  void Start() override;
  void Update() override;

  // Where the camera stands for the level of this preview copy once it rests at the origin, on
  // the screen as it is now.
  glm::vec3 PlaceFor(const platform::GameObject& preview) const;
  // The game's free area on this screen, as the game scene lays it out.
  ScreenBox GameFreeArea() const;
  // The room the preview stands in on this screen.
  ScreenBox MenuArea() const;

 private:
  glm::vec3 restPlace_{0, 0, 0};                // where the camera set out from
  platform::Ref<platform::GameObject> target_;  // the preview it is placed for, and its place
  glm::vec3 targetPlace_{0, 0, 0};
};
