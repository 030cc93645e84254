#include "Scripts/Celebration.h"

#include <algorithm>
#include <cmath>

#include "Scripts/CoinCounter.h"
#include "Scripts/SoundEffects.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

constexpr int kLastLevel = 29;
constexpr float kTau = 6.2831853f;

float Progress(float t, float from, float length) { return std::clamp((t - from) / length, 0.0f, 1.0f); }
float EaseOut(float x) { return 1 - (1 - x) * (1 - x); }

void SetAlpha(RectTransform& rect, float alpha) {
  if (Image* image = rect.gameObject()->GetComponent<Image>()) image->color.a = alpha;
}

}  // namespace

void Celebration::Awake() { celebration = this; }

void Celebration::OnDestroy() {
  if (celebration == this) celebration.reset();
}

void Celebration::Start() {
  // The sparks fly out evenly round the middle, each a little further or nearer than the next.
  for (std::size_t i = 0; i < sparks.size(); ++i) {
    const float angle = kTau * (float(i) + 0.5f) / float(sparks.size());
    directions_.push_back({std::cos(angle), std::sin(angle)});
    reaches_.push_back(i % 2 ? 0.78f : 1.0f);
  }
  Hide();
}

void Celebration::Hide() {
  kind_ = Kind::None;
  if (group) group->alpha = 0;
  gameObject()->SetActive(true);
  for (auto& spark : sparks)
    if (spark) spark->gameObject()->SetActive(false);
  if (ring) ring->gameObject()->SetActive(false);
  if (coin) coin->gameObject()->SetActive(false);
  if (balance) balance->SetActive(false);
}

void Celebration::LevelDone(int levelIndex, bool opened) {
  SettingsStore& store = Engine::Current().store();
  if (opened)
    Play(Kind::Again);
  else if (levelIndex >= kLastLevel)
    Play(Kind::End);
  else
    Play(store.GetInt("currentLevel") < levelIndex + 1 ? Kind::First : Kind::Again);
}

void Celebration::Play(Kind kind) {
  Hide();
  if (kind == Kind::None) return;
  kind_ = kind;
  time_ = 0;
  coinLanded_ = false;
  const std::size_t shown =
      kind == Kind::Again ? std::min<std::size_t>(kSmallBurst, sparks.size()) : sparks.size();
  for (std::size_t i = 0; i < sparks.size(); ++i)
    if (sparks[i]) sparks[i]->gameObject()->SetActive(i < shown);
  if (ring) ring->gameObject()->SetActive(true);
  if (kind == Kind::First) {
    if (coin) coin->gameObject()->SetActive(true);
    if (balance) balance->SetActive(true);
    // The balance before the finish pays: the count to what is paid starts as the coin lands.
    if (counter) counter->Set(Engine::Current().store().GetInt("balance"));
  }
  sounds::Play(kind == Kind::Again ? sounds::kDone : sounds::kWin);
  Animate(0);
}

glm::vec2 Celebration::CoinTarget() const {
  // The balance's coin and the flying one's parent, as laid out now: the flight ends there
  // whatever the screen's shape.
  if (!coin || !balanceCoin || !coin->gameObject()->parent()) return coinFrom;
  const RectTransform* parent = coin->gameObject()->parent()->GetComponent<RectTransform>();
  const Canvas* canvas = Canvas::RootOf(*coin->gameObject());
  if (!parent || !canvas) return coinFrom;
  const InputState& input = Engine::Current().input();
  const float scale = canvas->ScaleFactor(input.screenWidth, input.screenHeight);
  const PixelRect to = balanceCoin->screenRect(), from = parent->screenRect();
  const glm::vec2 target(to.x + to.width / 2, to.y + to.height / 2);
  const glm::vec2 middle(from.x + from.width / 2, from.y + from.height / 2);
  return (target - middle) / scale;
}

void Celebration::Update() {
  if (kind_ == Kind::None) return;
  time_ += Time::deltaTime();
  Animate(time_);
}

void Celebration::Animate(float t) {
  // The end card comes up more slowly than the level-change card: the burst waits for it.
  if (kind_ == Kind::End) t -= kEndDelay;
  if (group) group->alpha = Progress(t, 0, 0.15f) * (1 - Progress(t, kFadeOut, kOver - kFadeOut));
  if (t < 0) return;

  const glm::vec2 centre = kind_ == Kind::End ? endBurstAt : burstAt;
  const float big = kind_ == Kind::Again ? 0.7f : 1.0f;
  const float out = EaseOut(Progress(t, kBurst, 0.7f));
  const float fade = 1 - Progress(t, kBurst + 0.35f, 0.45f);
  for (std::size_t i = 0; i < sparks.size(); ++i) {
    RectTransform* spark = sparks[i].get();
    if (!spark || !spark->gameObject()->activeSelf()) continue;
    spark->anchoredPosition = centre + directions_[i] * (560.0f * big * reaches_[i] * out);
    // Small as they leave the middle, full size on their way, smaller again as they fade.
    spark->gameObject()->transform().SetLocalScale(
        glm::vec3(t < kBurst ? 0.0f : 0.35f + 0.65f * std::sin(out * 3.1415927f)));
    SetAlpha(*spark, fade);
  }
  if (ring) {
    ring->anchoredPosition = centre;
    const float size = (150 + 950 * out) * big;
    ring->sizeDelta = {size, size};
    SetAlpha(*ring, t < kBurst ? 0 : 0.3f * (1 - Progress(t, kBurst, 0.55f)));
  }

  if (kind_ == Kind::First && coin) {
    // Up under the card with a little swell, then along an arc to the balance, shrinking.
    const float pop = EaseOut(Progress(t, kCoinRise, 0.15f));
    const float flight = Progress(t, kCoinFlight, kCoinArrives - kCoinFlight);
    const float along = flight * flight * (3 - 2 * flight);
    const glm::vec2 target = CoinTarget();
    const glm::vec2 straight = coinFrom + (target - coinFrom) * along;
    coin->anchoredPosition = straight + glm::vec2(0, 260 * std::sin(along * 3.1415927f));
    coin->gameObject()->transform().SetLocalScale(glm::vec3(pop * (1 - 0.45f * along)));
    coin->gameObject()->SetActive(t < kCoinArrives);
    // The "+5" is gone as the coin lands.
    if (gain) gain->color.a = 1 - Progress(t, kCoinArrives - 0.2f, 0.15f);
    // The pill lies where the game's top controls are: it comes up once the card hides them.
    if (balanceFade) balanceFade->alpha = Progress(t, kBalanceShows, 0.15f);
    // The balance takes the coin with a little jump.
    if (balance) {
      const float jump = Progress(t, kCoinArrives, 0.3f);
      balance->transform().SetLocalScale(glm::vec3(1 + 0.18f * std::sin(jump * 3.1415927f)));
    }
    if (!coinLanded_ && t >= kCoinArrives) {
      coinLanded_ = true;
      if (counter) counter->Show(Engine::Current().store().GetInt("balance"));
    }
  }
  if (t >= kOver) Hide();
}
