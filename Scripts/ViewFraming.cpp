#include "Scripts/ViewFraming.h"

#include <algorithm>

#include "Scripts/ColDetector.h"
#include "platform/objects/Engine.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

void ViewFraming::Awake() { viewFraming = this; }

void ViewFraming::OnDestroy() {
  if (viewFraming == this) viewFraming.reset();
}

void ViewFraming::Update() {
  const ColDetector* level = ColDetector::colDetector.get();
  // A phone turned, a window resized, a safe area changed: the free area is another one. Blocks
  // moved by a rotator or a forklift: the playing space is another one.
  const InputState& input = Engine::Current().input();
  const PixelRect safe = input.safeArea;
  const bool screenChanged = glm::ivec2(input.screenWidth, input.screenHeight) != screen_ ||
                             safe.x != safeArea_.x || safe.y != safeArea_.y ||
                             safe.width != safeArea_.width || safe.height != safeArea_.height;
  if (screenChanged || (level && (level->levelLoads != loads_ || level->modelChanges() != modelChanges_)))
    Refit();
  if (eased_ < 1) {
    eased_ = std::min(1.0f, eased_ + Time::deltaTime() / kEaseSeconds);
    // Slow start, slow end.
    ApplyAll(eased_ * eased_ * (3 - 2 * eased_));
  }
}

ScreenBox ViewFraming::FreeArea() const { return SafeAreaBetween(panel.get(), levelNumber.get()); }

std::array<ViewLens, 4> ViewFraming::Lenses() const {
  std::array<ViewLens, 4> lenses{};
  for (std::size_t i = 0; i < views.size(); ++i)
    if (views[i])
      if (const auto* camera = views[i]->GetComponent<VirtualCamera>())
        lenses[i] = {views[i]->transform().rotation(), camera->orthographic, camera->fieldOfView};
  return lenses;
}

void ViewFraming::Refit() {
  const InputState& input = Engine::Current().input();
  screen_ = {input.screenWidth, input.screenHeight};
  safeArea_ = input.safeArea;
  const ColDetector* level = ColDetector::colDetector.get();
  if (!level || !level->activeLevel) return;
  const bool newLevel = level->levelLoads != loads_;
  loads_ = level->levelLoads;
  modelChanges_ = level->modelChanges();
  if (newLevel) {
    // The pick-ups never move; taking one leaves the frame as it was.
    pickups_.clear();
    for (std::size_t i = 0; i < level->activeLevel->childCount(); ++i) {
      const GameObject* piece = level->activeLevel->child(i);
      if (piece->name == "RotatorCollectible") pickups_.push_back(piece->transform().position());
    }
  }
  // The block model holds where the blocks stand once a move of them is over, so a lift is framed
  // as it starts.
  const std::vector<glm::vec3> space = PlayingSpace(level->cubesPositions3D, pickups_);
  const ScreenBox area = FreeArea();
  const std::array<ViewLens, 4> lenses = Lenses();
  for (std::size_t i = 0; i < 4; ++i) {
    from_[i] = BlendFrames(from_[i], to_[i], shown_);
    to_[i] = FrameLevel(space, lenses[i], area, glm::vec2(screen_), kFill);
  }
  // The transition camera: on the first 3D camera's line of sight, further back.
  from_[4] = BlendFrames(from_[4], to_[4], shown_);
  to_[4] = to_[0];
  to_[4].frame.offset *= kTransitionDistance;
  // A new level appears under a cover (the opening, the level change): framed at once.
  eased_ = newLevel ? 1.0f : 0.0f;
  ApplyAll(eased_);
}

void ViewFraming::ApplyAll(float t) {
  shown_ = t;
  for (std::size_t i = 0; i < 5; ++i) {
    const Ref<GameObject>& object = i < 4 ? views[i] : transitionCam;
    if (!object) continue;
    if (auto* camera = object->GetComponent<VirtualCamera>())
      Apply(*camera, BlendFrames(from_[i], to_[i], t));
  }
}

void ViewFraming::Apply(VirtualCamera& camera, const LevelFrame& framed) {
  camera.followOffset = framed.frame.offset;
  if (camera.orthographic)
    camera.orthographicSize = framed.frame.orthographicSize;
  else
    camera.fieldOfView = framed.frame.fieldOfView;
  camera.followZone = true;
  camera.followZoneMin = framed.zone.min;
  camera.followZoneMax = framed.zone.max;
}
