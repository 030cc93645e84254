#include "Scripts/MoveHistory.h"

#include <algorithm>
#include <cmath>

#include "Scripts/ButtonsManager.h"
#include "Scripts/CameraManagement.h"
#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/RotatorDownAnimations.h"
#include "Scripts/SwipeDetection.h"
#include "platform/animation/Animator.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// A roll or a lift still under way: what starts now belongs to it.
bool ActionUnderWay() { return CubeMovement::isMoving || SwipeDetection::forklift; }

CameraRig* Rig() {
  Camera* camera = Camera::main();
  return camera ? camera->gameObject()->GetComponent<CameraRig>() : nullptr;
}

bool Blending() {
  const CameraRig* rig = Rig();
  return rig && (rig->IsBlending() || rig->BlendPending());
}

// The flash of a rotator put down, or the jump of the rotator control at a pick-up, still plays:
// the action is still being shown.
bool ActionShown() {
  const RotatorDownAnimations* flash = RotatorDownAnimations::scriptInstance.get();
  if (flash && flash->gameObject()->activeSelf()) return true;
  const ColDetector* level = ColDetector::colDetector.get();
  const CubeMovement* cube = level && level->Player ? level->Player->GetComponent<CubeMovement>() : nullptr;
  return cube && cube->anim && cube->anim->IsPlaying();
}

// A marker put on a block this frame is still there until the frame ends.
std::size_t LiveChildren(const GameObject& object) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < object.childCount(); ++i)
    if (!object.child(i)->removalPending()) ++count;
  return count;
}

// The cube's box meets pick-ups; stretched through a flat view it is off, as the stretch leaves it.
void SetCubeTouches(GameObject& cube, bool on) {
  if (auto* box = cube.GetComponent<BoxCollider>()) box->SetEnabled(on);
}

// Where the turn from `from` (placed at `fromAt`) to `to` (at `toAt`) goes round: a roll, a climb
// and a climb down each turn the cube about one of its edges, and going back turns it about the
// same edge the other way, so that it never cuts through the floor. False where the change is
// no turn about a line near the cube (no turn at all, or more than a roll changed).
bool TurnAboutAnEdge(glm::vec3 fromAt, glm::quat from, glm::vec3 toAt, glm::quat to, glm::vec3& edge,
                     glm::vec3& axis, float& degrees) {
  glm::quat turn = glm::normalize(to * glm::inverse(from));
  if (turn.w < 0) turn = -turn;
  const float half = std::acos(std::min(1.0f, turn.w));
  const glm::vec3 along(turn.x, turn.y, turn.z);
  if (half < 1e-3f || glm::length(along) < 1e-6f) return false;
  axis = glm::normalize(along);
  const float angle = 2 * half;
  // In the plane across the axis, the turn is a plane rotation R; the edge c solves
  // toAt - c = R (fromAt - c), that is (R - I) u = toAt - fromAt with u = fromAt - c.
  const glm::vec3 d = toAt - fromAt;
  if (std::fabs(glm::dot(d, axis)) > 1e-3f) return false;
  const glm::vec3 e1 = glm::normalize(std::fabs(axis.x) < 0.9f ? glm::cross(axis, glm::vec3(1, 0, 0))
                                                               : glm::cross(axis, glm::vec3(0, 1, 0)));
  const glm::vec3 e2 = glm::cross(axis, e1);
  const float dx = glm::dot(d, e1), dy = glm::dot(d, e2);
  const float c = std::cos(angle) - 1, s = std::sin(angle);
  const float det = c * c + s * s;
  if (det < 1e-6f) return false;
  // (R - I) = [[c, -s], [s, c]], whose inverse is [[c, s], [-s, c]] / det.
  const glm::vec3 u = e1 * ((c * dx + s * dy) / det) + e2 * ((-s * dx + c * dy) / det);
  if (glm::length(u) > 1.5f) return false;  // not one of the cube's own edges
  edge = fromAt - u;
  degrees = glm::degrees(angle);
  return true;
}

}  // namespace

void MoveHistory::OnDestroy() {
  if (rewind_.running) FinishRewind();
  if (instance == this) instance.reset();
}

void MoveHistory::Before(Action action) {
  if (instance) instance->Record(action);
}

void MoveHistory::BeforeStroke(std::string_view word) {
  for (Action stroke : {Action::Right, Action::Left, Action::Forward, Action::Back}) {
    if (ActionWord(stroke) == word) {
      Before(stroke);
      return;
    }
  }
}

void MoveHistory::FollowTheLevel() {
  const ColDetector* level = ColDetector::colDetector.get();
  if (level && level->levelLoads != levelLoads_) {
    levelLoads_ = level->levelLoads;
    Forget();
  }
}

void MoveHistory::Forget() {
  if (rewind_.running) FinishRewind();
  entries_.clear();
  ++version_;
}

void MoveHistory::Record(Action action) {
  ColDetector* level = ColDetector::colDetector.get();
  if (!level || !level->Player) return;
  FollowTheLevel();
  // An axis change may come while the cube rolls back; the rest of the reverse motion is skipped.
  if (rewind_.running) FinishRewind();
  ++version_;
  if (ActionUnderWay()) {
    if (!entries_.empty()) entries_.back().actions.push_back(action);
    return;
  }
  entries_.push_back({CapturePlay(*level, CameraManagement::cameraManagement.get()), {action}});
}

int MoveHistory::MovesUsed() const {
  int moves = 0;
  for (const Entry& entry : entries_) moves += static_cast<int>(entry.actions.size());
  return moves;
}

bool MoveHistory::CanUndo() const {
  const ColDetector* level = ColDetector::colDetector.get();
  return level && level->Player && level->levelLoads == levelLoads_ && !entries_.empty() && level->lol == 0 &&
         !rewind_.running && !ActionUnderWay() && !Blending() && !ActionShown() && !SwipeDetection::paused;
}

void MoveHistory::Update() {
  FollowTheLevel();
  if (rewind_.running) StepRewind(Time::deltaTime());
  // The rig's own blend time comes back once the blend to the view taken back is over.
  if (blendShortened_ && !Blending()) {
    if (CameraRig* rig = Rig()) rig->blendTime = blendTime_;
    blendShortened_ = false;
  }
  if (const bool usable = CanUndo(); undoButton && undoButton->interactable != usable)
    undoButton->interactable = usable;
}

void MoveHistory::Undo() {
  FollowTheLevel();
  if (!CanUndo()) return;
  // A tap comes before the frame's steps: a cube that came to rest last frame has not looked at
  // what it stands on yet. Should that be the finish, the level is won and stays won.
  ColDetector::colDetector->CheckArrival();
  if (!CanUndo()) return;
  const PlayState before = std::move(entries_.back().before);
  entries_.pop_back();
  ++version_;
  PutBack(before);
}

// --- putting the play back ----------------------------------------------------------------------

void MoveHistory::PutBack(const PlayState& before) {
  ColDetector& level = *ColDetector::colDetector;
  GameObject& cube = *level.Player;

  // The cube's motion back, and the pieces', run over the next frames; the play itself is put
  // back at once, with nothing arriving anywhere on the way.
  rewind_ = Rewind{};
  rewind_.running = true;
  rewind_.cubeFrom = cube.transform().position();
  rewind_.cubeTo = before.cubePosition;
  rewind_.turnFrom = cube.transform().rotation();
  rewind_.turnTo = before.cubeRotation;
  rewind_.overAnEdge = TurnAboutAnEdge(rewind_.cubeFrom, rewind_.turnFrom, rewind_.cubeTo, rewind_.turnTo,
                                       rewind_.edge, rewind_.turnAxis, rewind_.turnDegrees);
  rewind_.arm = rewind_.cubeFrom - rewind_.edge;
  rewind_.scaleFrom = cube.transform().localScale();
  rewind_.scaleTo = RestScale(before);
  ColDetector::arrivalsHeld = true;
  CubeMovement::isMoving = true;  // as for a roll: no stroke, gadget, view switch or restart meanwhile
  CubeMovement::swipe = "0";
  CubeMovement::ResettingParameters();
  SetCubeTouches(cube, false);

  PutPiecesBack(before);
  level.ReplaceModel(before.model);
  const auto index = static_cast<std::size_t>(level.levelIndex);
  level.availableRotators[index] = before.rotators;
  level.availableForklifts[index] = before.forklifts;

  PutCamerasBack(before);
  // A stretch still waiting for a view that is being taken back must not come.
  ++level.viewSwitches;
  PutFlagsBack(before, level);
}

void MoveHistory::PutPiecesBack(const PlayState& before) {
  ColDetector& level = *ColDetector::colDetector;
  GameObject* root = level.activeLevel.get();
  if (!root) return;
  for (std::size_t i = 0; i < before.pieces.size(); ++i) {
    const PiecePlace& place = before.pieces[i];
    GameObject* piece = place.object.get();
    if (!piece || piece->removalPending()) {
      // A pick-up taken since: it floats there again, in its place among the pieces.
      piece = Instantiate(pickup, place.position, pickup ? pickup->rotation : glm::quat(1, 0, 0, 0), root);
      if (!piece) continue;
    }
    piece->name = place.name;
    piece->SetSiblingIndex(i);
    // A rotator placed since: its marker goes with it.
    for (std::size_t c = piece->childCount(); c-- > 0 && LiveChildren(*piece) > place.children;) {
      GameObject* marker = piece->child(c);
      if (marker->removalPending()) continue;
      marker->SetActive(false);
      Destroy(marker);
    }
    if (piece->transform().position() != place.position) {
      rewind_.pieces.emplace_back(piece);
      rewind_.piecesFrom.push_back(piece->transform().position());
      rewind_.piecesTo.push_back(place.position);
    }
  }
}

void MoveHistory::PutCamerasBack(const PlayState& before) {
  CameraManagement* cameras = CameraManagement::cameraManagement.get();
  if (!cameras) return;
  const bool viewChanges = before.perspective != ColDetector::perspective;
  const bool axisChanges = before.activeAxis != cameras->activeAxis;
  if (!viewChanges && !axisChanges) return;
  // A quicker blend than a press gets, for the way back.
  if (CameraRig* rig = Rig(); rig && !blendShortened_) {
    blendTime_ = rig->blendTime;
    rig->blendTime = std::min(rig->blendTime, kRewindBlendTime);
    blendShortened_ = true;
  }
  cameras->axis[0]->SetActive(before.activeAxis == 0);
  cameras->axis[1]->SetActive(before.activeAxis == 1);
  cameras->activeAxis = before.activeAxis;
  SwipeDetection::xOrientation = before.activeAxis == 0;
  cameras->x3d->SetActive(before.perspective != 1);
  cameras->x2d->SetActive(before.perspective == 1);
  cameras->z3d->SetActive(before.perspective != 2);
  cameras->z2d->SetActive(before.perspective == 2);
  if (cameras->perspectiveDisplay) cameras->perspectiveDisplay->text = before.viewLabel;
  if (viewChanges && (before.perspective == 0 || ColDetector::perspective == 0)) {
    const bool toSpace = before.perspective == 0;
    cameras->StartCoroutine(cameras->LerpShadows(toSpace ? 0.0f : 0.5f, toSpace ? 0.5f : 0.0f));
  }
  SwipeDetection::stop = true;
  if (ButtonsManager::buttonsManager) ButtonsManager::buttonsManager->HoldForTheBlend();
}

void MoveHistory::StepRewind(float dt) {
  rewind_.elapsed += dt;
  if (rewind_.elapsed >= kRewindTime) {
    FinishRewind();
    return;
  }
  const ColDetector* level = ColDetector::colDetector.get();
  if (!level || !level->Player) {
    FinishRewind();
    return;
  }
  // Quick out, gentle in: the motion slows down as it lands.
  const float t = rewind_.elapsed / kRewindTime;
  const float eased = 1 - (1 - t) * (1 - t);
  Transform& cube = level->Player->transform();
  if (rewind_.overAnEdge) {
    const glm::quat part = AngleAxis(rewind_.turnDegrees * eased, rewind_.turnAxis);
    cube.SetPosition(rewind_.edge + part * rewind_.arm);
    cube.SetRotation(part * rewind_.turnFrom);
  } else {
    cube.SetPosition(glm::mix(rewind_.cubeFrom, rewind_.cubeTo, eased));
    cube.SetRotation(glm::slerp(rewind_.turnFrom, rewind_.turnTo, eased));
  }
  cube.SetLocalScale(glm::mix(rewind_.scaleFrom, rewind_.scaleTo, eased));
  for (std::size_t i = 0; i < rewind_.pieces.size(); ++i)
    if (GameObject* piece = rewind_.pieces[i].get())
      piece->transform().SetPosition(glm::mix(rewind_.piecesFrom[i], rewind_.piecesTo[i], eased));
}

void MoveHistory::FinishRewind() {
  rewind_.running = false;
  for (std::size_t i = 0; i < rewind_.pieces.size(); ++i)
    if (GameObject* piece = rewind_.pieces[i].get()) piece->transform().SetPosition(rewind_.piecesTo[i]);
  if (const ColDetector* level = ColDetector::colDetector.get(); level && level->Player) {
    Transform& cube = level->Player->transform();
    cube.SetPosition(rewind_.cubeTo);
    cube.SetRotation(rewind_.turnTo);
    cube.SetLocalScale(rewind_.scaleTo);
    SetCubeTouches(*level->Player, rewind_.scaleTo == glm::vec3(1));
  }
  CubeMovement::isMoving = false;
  CubeMovement::ResettingParameters();
  ColDetector::arrivalsHeld = false;
}
