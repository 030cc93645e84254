/*
 * Installs one reporter that writes the game's state as named fields whenever it is called. It
 * mixes statics, which exist in every scene, with values reached through instance pointers, which
 * are tested for null first. Most groups that depend on an instance are left out when it is
 * missing, so a reader must accept absent fields.
 */
#include "scenes/GameState.h"

#include "Scripts/ButtonsManager.h"
#include "Scripts/CameraManagement.h"
#include "Scripts/Coach.h"
#include "Scripts/ColDetector.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/HintGiver.h"
#include "Scripts/MainMenu.h"
#include "Scripts/MainMenuColors.h"
#include "Scripts/MoveHistory.h"
#include "Scripts/SwipeDetection.h"
#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/services/DebugState.h"
#include "scenes/EditorState.h"

using namespace platform;

void RegisterGameState() {
  // The callback captures nothing and looks everything up afresh on each call, so it holds no
  // pointer into a scene that has since been replaced.
  SetStateReporter([](StateWriter& w) {
    // The level selection, while the menu is shown.
    if (const MainMenu* menu = MainMenu::instance.get()) {
      w.Field("selectedLevel", menu->selectedLevel);
      w.Field("moving", menu->moving);
      w.Field("menuColorsStopped", MainMenuColors::stop);
    }
    ReportEditorState(w);  // while the editor is shown
    w.Field("perspective", ColDetector::perspective);
    w.Field("swipe", CubeMovement::swipe);
    w.Field("isMoving", CubeMovement::isMoving);
    w.Field("played", ColDetector::played);
    w.Field("switchableTo2D", ColDetector::switchableTo2D);
    w.Field("standingInHollow", ColDetector::standingInHollow);
    w.Field("switchableTo3D", ColDetector::switchableTo3D);
    w.Field("ableToMove", CubeMovement::ableToMove);
    w.Field("ableToMoveZ", CubeMovement::ableToMoveZ);
    w.Field("xOrientation", SwipeDetection::xOrientation);
    w.Field("stop", SwipeDetection::stop);
    w.Field("forklift", SwipeDetection::forklift);
    w.Field("paused", SwipeDetection::paused);
    w.Field("sfxOn", CubeMovement::sfxOn);
    w.Field("haveRotators", ButtonsManager::haveRotators);
    w.Field("haveForklifts", ButtonsManager::haveForklifts);
    // Without a camera manager the axis is still written, as 0, so 0 alone doesn't prove that the
    // first axis is in use.
    const CameraManagement* cams = CameraManagement::cameraManagement.get();
    w.Field("activeAxis", cams ? cams->activeAxis : 0);
    const Camera* main = Camera::main();
    // A missing main camera or rig reports as not blending.
    const CameraRig* rig = main ? main->gameObject()->GetComponent<CameraRig>() : nullptr;
    w.Field("blending", rig != nullptr && rig->IsBlending());
    // The first-time hint on the screen: its lesson's word, or a greyed control's reason.
    if (const Coach* coach = Coach::coach.get()) {
      if (coach->shownLesson()) w.Field("coach", std::string(LessonWord(*coach->shownLesson())));
      if (!coach->shownReason().empty()) w.Field("coachReason", coach->shownReason());
    }
    if (const ColDetector* level = ColDetector::colDetector.get()) {
      // The cast checks no range: levelIndex must already be a valid slot in both stock arrays
      // read below.
      const auto index = static_cast<std::size_t>(level->levelIndex);
      w.Field("levelIndex", level->levelIndex);
      w.Field("openedLevel", level->openedLevel != nullptr);
      w.Field("lol", level->lol);
      w.Field("x", level->x);
      w.Field("y", level->y);
      w.Field("z", level->z);
      w.Field("availableRotators", level->availableRotators[index]);
      w.Field("availableForklifts", level->availableForklifts[index]);
      w.Field("blocks", static_cast<int>(level->cubesPositions3D.size()));
      if (const MoveHistory* history = MoveHistory::instance.get()) w.Field("moves", history->MovesUsed());
      // The field appears only while there is hint text to show.
      if (const HintGiver* hints = HintGiver::instance.get(); hints && !hints->Shown().empty())
        w.Field("hint", std::string(hints->Shown()));
      // The level can exist without its cube, and then the whole player object is omitted.
      // Position and angles come from the transform's general getters, but scale is the local one,
      // relative to any parent.
      if (level->Player) {
        const Transform& t = level->Player->transform();
        w.BeginObject("player");
        w.Field("position", t.position());
        w.Field("euler", t.eulerAngles());
        w.Field("scale", t.localScale());
        w.EndObject();
      }
    }
  });
}
