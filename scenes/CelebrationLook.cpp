/*
 * Builds the overlay that celebrates a solved level as one tree under the canvas: a burst of
 * sparks with a ring, a coin with its gain, and the balance that coin flies to. Everything is only
 * created and placed here. The pieces are handed over through the fields of the Celebration
 * component on the root, which has them all by the time it is returned.
 */
#include "scenes/CelebrationLook.h"

#include <string>

#include "Scripts/Celebration.h"
#include "Scripts/CoinCounter.h"
#include "Scripts/SafeArea.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/CoinPill.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace {

constexpr int kSparks = 16;
const Color kSparkColours[] = {{1.0f, 0.82f, 0.26f, 1},
                               {1, 1, 1, 1},
                               {1.0f, 0.52f, 0.46f, 1},
                               {0.46f, 0.90f, 0.70f, 1},
                               {0.52f, 0.76f, 1, 1}};

// A picture of the overlay that takes no taps itself.
Image* Picture(GameObject* object, Color colour, const std::string& sprite) {
  Image* image = kit::AddImage(object, colour, sprite);
  image->raycastTarget = false;
  return image;
}

}  // namespace

Celebration* BuildCelebration(GameObject* canvas) {
  GameObject* root = kit::MakeFill(canvas, "Celebration");
  auto* celebration = root->AddComponent<Celebration>();
  auto* group = root->AddComponent<CanvasGroup>();
  group->alpha = 0;
  // Needed for the balance pill above all, since its background image is left able to take taps.
  group->blocksRaycasts = false;  // the end card's controls lie under it
  celebration->group = group;

  GameObject* ring = kit::MakeRect(root, "Ring", {0.5f, 0.5f}, {0, 0}, {150, 150});
  // White with alpha 0, so the ring stays unseen even once the root's group is shown.
  Picture(ring, Color{1, 1, 1, 0}, "circle");
  celebration->ring = ring->GetComponent<RectTransform>();
  for (int i = 0; i < kSparks; ++i) {
    // Size repeats every 3 sparks, colour every 5 and shape every 2, so the same combination would
    // return only after 30, more than the 16 made. Spark 0 is a large star, spark 1 a small
    // circle.
    const float size = i % 3 == 0 ? 120.0f : 84.0f;
    GameObject* spark = kit::MakeRect(root, "Spark" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {size, size});
    Picture(spark, kSparkColours[i % 5], i % 2 ? "circle" : "star");
    celebration->sparks.emplace_back(spark->GetComponent<RectTransform>());
  }

  // Where the coins are shown while the card is up: the top left corner, level with the number.
  GameObject* frame = kit::MakeFill(root, "CelebrationFrame");
  frame->AddComponent<SafeArea>();
  // The pill is placed by its right end: 320 from the left edge less its width of 290 puts its
  // left end at 30 to begin with.
  const CoinPill pill = MakeCoinPill(frame, "CoinBalance", {0, 1}, {320, -170}, "celebrationBalance");
  celebration->balance = pill.pill;
  // A group of its own, so that the balance can fade apart from the burst under the same root.
  celebration->balanceFade = pill.pill->AddComponent<CanvasGroup>();
  celebration->balanceFade->alpha = 0;
  celebration->balanceCoin = pill.coin->GetComponent<RectTransform>();
  celebration->counter = pill.amount->gameObject()->GetComponent<CoinCounter>();

  // The coin paid, "+5" under it (it trails the coin up to the balance, clear of its number).
  GameObject* coin = kit::MakeRect(root, "FlyingCoin", {0.5f, 0.5f}, celebration->coinFrom, {130, 130});
  Picture(coin, kCoinColor, "coin");
  Text* gain =
      kit::AddText(kit::MakeRect(coin, "CoinGain", {0.5f, 0}, {0, -80}, {180, 110}), "+5", 84, kCoinColor);
  celebration->gain = gain;
  celebration->coin = coin->GetComponent<RectTransform>();

  celebration->burstAt = {0, 0};       // the level-change card's middle
  celebration->endBurstAt = {0, 300};  // the end card's title
  return celebration;
}
