#pragma once
// What teaches the game scene to a new player, added over the scene's own interface: the
// first-time hints (the interface object "Coach" and its component), the names under the
// rotator and forklift keys until they have been used, the view key's face that reads the view a
// press leads to, the pause menu's control that shows the hints again, and the back key.
#include <array>

#include "platform/objects/Scene.h"
#include "scenes/LevelFile.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace platform
class ColorManager2;
class PauseMenu;

struct GameGuidance {
  platform::GameObject* manager = nullptr;  // the object the game's components sit on
  std::array<platform::Button*, 4> keys{};  // button1 to button4
  platform::Text* perspectiveDisplay = nullptr;
  platform::Button* pauseButton = nullptr;
  platform::GameObject* pauseMenu = nullptr;
  platform::GameObject* pauseMenuCircle = nullptr;  // where the menu's controls sit
  platform::GameObject* gameEnd = nullptr;          // the card at the end of the game
  platform::GameObject* cover = nullptr;
  platform::CanvasGroup* levelChange = nullptr;
  platform::CanvasGroup* controls = nullptr;
  PauseMenu* pause = nullptr;
  ColorManager2* palette = nullptr;  // colours the view key's face as it did the label
};

// `opened`: a level opened from a share code, which teaches by what it holds.
void AddGuidance(platform::Scene& scene, const GameGuidance& parts, const LevelFile* opened);
