#pragma once
// The per-frame look at the cells around the player cube: its cell, the move flags, and whether
// the flat views may be entered. Pure, so that the level solver runs the same scan.
#include <glm/vec3.hpp>

#include "Scripts/LevelModel.h"

// Every move flag of the player cube, by the names its movement code reads. Default values are
// the reset values: nothing occupied, every direction possible.
struct MoveFlags {
  bool occupiedRight = false;
  bool occupiedBelowRight = false;
  bool occupied2BelowRight = false;
  bool occupied2Right = false;
  bool occupied3Right = false;
  bool possibleRight = true;

  bool occupiedLeft = false;
  bool occupiedBelowLeft = false;
  bool occupied2BelowLeft = false;
  bool occupied2Left = false;
  bool occupied3Left = false;
  bool possibleLeft = true;

  bool occupiedFront = false;
  bool occupiedBelowFront = false;
  bool occupied2BelowFront = false;
  bool occupied2Front = false;
  bool occupied3Front = false;
  bool possibleForward = true;

  bool occupiedBack = false;
  bool occupiedBelowBack = false;
  bool occupied2BelowBack = false;
  bool occupied2Back = false;
  bool occupiedAbove = false;
  bool occupied3Back = false;
  bool possibleBack = true;

  bool unableToClimb = false;

  // ResettingParameters: back to the values above.
  void Reset();
};

// One coordinate of the cube's cell: rounded to one decimal through double precision (ties to
// even), narrowed to float, truncated toward zero. The cell is read every frame, also while the
// cube rolls, so it has to be the same on every device for the finish to fire at the same moment.
float RoundToOneDecimal(float coordinate);  // the first half of CellCoordinate
float CellCoordinate(float coordinate);     // a whole number, never -0
glm::vec3 CellOf(glm::vec3 position);       // SetXYZ

struct ScanResult {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  MoveFlags flags;
  bool ableToMoveIn2D = true;
  bool ableToMoveIn2DZ = true;
  bool switchableTo2D = false;
  bool standingInHollow = false;
};

// Resets the flags, derives the cell and tests its neighbours in the view `perspective`
// (0 three-dimensional, 1 X-Y flat, 2 Z-Y flat; any other value tests nothing). `activeAxis` 0
// means the view switch leads to the X-Y view, 1 to the Z-Y view (any other value: no flat view
// to switch to). `switchableTo2D` is recomputed only in the three-dimensional view and
// `standingInHollow` only in the flat views; elsewhere they come back as passed in.
// Allocates nothing.
ScanResult Scan(const LevelModel& model, glm::vec3 cubePosition, int perspective, int activeAxis,
                bool switchableTo2D, bool standingInHollow);
