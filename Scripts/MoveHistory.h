#pragma once
// The actions taken on the level being played, each with the play as it stood before it, so
// that the Undo control can take them back one by one to the level's start. An action is what
// the solver calls one (a stroke's roll, climb or climb down, a view switch, an axis change, a
// rotator placed, a forklift used; a pick-up or a rotator's turn belongs to the stroke that led
// to it). Taking one back puts everything it changed back at once and shows it as a quick
// reverse motion; saved progress, coins and the completion reward are never touched. A new
// build of the level (a restart, the next level) starts an empty history.
#include <cstddef>
#include <string_view>
#include <vector>

#include "Scripts/PlayState.h"
#include "Scripts/PuzzleWorld.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Template.h"

namespace platform {
class Button;
}  // namespace platform

class MoveHistory : public platform::Component {
 public:
  // Scene values.
  platform::Ref<platform::Button> undoButton;  // `Undo`
  platform::TemplateRef pickup;                // a floating rotator, to bring back one taken

  // How long the reverse motion takes, and the camera's blend back to a view taken back.
  static constexpr float kRewindTime = 0.25f;
  static constexpr float kRewindBlendTime = 0.4f;

  static inline platform::Ref<MoveHistory> instance;
  static void ResetStatics() { instance.reset(); }

  // Called by the game just before an action changes anything. One that starts while a roll or
  // a lift is still under way (an axis change, a view switch or a rotator during a lift) is
  // taken back together with it.
  static void Before(Action action);
  // A stroke, by the direction word that starts the move.
  static void BeforeStroke(std::string_view word);

  void Awake() override { instance = this; }
  void OnDestroy() override;
  void Update() override;

  // The Undo control: takes back the last action. Refused during a roll, a lift, a camera blend,
  // a reverse motion, a rotator's flash or a pick-up's jump of the rotator control, once the
  // level is finished, under the pause menu, and at the level's start.
  void Undo();
  bool CanUndo() const;

  // Actions taken since the level was built, less the ones taken back: the moves the level
  // change card counts.
  int MovesUsed() const;
  std::size_t Steps() const { return entries_.size(); }
  // Changes with every action and every undo, so that what was worked out for one position
  // (a hint) can tell it has been overtaken.
  int version() const { return version_; }
  bool Rewinding() const { return rewind_.running; }

  // One step back: the play before it, and the actions it takes back (one, or more where some
  // came during a roll or a lift).
  struct Entry {
    PlayState before;
    std::vector<Action> actions;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  // Where the reverse motion starts and where it ends, for the cube and each piece.
  struct Rewind {
    bool running = false;
    float elapsed = 0;
    glm::vec3 cubeFrom{0.0f}, cubeTo{0.0f};
    glm::quat turnFrom{1, 0, 0, 0}, turnTo{1, 0, 0, 0};
    // A roll goes back over the edge it came over: the turn's axis and angle, and the cube's
    // centre seen from that edge at the start. Without a turn the cube slides back.
    bool overAnEdge = false;
    glm::vec3 edge{0.0f}, arm{0.0f}, turnAxis{0.0f};
    float turnDegrees = 0;
    glm::vec3 scaleFrom{1.0f}, scaleTo{1.0f};
    std::vector<platform::Ref<platform::GameObject>> pieces;
    std::vector<glm::vec3> piecesFrom, piecesTo;
  };

  void Record(Action action);
  void Forget();  // a new build of the level: nothing to take back
  void FollowTheLevel();
  void PutBack(const PlayState& before);
  void PutPiecesBack(const PlayState& before);
  void PutCamerasBack(const PlayState& before);
  void StepRewind(float dt);
  void FinishRewind();

  std::vector<Entry> entries_;
  int levelLoads_ = -1;
  int version_ = 0;
  Rewind rewind_;
  bool blendShortened_ = false;
  float blendTime_ = 1;  // the rig's own blend time, while a blend back runs shorter
};
