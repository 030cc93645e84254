#pragma once
// The editor's live verdict: after every change of the draft the level is judged afresh, a slice
// of the work in each frame, and the line over the level says what is known: "solvable in N
// moves" with the ideas it needs, "no way to the finish", or what keeps it from being played.
// The play control is usable whenever the level can be played.
#include <memory>

#include "Scripts/LevelJudge.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

class LevelEditor;
namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

class EditorVerdict : public platform::Component {
 public:
  // A frame's share of the judging: with the rest of the editor's frame it stays well within a
  // frame of a phone's display.
  static constexpr double kSecondsPerFrame = 0.002;
  // The share in a frame where the level's pieces were built afresh (a large level's take some
  // of the frame).
  static constexpr double kSecondsPerBuildingFrame = 0.0005;

  std::unique_ptr<LevelJudge> judge;
  platform::Ref<LevelEditor> editor;
  platform::Ref<platform::Text> title, detail;
  platform::Ref<platform::Image> badge;  // tinted by the verdict
  platform::Ref<platform::Button> play;

  static inline platform::Ref<EditorVerdict> instance;
  static void ResetStatics() { instance.reset(); }

  void Awake() override { instance = this; }
  void Update() override;

  // The verdict on the draft as it stands now (Judging while the work goes on).
  const LevelVerdict& verdict() const;
  // The verdict on the draft as it stands is in: no judging left to do this frame.
  bool Idle() const { return done_ || !judge; }

 private:
  int judgedRevision_ = -1;
  bool done_ = false;
};
