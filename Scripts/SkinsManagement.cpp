#include "Scripts/SkinsManagement.h"

#include <algorithm>
#include <string>

#include "Scripts/SkinOwnership.h"
#include "Scripts/SwipeDetectionSkins.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

Text* LabelOf(GameObject& group) {
  GameObject* control = group.child(1);
  return control->childCount() > 0 ? control->child(0)->GetComponent<Text>() : nullptr;
}

Button* ControlOf(GameObject& group) { return group.child(1)->GetComponent<Button>(); }

// Shows whether skin `index` is the one worn: its label says so and its control can't be pressed.
void ShowSelection(GameObject& group, int index, int selectedSkin) {
  if (Text* label = LabelOf(group)) label->text = index == selectedSkin ? "selected" : "select";
  if (Button* control = ControlOf(group)) control->interactable = index != selectedSkin;
}

}  // namespace

void SkinsManagement::Awake() { instance = this; }

void SkinsManagement::Start() {
  // A move cut short when the screen was left last time must not hold swipes back now.
  SwipeDetectionSkins::moving = false;

  SettingsStore& store = Engine::Current().store();
  selectedSkin = store.HasKey("selectedSkin") ? store.GetInt("selectedSkin") : 0;
  secondCanv->alpha = 1;
  secondCanv->gameObject()->SetActive(true);
  currentPos = 0;
  maxPos = 0;
  if (Camera* cam = Camera::main()) cam->transform().SetPosition({0, 1.25f, -5.3f});
  for (auto& group : allTexts) group->SetActive(false);
  GetAvailableSkins();
  SpawnSkins();
  StartCoroutine(FadeBG(1, 0));
}

void SkinsManagement::Update() {
  if (Input::GetKey(Key::Back)) SceneManager::LoadScene("MMenu");
}

void SkinsManagement::GetAvailableSkins() {
  const std::string avSkins = Engine::Current().store().GetString("avSkins");
  // Only the eleven skins count: a shorter (edited or damaged) string reads as unowned past its
  // end, and characters past the eleventh stand for no skin. Skin 0 is always there.
  for (int i = 0; i < kSkinCount; ++i) {
    const bool owned = SkinOwned(avSkins, i);
    isAvailable[i] = owned;
    if (owned) ++maxPos;
  }
  --maxPos;
}

void SkinsManagement::SpawnSkins() {
  int n = 0;
  for (int i = 0; i < kSkinCount; ++i) {
    if (!isAvailable[i]) continue;
    const float x = 3.0f * static_cast<float>(n);
    Instantiate(allSkins[i], glm::vec3(x, 0, 0), glm::quat(1, 0, 0, 0));
    GameObject& group = *allTexts[i];
    group.transform().SetPosition({x, 2.5f, 0});
    group.SetActive(true);
    ShowSelection(group, i, selectedSkin);
    ++n;
  }
}

void SkinsManagement::SelectSkin(int id) {
  selectedSkin = id;
  Engine::Current().store().SetInt("selectedSkin", id);
  Debug::Log(std::to_string(selectedSkin));
  UpdateButtons();
}

void SkinsManagement::UpdateButtons() {
  for (int i = 0; i < kSkinCount; ++i) ShowSelection(*allTexts[i], i, selectedSkin);
}

void SkinsManagement::MoveCamera(float dir) {
  // Never past the first or the last skin on the stage.
  if (dir > 0 && currentPos >= maxPos) return;
  if (dir < 0 && currentPos <= 0) return;
  if (dir > 0)
    ++currentPos;
  else
    --currentPos;
  StartCoroutine(MoveCamAnimation(dir));
}

Routine SkinsManagement::MoveCamAnimation(float x) {
  SwipeDetectionSkins::moving = true;
  Camera* cam = Camera::main();
  if (!cam) {
    SwipeDetectionSkins::moving = false;
    co_return;
  }
  Transform& camera = cam->transform();
  // The camera first backs off a fifth of the step, then swings through to the next skin.
  const glm::vec3 s = camera.position();
  const glm::vec3 e = s + glm::vec3(x, 0, 0);
  const glm::vec3 b = s + glm::vec3(-x / 5, 0, 0);
  float elapsed = 0;
  while (elapsed < 0.2f) {
    camera.SetPosition(s + (b - s) * std::clamp(elapsed / 0.2f, 0.0f, 1.0f));
    elapsed += Time::deltaTime();
    co_await WaitFrame();
  }
  elapsed = 0;
  while (elapsed < 0.3f) {
    camera.SetPosition(b + (e - b) * std::clamp(elapsed / 0.3f, 0.0f, 1.0f));
    elapsed += Time::deltaTime();
    co_await WaitFrame();
  }
  camera.SetPosition(e);
  SwipeDetectionSkins::moving = false;
}

Routine SkinsManagement::FadeBG(float start, float end) {
  // Only the cover is kept: the navigation bar runs this fade while it replaces the skins scene.
  const Ref<CanvasGroup> cover = secondCanv;
  if (!cover) co_return;
  cover->alpha = start;
  cover->gameObject()->SetActive(true);
  float elapsed = 0;
  const float duration = 0.4f;
  while (elapsed < duration) {
    if (!cover) co_return;
    cover->alpha = start + (end - start) * std::clamp(elapsed / duration, 0.0f, 1.0f);
    elapsed += Time::deltaTime();
    co_await WaitFrame();
  }
  if (end == 0) cover->gameObject()->SetActive(false);
}
