#pragma once
// The player cube: turns the direction word and the scan's flags into a roll, a climb or a climb
// down, and runs the roll itself. Holds the cube's shared statics.
#include <string>

#include <glm/glm.hpp>

#include "Scripts/NeighbourScan.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform
class CubeNudge;

class CubeMovement : public platform::Component {
 public:
  // Shared statics, as the rest of the game reads them.
  static inline std::string swipe;      // "right", "left", "forward", "back" or "0"
  static inline bool isMoving = false;  // a roll is under way
  static inline bool mainMenu = false;  // the cube stands in a scene named "MainMenu"
  static inline MoveFlags moveFlags;    // written by the level controller's scan
  static inline bool& occupiedRight = moveFlags.occupiedRight;
  static inline bool& occupiedBelowRight = moveFlags.occupiedBelowRight;
  static inline bool& occupied2BelowRight = moveFlags.occupied2BelowRight;
  static inline bool& occupied2Right = moveFlags.occupied2Right;
  static inline bool& occupied3Right = moveFlags.occupied3Right;
  static inline bool& possibleRight = moveFlags.possibleRight;
  static inline bool& occupiedLeft = moveFlags.occupiedLeft;
  static inline bool& occupiedBelowLeft = moveFlags.occupiedBelowLeft;
  static inline bool& occupied2BelowLeft = moveFlags.occupied2BelowLeft;
  static inline bool& occupied2Left = moveFlags.occupied2Left;
  static inline bool& occupied3Left = moveFlags.occupied3Left;
  static inline bool& possibleLeft = moveFlags.possibleLeft;
  static inline bool& occupiedFront = moveFlags.occupiedFront;
  static inline bool& occupiedBelowFront = moveFlags.occupiedBelowFront;
  static inline bool& occupied2BelowFront = moveFlags.occupied2BelowFront;
  static inline bool& occupied2Front = moveFlags.occupied2Front;
  static inline bool& occupied3Front = moveFlags.occupied3Front;
  static inline bool& possibleForward = moveFlags.possibleForward;
  static inline bool& occupiedBack = moveFlags.occupiedBack;
  static inline bool& occupiedBelowBack = moveFlags.occupiedBelowBack;
  static inline bool& occupied2BelowBack = moveFlags.occupied2BelowBack;
  static inline bool& occupied2Back = moveFlags.occupied2Back;
  static inline bool& occupiedAbove = moveFlags.occupiedAbove;
  static inline bool& occupied3Back = moveFlags.occupied3Back;
  static inline bool& possibleBack = moveFlags.possibleBack;
  static inline bool ableToMove = false;   // false while the X-Y flat view hides the cube
  static inline bool ableToMoveZ = false;  // false while the Z-Y flat view hides the cube
  static inline bool& unableToClimb = moveFlags.unableToClimb;
  static inline bool sfxOn = true;      // sound effects on; switched from the pause menu
  static inline int activeLevel = 0;    // level index handed to the game scene

  static void ResetStatics();
  static void ResettingParameters() { moveFlags.Reset(); }

  // Instance fields.
  float rollSpeed = 0;  // degrees a roll turns per frame
  platform::Ref<platform::AudioSource> sfx;
  platform::Ref<platform::AudioSource> collectibleSfx;
  platform::Ref<platform::Animator> anim;
  platform::Ref<CubeNudge> nudge;  // the cube's drawn body's nudge, found on the first frame
  bool rightPossible = false, leftPossible = false, backPossible = false, frontPossible = false;
  int cdPerspective = 0;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::GameObject& other) override;

  void Assemble(glm::vec3 direction);
  void ClimbAssemble(glm::vec3 direction);
  void ClimbDownAssemble(glm::vec3 direction);
  platform::Routine Roll(glm::vec3 anchor, glm::vec3 axis, int _angle);
};
