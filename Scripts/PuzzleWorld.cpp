#include "Scripts/PuzzleWorld.h"

#include <optional>
#include <utility>

#include "Scripts/NeighbourScan.h"

namespace {

constexpr std::string_view kActionWords[kActionCount] = {"right", "left", "forward", "back",
                                                         "view",  "axis", "rotator", "forklift"};
constexpr std::string_view kRuleWords[kRuleCount] = {"climb",    "climbdown", "view",   "axis",    "hollow",
                                                     "rotation", "rotator",   "pickup", "forklift"};

// The four stroke directions in Action order, with the direction word the move decision reads.
constexpr std::string_view kDirectionWords[4] = {"right", "left", "forward", "back"};
constexpr glm::ivec3 kDirections[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
constexpr glm::ivec3 kUp{0, 1, 0};

glm::vec3 Position(glm::ivec3 cell) { return glm::vec3(cell); }

int Perspective(ViewState view) {
  switch (view) {
    case ViewState::FlatXY:
      return 1;
    case ViewState::FlatZY:
      return 2;
    default:
      return 0;
  }
}

// 0 while the x camera pair is in use (its flat view is the X-Y view), 1 for the z pair.
int ActiveAxis(ViewState view) { return view == ViewState::SpaceAlongX || view == ViewState::FlatZY ? 1 : 0; }

// A quarter turn about the world z axis (a stroke right or left) swaps which of the cube's own
// axes lie along world x and y; one about the world x axis (forward or back) swaps y and z. A
// half turn (a climb or a climb down) leaves every axis on its line.
std::uint8_t TurnAxes(std::uint8_t axes, int direction, MoveKind kind) {
  if (kind != MoveKind::Roll) return axes;
  const int along[3] = {axes & 3, (axes >> 2) & 3, (axes >> 4) & 3};
  const int a = direction < 2 ? 0 : 1;  // the pair of world axes that trade places
  int turned[3] = {along[0], along[1], along[2]};
  std::swap(turned[a], turned[a + 1]);
  return static_cast<std::uint8_t>(turned[0] | (turned[1] << 2) | (turned[2] << 4));
}

std::int8_t Small(float coordinate) { return static_cast<std::int8_t>(coordinate); }

}  // namespace

std::string_view ActionWord(Action action) { return kActionWords[static_cast<int>(action)]; }
std::string_view RuleWord(Rule rule) { return kRuleWords[static_cast<int>(rule)]; }

PuzzleState::Key PuzzleState::MakeKey() const {
  auto byte = [](std::int8_t v) { return static_cast<std::uint64_t>(static_cast<std::uint8_t>(v)); };
  Key key{};
  key.high = static_cast<std::uint64_t>(arrangement) << 32 | static_cast<std::uint64_t>(collected) << 16 |
             byte(x) << 8 | byte(y);
  key.low = byte(z) << 56 | static_cast<std::uint64_t>(axes) << 48 | static_cast<std::uint64_t>(view) << 40 |
            byte(depth) << 32 | static_cast<std::uint64_t>(standingInHollow) << 26 |
            static_cast<std::uint64_t>(frozen) << 25 |
            static_cast<std::uint64_t>(played) << 24 | byte(rotators) << 16 | byte(forklifts) << 8 |
            static_cast<std::uint64_t>(finished);
  return key;
}

std::size_t PuzzleKeyHash::operator()(const PuzzleState::Key& key) const {
  // Mixes both halves so that states differing only in the cube's cell spread over the table.
  std::uint64_t h = key.high * 0x9E3779B97F4A7C15ull ^ (key.low + 0x632BE59BD9B4E019ull + (key.high << 6));
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<std::size_t>(h);
}

PuzzleWorld::PuzzleWorld(const PuzzleLevel& level, unsigned removed) : level_(level), removed_(removed) {
  Arrangement first;
  first.pieces = level_.pieces;
  std::vector<glm::vec3> hollows;
  int bit = 0;
  for (const PuzzlePiece& piece : first.pieces) {
    collectibleBit_.push_back(piece.kind == PieceKind::RotatorCollectible ? bit++ : -1);
    // Pick-ups float: they are no blocks of the model. Hollow pieces (with or without a
    // rotator) start out see-through, as when the level is built.
    if (piece.kind == PieceKind::RotatorCollectible) continue;
    first.model.cubesPositions3D.push_back(Position(piece.cell));
    if ((piece.kind == PieceKind::Hollow || piece.kind == PieceKind::HollowRotator) && Allowed(Rule::Hollow))
      hollows.push_back(Position(piece.cell));
  }
  first.model.Filling2D(hollows);

  start_.arrangement = Intern(std::move(first));
  const glm::ivec3 cell = level_.spawn + kUp;
  start_.x = static_cast<std::int8_t>(cell.x);
  start_.y = static_cast<std::int8_t>(cell.y);
  start_.z = static_cast<std::int8_t>(cell.z);
  start_.rotators = static_cast<std::int8_t>(level_.rotators);
  start_.forklifts = static_cast<std::int8_t>(level_.forklifts);
  unsigned used = 0;
  Settle(start_, used);
}

PuzzleWorld::PuzzleWorld(const PuzzleLevel& level, LevelModel model, const PuzzleState& present)
    : level_(level) {
  int bit = 0;
  for (const PuzzlePiece& piece : level_.pieces)
    collectibleBit_.push_back(piece.kind == PieceKind::RotatorCollectible ? bit++ : -1);
  Arrangement now;
  now.pieces = level_.pieces;
  now.model = std::move(model);
  start_ = present;
  start_.arrangement = Intern(std::move(now));
  start_.collected = 0;
}

std::uint32_t PuzzleWorld::Intern(Arrangement&& arrangement) {
  // Two arrangements are the same when every piece has the same role and cell and the hollow
  // list is the same in the same order (the order decides the hollow test of a flat view).
  std::string key;
  key.reserve(arrangement.pieces.size() * 4 + arrangement.model.HollowPositions.size() * 3 + 1);
  for (const PuzzlePiece& piece : arrangement.pieces) {
    key += static_cast<char>(piece.kind);
    for (int axis = 0; axis < 3; ++axis) key += static_cast<char>(piece.cell[axis]);
  }
  key += '|';
  for (glm::vec3 hollow : arrangement.model.HollowPositions) {
    for (int axis = 0; axis < 3; ++axis) key += static_cast<char>(Small(hollow[axis]));
  }
  const auto found = arrangementIndex_.find(key);
  if (found != arrangementIndex_.end()) return found->second;
  const auto id = static_cast<std::uint32_t>(arrangements_.size());
  arrangements_.push_back(std::move(arrangement));
  arrangementIndex_.emplace(std::move(key), id);
  return id;
}

const PuzzleWorld::CellInfo& PuzzleWorld::InfoAt(const PuzzleState& state) {
  const std::uint64_t key = static_cast<std::uint64_t>(state.arrangement) << 26 |
                            static_cast<std::uint64_t>(static_cast<std::uint8_t>(state.x)) << 18 |
                            static_cast<std::uint64_t>(static_cast<std::uint8_t>(state.y)) << 10 |
                            static_cast<std::uint64_t>(static_cast<std::uint8_t>(state.z)) << 2 |
                            static_cast<std::uint64_t>(state.view);
  const auto found = cellInfo_.find(key);
  if (found != cellInfo_.end()) return found->second;

  const LevelModel& model = arrangements_[state.arrangement].model;
  const int perspective = Perspective(state.view);
  const glm::vec3 position = Position(state.cell());
  const ScanResult scan = Scan(model, position, perspective, ActiveAxis(state.view), false, false);
  CellInfo info;
  info.switchable = scan.switchableTo2D;
  info.hiddenXY = !scan.ableToMoveIn2D;
  info.hiddenZY = !scan.ableToMoveIn2DZ;
  info.standingInHollow = scan.standingInHollow;
  // A block on top of the cube freezes every stroke; the flat view's own freeze (a hidden cube)
  // belongs to the state, not to the cell.
  if (!MovesFrozen(false, scan.flags.occupiedAbove, true, true)) {
    for (int d = 0; d < 4; ++d)
      info.moves[d] = DecideMove(scan.flags, kDirectionWords[d], perspective, false, position).kind;
  }
  return cellInfo_.emplace(key, info).first->second;
}

int PuzzleWorld::Successors(const PuzzleState& state, std::array<PuzzleStep, kActionCount>& steps) {
  if (state.finished) return 0;
  int count = 0;
  for (int d = 0; d < 4; ++d) {
    if (Stroke(state, d, steps[count])) steps[count++].action = static_cast<Action>(d);
  }
  if (SwitchView(state, steps[count])) steps[count++].action = Action::View;
  if (Allowed(Rule::Axis) && state.InSpace()) {
    PuzzleStep& step = steps[count++];
    step.action = Action::Axis;
    step.next = state;
    step.next.view = state.view == ViewState::Space ? ViewState::SpaceAlongX : ViewState::Space;
    step.used = RuleBit(Rule::Axis);
  }
  if (PlaceRotator(state, steps[count])) steps[count++].action = Action::Rotator;
  if (Lift(state, steps[count])) steps[count++].action = Action::Forklift;
  return count;
}

bool PuzzleWorld::Stroke(const PuzzleState& state, int direction, PuzzleStep& step) {
  if (state.frozen) return false;  // hidden behind a block in a flat view: nothing moves
  const MoveKind kind = InfoAt(state).moves[direction];
  if (kind == MoveKind::None) return false;
  if (kind == MoveKind::Climb && !Allowed(Rule::Climb)) return false;
  if (kind == MoveKind::ClimbDown && !Allowed(Rule::ClimbDown)) return false;

  glm::ivec3 cell = state.cell() + kDirections[direction];
  if (kind == MoveKind::Climb) cell += kUp;
  if (kind == MoveKind::ClimbDown) cell -= kUp;
  step.next = state;
  step.next.x = static_cast<std::int8_t>(cell.x);
  step.next.y = static_cast<std::int8_t>(cell.y);
  step.next.z = static_cast<std::int8_t>(cell.z);
  step.next.axes = TurnAxes(state.axes, direction, kind);
  step.next.played = false;  // the end of every roll re-arms the rotators
  step.used = kind == MoveKind::Climb       ? RuleBit(Rule::Climb)
              : kind == MoveKind::ClimbDown ? RuleBit(Rule::ClimbDown)
                                            : 0;
  Rescan(step.next);
  Settle(step.next, step.used);
  return true;
}

bool PuzzleWorld::SwitchView(const PuzzleState& state, PuzzleStep& step) {
  if (!Allowed(Rule::View)) return false;
  const CellInfo& info = InfoAt(state);
  step.next = state;
  step.used = RuleBit(Rule::View);
  switch (state.view) {
    case ViewState::Space:
    case ViewState::SpaceAlongX: {
      if (!info.switchable || state.standingInHollow) return false;
      const bool xy = state.view == ViewState::Space;
      step.next.view = xy ? ViewState::FlatXY : ViewState::FlatZY;
      step.next.depth = xy ? state.z : state.x;
      step.next.frozen = xy ? info.hiddenXY : info.hiddenZY;
      Rescan(step.next);
      return true;
    }
    case ViewState::FlatXY:
    case ViewState::FlatZY: {
      // The game lets a frozen (hidden) cube back to 3D even inside a hollow column.
      if (state.standingInHollow && !state.frozen) return false;
      const LevelModel& model = arrangements_[state.arrangement].model;
      const bool xy = state.view == ViewState::FlatXY;
      float closest = 30.0f;  // the depth search's resting value
      const std::optional<glm::vec3> placed =
          xy ? ReturnFromXY(model, state.x, state.y, state.depth, closest)
             : ReturnFromZY(model, state.y, state.z, state.depth, closest);
      if (!placed) return false;  // no block would carry the cube: the game refuses the way back
      step.next.x = Small(placed->x);
      step.next.y = Small(placed->y);
      step.next.z = Small(placed->z);
      step.next.view = xy ? ViewState::Space : ViewState::SpaceAlongX;
      step.next.depth = 0;
      step.next.frozen = false;
      step.next.standingInHollow = false;  // every return to 3D clears it
      Settle(step.next, step.used);
      return true;
    }
  }
  return false;
}

bool PuzzleWorld::PlaceRotator(const PuzzleState& state, PuzzleStep& step) {
  if (!Allowed(Rule::Rotator) || !state.InSpace() || level_.index < kFirstRotatorButtonLevel ||
      state.rotators < 1) {
    return false;
  }
  Arrangement placed = arrangements_[state.arrangement];
  const glm::ivec3 below = state.cell() - kUp;
  int renamed = 0;
  for (std::size_t i = 0; i < placed.pieces.size(); ++i) {
    PuzzlePiece& piece = placed.pieces[i];
    if (piece.cell != below || IsRotatorKind(piece.kind)) continue;  // one rotator per block
    if (collectibleBit_[i] >= 0 && (state.collected >> collectibleBit_[i] & 1u)) continue;  // taken: gone
    piece.kind = piece.kind == PieceKind::Hollow ? PieceKind::HollowRotator : PieceKind::Rotator;
    ++renamed;
  }
  if (renamed == 0) return false;
  step.next = state;
  step.next.arrangement = Intern(std::move(placed));
  step.next.rotators = static_cast<std::int8_t>(state.rotators - renamed);
  step.used = RuleBit(Rule::Rotator);
  Settle(step.next, step.used);  // the new rotator fires at once
  return true;
}

bool PuzzleWorld::Lift(const PuzzleState& state, PuzzleStep& step) {
  if (!Allowed(Rule::Forklift) || !state.InSpace() || level_.index < kFirstForkliftButtonLevel ||
      state.forklifts < 1) {
    return false;
  }
  const glm::ivec3 cell = state.cell();
  if (LiftBlocked(arrangements_[state.arrangement].model, Position(cell))) return false;  // as the game
  Arrangement lifted = arrangements_[state.arrangement];
  const glm::ivec3 below = cell - kUp;
  int count = 0;
  for (std::size_t i = 0; i < lifted.pieces.size(); ++i) {
    PuzzlePiece& piece = lifted.pieces[i];
    if (piece.cell != below) continue;
    if (collectibleBit_[i] >= 0 && (state.collected >> collectibleBit_[i] & 1u)) continue;
    LiftInModel(lifted.model, Position(below), Position(cell), HollowMoves(piece.kind));
    piece.cell = cell;
    ++count;
  }
  if (count == 0) return false;  // nothing under the cube: the press spends nothing
  lifted.model.RefreshPosition();
  step.next = state;
  step.next.arrangement = Intern(std::move(lifted));
  step.next.y = static_cast<std::int8_t>(state.y + 1);
  step.next.forklifts = static_cast<std::int8_t>(state.forklifts - count);  // each lift spends one
  step.used = RuleBit(Rule::Forklift);
  Settle(step.next, step.used);
  return true;
}

void PuzzleWorld::Rescan(PuzzleState& state) {
  if (!state.InSpace()) state.standingInHollow = InfoAt(state).standingInHollow;
}

void PuzzleWorld::Settle(PuzzleState& state, unsigned& used) {
  if (!state.InSpace()) return;  // in a flat view the cube is stretched: it touches nothing
  const std::vector<PuzzlePiece>& pieces = arrangements_[state.arrangement].pieces;
  const glm::ivec3 cell = state.cell();
  const glm::ivec3 below = cell - kUp;
  if (Allowed(Rule::Pickup)) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const int bit = collectibleBit_[i];
      if (bit < 0 || pieces[i].cell != cell || (state.collected >> bit & 1u)) continue;
      state.collected = static_cast<std::uint16_t>(state.collected | (1u << bit));
      state.rotators = static_cast<std::int8_t>(state.rotators + 1);
      used |= RuleBit(Rule::Pickup);
    }
  }
  bool onRotator = false;
  for (const PuzzlePiece& piece : pieces) {
    if (piece.cell != below) continue;
    if (piece.kind == PieceKind::Finish) {
      state.finished = true;
      return;
    }
    onRotator = onRotator || IsRotatorKind(piece.kind);
  }
  if (onRotator && !state.played && Allowed(Rule::Rotation)) {
    state.arrangement = Rotated(state.arrangement, cell);
    state.played = true;
    used |= RuleBit(Rule::Rotation);
  }
}

std::uint32_t PuzzleWorld::Rotated(std::uint32_t arrangement, glm::ivec3 cell) {
  const std::uint64_t key = static_cast<std::uint64_t>(arrangement) << 24 |
                            static_cast<std::uint64_t>(static_cast<std::uint8_t>(cell.x)) << 16 |
                            static_cast<std::uint64_t>(static_cast<std::uint8_t>(cell.y)) << 8 |
                            static_cast<std::uint64_t>(static_cast<std::uint8_t>(cell.z));
  if (const auto found = rotated_.find(key); found != rotated_.end()) return found->second;
  Arrangement turned = arrangements_[arrangement];
  for (PuzzlePiece& piece : turned.pieces) {
    // Floating rotators stay where they float; moved, they would become blocks of the model.
    if (piece.kind == PieceKind::RotatorCollectible) continue;
    const std::optional<glm::vec3> to = RotatorDestination(Position(piece.cell), Position(cell));
    if (!to) continue;
    MovePieceInModel(turned.model, Position(piece.cell), *to, HollowMoves(piece.kind));
    piece.cell = glm::ivec3(*to);
  }
  turned.model.RefreshPosition();
  const std::uint32_t id = Intern(std::move(turned));
  rotated_.emplace(key, id);
  return id;
}
