#pragma once
// The level as a graph of rest states: every state the player can leave the puzzle in between
// two actions, and what each action turns it into. Built on the game's own rule code (the block
// model, the neighbourhood scan, the move decision, the return to 3D, the rotator and forklift
// model changes), so that a level proved here plays the same in the game.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Scripts/LevelModel.h"
#include "Scripts/MoveRules.h"
#include "Scripts/PuzzleLevel.h"

// One player action: a stroke (one roll, climb or climb down), a view switch, an axis change, a
// rotator placement or a forklift press.
enum class Action : unsigned char { Right, Left, Forward, Back, View, Axis, Rotator, Forklift };
inline constexpr int kActionCount = 8;
std::string_view ActionWord(Action action);  // "right", ..., "view", "axis", "rotator", "forklift"

// Kinds of play that a level may depend on. The solver can solve a level with one kind taken
// away to learn whether the level needs it.
enum class Rule : unsigned char {
  Climb,      // a stroke that climbs onto a block
  ClimbDown,  // a stroke that climbs down over an edge
  View,       // switching between the 3D view and a flat view
  Axis,       // changing the viewing axis
  Hollow,     // hollow blocks being see-through in a flat view
  Rotation,   // a rotator turning the cube's neighbours (placed or built into the level)
  Rotator,    // placing a rotator from the stock
  Pickup,     // taking a floating rotator
  Forklift,   // lifting the block under the cube
};
inline constexpr int kRuleCount = 9;
std::string_view RuleWord(Rule rule);  // "climb", "climbdown", "view", "axis", "hollow", ...
constexpr unsigned RuleBit(Rule rule) { return 1u << static_cast<unsigned>(rule); }

// Where the camera is: the 3D view of either camera pair, or the flat view of the pair in use.
enum class ViewState : unsigned char { Space, SpaceAlongX, FlatXY, FlatZY };

// The puzzle between two actions. Everything that bears on what the player can still reach is
// here; what does not (the exact turn of the cube, the camera's blend) is not.
struct PuzzleState {
  std::uint32_t arrangement = 0;    // where the pieces stand and what they are called (PuzzleWorld)
  std::uint16_t collected = 0;      // bit i: the i-th floating rotator of the level has been taken
  std::int8_t x = 0, y = 0, z = 0;  // the cube's cell
  // Which of the cube's own axes lies along each world axis (2 bits each: along x, y, z): all
  // that the depth stretch of a flat view reads from the cube's turn.
  std::uint8_t axes = 0 | (1 << 2) | (2 << 4);
  ViewState view = ViewState::Space;
  std::int8_t depth = 0;  // the depth remembered on entering the flat view (z, or x)
  bool frozen = false;    // the flat view was entered with a block hiding the cube
  // The game's hollow flag: recomputed by every scan of a flat view, kept unchanged by the 3D
  // view's scan, and read by the view switch in both (refused in 3D while it is set). So it is
  // the game's state, not the cell's: what a flat view left it at is carried into 3D, where the
  // return clears it.
  bool standingInHollow = false;
  bool played = false;       // a rotator fired since the last roll ended
  std::int8_t rotators = 0;  // stock in hand
  std::int8_t forklifts = 0;
  bool finished = false;  // the finish fired: the level is done

  glm::ivec3 cell() const { return {x, y, z}; }
  bool InSpace() const { return view == ViewState::Space || view == ViewState::SpaceAlongX; }
  // Two states are the same puzzle position exactly when their keys are equal.
  struct Key {
    std::uint64_t high, low;
    bool operator==(const Key&) const = default;
  };
  Key MakeKey() const;
};

struct PuzzleKeyHash {
  std::size_t operator()(const PuzzleState::Key& key) const;
};

// One edge of the graph: an action that does something, the state it leads to, and the kinds of
// play it used (RuleBit set).
struct PuzzleStep {
  Action action = Action::Right;
  PuzzleState next;
  unsigned used = 0;
};

class PuzzleWorld {
 public:
  // `removed`: RuleBit set of kinds of play that this world forbids.
  PuzzleWorld(const PuzzleLevel& level, unsigned removed = 0);
  // A world whose first state is a position met in play rather than the level's start: the
  // pieces of `level` stand where they stand now (the pick-ups taken are left out, and its
  // stocks are the ones in hand), `model` is the block model the game keeps for them (its lists
  // in the game's order, which the hollow test of a flat view reads), and `present` is the rest
  // of the position (its arrangement and pick-up fields are not read). Nothing is settled on
  // arrival: the game has done that already.
  PuzzleWorld(const PuzzleLevel& level, LevelModel model, const PuzzleState& present);

  const PuzzleLevel& level() const { return level_; }
  PuzzleState Start() const { return start_; }

  // The actions that change something from `state` (none once finished), in Action order.
  // Returns how many were written to `steps`.
  int Successors(const PuzzleState& state, std::array<PuzzleStep, kActionCount>& steps);

  std::size_t ArrangementCount() const { return arrangements_.size(); }
  // Where the pieces stand in a state met by this world, in child order (pick-ups taken still
  // listed: `collected` says which).
  const std::vector<PuzzlePiece>& PiecesOf(const PuzzleState& state) const {
    return arrangements_[state.arrangement].pieces;
  }
  const LevelModel& ModelOf(const PuzzleState& state) const { return arrangements_[state.arrangement].model; }

 private:
  // The pieces as they stand in one reachable arrangement, with the block model built from them.
  struct Arrangement {
    std::vector<PuzzlePiece> pieces;  // child order, as in the level
    LevelModel model;
  };
  // What the neighbourhood scan and the move decision give at one cell in one view.
  struct CellInfo {
    std::array<MoveKind, 4> moves{};          // right, left, forward, back
    bool switchable = false;                  // the view switch may enter the flat view (3D)
    bool hiddenXY = false, hiddenZY = false;  // a block hides the cube from that flat view (3D)
    bool standingInHollow = false;            // what a flat view's scan sets the hollow flag to
  };

  const CellInfo& InfoAt(const PuzzleState& state);
  std::uint32_t Intern(Arrangement&& arrangement);
  bool Allowed(Rule rule) const { return (removed_ & RuleBit(rule)) == 0; }
  bool HollowMoves(PieceKind kind) const { return Allowed(Rule::Hollow) && IsHollowKind(kind); }

  // What happens when the cube comes to rest in the 3D view: pick-ups in its cell, the finish
  // under it, a rotator under it. Adds the kinds of play used to `used`.
  void Settle(PuzzleState& state, unsigned& used);
  // The flags that the scan keeps from one frame to the next, as they stand once the cube has
  // come to rest after an action (only a flat view's scan recomputes the hollow flag).
  void Rescan(PuzzleState& state);
  std::uint32_t Rotated(std::uint32_t arrangement, glm::ivec3 cell);
  bool Stroke(const PuzzleState& state, int direction, PuzzleStep& step);
  bool SwitchView(const PuzzleState& state, PuzzleStep& step);
  bool PlaceRotator(const PuzzleState& state, PuzzleStep& step);
  bool Lift(const PuzzleState& state, PuzzleStep& step);

  PuzzleLevel level_;
  unsigned removed_ = 0;
  PuzzleState start_;
  std::vector<int> collectibleBit_;  // per piece index: its bit in `collected`, or -1
  std::vector<Arrangement> arrangements_;
  std::unordered_map<std::string, std::uint32_t> arrangementIndex_;
  std::unordered_map<std::uint64_t, CellInfo> cellInfo_;
  std::unordered_map<std::uint64_t, std::uint32_t> rotated_;
};
