#include "Scripts/NeighbourScan.h"

#include <cmath>
#include <iterator>

void MoveFlags::Reset() { *this = MoveFlags{}; }

float RoundToOneDecimal(float coordinate) {
  const double widened = coordinate;
  // std::nearbyint follows the current rounding mode, which the game never changes from
  // round-to-nearest-even.
  const double rounded = std::nearbyint(widened * 10.0) / 10.0;
  return static_cast<float>(rounded);
}

float CellCoordinate(float coordinate) {
  // Adding +0 turns a truncated -0.x into +0, so that a cell reads 0 and not -0 in the state
  // that tools print.
  return std::trunc(RoundToOneDecimal(coordinate)) + 0.0f;
}

glm::vec3 CellOf(glm::vec3 position) {
  return {CellCoordinate(position.x), CellCoordinate(position.y), CellCoordinate(position.z)};
}

namespace {

// One neighbour cell, as an offset from the cube's cell, and the flag a block there changes.
// The X-Y view tests the cells with no z offset (as (x, y)), the Z-Y view those with no x offset
// (as (y, z)): a flat view only knows the directions that lie in its plane, plus up.
struct NeighbourCell {
  float dx, dy, dz;
  bool MoveFlags::*flag;
  bool setTo;
};

// clang-format off
constexpr NeighbourCell kCells[] = {
    {1, 0, 0, &MoveFlags::occupiedRight, true},
    {1, -1, 0, &MoveFlags::occupiedBelowRight, true},
    {1, -2, 0, &MoveFlags::occupied2BelowRight, true},
    {1, 1, 0, &MoveFlags::occupied2Right, true},
    {1, 2, 0, &MoveFlags::occupied3Right, true},
    {2, -1, 0, &MoveFlags::possibleRight, false},

    {-1, 0, 0, &MoveFlags::occupiedLeft, true},
    {-1, -1, 0, &MoveFlags::occupiedBelowLeft, true},
    {-1, -2, 0, &MoveFlags::occupied2BelowLeft, true},
    {-1, 1, 0, &MoveFlags::occupied2Left, true},
    {-1, 2, 0, &MoveFlags::occupied3Left, true},
    {-2, -1, 0, &MoveFlags::possibleLeft, false},

    {0, 0, 1, &MoveFlags::occupiedFront, true},
    {0, -1, 1, &MoveFlags::occupiedBelowFront, true},
    {0, -2, 1, &MoveFlags::occupied2BelowFront, true},
    {0, 1, 1, &MoveFlags::occupied2Front, true},
    {0, 2, 1, &MoveFlags::occupied3Front, true},
    {0, -1, 2, &MoveFlags::possibleForward, false},

    {0, 0, -1, &MoveFlags::occupiedBack, true},
    {0, -1, -1, &MoveFlags::occupiedBelowBack, true},
    {0, -2, -1, &MoveFlags::occupied2BelowBack, true},
    {0, 1, -1, &MoveFlags::occupied2Back, true},
    {0, 2, -1, &MoveFlags::occupied3Back, true},
    {0, -1, -2, &MoveFlags::possibleBack, false},

    {0, 1, 0, &MoveFlags::occupiedAbove, true},
    {0, 2, 0, &MoveFlags::unableToClimb, true},
};
// clang-format on
constexpr int kCellCount = static_cast<int>(std::size(kCells));

// Every tested cell lies within two cells of the cube on each axis, so a block farther than 2.5
// on any axis can match none of them; skipping it changes no result and spares the solver most
// of the tolerance tests.
constexpr float kReach = 2.5f;

bool OutOfReach(float a, float b) { return std::fabs(a - b) > kReach; }

void Scan3D(const LevelModel& model, ScanResult& result) {
  const float x = result.x, y = result.y, z = result.z;
  glm::vec3 cells[kCellCount];
  for (int i = 0; i < kCellCount; ++i) cells[i] = {x + kCells[i].dx, y + kCells[i].dy, z + kCells[i].dz};

  for (glm::vec3 block : model.cubesPositions3D) {
    // A block in front of the cube along a viewing axis hides it in that flat view.
    if (Near2({block.x, block.y}, {x, y}) && block.z < z) result.ableToMoveIn2D = false;
    if (block.x < x && Near2({block.y, block.z}, {y, z})) result.ableToMoveIn2DZ = false;
    if (OutOfReach(block.x, x) || OutOfReach(block.y, y) || OutOfReach(block.z, z)) continue;
    for (int i = 0; i < kCellCount; ++i) {
      if (Near(block, cells[i])) result.flags.*kCells[i].flag = kCells[i].setTo;
    }
  }
}

// `xyView` picks the table rows of the view's plane: for the X-Y view the cells with no z offset,
// for the Z-Y view those with no x offset. (u, v) is the cube's flat position: (x, y) or (y, z).
void ScanFlat(const std::vector<glm::vec2>& projection, bool xyView, float u, float v, MoveFlags& flags) {
  glm::vec2 cells[kCellCount];
  bool inPlane[kCellCount];
  for (int i = 0; i < kCellCount; ++i) {
    const NeighbourCell& c = kCells[i];
    inPlane[i] = xyView ? c.dz == 0 : c.dx == 0;
    cells[i] = xyView ? glm::vec2(u + c.dx, v + c.dy) : glm::vec2(u + c.dy, v + c.dz);
  }
  for (glm::vec2 flat : projection) {
    if (OutOfReach(flat.x, u) || OutOfReach(flat.y, v)) continue;
    for (int i = 0; i < kCellCount; ++i) {
      if (inPlane[i] && Near2(flat, cells[i])) flags.*kCells[i].flag = kCells[i].setTo;
    }
  }
}

// In the X-Y view: the cube counts as standing in a hollow block of its flat cell, unless a solid
// block lies in the flat cell below it in front of that hollow block; the last hollow block of
// the cell in list order decides.
bool StandingInHollowXY(const LevelModel& model, float x, float y) {
  bool standing = false;
  for (glm::vec3 hollow : model.HollowPositions) {
    if (!(hollow.x == x && hollow.y == y)) continue;
    standing = true;
    for (glm::vec3 block : model.cubesPositions3D) {
      if (block.x == x && block.z < hollow.z && block.y == y - 1.0f &&
          !Contains(model.HollowPositions, glm::vec3(x, y - 1.0f, block.z))) {
        standing = false;
      }
    }
  }
  return standing;
}

// The same along the X axis for the Z-Y view.
bool StandingInHollowZY(const LevelModel& model, float y, float z) {
  bool standing = false;
  for (glm::vec3 hollow : model.HollowPositions) {
    if (!(hollow.y == y && hollow.z == z)) continue;
    standing = true;
    for (glm::vec3 block : model.cubesPositions3D) {
      if (block.z == z && block.x < hollow.x && block.y == y - 1.0f &&
          !Contains(model.HollowPositions, glm::vec3(block.x, y - 1.0f, z))) {
        standing = false;
      }
    }
  }
  return standing;
}

}  // namespace

ScanResult Scan(const LevelModel& model, glm::vec3 cubePosition, int perspective, int activeAxis,
                bool switchableTo2D, bool standingInHollow) {
  ScanResult result;
  result.flags.Reset();
  const glm::vec3 cell = CellOf(cubePosition);
  result.x = cell.x;
  result.y = cell.y;
  result.z = cell.z;
  result.ableToMoveIn2D = true;
  result.ableToMoveIn2DZ = true;
  result.switchableTo2D = switchableTo2D;
  result.standingInHollow = standingInHollow;

  const float x = cell.x, y = cell.y, z = cell.z;
  switch (perspective) {
    case 0:
      // The view switch may enter a flat view only over a flat cell of that view: the cube
      // needs a floor there, and a hollow block seen first is no floor.
      if (activeAxis == 0) {
        result.switchableTo2D = Contains(model.cubesPositions2D, glm::vec2(x, y - 1.0f));
      } else if (activeAxis == 1) {
        result.switchableTo2D = Contains(model.cubesPositions2DZ, glm::vec2(y - 1.0f, z));
      } else {
        result.switchableTo2D = false;  // no flat view belongs to another axis
      }
      Scan3D(model, result);
      break;
    case 1:
      result.standingInHollow = StandingInHollowXY(model, x, y);
      ScanFlat(model.cubesPositions2D, true, x, y, result.flags);
      break;
    case 2:
      result.standingInHollow = StandingInHollowZY(model, y, z);
      ScanFlat(model.cubesPositions2DZ, false, y, z, result.flags);
      break;
    default:
      break;  // no such view: the flags stay reset, which allows no climb and no roll
  }
  return result;
}
