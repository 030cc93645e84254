#pragma once
// Playing the shipped levels in the game scene action by action, as the solver counts actions:
// a stroke through the screen, a control through its tap, each followed by the frames until the
// game is at rest again; and the whole play state, compared exactly.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/CameraManagement.h"
#include "Scripts/MoveHistory.h"
#include "Scripts/PlayState.h"
#include "Scripts/RotatorDownAnimations.h"
#include "Scripts/Solver.h"
#include "Scripts/SwipeDetection.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "scenes/PuzzleLevelFile.h"
#include "tests/game/GameHarness.h"

inline std::string ShippedLevelText(int index) {
  std::ifstream in(std::string(DIMROLL_SOURCE_DIR) + "/scenes/levels/" + LevelFileName(index));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline PuzzleLevel ShippedPuzzle(int index) {
  PuzzleLevel level;
  std::string error;
  if (!LoadPuzzleLevel(ShippedLevelText(index), LevelFileName(index), index, level, error))
    throw std::runtime_error(error);
  return level;
}

// The shipped level `index` in the game scene, past its opening.
class ShippedPlay {
 public:
  explicit ShippedPlay(int index) : game({{index, ShippedLevelText(index)}}, index) { game.Open(); }

  GameHarness game;

  MoveHistory& history() { return *MoveHistory::instance; }
  PlayState Capture() { return CapturePlay(game.level(), CameraManagement::cameraManagement.get()); }
  bool Blending() {
    const platform::Camera* camera = platform::Camera::main();
    const auto* rig = camera ? camera->gameObject()->GetComponent<platform::CameraRig>() : nullptr;
    return rig && (rig->IsBlending() || rig->BlendPending());
  }
  // A rotator's flash or the rotator control's jump at a pick-up.
  bool Showing() {
    const auto* flash = RotatorDownAnimations::scriptInstance.get();
    const auto* cube = game.level().Player->GetComponent<CubeMovement>();
    return (flash && flash->gameObject()->activeSelf()) || (cube && cube->anim && cube->anim->IsPlaying());
  }
  // No roll, lift, reverse motion, blend or flash, and a flat view's stretch has come.
  void Settle() {
    for (int i = 0;
         i < 600 && (CubeMovement::isMoving || SwipeDetection::forklift || Blending() || Showing()); ++i)
      game.Step();
    game.Wait(0.1);
    if (ColDetector::perspective != 0) game.Wait(1.0);
  }

  // Does `action` as a player would: a stroke, or a tap on its control (view, axis, rotator,
  // forklift); false when the control cannot be pressed now.
  bool Do(Action action) {
    static const char* const kControls[kActionCount] = {nullptr,   nullptr,   nullptr,   nullptr,
                                                        "button2", "button1", "button3", "button4"};
    bool done = true;
    if (const char* control = kControls[static_cast<int>(action)]) {
      done = game.Usable(control) && game.Click(control);
    } else {
      const glm::ivec2 way = SwipeDetection::StrokeFor(ActionWord(action), SwipeDetection::xOrientation);
      game.Stroke(100.0f * float(way.x), 100.0f * float(way.y));
      game.Lift();
    }
    Settle();
    return done;
  }
  bool Undo() {
    const bool done = game.Usable("Undo") && game.Click("Undo");
    Settle();
    return done;
  }
};

// Everything of the play state that an action can change, with the cube's placement and the
// cameras as drawn, for exact comparison.
struct ExactPlay {
  PlayState play;
  glm::vec3 cubeScale{1.0f};
  bool cubeTouches = true;
  bool cameras[6] = {};  // axis0, axis1, x3d, x2d, z3d, z2d
  std::vector<std::string> pieceNames;

  static ExactPlay Of(ShippedPlay& p) {
    ExactPlay e;
    e.play = p.Capture();
    e.cubeScale = p.game.level().Player->transform().localScale();
    e.cubeTouches = p.game.level().Player->GetComponent<platform::BoxCollider>()->enabled();
    const CameraManagement& c = *CameraManagement::cameraManagement;
    const platform::GameObject* cams[6] = {c.axis[0].get(), c.axis[1].get(), c.x3d.get(),
                                           c.x2d.get(),     c.z3d.get(),     c.z2d.get()};
    for (int i = 0; i < 6; ++i) e.cameras[i] = cams[i]->activeSelf();
    return e;
  }

  // "" when equal, else what differs first.
  std::string Differs(const ExactPlay& o) const {
    const PlayState &a = play, &b = o.play;
    if (a.cubePosition != b.cubePosition) return "cube position";
    if (a.cubeRotation != b.cubeRotation) return "cube rotation";
    if (cubeScale != o.cubeScale) return "cube scale";
    if (cubeTouches != o.cubeTouches) return "cube's box";
    if (a.pieces.size() != b.pieces.size()) return "piece count";
    for (std::size_t i = 0; i < a.pieces.size(); ++i) {
      if (a.pieces[i].name != b.pieces[i].name) return "name of piece " + std::to_string(i);
      if (a.pieces[i].position != b.pieces[i].position) return "place of piece " + std::to_string(i);
      if (a.pieces[i].children != b.pieces[i].children) return "marker of piece " + std::to_string(i);
      // A taken pick-up comes back as a new object; every other piece stays the object it was.
      if (a.pieces[i].name != "RotatorCollectible" && a.pieces[i].object.get() != b.pieces[i].object.get())
        return "object of piece " + std::to_string(i);
    }
    if (a.model.cubesPositions3D != b.model.cubesPositions3D ||
        a.model.HollowPositions != b.model.HollowPositions || a.model.cube2Din3D != b.model.cube2Din3D ||
        a.model.cube2DZin3D != b.model.cube2DZin3D || a.model.cubesPositions2D != b.model.cubesPositions2D ||
        a.model.cubesPositions2DZ != b.model.cubesPositions2DZ)
      return "block model";
    if (a.rotators != b.rotators || a.forklifts != b.forklifts) return "stocks";
    if (a.perspective != b.perspective || a.activeAxis != b.activeAxis || a.viewLabel != b.viewLabel)
      return "view";
    for (int i = 0; i < 6; ++i)
      if (cameras[i] != o.cameras[i]) return "camera " + std::to_string(i);
    if (a.played != b.played || a.switchableTo2D != b.switchableTo2D ||
        a.standingInHollow != b.standingInHollow || a.switchableTo3D != b.switchableTo3D ||
        a.ableToMove != b.ableToMove || a.ableToMoveZ != b.ableToMoveZ ||
        a.ableToMoveIn2D != b.ableToMoveIn2D || a.ableToMoveIn2DZ != b.ableToMoveIn2DZ)
      return "flags";
    if (a.x != b.x || a.y != b.y || a.z != b.z ||
        a.zBeforeChangingPerspective != b.zBeforeChangingPerspective ||
        a.xBeforeChangingPerspective != b.xBeforeChangingPerspective || a.closestZ != b.closestZ ||
        a.closestX != b.closestX)
      return "cell and depths";
    return "";
  }
};
