#pragma once
// The rules that turn the scan's flags into moves, carry the cube back into space when a flat
// view is left, pick the cube's stretch in a flat view, and change the block model when a
// rotator or a forklift moves pieces. Pure, so that the level solver plays by the same rules.
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>

#include "Scripts/LevelModel.h"
#include "Scripts/NeighbourScan.h"

// ---- Move decision ------------------------------------------------------------------------

enum class MoveKind { None, Roll, Climb, ClimbDown };

// What Assemble, ClimbAssemble and ClimbDownAssemble hand to the roll: turn the cube by `angle`
// degrees about the line through `anchor` along `axis`. `kind` None leaves the rest zero.
struct Move {
  MoveKind kind = MoveKind::None;
  glm::vec3 direction{0.0f};
  glm::vec3 anchor{0.0f};
  glm::vec3 axis{0.0f};
  int angle = 0;
};

// A direction is ruled out only when the next cell has neither floor nor wall and the cell two
// away, one lower, holds a block.
struct Possible {
  bool right, left, front, back;
};
Possible PossibleDirections(const MoveFlags& flags);

// Nothing may start while a roll runs, a block sits on the cube, or a flat view hides it.
bool MovesFrozen(bool isMoving, bool occupiedAbove, bool ableToMove, bool ableToMoveZ);

// The move that the direction word `swipe` starts from `position` (the cube's world position),
// or kind None. The caller checks MovesFrozen first. `cdPerspective` is 0 in the menu scene.
// Allocates nothing.
Move DecideMove(const MoveFlags& flags, std::string_view swipe, int cdPerspective, bool mainMenu,
                glm::vec3 position);

// ---- Return to 3D -------------------------------------------------------------------------

// Leaving the X-Y view with the cube at cell (x, y): the depth it had on entering, `zBefore`, if
// it can stand there; else the nearest depth of the column with a block below and a free,
// non-hollow cell above (the later of two equally near, i.e. the greater z), running in
// `closestZ`, which is set back to 30 afterwards. Where no block would carry the cube (no such
// depth within 30 of the remembered one) there is no way back: nullopt, and the view switch
// refuses the return rather than leave the cube standing in the air off the level.
std::optional<glm::vec3> ReturnFromXY(const LevelModel& model, float x, float y, float zBefore,
                                      float& closestZ);

// The same along x when leaving the Z-Y view with the cube at cell (y, z).
std::optional<glm::vec3> ReturnFromZY(const LevelModel& model, float y, float z, float xBefore,
                                      float& closestX);

// ---- Stretch in a flat view ---------------------------------------------------------------

// The cube's local scale one second into the X-Y (ZY: Z-Y) view, chosen from its local Euler
// angles in degrees: the cube's own axis that lies along the viewing axis is stretched tenfold.
glm::vec3 StretchScaleXY(glm::vec3 eulerDegrees);
glm::vec3 StretchScaleZY(glm::vec3 eulerDegrees);

// ---- Rotator and forklift -----------------------------------------------------------------

// Where a rotator fired by the cube at `cell` sends the piece at `piece`: a quarter turn about
// the vertical line through the cube, for the four pieces beside it at its height; nullopt for
// any other piece.
std::optional<glm::vec3> RotatorDestination(glm::vec3 piece, glm::vec3 cell);

// Moves one block of the model from `from` to `to` (first exact entry; a hollow block takes its
// hollow entry along). Does not rebuild the projections: the caller runs RefreshPosition once
// after all pieces have moved. Only for blocks: a floating collectible is not in the block list
// and must not be passed here, or it would turn into a block at its new cell.
void MovePieceInModel(LevelModel& model, glm::vec3 from, glm::vec3 to, bool hollow);

// The forklift's change of the model: the block under the cube, at `blockPos`, now stands in the
// cube's cell `cubeCell`. As MovePieceInModel; the caller runs RefreshPosition afterwards,
// whether or not a block was lifted.
void LiftInModel(LevelModel& model, glm::vec3 blockPos, glm::vec3 cubeCell, bool hollow);

// Whether a lift is refused: the cube rises one cell, and a block there would hold it inside.
bool LiftBlocked(const LevelModel& model, glm::vec3 cubeCell);
