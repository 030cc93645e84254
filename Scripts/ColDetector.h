#pragma once
// The level controller: owns the level being played — its block model and projections, the
// per-frame scan around the cube, finishing and restarting, the view-switch bookkeeping and the
// gadgets (rotators, forklifts). The rules themselves live in LevelModel, NeighbourScan and
// MoveRules, shared with the level solver.
#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "Scripts/LevelModel.h"
#include "Scripts/NeighbourScan.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Template.h"

namespace platform {
class Animator;
class Text;
}  // namespace platform

class ColDetector : public platform::Component, public LevelModel {
 public:
  static constexpr int kLevelCount = 30;

  // Scene-editor values.
  std::vector<platform::TemplateRef> cubes;  // the level templates, index = level index
  platform::TemplateRef player;              // the player cube
  platform::TemplateRef rotatorImage;        // the marker put on a block that gets a rotator
  platform::Ref<platform::Animator> transition;  // level change
  platform::Ref<platform::Animator> gameEndAnim; // end of the game
  platform::Ref<platform::Text> levelDisplay, currentLevel, nextLevel, rotatorDisplay, forkliftDisplay;
  // The stocks dealt at every attempt, index = level index: the tables below, except where a
  // level file names its own.
  std::array<int, kLevelCount> rotatorStocks = RotatorTable(), forkliftStocks = ForkliftTable();
  // A level opened from a share code, played instead of the 30 (unset in the campaign). It is
  // played on its own in the last level's slot, with every control and its own stocks there;
  // finishing it saves nothing, pays nothing and leads to no other level.
  platform::TemplateRef openedLevel;
  static constexpr int kOpenedLevelSlot = kLevelCount - 1;

  // Statics.
  static inline int perspective = 0;  // 0 3D, 1 X-Y flat view, 2 Z-Y flat view
  static inline bool played = false;  // a roll is under way, or a rotator fired since the last roll
  static inline bool switchableTo2D = false;
  static inline bool standingInHollow = false;
  // In a flat view: leaving it now would set the cube on a block. Where nothing would carry it,
  // the view switch refuses the way back (true in the 3D view).
  static inline bool switchableTo3D = true;
  // While a move is being taken back the cube passes over cells it does not arrive at: nothing
  // fires, nothing finishes.
  static inline bool arrivalsHeld = false;
  static inline platform::Ref<ColDetector> colDetector;
  static void ResetStatics();

  // State.
  platform::Ref<platform::GameObject> Player;
  float x = 0, y = 0, z = 0;
  float zBeforeChangingPerspective = 0, closestZ = 30, xBeforeChangingPerspective = 0, closestX = 30;
  bool ableToMoveIn2D = true, ableToMoveIn2DZ = true;
  int lol = 0;  // finish latch of the level being played
  int levelIndex = 0;
  std::array<int, kLevelCount> availableRotators{};
  std::array<int, kLevelCount> availableForklifts{};
  platform::Ref<platform::GameObject> activeLevel;
  glm::vec3 spawnPosition{0, 0, 0};
  // Counts level builds and view switches, so that work started for one level or one view
  // (a forklift lift, a pending stretch) can tell it has been overtaken.
  int levelLoads = 0;
  int viewSwitches = 0;
  // Counts changes of the block model (a level built, a rotator's turn, a lift).
  int modelChanges() const { return modelChanges_; }

  static const std::array<int, kLevelCount>& RotatorTable();
  static const std::array<int, kLevelCount>& ForkliftTable();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Scans around the cube and acts on what it stands on: the finish, a rotator. The level's own
  // step every frame; and every control runs it before it acts, because a press is handled before
  // the frame's steps, so in the frame after the cube came to rest nothing has looked yet.
  void CheckArrival();

  // Puts back the block model as it stood before an action that is being taken back.
  void ReplaceModel(const LevelModel& model);

  void StartingSettings();
  void GetHighestLevel();
  void SetXYZ();
  void Filling2D();
  void LevelFinished();
  void GameEnd();
  platform::Routine FinishLevel();
  void RestartLevel();
  void PlayAgain();  // from the finished card of an opened level
  void PerspectiveChange(int state);
  void Rotator();
  void PutRotatorDown();
  void IncreaseRotatorCount();
  void Forklift();
  platform::Routine ForkliftAnim(platform::GameObject* obj);

 private:
  void ReturnTo3D(std::optional<glm::vec3> position);
  // Whether leaving the flat view from the scanned cell would find a block to carry the cube.
  bool CarriedBack(const ScanResult& scan) const;
  // Scans the cells around the cube (again only when the cube's cell, the view or the level
  // changed) and hands the move flags to the cube.
  void ScanAround();

  // The scan and the arrival check run every frame. A cube at rest on a level at rest would find
  // the same answers again by walking every block, so the scan is kept with what it was made
  // from, and the arrival check looks only at the pieces that can act (finish, rotators).
  struct ScanInputs {
    glm::vec3 cell;
    int perspective;
    int axis;
    float depthBefore;  // the depth remembered on entering the flat view (0 in 3D)
    bool switchableTo2D;
    bool standingInHollow;
    int modelChanges;
    bool operator==(const ScanInputs&) const = default;
  };
  std::optional<ScanInputs> scannedWith_;
  ScanResult lastScan_;
  bool lastCarried_ = true;
  int modelChanges_ = 0;  // counts changes of the block model; every one goes through this class
  std::vector<platform::Ref<platform::GameObject>> actingPieces_;  // in child order
  const platform::GameObject* actingPiecesOf_ = nullptr;
  std::size_t actingPiecesChildCount_ = 0;
  void FindActingPieces();
};
