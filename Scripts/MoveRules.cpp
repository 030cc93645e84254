#include "Scripts/MoveRules.h"

#include <cmath>
#include <glm/geometric.hpp>

// ---- Move decision ------------------------------------------------------------------------

namespace {

// The flags one direction word reads, and the view modes in which the word means anything.
struct DirectionRule {
  std::string_view word;
  glm::vec3 direction;
  int flatView;  // the flat view that shows this direction; the 3D view shows all four
  bool Possible::*possible;
  bool MoveFlags::*occupied;
  bool MoveFlags::*below;
  bool MoveFlags::*twoBelow;
  bool MoveFlags::*twoBeside;
  bool MoveFlags::*threeBeside;
  bool MoveFlags::*opposite;
  bool MoveFlags::*oppositeAbove;
};

const DirectionRule kDirections[] = {
    {"right",
     {1, 0, 0},
     1,
     &Possible::right,
     &MoveFlags::occupiedRight,
     &MoveFlags::occupiedBelowRight,
     &MoveFlags::occupied2BelowRight,
     &MoveFlags::occupied2Right,
     &MoveFlags::occupied3Right,
     &MoveFlags::occupiedLeft,
     &MoveFlags::occupied2Left},
    {"left",
     {-1, 0, 0},
     1,
     &Possible::left,
     &MoveFlags::occupiedLeft,
     &MoveFlags::occupiedBelowLeft,
     &MoveFlags::occupied2BelowLeft,
     &MoveFlags::occupied2Left,
     &MoveFlags::occupied3Left,
     &MoveFlags::occupiedRight,
     &MoveFlags::occupied2Right},
    {"forward",
     {0, 0, 1},
     2,
     &Possible::front,
     &MoveFlags::occupiedFront,
     &MoveFlags::occupiedBelowFront,
     &MoveFlags::occupied2BelowFront,
     &MoveFlags::occupied2Front,
     &MoveFlags::occupied3Front,
     &MoveFlags::occupiedBack,
     &MoveFlags::occupied2Back},
    {"back",
     {0, 0, -1},
     2,
     &Possible::back,
     &MoveFlags::occupiedBack,
     &MoveFlags::occupiedBelowBack,
     &MoveFlags::occupied2BelowBack,
     &MoveFlags::occupied2Back,
     &MoveFlags::occupied3Back,
     &MoveFlags::occupiedFront,
     &MoveFlags::occupied2Front},
};

constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// The anchor is the middle of the cube's edge about which it turns: the lower edge on the side
// of the move for a roll or a climb down, the upper edge for a climb.
Move Assemble(MoveKind kind, glm::vec3 position, glm::vec3 direction) {
  const glm::vec3 lift = kind == MoveKind::Climb ? kUp : -kUp;
  Move move;
  move.kind = kind;
  move.direction = direction;
  move.anchor = position + (direction + lift) * 0.5f;
  move.axis = glm::cross(kUp, direction);
  move.angle = kind == MoveKind::Roll ? 90 : 180;
  return move;
}

}  // namespace

Possible PossibleDirections(const MoveFlags& f) {
  return {f.occupiedBelowRight || f.occupiedRight || f.possibleRight,
          f.occupiedBelowLeft || f.possibleLeft || f.occupiedLeft,
          f.occupiedBelowFront || f.possibleForward || f.occupiedFront,
          f.occupiedBelowBack || f.possibleBack || f.occupiedBack};
}

bool MovesFrozen(bool isMoving, bool occupiedAbove, bool ableToMove, bool ableToMoveZ) {
  return isMoving || occupiedAbove || !ableToMove || !ableToMoveZ;
}

Move DecideMove(const MoveFlags& flags, std::string_view swipe, int cdPerspective, bool mainMenu,
                glm::vec3 position) {
  const Possible possible = PossibleDirections(flags);
  for (const DirectionRule& rule : kDirections) {
    if (swipe != rule.word) continue;
    const bool shown = cdPerspective == 0 || cdPerspective == rule.flatView;
    if (!shown || !(possible.*rule.possible)) return {};

    const bool occupied = flags.*rule.occupied;
    const bool below = flags.*rule.below;
    const bool twoBelow = flags.*rule.twoBelow;
    const bool twoBeside = flags.*rule.twoBeside;
    const bool threeBeside = flags.*rule.threeBeside;
    // Climbing swings the cube over its upper edge: the block beside must be free on top and one
    // higher, and the cells on the far side of the cube and two above it must be empty.
    if (!threeBeside && occupied && !twoBeside && !(flags.*rule.opposite) && !(flags.*rule.oppositeAbove) &&
        !flags.unableToClimb) {
      return Assemble(MoveKind::Climb, position, rule.direction);
    }
    if (!occupied && !below && twoBelow && !twoBeside) {
      return Assemble(MoveKind::ClimbDown, position, rule.direction);
    }
    // In the menu scene the cube rolls about on nothing.
    if ((below || twoBelow || mainMenu) && !occupied && !twoBeside) {
      return Assemble(MoveKind::Roll, position, rule.direction);
    }
    return {};
  }
  return {};  // "0" or any other word
}

// ---- Return to 3D -------------------------------------------------------------------------

namespace {

// The cube can stand in a cell that has a block below and is itself neither a block nor hollow.
bool CanStand(const LevelModel& model, glm::vec3 cell) {
  return Contains(model.cubesPositions3D, glm::vec3(cell.x, cell.y - 1.0f, cell.z)) &&
         !Contains(model.HollowPositions, cell) && !Contains(model.cubesPositions3D, cell);
}

bool FreeAbove(const LevelModel& model, glm::vec3 cell) {
  return !Contains(model.HollowPositions, cell) && !Contains(model.cubesPositions3D, cell);
}

// What the depth search starts from and is set back to: a candidate farther than 30 from the
// remembered depth is never taken.
constexpr float kNoDepth = 30.0f;

// The search's pick, unless nothing carries the cube there: with no candidate the running best
// is still its starting value, 30 as a rule, where no block stands.
std::optional<glm::vec3> Carried(const LevelModel& model, glm::vec3 placed) {
  if (!CanStand(model, placed)) return std::nullopt;
  return placed;
}

}  // namespace

std::optional<glm::vec3> ReturnFromXY(const LevelModel& model, float x, float y, float zBefore,
                                      float& closestZ) {
  const float d = zBefore;
  if (CanStand(model, {x, y, d})) return glm::vec3(x, y, d);
  const float below = y - 1.0f;
  for (glm::vec3 p : model.cubesPositions3D) {
    if (p.x == x && p.y == below && FreeAbove(model, {x, y, p.z}) &&
        std::fabs(p.z - d) <= std::fabs(closestZ - d)) {
      closestZ = p.z;
    }
  }
  const glm::vec3 placed(x, y, closestZ);
  closestZ = kNoDepth;
  return Carried(model, placed);
}

std::optional<glm::vec3> ReturnFromZY(const LevelModel& model, float y, float z, float xBefore,
                                      float& closestX) {
  const float d = xBefore;
  if (CanStand(model, {d, y, z})) return glm::vec3(d, y, z);
  const float below = y - 1.0f;
  for (glm::vec3 p : model.cubesPositions3D) {
    if (p.y == below && p.z == z && FreeAbove(model, {p.x, y, z}) &&
        std::fabs(p.x - d) <= std::fabs(closestX - d)) {
      closestX = p.x;
    }
  }
  const glm::vec3 placed(closestX, y, z);
  closestX = kNoDepth;
  return Carried(model, placed);
}

// ---- Stretch in a flat view ---------------------------------------------------------------

namespace {

// Whether an angle, rounded to a whole degree (halves to even), is a multiple of 180: rolls turn
// the cube in quarter turns, and a half turn leaves its axes where they were.
bool Turned(float degrees) { return std::fmod(std::nearbyint(degrees), 180.0f) != 0.0f; }

int TurnIndex(glm::vec3 euler) {
  return (Turned(euler.x) ? 1 : 0) | (Turned(euler.y) ? 2 : 0) | (Turned(euler.z) ? 4 : 0);
}

constexpr glm::vec3 kAlongX(10, 1, 1);
constexpr glm::vec3 kAlongY(1, 10, 1);
constexpr glm::vec3 kAlongZ(1, 1, 10);

// Indexed by TurnIndex: bit 0 turned about x, bit 1 about y, bit 2 about z.
constexpr glm::vec3 kStretchXY[8] = {kAlongZ, kAlongY, kAlongX, kAlongX, kAlongZ, kAlongZ, kAlongY, kAlongZ};
constexpr glm::vec3 kStretchZY[8] = {kAlongX, kAlongX, kAlongZ, kAlongY, kAlongY, kAlongY, kAlongZ, kAlongY};

}  // namespace

glm::vec3 StretchScaleXY(glm::vec3 eulerDegrees) { return kStretchXY[TurnIndex(eulerDegrees)]; }
glm::vec3 StretchScaleZY(glm::vec3 eulerDegrees) { return kStretchZY[TurnIndex(eulerDegrees)]; }

// ---- Rotator and forklift -----------------------------------------------------------------

std::optional<glm::vec3> RotatorDestination(glm::vec3 piece, glm::vec3 cell) {
  const float x = cell.x, y = cell.y, z = cell.z;
  // One step along (x+1, z) -> (x, z-1) -> (x-1, z) -> (x, z+1) -> (x+1, z), first match wins.
  const glm::vec3 from[4] = {{x + 1, y, z}, {x - 1, y, z}, {x, y, z + 1}, {x, y, z - 1}};
  const glm::vec3 to[4] = {{x, y, z - 1}, {x, y, z + 1}, {x + 1, y, z}, {x - 1, y, z}};
  for (int i = 0; i < 4; ++i) {
    if (Near(piece, from[i])) return to[i];
  }
  return std::nullopt;
}

void MovePieceInModel(LevelModel& model, glm::vec3 from, glm::vec3 to, bool hollow) {
  if (hollow) RemoveFirst(model.HollowPositions, from);
  RemoveFirst(model.cubesPositions3D, from);
  model.cubesPositions3D.push_back(to);
  if (hollow) model.HollowPositions.push_back(to);
}

// A lift is a move of one block into the cube's cell; the model sees it complete at once while
// the scene catches up over the lift's animation.
void LiftInModel(LevelModel& model, glm::vec3 blockPos, glm::vec3 cubeCell, bool hollow) {
  MovePieceInModel(model, blockPos, cubeCell, hollow);
}

bool LiftBlocked(const LevelModel& model, glm::vec3 cubeCell) {
  const glm::vec3 above = cubeCell + glm::vec3(0, 1, 0);
  for (glm::vec3 p : model.cubesPositions3D)
    if (Near(p, above)) return true;
  return false;
}
