#include "Scripts/MainMenu.h"

#include <algorithm>

#include "Scripts/CubeMovement.h"
#include "Scripts/NavigationScript.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
constexpr float kStep = 30;           // how far apart two previews travel
constexpr float kTravel = 1.2f;       // seconds of the slide
constexpr float kWindUp = 0.3f;       // seconds of the small backing-away before it
constexpr float kRemoveAfter = 1.6f;  // the leaving preview, once well out of view
}  // namespace

void MainMenu::Start() {
  Engine& engine = Engine::Current();
  // The bar survives scene loads, so there is one already unless this is the first menu of the
  // run or the game removed it. A hidden bar counts as none.
  if (!engine.FindObjectOfType<NavigationScript>() && navigationBar) Instantiate(navigationBar);

  // A saved index beyond the levels there are (an edited store, or one from a version with more
  // levels) opens the nearest level that exists; the saved value itself is left as it is.
  selectedLevel = std::clamp(engine.store().GetInt("currentLevel"), 0, kLevelCount - 1);
  CubeMovement::activeLevel = selectedLevel;
  ShowLevelNumber();
  levelPreview =
      Instantiate(allLevels.at(static_cast<std::size_t>(selectedLevel)), glm::vec3(0), glm::quat(1, 0, 0, 0));

  if (!engine.store().HasKey("avSkins")) engine.store().SetString("avSkins", "10000000000");

  // Taps of the menu's first frame are delivered after the start-ups but before the per-frame
  // steps: the arrows must already follow their rules then, or a tap on the left arrow at level
  // 1 (or the right one at the last unlocked level) would step past the levels there are.
  SetControlsInteractivity();
}

void MainMenu::Update() { SetControlsInteractivity(); }

void MainMenu::SetControlsInteractivity() {
  if (moving) {
    leftArr->interactable = false;
    rightArr->interactable = false;
    playBtn->interactable = false;
    return;
  }
  leftArr->interactable = selectedLevel > 0;
  // The saved value is read afresh every frame, so that a level unlocked elsewhere shows at once.
  rightArr->interactable =
      selectedLevel <= kLevelCount - 2 && selectedLevel < Engine::Current().store().GetInt("currentLevel");
  playBtn->interactable = true;
}

void MainMenu::ShowLevelNumber() {
  if (levelDisplay) levelDisplay->text = "Level: " + std::to_string(selectedLevel + 1);
}

GameObject* MainMenu::CopyLevel(int index, glm::vec3 position) {
  GameObject* copy = Instantiate(allLevels.at(static_cast<std::size_t>(index)));
  copy->transform().SetPosition(position);
  return copy;
}

// The arrows are the only guard of the bounds: they are usable only while a neighbour exists,
// and off from the moment a slide starts.
void MainMenu::MoveLevelUp() { MoveLevel(+1, kStep); }
void MainMenu::MoveLevelDown() { MoveLevel(-1, -kStep); }

void MainMenu::MoveLevel(int step, float dir) {
  StartCoroutine(MoveLevelAnim(levelPreview, dir));
  if (levelPreview) Destroy(levelPreview.get(), kRemoveAfter);
  selectedLevel += step;
  CubeMovement::activeLevel = selectedLevel;
  ShowLevelNumber();
  nextLevelPreview = CopyLevel(selectedLevel, glm::vec3(dir, 0, 0));
  StartCoroutine(MoveLevelAnim(nextLevelPreview, dir));
  levelPreview = nextLevelPreview;
  // The controls follow their rules at once, not from the next per-frame step: a second finger
  // lifted in this frame would otherwise step again, past the first or the last level, onto a
  // locked one, or press play in the middle of the slide.
  SetControlsInteractivity();
}

Routine MainMenu::MoveLevelAnim(Ref<GameObject> level, float dir) {
  moving = true;
  const glm::vec3 startPos = level ? level->transform().position() : glm::vec3(0);
  const glm::vec3 endPos = startPos - glm::vec3(dir, 0, 0);
  float elapsed = 0;

  // The wind-up backs the preview away from its way by less than a twentieth of the step: its
  // fraction is measured against the travel's duration, not its own.
  while (elapsed < kWindUp) {
    const float t = std::clamp(elapsed / kTravel, 0.0f, 1.0f);
    if (level) level->transform().SetPosition(startPos + glm::vec3(dir / 5 * t, 0, 0));
    elapsed += Time::deltaTime();
    co_await WaitFrame();
  }
  elapsed = 0;
  while (elapsed < kTravel) {
    const float t = std::clamp(elapsed / kTravel, 0.0f, 1.0f);
    if (level) level->transform().SetPosition(startPos + (endPos - startPos) * t);
    elapsed += Time::deltaTime();
    co_await WaitFrame();
  }
  // At long frame times the leaving preview may already be gone; the arrows come back all the
  // same.
  if (level) level->transform().SetPosition(endPos);
  moving = false;
}
