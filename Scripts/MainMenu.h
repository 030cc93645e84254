#pragma once
// The level selection of the menu: a 3D preview of one level at a time with its number; the
// arrows slide the previews sideways to the next or the previous level, never beyond the highest
// one unlocked, and the chosen level is handed to the game scene. Also makes sure that the
// navigation bar exists whenever the menu is shown.
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Template.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class MainMenu : public platform::Component {
 public:
  static constexpr int kLevelCount = 30;

  std::vector<platform::TemplateRef> allLevels;  // one per level index
  platform::Ref<platform::Text> levelDisplay;
  platform::Ref<platform::Button> leftArr, rightArr, playBtn;
  platform::TemplateRef navigationBar;  // the bar's object template

  static inline platform::Ref<MainMenu> instance;
  static void ResetStatics() { instance.reset(); }

  void Awake() override { instance = this; }
  void Start() override;
  void Update() override;

  void MoveLevelUp();
  void MoveLevelDown();
  platform::Routine MoveLevelAnim(platform::Ref<platform::GameObject> level, float dir);

  // The level shown, the preview copy now shown (or leaving) and the one being brought in, and
  // whether a preview is travelling. Set by the menu itself; read by tests and tools.
  int selectedLevel = 0;
  platform::Ref<platform::GameObject> levelPreview;
  platform::Ref<platform::GameObject> nextLevelPreview;
  bool moving = false;

 private:
  void ShowLevelNumber();
  void SetControlsInteractivity();
  // A copy of the level template at `position`, with the template's own rotation.
  platform::GameObject* CopyLevel(int index, glm::vec3 position);
  void MoveLevel(int step, float dir);
};
