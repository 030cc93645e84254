#include "Scripts/PreviewFraming.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Scripts/MainMenu.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// How far a preview travels in a slide (MainMenu's step).
constexpr float kSlide = 30;

// The level of a preview copy, about the copy's own place (where it comes to rest: the origin).
std::vector<glm::vec3> SpaceOf(const GameObject& preview) {
  std::vector<glm::vec3> blocks, pickups;
  for (std::size_t i = 0; i < preview.childCount(); ++i) {
    const GameObject* piece = preview.child(i);
    (piece->name == "RotatorCollectible" ? pickups : blocks).push_back(piece->transform().localPosition());
  }
  return PlayingSpace(blocks, pickups);
}

}  // namespace

ScreenBox PreviewFraming::GameFreeArea() const {
  const InputState& input = Engine::Current().input();
  const PixelRect safe = input.safeArea;
  const Canvas* canvas = above ? Canvas::RootOf(*above->gameObject()) : nullptr;
  const float scale = canvas ? canvas->ScaleFactor(input.screenWidth, input.screenHeight) : 1.0f;
  return {{safe.x, safe.y + gamePanelTop * scale},
          {safe.x + safe.width, safe.y + safe.height - gameTopRowBottom * scale}};
}

ScreenBox PreviewFraming::MenuArea() const { return SafeAreaBetween(below.get(), above.get()); }

glm::vec3 PreviewFraming::PlaceFor(const GameObject& preview) const {
  const InputState& input = Engine::Current().input();
  const glm::vec2 screen(input.screenWidth, input.screenHeight);
  const std::vector<glm::vec3> space = SpaceOf(preview);
  if (space.empty()) return transform().position();
  const std::vector<glm::vec3> corners = CornersOfCells(space);
  const glm::vec3 anchor = DeadZoneOf(space).centre();
  // The game's first view of this level: how large its picture is (the side of a square of the
  // same area, since the two cameras look from a little different directions).
  const ViewFrame game = FrameView(corners, anchor, gameView, GameFreeArea(), screen, gameFill);
  auto sizeOf = [&](const ViewFrame& frame, const ViewLens& lens) {
    const glm::vec2 size = PictureOf(corners, PoseOf(frame, lens, anchor), screen).size();
    return std::sqrt(std::max(size.x * size.y, 1e-6f));
  };
  const float wanted = sizeOf(game, gameView);
  // Start where the menu's wider lens draws a world unit at the level as large as the game's
  // does (the tangents of the half angles in proportion); the picture's size goes nearly as one
  // over the distance, so a few corrections make it the game's.
  const ViewLens lens{transform().rotation(), false, menuFieldOfView};
  const ScreenBox area = MenuArea();
  float distance = DistanceOf(game, gameView) * std::tan(glm::radians(gameView.fieldOfView) / 2) /
                   std::tan(glm::radians(menuFieldOfView) / 2);
  ViewFrame frame = FrameViewAt(corners, anchor, lens, area, screen, distance);
  for (int i = 0; i < 4; ++i) {
    distance *= sizeOf(frame, lens) / wanted;
    frame = FrameViewAt(corners, anchor, lens, area, screen, distance);
  }
  // A level drawn that large would run into the title or the controls: as large as fits instead.
  if (FillOf(PictureOf(corners, PoseOf(frame, lens, anchor), screen), area) > kMostFill)
    frame = FrameView(corners, anchor, lens, area, screen, kMostFill);
  // A preview comes to rest at the origin.
  return anchor + frame.offset;
}

void PreviewFraming::Start() {
  if (!menu || !menu->levelPreview) return;
  target_ = menu->levelPreview;
  targetPlace_ = restPlace_ = PlaceFor(*target_);
  transform().SetPosition(restPlace_);
}

void PreviewFraming::Update() {
  if (!menu) return;
  GameObject* shown = menu->levelPreview.get();
  if (!shown) return;
  if (shown != target_.get()) {
    // A slide has begun: from wherever the camera is to the new level's place.
    restPlace_ = transform().position();
    target_ = shown;
    targetPlace_ = PlaceFor(*shown);
  }
  if (!menu->moving) {
    restPlace_ = targetPlace_;
    // At rest the camera stays put: its placement is left alone, not set anew every frame.
    if (transform().position() != targetPlace_) transform().SetPosition(targetPlace_);
    return;
  }
  // Along with the arriving preview: how much of its way to the middle it has come.
  const float t = std::clamp(1 - std::fabs(shown->transform().position().x) / kSlide, 0.0f, 1.0f);
  transform().SetPosition(restPlace_ + (targetPlace_ - restPlace_) * t);
}
