/*
 * Copies the running game scene into a plain value and translates that value for the solver.
 * CapturePlay gathers the pieces, the stocks, the cube's pose and the flags; PutFlagsBack returns
 * just the flags. SolverWorld combines SolverLevel, the captured block model and SolverState, so a
 * search starts from the captured position and not from the level's beginning.
 */
#include "Scripts/PlayState.h"

#include <cmath>

#include "Scripts/CameraManagement.h"
#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/MoveRules.h"
#include "platform/objects/Rotation.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Every flag that outlives a move beside the play's copy of it: the capture reads them one way,
// the undo writes them back the other.
template <class Level, class Play, class Visit>
void EachFlag(Level& level, Play& play, Visit visit) {
  // Constness is deduced from the arguments, so one list serves both directions. A flag left out
  // of it would be neither captured nor put back. Some entries are statics of their class, the
  // others belong to the level object passed in.
  visit(ColDetector::perspective, play.perspective);
  visit(ColDetector::played, play.played);
  visit(ColDetector::switchableTo2D, play.switchableTo2D);
  visit(ColDetector::standingInHollow, play.standingInHollow);
  visit(ColDetector::switchableTo3D, play.switchableTo3D);
  visit(level.x, play.x);
  visit(level.y, play.y);
  visit(level.z, play.z);
  visit(level.zBeforeChangingPerspective, play.zBeforeChangingPerspective);
  visit(level.closestZ, play.closestZ);
  visit(level.xBeforeChangingPerspective, play.xBeforeChangingPerspective);
  visit(level.closestX, play.closestX);
  visit(level.ableToMoveIn2D, play.ableToMoveIn2D);
  visit(level.ableToMoveIn2DZ, play.ableToMoveIn2DZ);
  visit(CubeMovement::ableToMove, play.ableToMove);
  visit(CubeMovement::ableToMoveZ, play.ableToMoveZ);
}

}  // namespace

void PutFlagsBack(const PlayState& play, ColDetector& level) {
  EachFlag(level, play, [](auto& game, const auto& kept) { game = kept; });
}

PlayState CapturePlay(const ColDetector& level, const CameraManagement* cameras) {
  PlayState play;
  play.levelIndex = level.levelIndex;
  play.levelLoads = level.levelLoads;
  // Takes just the block model part of the controller, as a copy that later moves don't alter.
  play.model = static_cast<const LevelModel&>(level);
  if (GameObject* pieces = level.activeLevel.get()) {
    for (std::size_t i = 0; i < pieces->childCount(); ++i) {
      GameObject* piece = pieces->child(i);
      // A pick-up taken this frame is still there until the frame ends, but it is gone.
      if (piece == level.Player.get() || piece->removalPending()) continue;
      play.pieces.push_back(
          {Ref<GameObject>(piece), piece->name, piece->transform().position(), piece->childCount()});
    }
  }
  // Both stock lists are indexed by level, so levelIndex has to be a valid position in each.
  const auto index = static_cast<std::size_t>(level.levelIndex);
  play.rotators = level.availableRotators[index];
  play.forklifts = level.availableForklifts[index];
  // Without a cube the position stays at the origin and the rotation at identity, the defaults of
  // PlayState.
  if (level.Player) {
    play.cubePosition = level.Player->transform().position();
    play.cubeRotation = level.Player->transform().rotation();
  }
  EachFlag(level, play, [](const auto& game, auto& kept) { kept = game; });
  if (cameras) {
    play.activeAxis = cameras->activeAxis;
    if (cameras->perspectiveDisplay) play.viewLabel = cameras->perspectiveDisplay->text;
  }
  return play;
}

glm::vec3 RestScale(const PlayState& play) {
  // A cube hidden in a flat view is frozen unstretched, so it rests at unit scale just as in the
  // three-dimensional view.
  if (play.perspective == 0 || play.Frozen()) return glm::vec3(1);
  // The level's root stands unturned at the origin, so the cube's own turn is its turn in the world.
  const glm::vec3 euler = EulerFromQuat(play.cubeRotation);
  return play.perspective == 1 ? StretchScaleXY(euler) : StretchScaleZY(euler);
}

// For each world axis, picks the cube's own axis with the largest share along it. The sign is
// dropped, so a quarter turn either way gives the same result. Unturned, the axes are 0, 1, 2 and
// pack to 0 + 4 + 32 = 36; a quarter turn about z swaps the first two and gives 1 + 0 + 32 = 33.
std::uint8_t AxesOf(glm::quat rotation) {
  const glm::mat3 turn = glm::mat3_cast(rotation);  // column a: where the cube's own axis a points
  int along[3] = {0, 1, 2};
  for (int world = 0; world < 3; ++world) {
    float best = -1;
    for (int own = 0; own < 3; ++own) {
      const float reach = std::fabs(turn[own][world]);
      if (reach > best) {
        best = reach;
        along[world] = own;
      }
    }
  }
  return static_cast<std::uint8_t>(along[0] | (along[1] << 2) | (along[2] << 4));
}

PuzzleState SolverState(const PlayState& play) {
  PuzzleState state;
  // The same rounding and truncation as the scan uses, so both agree on the cell. Coordinates must
  // fit in a signed byte.
  const glm::vec3 cell = CellOf(play.cubePosition);
  state.x = static_cast<std::int8_t>(cell.x);
  state.y = static_cast<std::int8_t>(cell.y);
  state.z = static_cast<std::int8_t>(cell.z);
  state.axes = AxesOf(play.cubeRotation);
  switch (play.perspective) {
    case 1:
      state.view = ViewState::FlatXY;
      // A flat view loses the coordinate along its viewing axis, so the depth comes from the value
      // kept when the view was entered.
      state.depth = static_cast<std::int8_t>(play.zBeforeChangingPerspective);
      break;
    case 2:
      state.view = ViewState::FlatZY;
      state.depth = static_cast<std::int8_t>(play.xBeforeChangingPerspective);
      break;
    default:
      // Out of the flat views, the state still records which one the view switch leads to.
      state.view = play.activeAxis == 1 ? ViewState::SpaceAlongX : ViewState::Space;
      break;
  }
  state.frozen = play.Frozen();
  state.standingInHollow = play.standingInHollow;
  state.played = play.played;
  state.rotators = static_cast<std::int8_t>(play.rotators);
  state.forklifts = static_cast<std::int8_t>(play.forklifts);
  return state;
}

PuzzleLevel SolverLevel(const PlayState& play) {
  PuzzleLevel level;
  level.fileName = "the level in play";
  level.index = play.levelIndex;
  level.rotators = play.rotators;
  level.forklifts = play.forklifts;
  for (const PiecePlace& place : play.pieces) {
    PuzzlePiece piece;
    piece.kind = KindOfName(place.name);
    // Rounded before the conversion, which would cut a position of 2.9999 down to 2 instead of 3.
    piece.cell = glm::ivec3(glm::round(place.position));
    if (piece.kind == PieceKind::SpawnPoint) level.spawn = piece.cell;
    level.pieces.push_back(piece);
  }
  return level;
}

PuzzleWorld SolverWorld(const PlayState& play) {
  return PuzzleWorld(SolverLevel(play), play.model, SolverState(play));
}
