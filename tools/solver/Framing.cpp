/*
 * Measures how a level sits in each view camera's picture without drawing it. MeasureGameScreen
 * opens the game scene once to read the free area and the lenses, SolutionRests replays a list of
 * actions into a chain of rests with their corner points worked out, and MeasureView projects
 * those points through one lens and keeps the extremes. The rests don't depend on a screen, so one
 * list can be measured on several screens and views.
 */
#include "tools/solver/Framing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Scripts/ViewFraming.h"
#include "platform/objects/Engine.h"
#include "scenes/GameScenes.h"

using namespace platform;

// The values are stored in `out` while the engine and its scene still exist; the end of the inner
// block destroys the engine before the statics are reset again. On failure `out` is left as it
// was.
bool MeasureGameScreen(glm::ivec2 size, GameScreen& out, std::string& error) {
  ResetGameStatics();
  bool ok = false;
  {
    EngineConfig config;
    config.screenWidth = size.x;
    config.screenHeight = size.y;
    config.safeArea = {0, 0, float(size.x), float(size.y)};
    Engine engine(config);
    if (RegisterGameScenes(engine, GameOptions{}, error) && engine.OpenScene("SampleScene") &&
        ViewFraming::viewFraming) {
      out.size = glm::vec2(size);
      out.freeArea = ViewFraming::viewFraming->FreeArea();
      out.lenses = ViewFraming::viewFraming->Lenses();
      ok = true;
    } else if (error.empty()) {
      // Only fills in when nothing more exact, such as a message from RegisterGameScenes, is there
      // already.
      error = "the game scene did not open";
    }
  }
  ResetGameStatics();
  return ok;
}

namespace {

FramingRest RestOf(const PuzzleWorld& world, const PuzzleState& state, const std::string& afterAction) {
  FramingRest rest;
  rest.afterAction = afterAction;
  rest.cube = glm::vec3(state.cell());
  // A flat view replaces the default mask of all four cameras with a single bit: FlatZY gives 8,
  // which only view 3 (z2d) passes.
  if (state.view == ViewState::FlatXY) rest.seenBy = 1u << 1;
  if (state.view == ViewState::FlatZY) rest.seenBy = 1u << 3;
  for (const PuzzlePiece& piece : world.PiecesOf(state)) {
    // As the game frames them: the pick-ups where the level was built with them, taken or not.
    (piece.kind == PieceKind::RotatorCollectible ? rest.pickups : rest.blocks).emplace_back(piece.cell);
    if (piece.kind == PieceKind::Finish) rest.finish = glm::vec3(piece.cell);
  }
  rest.space = PlayingSpace(rest.blocks, rest.pickups);
  rest.spaceCorners = CornersOfCells(rest.space);
  std::vector<glm::vec3> seen = rest.blocks;
  seen.push_back(rest.cube);
  rest.seenCorners = CornersOfCells(seen);
  rest.cubeCorners = CornersOfCells({rest.cube});
  rest.finishCorners = CornersOfCells({rest.finish});
  return rest;
}

// Pixels the picture keeps from the area's edges, least of the four.
float MarginIn(const ScreenBox& picture, const ScreenBox& area) {
  // Negative once the picture crosses an edge: across an area from 0 to 100, a picture from 10 to
  // 105 keeps 10 and -5, so -5 counts.
  return std::min({picture.min.x - area.min.x, picture.min.y - area.min.y, area.max.x - picture.max.x,
                   area.max.y - picture.max.y});
}

}  // namespace

std::vector<FramingRest> SolutionRests(const PuzzleLevel& level, const std::vector<Action>& solution) {
  PuzzleWorld world(level);
  PuzzleState state = world.Start();
  std::vector<FramingRest> rests{RestOf(world, state, "")};
  std::array<PuzzleStep, kActionCount> steps;
  for (Action action : solution) {
    const int count = world.Successors(state, steps);
    // The search ends at `count` because `steps` is reused: entries past it may still hold
    // successors of an earlier state.
    const auto taken = std::find_if(steps.begin(), steps.begin() + count,
                                    [action](const PuzzleStep& step) { return step.action == action; });
    // An action that isn't offered here ends the list early, so there can be fewer rests than
    // solution.size() + 1.
    if (taken == steps.begin() + count) break;
    state = taken->next;
    rests.push_back(RestOf(world, state, std::string(ActionWord(action))));
  }
  return rests;
}

ViewFigures MeasureView(const std::vector<FramingRest>& rests, const GameScreen& screen, int view) {
  ViewFigures figures;
  const ViewLens& lens = screen.lenses[static_cast<std::size_t>(view)];
  const ScreenBox& area = screen.freeArea;
  // The minimums start at the largest float so that the first rest shown replaces them; if no rest
  // passes the mask, they stay there.
  figures.minFill = figures.minBlockFill = std::numeric_limits<float>::max();
  figures.cubeMargin = figures.finishMargin = std::numeric_limits<float>::max();
  bool first = true;
  std::vector<glm::vec3> framedSpace;
  LevelFrame framed;
  for (const FramingRest& rest : rests) {
    if (!(rest.seenBy >> view & 1u)) continue;
    // As the game scene frames the level: the playing space as the blocks stand now (framed
    // again only when they have moved).
    if (first || rest.space != framedSpace) {
      framed = FrameLevel(rest.space, lens, area, screen.size, ViewFraming::kFill);
      framedSpace = rest.space;
    }
    // Worked out for each rest even when the frame is reused, because the pose also depends on
    // where the cube stands.
    const CameraPose pose = PoseFor(framed, lens, rest.cube);
    bool behind = false;
    const ScreenBox picture = PictureOf(rest.spaceCorners, pose, screen.size, &behind);
    const ScreenBox blocks = PictureOf(rest.seenCorners, pose, screen.size);
    const ScreenBox cube = PictureOf(rest.cubeCorners, pose, screen.size);
    const ScreenBox finish = PictureOf(rest.finishCorners, pose, screen.size);
    const float fill = FillOf(picture, area);
    const glm::vec2 off = OffCentreOf(picture, area);
    if (first) {
      figures.startFill = fill;
      figures.startOffCentre = off;
      first = false;
    }
    figures.minFill = std::min(figures.minFill, fill);
    figures.maxFill = std::max(figures.maxFill, fill);
    figures.minBlockFill = std::min(figures.minBlockFill, FillOf(blocks, area));
    // Compares magnitudes, so -0.2 outweighs 0.1; startOffCentre keeps its sign.
    figures.maxOffCentre = glm::max(figures.maxOffCentre, glm::abs(off));
    figures.cubeMargin = std::min(figures.cubeMargin, MarginIn(cube, area));
    figures.finishMargin = std::min(figures.finishMargin, MarginIn(finish, area));
    figures.behind = figures.behind || behind;
  }
  return figures;
}
