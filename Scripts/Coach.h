#pragma once
// The first-time hints of the game scene. One short line at a time names a control or a piece,
// says what it does and points at it: on the first level a finger draws a stroke over the cube
// until the first roll; on the first level that needs the view switch, the return to the nearest
// depth, the axis change, a hollow block, a rotator from the panel, a pick-up or a forklift, the
// line for it shows until the player has used it. Used ideas are saved ("taught"), so each hint
// shows once per player; the pause menu can forget them. A tap on a greyed control shows, for a
// moment, why it is greyed.
//
// Only ever reads the game: its pictures catch no taps, it reads touches without taking them, and
// it is hidden while the pause menu, an advert, the level change or the scene's opening and
// closing cover the game.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>

#include "Scripts/CoachLessons.h"
#include "platform/objects/Component.h"
#include "platform/objects/KeptComponent.h"
#include "platform/objects/Ref.h"
#include "platform/services/Input.h"

namespace platform {
class Button;
class CameraRig;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace platform

class ColDetector;
struct HintAim;

class Coach : public platform::Component {
 public:
  static constexpr int kLevelCount = 30;
  static constexpr const char* kSavedKey = "taught";
  static constexpr float kReasonSeconds = 2.5f;

  // Scene values.
  std::array<unsigned, kLevelCount> lessons{};  // by level index, the LessonBit sets it needs
  platform::Ref<platform::GameObject> hint;     // the interface object "Coach": shown or hidden
  platform::Ref<platform::RectTransform> bubble;
  platform::Ref<platform::Text> line;
  platform::Ref<platform::RectTransform> pointerDown, pointerUp;  // the tip touches the target
  platform::Ref<platform::RectTransform> finger, trail;           // the stroke over the cube
  platform::Ref<platform::Button> axisKey, viewKey, rotatorKey, forkliftKey;
  platform::Ref<platform::GameObject> rotatorName, forkliftName;  // under the gadget keys
  // What covers the game: the hint hides under each.
  platform::Ref<platform::GameObject> pauseMenu, gameEnd, cover;
  platform::Ref<platform::CanvasGroup> levelChange, controls;

  static inline platform::Ref<Coach> coach;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The pause menu's "show the hints again": every idea counts as new once more, and the level
  // being played starts over with the stroke.
  void ShowAgain();

  // What the line shows now: a lesson's hint, a greyed control's reason, or nothing.
  std::optional<Lesson> shownLesson() const { return shownLesson_; }
  const std::string& shownReason() const { return shownReason_; }
  unsigned taught() const { return taught_; }

  // The line for each lesson, and why a greyed control refuses a tap now (empty when it would not
  // refuse, or only for the moment of a camera blend).
  static std::string LessonLine(Lesson lesson);
  std::string ReasonFor(const platform::Button& key) const;

 private:
  // Which of the player's doings this frame have used an idea of the level being played.
  void Follow(ColDetector& level);
  void Learn(unsigned lessons);
  void ReadTaps();
  // Whether anything covers the game so that the hint must not show.
  bool Covered() const;
  std::optional<Lesson> NextLesson(ColDetector& level) const;
  // Where the lesson points, in screen pixels; nothing when its target is not there.
  std::optional<platform::PixelRect> TargetOf(Lesson lesson, ColDetector& level) const;
  void Present(const std::string& text, const HintAim& aim);
  // The level's pieces as the camera shows them, as one box.
  std::optional<platform::PixelRect> LevelOnScreen(const ColDetector& level) const;
  void DrawStroke(glm::vec2 cube);
  void Hide();
  unsigned Needed(int levelIndex) const;
  // Pixels per canvas unit of the hint's screen canvas.
  float UnitPixels() const;

  unsigned taught_ = 0;
  std::string saved_;  // the saved value as read, for the words of a later version
  bool askedAgain_ = false;

  int seenIndex_ = -1;
  int seenLoads_ = -1;
  int lastAxis_ = 0;
  int lastRotators_ = 0, lastForklifts_ = 0;
  bool wasFlat_ = false;
  glm::vec3 flatFrom_{0};  // the cube's cell on entering the flat view
  bool depthShown_ = false;

  std::map<int, platform::Ref<platform::Button>> tapsOnGreyed_;  // by finger
  std::string reason_;
  platform::Ref<platform::Button> reasonKey_;
  float reasonLeft_ = 0;
  float strokeTime_ = 0;
  float tipTime_ = 0;

  std::optional<Lesson> shownLesson_;
  std::string shownReason_;

  // Looked up every frame while a hint shows; kept.
  mutable const platform::GameObject* canvasOf_ = nullptr;
  mutable std::uint64_t canvasShape_ = ~std::uint64_t(0);
  mutable const platform::Canvas* canvas_ = nullptr;
  mutable platform::KeptComponent<platform::CameraRig> rig_;
  platform::KeptComponent<platform::Image> fingerPicture_, trailPicture_;
};
