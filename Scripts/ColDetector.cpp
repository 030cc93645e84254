#include "Scripts/ColDetector.h"

#include <string>

#include "Scripts/Balance.h"
#include "Scripts/ButtonsManager.h"
#include "Scripts/CameraManagement.h"
#include "Scripts/Celebration.h"
#include "Scripts/ChangePlayerScale.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/MoveHistory.h"
#include "Scripts/MoveRules.h"
#include "Scripts/NeighbourScan.h"
#include "Scripts/RotatorDownAnimations.h"
#include "Scripts/SoundEffects.h"
#include "Scripts/SwipeDetection.h"
#include "Scripts/ViewFraming.h"
#include "platform/animation/Animator.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {
bool IsRotatorName(const std::string& n) { return n == "Rotator" || n == "HollowRotator"; }
bool IsHollowName(const std::string& n) { return n == "Hollow" || n == "HollowRotator"; }
// The pieces whose arrival does something: only these need looking at under the cube.
bool IsActingName(const std::string& n) { return n == "Finish" || IsRotatorName(n); }
}  // namespace

void ColDetector::ResetStatics() {
  perspective = 0;
  played = false;
  switchableTo2D = false;
  standingInHollow = false;
  switchableTo3D = true;
  arrivalsHeld = false;
  colDetector.reset();
}

const std::array<int, ColDetector::kLevelCount>& ColDetector::RotatorTable() {
  static const std::array<int, kLevelCount> table = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 1,
                                                     0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 2, 2, 1};
  return table;
}

const std::array<int, ColDetector::kLevelCount>& ColDetector::ForkliftTable() {
  static const std::array<int, kLevelCount> table = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 1, 1, 1, 2};
  return table;
}

void ColDetector::Awake() {
  levelIndex = openedLevel ? kOpenedLevelSlot : CubeMovement::activeLevel;
  // A game scene opens in 3D, whatever view the last one was left in through the pause menu.
  perspective = 0;
  standingInHollow = false;
  switchableTo3D = true;
  arrivalsHeld = false;
  Time::SetVSyncCount(1);
  Time::SetTargetFrameRate(-1);
  colDetector = this;
}

void ColDetector::OnDestroy() {
  if (colDetector == this) colDetector.reset();
}

void ColDetector::Start() {
  SwipeDetection::xOrientation = true;
  Player = Instantiate(player, glm::vec3(0), glm::quat(1, 0, 0, 0));
  Player->tag = "player";
  StartingSettings();
  closestZ = 30;
  closestX = 30;
}

void ColDetector::StartingSettings() {
  ++levelLoads;
  availableRotators = rotatorStocks;
  availableForklifts = forkliftStocks;
  if (activeLevel) Destroy(activeLevel.get());
  lol = 0;
  // No rotator has fired on a fresh level. Kept from the last attempt, the flag would stop a
  // rotator placed under the cube before its first roll from firing. No roll is under way here:
  // the restart refuses during one and the level change waits for it.
  played = false;
  // An opened level is none of the numbered ones: a star stands for its number.
  if (levelDisplay) levelDisplay->text = openedLevel ? "\u2605" : std::to_string(levelIndex + 1);
  cubesPositions3D.clear();

  activeLevel = Instantiate(openedLevel ? openedLevel : cubes.at(static_cast<std::size_t>(levelIndex)),
                            glm::vec3(0), glm::quat(1, 0, 0, 0));
  activeLevel->SetParent(Engine::Current().Find("/Levels"), true);

  for (std::size_t i = 0; i < activeLevel->childCount(); ++i) {
    GameObject* piece = activeLevel->child(i);
    if (piece->name == "RotatorCollectible") continue;
    cubesPositions3D.push_back(piece->transform().position());
    if (piece->name == "SpawnPoint") spawnPosition = piece->transform().position();
  }

  Player->SetParent(activeLevel.get(), true);
  Player->transform().SetPosition(spawnPosition + glm::vec3(0, 1, 0));
  Filling2D();
  FindActingPieces();
  if (auto* movement = Player->GetComponent<CubeMovement>()) movement->SetEnabled(true);
  // The cameras frame each level as it is built, in time for this frame's picture.
  if (ViewFraming::viewFraming) ViewFraming::viewFraming->Refit();
}

void ColDetector::GetHighestLevel() { levelIndex = Engine::Current().store().GetInt("currentLevel"); }

void ColDetector::Filling2D() {
  std::vector<glm::vec3> hollows;
  for (std::size_t i = 0; i < activeLevel->childCount(); ++i) {
    GameObject* piece = activeLevel->child(i);
    // A level file may hold a hollow block that bears a rotator from the start; it is as
    // see-through as one that got its rotator in play.
    if (IsHollowName(piece->name)) hollows.push_back(piece->transform().position());
  }
  LevelModel::Filling2D(hollows);
  ++modelChanges_;
}

void ColDetector::ReplaceModel(const LevelModel& model) {
  static_cast<LevelModel&>(*this) = model;
  ++modelChanges_;
  FindActingPieces();  // a block may have lost its rotator
}

void ColDetector::FindActingPieces() {
  actingPieces_.clear();
  actingPiecesOf_ = activeLevel.get();
  actingPiecesChildCount_ = activeLevel ? activeLevel->childCount() : 0;
  for (std::size_t i = 0; i < actingPiecesChildCount_; ++i) {
    GameObject* piece = activeLevel->child(i);
    if (IsActingName(piece->name)) actingPieces_.emplace_back(piece);
  }
}

void ColDetector::SetXYZ() {
  const glm::vec3 cell = CellOf(Player->transform().position());
  x = cell.x;
  y = cell.y;
  z = cell.z;
}

void ColDetector::Update() {
  if (!Player || !activeLevel) return;
  const auto index = static_cast<std::size_t>(levelIndex);
  if (rotatorDisplay) rotatorDisplay->text = std::to_string(availableRotators[index]);
  if (forkliftDisplay) forkliftDisplay->text = std::to_string(availableForklifts[index]);

  CheckArrival();

  ButtonsManager::haveRotators = availableRotators[index] != 0;
  ButtonsManager::haveForklifts = availableForklifts[index] != 0;
}

void ColDetector::CheckArrival() {
  if (!Player || !activeLevel || arrivalsHeld) return;
  ScanAround();

  // What the cube stands on. The finish and the rotators keep latches (`lol`, `played`), so a
  // second look in the same frame does nothing more.
  if (actingPiecesOf_ != activeLevel.get() || actingPiecesChildCount_ != activeLevel->childCount()) FindActingPieces();
  const glm::vec3 below(x, y - 1, z);
  for (std::size_t i = 0; activeLevel && i < actingPieces_.size(); ++i) {
    GameObject* piece = actingPieces_[i].get();
    if (!piece || !Near(piece->transform().position(), below)) continue;
    if (piece->name == "Finish" && lol == 0 && perspective == 0) {
      LevelFinished();
      lol = 1;
    }
    if (IsRotatorName(piece->name) && !played && perspective == 0) {
      CubeMovement::swipe = "0";
      Rotator();
      // The turn moved the cube's neighbours, and a stroke may still be read later in this frame
      // (the word is cleared above, but the finger may move again): the move it starts must see
      // the turned blocks, or the cube rolls into one.
      ScanAround();
    }
  }
}

void ColDetector::ScanAround() {
  const int axis = CameraManagement::cameraManagement ? CameraManagement::cameraManagement->activeAxis : 0;
  const float depthBefore = perspective == 1   ? zBeforeChangingPerspective
                            : perspective == 2 ? xBeforeChangingPerspective
                                               : 0.0f;
  const glm::vec3 cell = CellOf(Player->transform().position());
  const ScanInputs inputs{cell,           perspective,      axis,         depthBefore,
                          switchableTo2D, standingInHollow, modelChanges_};
  if (scannedWith_ != inputs) {
    lastScan_ = Scan(*this, Player->transform().position(), perspective, axis, switchableTo2D, standingInHollow);
    lastCarried_ = CarriedBack(lastScan_);
    scannedWith_ = inputs;
  }
  const ScanResult& scan = lastScan_;
  CubeMovement::moveFlags = scan.flags;
  x = scan.x;
  y = scan.y;
  z = scan.z;
  ableToMoveIn2D = scan.ableToMoveIn2D;
  ableToMoveIn2DZ = scan.ableToMoveIn2DZ;
  switchableTo2D = scan.switchableTo2D;
  standingInHollow = scan.standingInHollow;
  switchableTo3D = lastCarried_;
}

bool ColDetector::CarriedBack(const ScanResult& scan) const {
  // The return's own search, on a copy of the running best, which only a return may move.
  float closest = perspective == 1 ? closestZ : closestX;
  if (perspective == 1)
    return ReturnFromXY(*this, scan.x, scan.y, zBeforeChangingPerspective, closest).has_value();
  if (perspective == 2)
    return ReturnFromZY(*this, scan.y, scan.z, xBeforeChangingPerspective, closest).has_value();
  return true;
}

// --- finishing and restarting -----------------------------------------------------------------

void ColDetector::LevelFinished() {
  // Celebrated over the card, before anything is saved: a first completion is the big one.
  if (Celebration::celebration) Celebration::celebration->LevelDone(levelIndex, bool(openedLevel));
  // An opened level ends as the game does: its card, no progress, no coins, no next level.
  if (openedLevel) {
    GameEnd();
    return;
  }
  currentLevel->text = std::to_string(levelIndex + 1);
  if (levelIndex == kLevelCount - 1) {
    GameEnd();
    return;
  }
  nextLevel->text = std::to_string(levelIndex + 2);
  StartCoroutine(FinishLevel());
}

void ColDetector::GameEnd() {
  gameEndAnim->gameObject()->SetActive(true);
  gameEndAnim->SetTrigger("start");
}

Routine ColDetector::FinishLevel() {
  transition->SetTrigger("start");
  co_await WaitSeconds(1);
  levelIndex += 1;
  SettingsStore& store = Engine::Current().store();
  if (store.GetInt("currentLevel") < levelIndex) {
    store.SetInt("currentLevel", levelIndex);
    store.SetInt("balance", AddToBalance(store.GetInt("balance"), 5));
  }
  // A roll still under way would make the restart refuse, leaving the player on a finished level
  // whose finish no longer fires; wait for the roll to end instead.
  while (CubeMovement::isMoving) co_await WaitFrame();
  RestartLevel();
}

void ColDetector::RestartLevel() {
  if (CubeMovement::isMoving) return;
  // Back to 3D whatever stands under the cube: the level is built afresh at once.
  if (perspective != 0 && CameraManagement::cameraManagement)
    CameraManagement::cameraManagement->SwitchPerspective();
  Destroy(activeLevel.get(), 0.1f);
  StartingSettings();
}

void ColDetector::PlayAgain() {
  if (CubeMovement::isMoving) return;  // the restart would refuse, leaving the finished level bare
  gameEndAnim->gameObject()->SetActive(false);
  RestartLevel();
}

// --- view switches ----------------------------------------------------------------------------

void ColDetector::PerspectiveChange(int state) {
  ++viewSwitches;
  switch (state) {
    case 1:
      zBeforeChangingPerspective = z;
      perspective = 1;
      if (ableToMoveIn2D) {
        if (ChangePlayerScale::chPlSc)
          ChangePlayerScale::chPlSc->StartCoroutine(ChangePlayerScale::chPlSc->ChangePlayerScaleX());
      } else {
        CubeMovement::ableToMove = false;
      }
      break;
    case 3:
      xBeforeChangingPerspective = x;
      perspective = 2;
      if (ableToMoveIn2DZ) {
        if (ChangePlayerScale::chPlSc)
          ChangePlayerScale::chPlSc->StartCoroutine(ChangePlayerScale::chPlSc->ChangePlayerScaleZ());
      } else {
        CubeMovement::ableToMoveZ = false;
      }
      break;
    case 2:
      ReturnTo3D(ReturnFromXY(*this, x, y, zBeforeChangingPerspective, closestZ));
      ableToMoveIn2D = true;
      CubeMovement::ableToMove = true;
      break;
    case 4:
      ReturnTo3D(ReturnFromZY(*this, y, z, xBeforeChangingPerspective, closestX));
      ableToMoveIn2DZ = true;
      CubeMovement::ableToMoveZ = true;
      break;
    default:
      break;
  }
}

void ColDetector::ReturnTo3D(std::optional<glm::vec3> position) {
  // Only a restart leaves a flat view where no block would carry the cube (the view switch refuses
  // there), and it sets the cube on the spawn point at once.
  if (position) Player->transform().SetPosition(*position);
  perspective = 0;
  // Only the flat views compute the hollow flag, and in 3D it keeps the view switch refused. Left
  // set by a return from a hollow column (a hidden cube may always come back), it would refuse
  // the view switch for the rest of the run.
  standingInHollow = false;
  Player->transform().SetLocalScale(glm::vec3(1));
  if (auto* box = Player->GetComponent<BoxCollider>()) box->SetEnabled(true);
}

// --- rotators ---------------------------------------------------------------------------------

void ColDetector::Rotator() {
  if (perspective != 0) return;
  const glm::vec3 cell(x, y, z);
  for (std::size_t i = 0; i < activeLevel->childCount(); ++i) {
    GameObject* piece = activeLevel->child(i);
    // Floating collectibles stay put: moved, they would enter the block list and become
    // invisible solid blocks.
    if (piece->name == "RotatorCollectible") continue;
    const glm::vec3 from = piece->transform().position();
    const std::optional<glm::vec3> to = RotatorDestination(from, cell);
    if (!to) continue;
    MovePieceInModel(*this, from, *to, IsHollowName(piece->name));
    piece->transform().SetPosition(*to);
  }
  RefreshPosition();
  ++modelChanges_;
  played = true;
  sounds::Play(sounds::kRotate);
}

void ColDetector::PutRotatorDown() {
  const auto index = static_cast<std::size_t>(levelIndex);
  if (CubeMovement::isMoving || availableRotators[index] < 1) return;
  CheckArrival();
  const glm::vec3 below(x, y - 1, z);
  bool placed = false;
  for (std::size_t i = 0; i < activeLevel->childCount(); ++i) {
    GameObject* block = activeLevel->child(i);
    if (!Near(block->transform().position(), below)) continue;
    if (IsRotatorName(block->name)) continue;  // a block carries at most one rotator
    if (!placed) MoveHistory::Before(Action::Rotator);
    placed = true;
    block->name = block->name == "Hollow" ? "HollowRotator" : "Rotator";
    const glm::vec3 at = block->transform().position();
    GameObject* marker = Instantiate(rotatorImage, glm::vec3(at.x, at.y + rotatorImage->position.y, at.z),
                                     AngleAxis(90, glm::vec3(1, 0, 0)));
    marker->SetParent(block, true);
    if (RotatorDownAnimations::scriptInstance)
      RotatorDownAnimations::scriptInstance->PlayAnimation(Player->transform().position());
    availableRotators[index] -= 1;
  }
  FindActingPieces();  // a block may have become a rotator
}

void ColDetector::IncreaseRotatorCount() { availableRotators[static_cast<std::size_t>(levelIndex)] += 1; }

// --- forklifts --------------------------------------------------------------------------------

void ColDetector::Forklift() {
  const auto index = static_cast<std::size_t>(levelIndex);
  // A lift under way moves the block only from its next step, so a second press would still find
  // it under the cube and lift it twice.
  if (perspective != 0 || CubeMovement::isMoving || SwipeDetection::forklift || availableForklifts[index] < 1)
    return;
  CheckArrival();
  const glm::vec3 cell(x, y, z);
  // A block right above the cube (a first lift can bring it there) would end up around it.
  if (LiftBlocked(*this, cell)) return;
  const glm::vec3 below(x, y - 1, z);
  bool lifted = false;
  for (std::size_t i = 0; i < activeLevel->childCount(); ++i) {
    GameObject* block = activeLevel->child(i);
    if (!Near(block->transform().position(), below)) continue;
    if (!lifted) MoveHistory::Before(Action::Forklift);
    lifted = true;
    const glm::vec3 from = block->transform().position();
    StartCoroutine(ForkliftAnim(block));
    LiftInModel(*this, from, cell, IsHollowName(block->name));
    sounds::Play(sounds::kLift);
  }
  RefreshPosition();
  ++modelChanges_;
}

Routine ColDetector::ForkliftAnim(GameObject* obj) {
  SwipeDetection::forklift = true;
  Ref<GameObject> block(obj);
  const int attempt = levelLoads;
  float timeElapsed = 0;
  const float duration = 0.7f;
  const glm::vec3 startingPos1 = obj->transform().position();
  const glm::vec3 endPosition1(x, y, z);
  const glm::vec3 startingPos2 = Player->transform().position();
  const glm::vec3 endPosition2(x, y + 1, z);
  // A restart during the lift builds a new level: the lift ends there, without moving the new
  // level's cube, and hands swipes back.
  auto overtaken = [&] { return attempt != levelLoads || !block || !Player; };
  while (timeElapsed < duration) {
    if (overtaken()) {
      SwipeDetection::forklift = false;
      co_return;
    }
    const float t = glm::clamp(timeElapsed / duration, 0.0f, 1.0f);
    block->transform().SetPosition(startingPos1 + (endPosition1 - startingPos1) * t);
    Player->transform().SetPosition(startingPos2 + (endPosition2 - startingPos2) * t);
    timeElapsed += Time::deltaTime();
    co_await WaitFrame();
  }
  if (overtaken()) {
    SwipeDetection::forklift = false;
    co_return;
  }
  block->transform().SetPosition(endPosition1);
  Player->transform().SetPosition(endPosition2);
  availableForklifts[static_cast<std::size_t>(levelIndex)] -= 1;
  SwipeDetection::forklift = false;
  // Flags scanned mid-lift belong to a height between two cells; as after a roll, a held stroke
  // waits for the next scan, from the new cell.
  CubeMovement::ResettingParameters();
}
