/*
 * Carries a request for a hint through stages: Ask raises a flag, Search works on a captured
 * position a slice per frame, Show stores the outcome and Place draws it each frame. A position is
 * known by the level's load count and the history's version, and a hint or search is dropped once
 * either changes. Separately, fingerprints of the positions reached decide when the quiet time
 * starts over, and that time drives the soft pulse of the Hint control.
 */
#include "Scripts/HintGiver.h"

#include <cmath>
#include <functional>

#include "Scripts/CameraManagement.h"
#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/MoveHistory.h"
#include "Scripts/PlayState.h"
#include "Scripts/Solver.h"
#include "Scripts/SwipeDetection.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPulsePeriod = 0.9f;       // seconds of one pulse of a named control
constexpr float kQuietPulsePeriod = 1.6f;  // the softer pulse of the Hint control itself
constexpr float kArrowReach = 150;         // canvas units from the cube to the arrow's middle

bool AtRest() { return !CubeMovement::isMoving && !SwipeDetection::forklift; }

// Relies on the strokes holding the values 0 to 3 in Action; reordering that enum would break the
// hints.
bool IsStroke(Action action) { return static_cast<int>(action) < 4; }

// A grown and shrunk scale, 1 at the start and the end of each period.
float Pulse(float time, float period, float amount) {
  // Halfway through a period the cosine is -1, so an amount of 0.18 peaks at 1.18.
  return 1 + amount * 0.5f * (1 - std::cos(2 * kPi * time / period));
}

// Only a change is written: a control at rest is left alone, so nothing is laid out again for it.
void SetScale(GameObject* object, float scale) {
  const glm::vec3 wanted(scale, scale, 1);
  if (object && object->transform().localScale() != wanted) object->transform().SetLocalScale(wanted);
}

std::uint64_t Mix(std::uint64_t seed, std::uint64_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// What tells one position apart from another: the solver's state and every piece as it stands.
std::uint64_t Fingerprint(const PlayState& play) {
  const PuzzleState::Key key = SolverState(play).MakeKey();
  std::uint64_t seed = Mix(key.high, key.low);
  for (const PiecePlace& piece : play.pieces) {
    seed = Mix(seed, std::hash<std::string>{}(piece.name));
    // Rounding keeps float noise from making a new position out of an old one; adding 1000 keeps
    // moderately negative coordinates positive before the unsigned cast.
    for (int axis = 0; axis < 3; ++axis)
      seed = Mix(seed, static_cast<std::uint64_t>(std::lround(piece.position[axis]) + 1000));
  }
  return seed;
}

}  // namespace

// Defined here because the header only declares WaySearch, and destroying the unique_ptr needs the
// full type.
HintGiver::HintGiver() = default;
HintGiver::~HintGiver() = default;

void HintGiver::OnDestroy() {
  // Another instance may have registered itself since, and must not be cleared by this one.
  if (instance == this) instance.reset();
}

HintGiver::Position HintGiver::Now() const {
  const ColDetector* level = ColDetector::colDetector.get();
  const MoveHistory* history = MoveHistory::instance.get();
  return {level ? level->levelLoads : -1, history ? history->version() : 0};
}

void HintGiver::Ask() {
  const ColDetector* level = ColDetector::colDetector.get();
  // Asking again during a search passes this test but only resets the quiet time; the search goes
  // on.
  if (!level || level->lol != 0 || showing_ != Showing::None) return;
  asked_ = true;
  quiet_ = 0;
}

std::string_view HintGiver::Shown() const {
  switch (showing_) {
    case Showing::Step:
      return ActionWord(action_);
    case Showing::DeadEnd:
      return offersUndo_ ? "undo" : "restart";
    case Showing::None:
      break;
  }
  return "";
}

void HintGiver::Update() {
  const ColDetector* level = ColDetector::colDetector.get();
  if (!level) return;
  const Position now = Now();
  // Checked before Search and Place, so an outdated arrow is not placed again.
  if (showing_ != Showing::None && shownAt_ != now) Hide();
  if (level->lol != 0) {
    // The request is dropped, not postponed: the player has to ask again.
    asked_ = false;
    search_.reset();
  }
  Search();
  NoteProgress();
  if (!SwipeDetection::paused && level->lol == 0 && showing_ == Showing::None && !asked_)
    quiet_ += Time::deltaTime();
  shownFor_ += Time::deltaTime();
  Place();
  if (hintButton && hintButton->interactable != (level->lol == 0)) hintButton->interactable = level->lol == 0;
}

void HintGiver::Search() {
  if (!asked_) return;
  const Position now = Now();
  if (search_ && askedAt_ != now) search_.reset();  // the player moved on meanwhile: ask again from there
  if (!search_) {
    // Between two actions only: a roll, a lift or a move being taken back is still changing the
    // position.
    if (!AtRest() || !ColDetector::colDetector || !ColDetector::colDetector->Player) return;
    askedAt_ = now;
    const PlayState play = CapturePlay(*ColDetector::colDetector, CameraManagement::cameraManagement.get());
    search_ = std::make_unique<WaySearch>(SolverWorld(play));
  }
  // While the slice runs out unfinished, `search_` is kept and goes on in the next frame.
  if (!search_->Run(kSearchSlice)) return;
  // An empty way has no first action to read, so it takes the same branch as no way. Show ignores
  // the action in that case.
  const bool found = search_->Found() && !search_->Way().empty();
  Show(found, found ? search_->Way().front() : Action::Right);
  search_.reset();
  asked_ = false;
}

void HintGiver::Show(bool found, Action first) {
  // Takes the position the search began from, so the comparison in Update tells when the hint no
  // longer fits.
  shownAt_ = askedAt_;
  shownFor_ = 0;
  quiet_ = 0;
  if (found) {
    showing_ = Showing::Step;
    action_ = first;
    return;
  }
  showing_ = Showing::DeadEnd;
  // With no steps to take back the restart is offered instead, so just one of the two controls is
  // active.
  offersUndo_ = MoveHistory::instance && MoveHistory::instance->Steps() > 0;
  if (notice) notice->SetActive(true);
  if (noticeUndo) noticeUndo->SetActive(offersUndo_);
  if (noticeRestart) noticeRestart->SetActive(!offersUndo_);
}

void HintGiver::Hide() {
  showing_ = Showing::None;
  if (notice) notice->SetActive(false);
  if (arrow) arrow->gameObject()->SetActive(false);
  // Resets all four without asking which one pulsed; SetScale passes over missing controls and
  // those already at 1.
  for (GameObject* control :
       {viewControl.get(), axisControl.get(), rotatorControl.get(), forkliftControl.get()})
    SetScale(control, 1);
}

GameObject* HintGiver::ControlOf(Action action) const {
  switch (action) {
    case Action::View:
      return viewControl.get();
    case Action::Axis:
      return axisControl.get();
    case Action::Rotator:
      return rotatorControl.get();
    case Action::Forklift:
      return forkliftControl.get();
    default:
      return nullptr;
  }
}

void HintGiver::NoteProgress() {
  const Position now = Now();
  // During a movement `lookedAt_` stays as it was, so the new position is still noticed once
  // everything is at rest.
  if (now == lookedAt_ || !AtRest() || !ColDetector::colDetector || !ColDetector::colDetector->Player) return;
  // A fresh load is a new attempt, on which even familiar positions count as progress again.
  if (now.levelLoads != lookedAt_.levelLoads) {
    reached_.clear();
    quiet_ = 0;
  }
  lookedAt_ = now;
  // Progress is a position not reached before on this attempt; rolling to and fro is none.
  const PlayState play = CapturePlay(*ColDetector::colDetector, CameraManagement::cameraManagement.get());
  // The insertion succeeds only for a new fingerprint: going from A to B and back to A resets the
  // time for B but not for the return.
  if (reached_.insert(Fingerprint(play)).second) quiet_ = 0;
}

void HintGiver::Place() {
  // Counting from the threshold starts the pulse at scale 1 without a jump; at 40.8 quiet seconds,
  // half of the 1.6 second period, it reaches 1.1.
  if (hintButton)
    SetScale(hintButton->gameObject(), showing_ == Showing::None && Pulsing()
                                           ? Pulse(quiet_ - kQuietBeforePulse, kQuietPulsePeriod, 0.1f)
                                           : 1);
  if (showing_ != Showing::Step) return;
  if (!IsStroke(action_)) {
    SetScale(ControlOf(action_), Pulse(shownFor_, kPulsePeriod, 0.18f));
    return;
  }
  if (!arrow) return;
  // The way to swipe, over the cube where the camera shows it.
  const ColDetector* level = ColDetector::colDetector.get();
  const Camera* camera = Camera::main();
  const Canvas* canvas = Canvas::RootOf(*arrow->gameObject());
  const glm::ivec2 screen = CurrentScreenSize();
  if (!level || !level->Player || !camera || !canvas || screen.x <= 0 || screen.y <= 0) return;
  const glm::vec4 clip = camera->ProjectionMatrix(float(screen.x) / float(screen.y)) * camera->ViewMatrix() *
                         glm::vec4(level->Player->transform().position() + glm::vec3(0, 0.5f, 0), 1);
  // A point behind the camera would be mirrored by the division. The negated test also turns away
  // a NaN.
  if (!(clip.w > 0)) return;
  // The division gives -1 to 1 across the screen: 0.5 on a width of 1000 becomes pixel 750.
  const glm::vec2 pixel((clip.x / clip.w * 0.5f + 0.5f) * float(screen.x),
                        (clip.y / clip.w * 0.5f + 0.5f) * float(screen.y));
  // Without a camera manager the stroke is read as for axis 0.
  const bool xOrientation =
      !CameraManagement::cameraManagement || CameraManagement::cameraManagement->activeAxis == 0;
  const glm::vec2 way(SwipeDetection::StrokeFor(ActionWord(action_), xOrientation));
  // Swings the arrow along the stroke: for a way of length 1 its middle moves between 126 and 174
  // canvas units from the cube.
  const float sway = 24 * std::sin(2 * kPi * shownFor_ / kPulsePeriod);
  // The pixel is divided by the canvas scale first, because the reach and the sway are in canvas
  // units.
  arrow->anchoredPosition = pixel / canvas->ScaleFactor(screen.x, screen.y) + way * (kArrowReach + sway);
  if (arrowGlyph) {
    arrowGlyph->text = way.x > 0 ? "\u27A1" : way.x < 0 ? "\u2B05" : way.y > 0 ? "\u2B06" : "\u2B07";
  }
  // Comes last, so the arrow first appears already in place and with the right glyph.
  arrow->gameObject()->SetActive(true);
}
