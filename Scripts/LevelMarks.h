#pragma once
// The mark beside the menu's level number: a tick on a level finished, a star on one finished in
// the fewest moves the solver knows, a ring on the next level to play; and under the number the
// level's best against its fewest, once it has a best.
#include <chrono>
#include <optional>
#include <vector>

#include "Scripts/PuzzleLevel.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Text;
class Image;
}  // namespace platform

class LevelMarks : public platform::Component {
 public:
  // Scene values.
  platform::Ref<platform::GameObject> levelMark;  // `levelMark`: the badge holding the mark
  platform::Ref<platform::Text> markGlyph;
  platform::Ref<platform::Image> markFace;
  platform::Ref<platform::Text> bestLine;  // `levelBest`
  std::vector<PuzzleLevel> levels;         // as the solver reads them, by level index

  static constexpr std::chrono::microseconds kSearchSlice{1500};

  enum class Mark { None, Next, Finished, Fewest };
  // The mark of a level, from what is saved and the level's fewest moves (-1 when unknown).
  static Mark MarkOf(int levelIndex, int currentLevel, std::optional<int> best, int fewest);

  // The first picture of the menu already bears the mark.
  void Start() override { Update(); }
  void Update() override;

 private:
  int shownFor_ = -1;
  std::optional<int> fewest_;
  // What the mark shows now; unset before its first picture.
  std::optional<Mark> shownMark_;
  std::optional<int> shownBest_;
  int shownFewest_ = -2;
};
