#pragma once
// The celebration over the card that a finished level brings up. A first completion has the big
// one: a burst of sparks and a swelling ring from the card's middle, a rising chord, and a "+5"
// coin that flies to the coin balance shown in the corner, which then counts up to what was paid.
// A level finished again has a smaller burst and two notes; the end of the game (the last level),
// the big burst and the chord over its card, with no coin, as nothing is paid there. It fades out
// with the level-change card and takes no taps.
#include <glm/glm.hpp>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace platform

class CoinCounter;

class Celebration : public platform::Component {
 public:
  enum class Kind { None, First, Again, End };

  // When each part happens, seconds after the level is finished.
  static constexpr float kBurst = 0.2f;         // the sparks, the ring and the chord
  static constexpr float kBalanceShows = 0.3f;  // the balance, once the card hides the game's controls
  static constexpr float kCoinRise = 0.45f;     // the coin pops up under the card
  static constexpr float kCoinFlight = 0.6f;    // and flies to the balance,
  static constexpr float kCoinArrives = 1.05f;  // where the count starts (the finish has paid)
  static constexpr float kFadeOut = 1.2f;       // with the level-change card
  static constexpr float kOver = 1.6f;
  static constexpr float kEndDelay = 0.45f;  // all of it later over the end card
  static constexpr int kSmallBurst = 10;     // sparks of a level finished again

  // Scene values.
  platform::Ref<platform::CanvasGroup> group;                  // the whole of it
  std::vector<platform::Ref<platform::RectTransform>> sparks;  // at the burst's middle
  platform::Ref<platform::RectTransform> ring;
  platform::Ref<platform::RectTransform> coin;         // the "+5" coin
  platform::Ref<platform::Text> gain;                  // its "+5", gone as it reaches the balance
  platform::Ref<platform::GameObject> balance;         // the pill that shows the coins
  platform::Ref<platform::CanvasGroup> balanceFade;    // on it
  platform::Ref<platform::RectTransform> balanceCoin;  // the coin on it, where the "+5" lands
  platform::Ref<CoinCounter> counter;                  // its number
  glm::vec2 burstAt{0, 0};      // from the middle of the screen, canvas units: the card's middle
  glm::vec2 endBurstAt{0, 0};   // and the end card's title
  glm::vec2 coinFrom{0, -430};  // under the card

  static inline platform::Ref<Celebration> celebration;
  static void ResetStatics() { celebration.reset(); }

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  // A level is finished: the celebration for it. `levelIndex` is the level finished; `opened`,
  // whether it is a shared level (nothing is paid for one). Reads the saved progress, so it is
  // called before the finish records any.
  void LevelDone(int levelIndex, bool opened);
  void Play(Kind kind);

  Kind playing() const { return kind_; }
  float playedFor() const { return time_; }

 private:
  void Hide();
  void Animate(float t);
  glm::vec2 CoinTarget() const;  // the balance's coin, in the coin's own canvas units
  Kind kind_ = Kind::None;
  float time_ = 0;
  bool coinLanded_ = false;
  std::vector<glm::vec2> directions_;
  std::vector<float> reaches_;
};
