#include "Scripts/Coach.h"

#include <algorithm>
#include <cmath>

#include "Scripts/CameraManagement.h"
#include "Scripts/CoachLayout.h"
#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// Lesson order: the first one the level still needs, and that applies where the player is, shows.
constexpr Lesson kOrder[] = {Lesson::Swipe,  Lesson::View,    Lesson::Depth,  Lesson::Axis,
                             Lesson::Hollow, Lesson::Rotator, Lesson::Pickup, Lesson::Forklift};

// Sizes in canvas units (reference pixels).
constexpr float kGap = 14;             // between the target and the pointer's tip
constexpr float kPieceSize = 24;       // the top of a piece of the level pointed at, as a target
constexpr float kStroke = 300;         // the finger's stroke over the cube
constexpr float kStrokeCycle = 1.8f;   // seconds: in, stroke, rest, out
constexpr float kEdge = 40;            // the bubble keeps this far from the screen's sides
constexpr float kTopRoom = 300;        // the level number's band at the top
constexpr float kBottomRoom = 400;     // the control panel's band at the bottom
constexpr float kNod = 12;             // how far the tip nods towards its target
constexpr float kNodCycle = 0.9f;      // seconds
constexpr float kBlockOnScreen = 110;  // a block of the level as the cameras show it, about

bool InFlatView() { return ColDetector::perspective != 0; }

bool InHand(Lesson gadget, const ColDetector& level) {
  const auto slot = static_cast<std::size_t>(std::clamp(level.levelIndex, 0, ColDetector::kLevelCount - 1));
  return (gadget == Lesson::Rotator ? level.availableRotators : level.availableForklifts)[slot] > 0;
}

bool Blending(KeptComponent<CameraRig>& rigs) {
  const Camera* main = Camera::main();
  const CameraRig* rig = rigs.Of(main ? main->gameObject() : nullptr);
  return rig && (rig->IsBlending() || rig->BlendPending());
}

// Puts a rectangle anchored at the screen's lower left with its middle at `centre` (pixels).
void PlaceAt(RectTransform* rect, glm::vec2 centre, float unit) {
  if (!rect) return;
  const glm::vec2 at = centre / unit;
  if (rect->anchoredPosition != at) rect->anchoredPosition = at;
}

void Show(const Ref<RectTransform>& rect, bool shown) {
  if (rect && rect->gameObject()->activeSelf() != shown) rect->gameObject()->SetActive(shown);
}

}  // namespace

void Coach::Awake() { coach = this; }

void Coach::OnDestroy() {
  if (coach == this) coach.reset();
}

unsigned Coach::Needed(int levelIndex) const {
  if (levelIndex < 0 || levelIndex >= kLevelCount) return 0;
  unsigned needed = lessons[static_cast<std::size_t>(levelIndex)];
  if (askedAgain_) needed |= LessonBit(Lesson::Swipe);
  return needed;
}

void Coach::Start() {
  SettingsStore& store = Engine::Current().store();
  if (store.HasKey(kSavedKey)) {
    saved_ = store.GetString(kSavedKey);
    taught_ = ParseTaught(saved_);
  } else {
    // A save from before the hints: the ideas of the levels already finished are known. Nothing
    // is written until a hint is used.
    const int reached = std::clamp(store.GetInt("currentLevel"), 0, kLevelCount);
    for (int i = 0; i < reached; ++i) taught_ |= lessons[static_cast<std::size_t>(i)];
  }
  Hide();
}

void Coach::Learn(unsigned used) {
  if ((used & ~taught_) == 0) return;
  taught_ |= used;
  saved_ = WriteTaught(taught_, saved_);
  Engine::Current().store().SetString(kSavedKey, saved_);
}

void Coach::ShowAgain() {
  taught_ = 0;
  askedAgain_ = true;
  saved_ = WriteTaught(0, saved_);
  Engine::Current().store().SetString(kSavedKey, saved_);
  depthShown_ = false;
  reasonLeft_ = 0;
}

void Coach::Follow(ColDetector& level) {
  const int index = level.levelIndex;
  const auto slot = static_cast<std::size_t>(std::clamp(index, 0, kLevelCount - 1));
  const int rotators = level.availableRotators[slot];
  const int forklifts = level.availableForklifts[slot];
  const int axis = CameraManagement::cameraManagement ? CameraManagement::cameraManagement->activeAxis : 0;
  const bool flat = InFlatView();

  // A level finished is a level whose ideas were all used.
  if (seenIndex_ >= 0 && index == seenIndex_ + 1) Learn(Needed(seenIndex_));
  if (index != seenIndex_ || level.levelLoads != seenLoads_) {
    // A new attempt: its stocks are dealt afresh, so only changes from here on are the player's.
    seenIndex_ = index;
    seenLoads_ = level.levelLoads;
    lastRotators_ = rotators;
    lastForklifts_ = forklifts;
    lastAxis_ = axis;
    wasFlat_ = flat;
    depthShown_ = false;
    return;
  }

  const unsigned pending = Needed(index) & ~taught_;
  unsigned used = 0;
  if (CubeMovement::isMoving) used |= LessonBit(Lesson::Swipe);
  if (flat) used |= LessonBit(Lesson::View);
  if (wasFlat_ && !flat && depthShown_) used |= LessonBit(Lesson::Depth);
  if (axis != lastAxis_) used |= LessonBit(Lesson::Axis);
  if (flat && ColDetector::standingInHollow) used |= LessonBit(Lesson::Hollow);
  if (rotators < lastRotators_) used |= LessonBit(Lesson::Rotator);
  if (rotators > lastRotators_) used |= LessonBit(Lesson::Pickup);  // only a pick-up adds one
  if (forklifts < lastForklifts_) used |= LessonBit(Lesson::Forklift);
  Learn(used & pending);

  if (flat && !wasFlat_) flatFrom_ = glm::vec3(level.x, level.y, level.z);
  if (!flat) depthShown_ = false;
  lastRotators_ = rotators;
  lastForklifts_ = forklifts;
  lastAxis_ = axis;
  wasFlat_ = flat;
}

std::string Coach::LessonLine(Lesson lesson) {
  switch (lesson) {
    case Lesson::Swipe:
      return "Swipe to roll the cube";
    case Lesson::View:
      return "Tap 2D to see the level flat:\ngaps in depth vanish";
    case Lesson::Depth:
      return "Tap 3D: the cube lands on the block\nnearest to its old depth";
    case Lesson::Axis:
      return "Axis key: the camera turns round\nthe level, for the other flat view";
    case Lesson::Hollow:
      return "Hollow block: solid in 3D,\nbut see-through seen flat";
    case Lesson::Rotator:
      return "Rotator: put one under the cube,\nit turns the four blocks beside it";
    case Lesson::Pickup:
      return "Roll into the floating rotator\nto pick it up";
    case Lesson::Forklift:
      return "Forklift: lifts the block under\nthe cube, and the cube, one up";
  }
  return "";
}

std::string Coach::ReasonFor(const Button& key) const {
  if (Blending(rig_)) return "";
  const bool flat = InFlatView();
  const bool hollow = ColDetector::standingInHollow;
  if (&key == viewKey.get()) {
    if (flat) {
      const bool frozen = !CubeMovement::ableToMove || !CubeMovement::ableToMoveZ;
      if (hollow && !frozen) return "Roll out of the hollow block first";
      if (!ColDetector::switchableTo3D) return "No block to land on here: roll on first";
      return "";
    }
    if (hollow) return "Not from inside a hollow block";
    if (!ColDetector::switchableTo2D) return "Seen flat, nothing would hold the cube here";
    return "";
  }
  if (flat) return "Back to 3D first";
  if (&key == rotatorKey.get()) return "No rotators left";
  if (&key == forkliftKey.get()) return "No forklifts left";
  return "";
}

void Coach::ReadTaps() {
  const UiSystem* ui = Engine::Current().FindSystem<UiSystem>();
  if (!ui) return;
  // A tap is a finger that goes down and comes up over the same greyed key, as for a usable one.
  auto greyedKeyAt = [&](glm::vec2 at) -> Button* {
    Button* b = ui->ButtonAt(at);
    for (const auto* key : {&axisKey, &viewKey, &rotatorKey, &forkliftKey})
      if (b && b == key->get() && !b->IsUsable()) return b;
    return nullptr;
  };
  for (const Touch& touch : Input::touches()) {
    if (touch.phase == TouchPhase::Began) {
      tapsOnGreyed_[touch.fingerId] = greyedKeyAt(touch.position);
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      const auto it = tapsOnGreyed_.find(touch.fingerId);
      if (it == tapsOnGreyed_.end()) continue;
      Button* down = it->second.get();
      tapsOnGreyed_.erase(it);
      if (touch.phase != TouchPhase::Ended || !down || greyedKeyAt(touch.position) != down) continue;
      if (std::string why = ReasonFor(*down); !why.empty()) {
        reason_ = std::move(why);
        reasonKey_ = down;
        reasonLeft_ = kReasonSeconds;
      }
    }
  }
}

bool Coach::Covered() const {
  if (pauseMenu && pauseMenu->activeSelf()) return true;
  if (gameEnd && gameEnd->activeSelf()) return true;
  if (cover && cover->activeSelf()) return true;
  if (levelChange && levelChange->alpha > 0) return true;
  if (controls && controls->alpha < 1) return true;  // the scene is still opening
  if (Engine::Current().ScreenCover()) return true;  // an advert
  const CameraManagement* cams = CameraManagement::cameraManagement.get();
  if (cams && cams->transitionCam && cams->transitionCam->activeSelf()) return true;  // opening, closing
  return Blending(rig_);
}

std::optional<PixelRect> Coach::TargetOf(Lesson lesson, ColDetector& level) const {
  auto keyRect = [](const Ref<Button>& key) -> std::optional<PixelRect> {
    if (!key || !key->gameObject()->activeInHierarchy()) return std::nullopt;
    const RectTransform* rect = key->gameObject()->GetComponent<RectTransform>();
    if (!rect || rect->screenRect().width <= 0) return std::nullopt;
    return rect->screenRect();
  };
  // The piece of the level named `kinds` nearest the cube, as a small square on the screen.
  auto pieceRect = [&](std::initializer_list<const char*> kinds) -> std::optional<PixelRect> {
    const Camera* camera = Camera::main();
    if (!camera || !level.activeLevel || !level.Player) return std::nullopt;
    const glm::vec3 cube = level.Player->transform().position();
    // Of those whose top is in the open, where the tip can touch it, else of all.
    std::optional<glm::vec3> nearest, nearestOpen;
    for (std::size_t i = 0; i < level.activeLevel->childCount(); ++i) {
      const GameObject* piece = level.activeLevel->child(i);
      if (piece->removalPending()) continue;
      bool wanted = false;
      for (const char* kind : kinds) wanted = wanted || piece->name == kind;
      if (!wanted) continue;
      const glm::vec3 at = piece->transform().position();
      auto closer = [&](const std::optional<glm::vec3>& best) {
        return !best || glm::distance(at, cube) < glm::distance(*best, cube);
      };
      if (closer(nearest)) nearest = at;
      if (!Contains(level.cubesPositions3D, at + glm::vec3(0, 1, 0)) && closer(nearestOpen)) nearestOpen = at;
    }
    if (nearestOpen) nearest = nearestOpen;
    if (!nearest) return std::nullopt;
    const glm::vec3 seen =
        camera->WorldToScreenPoint(*nearest + glm::vec3(0, 0.5f, 0), Screen::width(), Screen::height());
    if (seen.z <= 0) return std::nullopt;
    const float size = kPieceSize * UnitPixels();
    return PixelRect{seen.x - size / 2, seen.y - size / 2, size, size};
  };
  switch (lesson) {
    case Lesson::Swipe:
      return std::nullopt;  // the stroke is drawn over the cube instead
    case Lesson::View:
    case Lesson::Depth:
      return keyRect(viewKey);
    case Lesson::Axis:
      return keyRect(axisKey);
    case Lesson::Hollow:
      return pieceRect({"Hollow", "HollowRotator"});
    case Lesson::Rotator:
      return keyRect(rotatorKey);
    case Lesson::Pickup:
      return pieceRect({"RotatorCollectible"});
    case Lesson::Forklift:
      return keyRect(forkliftKey);
  }
  return std::nullopt;
}

std::optional<Lesson> Coach::NextLesson(ColDetector& level) const {
  const unsigned pending = Needed(level.levelIndex) & ~taught_;
  const bool flat = InFlatView();
  for (Lesson lesson : kOrder) {
    if ((pending & LessonBit(lesson)) == 0) continue;
    switch (lesson) {
      case Lesson::Swipe:
        return lesson;
      case Lesson::View:
      case Lesson::Axis:
        if (flat) continue;  // their keys work in 3D only
        break;
      case Lesson::Rotator:
      case Lesson::Forklift:
        // In 3D, with one in hand to use (a rotator may have to be picked up first).
        if (flat || !InHand(lesson, level)) continue;
        break;
      case Lesson::Depth:
        // Once the cube has moved in the flat view, the way back has something to show.
        if (!flat || glm::vec3(level.x, level.y, level.z) == flatFrom_) continue;
        break;
      case Lesson::Hollow:
      case Lesson::Pickup:
        break;
    }
    if (TargetOf(lesson, level)) return lesson;
  }
  return std::nullopt;
}

void Coach::Update() {
  ColDetector* level = ColDetector::colDetector.get();
  if (!level || !hint) return;
  Follow(*level);
  ReadTaps();
  // The gadget keys carry their names until first used.
  for (auto [name, lesson] :
       {std::pair{&rotatorName, Lesson::Rotator}, std::pair{&forkliftName, Lesson::Forklift}}) {
    const bool shown = (taught_ & LessonBit(lesson)) == 0;
    if (*name && (*name)->activeSelf() != shown) (*name)->SetActive(shown);
  }

  reasonLeft_ = std::max(0.0f, reasonLeft_ - Time::deltaTime());
  if (Covered()) {
    reasonLeft_ = 0;
    Hide();
    return;
  }
  if (reasonLeft_ > 0 && reasonKey_) {
    const RectTransform* rect = reasonKey_->gameObject()->GetComponent<RectTransform>();
    shownLesson_.reset();
    shownReason_ = reason_;
    Present(reason_, HintAim{rect->screenRect()});
    Show(finger, false);
    Show(trail, false);
    return;
  }
  const std::optional<Lesson> lesson = NextLesson(*level);
  if (!lesson) {
    Hide();
    return;
  }
  if (shownLesson_ != lesson) strokeTime_ = 0;
  shownLesson_ = lesson;
  shownReason_.clear();
  if (*lesson == Lesson::Depth) depthShown_ = true;
  if (*lesson == Lesson::Swipe) {
    const Camera* camera = Camera::main();
    if (!camera || !level->Player) {
      Hide();
      return;
    }
    const glm::vec3 cube =
        camera->WorldToScreenPoint(level->Player->transform().position(), Screen::width(), Screen::height());
    const float unit = UnitPixels();
    // The line sits under the stroke, which runs up through the cube.
    const float half = kStroke / 2 * unit;
    Present(LessonLine(*lesson),
            HintAim{PixelRect{cube.x - half, cube.y - half, 2 * half, 2 * half}, false, true});
    DrawStroke(glm::vec2(cube));
    return;
  }
  Show(finger, false);
  Show(trail, false);
  HintAim aim{*TargetOf(*lesson, *level)};
  // A piece of the level: the line keeps off the level, where there is room.
  if (*lesson == Lesson::Hollow || *lesson == Lesson::Pickup) aim.clear = LevelOnScreen(*level);
  Present(LessonLine(*lesson), aim);
}

void Coach::Present(const std::string& text, const HintAim& aim) {
  if (!hint->activeSelf()) hint->SetActive(true);
  if (line && line->text != text) line->text = text;
  const float unit = UnitPixels();
  const glm::vec2 size = BubbleSize(text);
  if (bubble && bubble->sizeDelta != size) bubble->sizeDelta = size;
  HintRoom room;
  room.safe = Screen::safeArea();
  room.top = kTopRoom * unit;
  room.bottom = kBottomRoom * unit;
  room.edge = kEdge * unit;
  room.gap = kGap * unit;
  room.tip = pointerDown ? pointerDown->sizeDelta.y * unit : 0.0f;
  const HintLayout layout = LayOutHint(aim, size * unit, room);
  PlaceAt(bubble.get(), layout.bubble, unit);
  Show(pointerDown, aim.pointer && layout.tipDown);
  Show(pointerUp, aim.pointer && !layout.tipDown);
  if (!aim.pointer) return;
  // The tip nods towards what it points at, so that the eye finds it.
  tipTime_ = std::fmod(tipTime_ + Time::deltaTime(), kNodCycle);
  const float nod = kNod * unit * (0.5f - 0.5f * std::cos(tipTime_ / kNodCycle * 6.2831853f));
  PlaceAt((layout.tipDown ? pointerDown : pointerUp).get(),
          layout.tip + glm::vec2(0, layout.tipDown ? -nod : nod), unit);
}

// Kept while the tree keeps its shape: asked for several times a frame, and the way up to the
// canvas is a look for one on every object above the hint.
float Coach::UnitPixels() const {
  const GameObject* object = hint.get();
  if (object != canvasOf_ || GameObject::ShapeChanges() != canvasShape_) {
    canvasOf_ = object;
    canvasShape_ = GameObject::ShapeChanges();
    canvas_ = object ? Canvas::RootOf(*object) : nullptr;
  }
  return canvas_ ? canvas_->ScaleFactor(Screen::width(), Screen::height()) : 1.0f;
}

std::optional<PixelRect> Coach::LevelOnScreen(const ColDetector& level) const {
  const Camera* camera = Camera::main();
  if (!camera || !level.activeLevel) return std::nullopt;
  std::optional<PixelRect> box;
  const float half = kBlockOnScreen / 2 * UnitPixels();
  for (std::size_t i = 0; i < level.activeLevel->childCount(); ++i) {
    const glm::vec3 seen = camera->WorldToScreenPoint(level.activeLevel->child(i)->transform().position(),
                                                      Screen::width(), Screen::height());
    if (seen.z <= 0) continue;
    const PixelRect piece{seen.x - half, seen.y - half, 2 * half, 2 * half};
    if (!box) {
      box = piece;
      continue;
    }
    const float x0 = std::min(box->x, piece.x), y0 = std::min(box->y, piece.y);
    const float x1 = std::max(box->x + box->width, piece.x + piece.width);
    const float y1 = std::max(box->y + box->height, piece.y + piece.height);
    box = PixelRect{x0, y0, x1 - x0, y1 - y0};
  }
  return box;
}

void Coach::DrawStroke(glm::vec2 cube) {
  strokeTime_ = std::fmod(strokeTime_ + Time::deltaTime(), kStrokeCycle);
  const float unit = UnitPixels();
  const float t = strokeTime_;
  // In over 0.2 s at the start, along the stroke until 1.1 s, a rest, out by the end.
  const float along = std::clamp((t - 0.2f) / 0.9f, 0.0f, 1.0f);
  const float eased = along * along * (3 - 2 * along);
  const float fade = std::clamp(std::min(t / 0.2f, (kStrokeCycle - t) / 0.3f), 0.0f, 1.0f);
  const glm::vec2 from = cube - glm::vec2(0, kStroke / 2 * unit);
  const glm::vec2 tip = from + glm::vec2(0, kStroke * unit * eased);
  Show(finger, true);
  Show(trail, along > 0);
  if (finger) {
    // The fingertip is the top of the picture.
    PlaceAt(finger.get(), tip - glm::vec2(-0.06f, 0.4f) * finger->sizeDelta * unit, unit);
    if (Image* picture = fingerPicture_.Of(finger->gameObject())) picture->color.a = fade;
  }
  if (trail) {
    const float length = std::max(tip.y - from.y, 1.0f);
    trail->sizeDelta.y = length / unit + trail->sizeDelta.x;
    PlaceAt(trail.get(), (from + tip) / 2.0f, unit);
    if (Image* picture = trailPicture_.Of(trail->gameObject())) picture->color.a = 0.45f * fade;
  }
}

void Coach::Hide() {
  shownLesson_.reset();
  shownReason_.clear();
  if (hint && hint->activeSelf()) hint->SetActive(false);
}
