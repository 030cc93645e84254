#pragma once
// The game scene's play between two actions, as a value: everything an action can change (the
// cube's cell and turn, the view and the camera pair, the pieces with their names and rotator
// markers, the block model, the stocks, the pick-ups left, every flag that outlives a move). The
// undo keeps one per action and puts it back; the hint reads it as the solver's state, so the
// game and the solver agree on what an action is and where it leads.
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "Scripts/LevelModel.h"
#include "Scripts/PuzzleLevel.h"
#include "Scripts/PuzzleWorld.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Ref.h"

class ColDetector;
class CameraManagement;

// One piece of the level as it stands: the object itself (a taken pick-up is gone, and comes back
// from the template), its name (a placed rotator renames its block), where it stands, and how many
// children it has (a placed rotator adds its marker).
struct PiecePlace {
  platform::Ref<platform::GameObject> object;
  std::string name;
  glm::vec3 position{0.0f};
  std::size_t children = 0;
};

struct PlayState {
  int levelIndex = 0;
  int levelLoads = 0;  // which build of the level this belongs to
  LevelModel model;
  std::vector<PiecePlace> pieces;  // the level's pieces in child order, the cube left out
  int rotators = 0, forklifts = 0;

  glm::vec3 cubePosition{0.0f};
  glm::quat cubeRotation{1, 0, 0, 0};

  // The level controller's view bookkeeping and the scan's flags that outlive a move.
  int perspective = 0;
  bool played = false, switchableTo2D = false, standingInHollow = false, switchableTo3D = true;
  float x = 0, y = 0, z = 0;
  float zBeforeChangingPerspective = 0, closestZ = 30, xBeforeChangingPerspective = 0, closestX = 30;
  bool ableToMoveIn2D = true, ableToMoveIn2DZ = true;
  bool ableToMove = true, ableToMoveZ = true;  // the cube's: false while a flat view hides it

  int activeAxis = 0;
  std::string viewLabel;  // what the view switch's key reads

  // Whether the cube stands hidden in the flat view (frozen where it is).
  bool Frozen() const { return (perspective == 1 && !ableToMove) || (perspective == 2 && !ableToMoveZ); }
};

// The play as it stands now, from the level controller and the cameras.
PlayState CapturePlay(const ColDetector& level, const CameraManagement* cameras);
// Puts the level controller's and the cube's flags, the cell and the depths back as `play` has
// them (the undo puts the pieces, the model and the cameras back itself).
void PutFlagsBack(const PlayState& play, ColDetector& level);

// The cube's scale at rest: stretched along the viewing axis in a flat view that shows it, a unit
// cube everywhere else.
glm::vec3 RestScale(const PlayState& play);

// The same position in the solver's terms.
PuzzleState SolverState(const PlayState& play);
// The level as it stands, for a search from this position: the pieces where they are now with
// their present names (the pick-ups taken left out) and the stocks in hand.
PuzzleLevel SolverLevel(const PlayState& play);
// A world whose first state is this position.
PuzzleWorld SolverWorld(const PlayState& play);

// Which of the cube's own axes lies along each world axis, as the solver keeps it (2 bits each:
// along x, y and z), read from the cube's turn.
std::uint8_t AxesOf(glm::quat rotation);
