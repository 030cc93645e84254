#pragma once
// Turns finger strokes into the direction word of the cube. A stroke is read in screen terms and
// mapped to a grid direction by the axis the camera looks along.
#include <string_view>

#include <glm/glm.hpp>

#include "platform/objects/Component.h"

class SwipeDetection : public platform::Component {
 public:
  glm::vec2 fingerDownPos{0, 0};  // latest finger position
  glm::vec2 fingerUpPos{0, 0};    // where the touch began, or where the last stroke ended
  float SWIPE_THRESHOLD = 20;     // pixels a stroke must exceed

  static inline bool xOrientation = true;  // the camera looks along +z (x pair) rather than +x
  static inline bool stop = false;         // strokes ignored while the camera blends
  static inline bool forklift = false;     // strokes ignored while a forklift lifts
  static inline bool paused = false;       // strokes ignored while the pause menu is shown
  // Counts the strokes read: a finger's first word, and each change of word it makes after. A
  // word the finger keeps making as it goes on is the same stroke.
  static inline int strokes = 0;

  static void ResetStatics() {
    xOrientation = true;
    stop = false;
    forklift = false;
    paused = false;
    strokes = 0;
  }

  void Start() override;
  void Update() override;

  void DetectSwipe();
  // The other way round: the screen direction (x right, y up) of a stroke that sets the
  // direction word `word` ("right", "left", "forward", "back"), or (0, 0) for any other word.
  static glm::ivec2 StrokeFor(std::string_view word, bool xOrientation);
  // Sets the direction word, counting a new stroke.
  void SetWord(const char* word);
  float VerticalMoveValue() const;
  float HorizontalMoveValue() const;

 private:
  bool newFinger_ = true;  // no word read since the finger went down
};
