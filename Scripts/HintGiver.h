#pragma once
// The Hint control: asks the solver for the shortest way from the position in play and shows its
// first action, an arrow over the cube for a stroke (the way to swipe) or a pulse on the control
// for the others. From a position where nothing reaches the finish any more it says so and offers
// the undo (or a restart where nothing can be taken back). The search runs a slice per frame
// within a budget, so a frame never waits for it. After a while without progress the control
// pulses softly, to say that help is there.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "Scripts/PuzzleWorld.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Button;
class RectTransform;
class Text;
}  // namespace platform

class WaySearch;

class HintGiver : public platform::Component {
 public:
  // Scene values.
  platform::Ref<platform::Button> hintButton;    // `Hint`
  platform::Ref<platform::RectTransform> arrow;  // `hintArrow`, over the cube for a stroke
  platform::Ref<platform::Text> arrowGlyph;
  platform::Ref<platform::GameObject> notice;         // `hintNotice`: the dead end
  platform::Ref<platform::GameObject> noticeUndo;     // `DeadEndUndo`
  platform::Ref<platform::GameObject> noticeRestart;  // `DeadEndRestart`
  // The controls of the actions that are not strokes, pulsed when the hint names them.
  platform::Ref<platform::GameObject> viewControl, axisControl, rotatorControl, forkliftControl;

  static constexpr float kQuietBeforePulse = 40;  // seconds without progress before the soft pulse
  // The search's share of a frame: with the frame's own work, a frame stays well within 4 ms
  // (the level's own fewest-moves search waits while a hint is sought).
  static constexpr std::chrono::microseconds kSearchSlice{1500};

  static inline platform::Ref<HintGiver> instance;
  static void ResetStatics() { instance.reset(); }

  HintGiver();
  ~HintGiver() override;

  void Awake() override { instance = this; }
  void OnDestroy() override;
  void Update() override;

  // The Hint control.
  void Ask();

  // What the hint on show says, in the solver's words ("right", "left", "forward", "back",
  // "view", "axis", "rotator", "forklift"; "undo" or "restart" at a dead end), or "" while none
  // is shown.
  std::string_view Shown() const;
  bool DeadEnd() const { return showing_ == Showing::DeadEnd; }
  bool Searching() const { return asked_; }
  bool Pulsing() const { return quiet_ >= kQuietBeforePulse; }

 private:
  enum class Showing { None, Step, DeadEnd };
  struct Position {
    int levelLoads = -1;
    int version = -1;
    bool operator==(const Position&) const = default;
  };

  Position Now() const;
  void Search();
  void Show(bool found, Action first);
  void Hide();
  void Place();
  void NoteProgress();
  platform::GameObject* ControlOf(Action action) const;

  bool asked_ = false;
  Position askedAt_;
  std::unique_ptr<WaySearch> search_;
  Showing showing_ = Showing::None;
  Position shownAt_;
  Action action_ = Action::Right;
  bool offersUndo_ = false;
  float shownFor_ = 0;

  float quiet_ = 0;  // seconds of play since the last progress
  Position lookedAt_;
  std::unordered_set<std::uint64_t> reached_;  // positions reached on this attempt
};
