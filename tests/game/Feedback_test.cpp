// What the player hears and sees answer every action: the sound of each event (and none with the
// sound switched off, or under an advert), the bump and nudge of a refused stroke that leave the
// cube's own transform alone, and the celebration of a finished level.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Scripts/Celebration.h"
#include "Scripts/CoinCounter.h"
#include "Scripts/CubeNudge.h"
#include "Scripts/InterstitialAds.h"
#include "Scripts/Skins.h"
#include "Scripts/SoundEffects.h"
#include "platform/media/Advertising.h"
#include "platform/media/LocalAdService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/FlowHarness.h"
#include "tests/game/GameHarness.h"

using namespace platform;

namespace {

int Count(const std::vector<std::string>& sounds, const std::string& clip) {
  return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
}

// A lane to the finish with a wall too high to climb at its start's left, a rotator on the way
// and a floating rotator further on.
const char* kLane =
    "SpawnPoint 0 0 0\nBlock -1 1 0\nBlock -1 2 0\nBlock 1 0 0\nRotator 2 0 0\nBlock 3 0 0\nBlock 4 0 0\n"
    "RotatorCollectible 4 1 0\nFinish 5 0 0\n";

struct SoundCase {
  const char* event;
  const char* clip;
  int levelIndex;  // the panel's controls come with the levels
  std::function<void(GameHarness&)> act;
};

}  // namespace

TEST(Sounds, EachPlaysAtItsEventAndNoneWhenTheSoundIsSwitchedOff) {
  const SoundCase cases[] = {
      {"a roll's end", sounds::kRoll, 0, [](GameHarness& g) { g.Swipe("right"), g.SettleMove(); }},
      {"a rotator turning the cube's neighbours", sounds::kRotate, 0,
       [](GameHarness& g) {
         for (int i = 0; i < 2; ++i) g.Swipe("right"), g.SettleMove();
       }},
      {"a rotator taken", sounds::kCollect, 0,
       [](GameHarness& g) {
         for (int i = 0; i < 4; ++i) g.Swipe("right"), g.SettleMove();
       }},
      {"a rotator placed", sounds::kFlash, 11, [](GameHarness& g) { g.Click("button3"); }},
      {"a lift", sounds::kLift, 21, [](GameHarness& g) { g.Click("button4"), g.Wait(1); }},
      {"a stroke into a wall", sounds::kBump, 0, [](GameHarness& g) { g.Swipe("left"), g.Step(3); }},
      {"a control pressed", sounds::kClick, 0, [](GameHarness& g) { g.Click("button1"); }},
      {"a level finished for the first time", sounds::kWin, 0,
       [](GameHarness& g) {
         for (int i = 0; i < 5; ++i) g.Swipe("right"), g.SettleMove();
       }},
      {"the coins it pays counted in", sounds::kCoin, 0,
       [](GameHarness& g) {
         for (int i = 0; i < 5; ++i) g.Swipe("right"), g.SettleMove();
         g.Wait(1.2);
       }},
      {"a level finished again", sounds::kDone, 0,
       [](GameHarness& g) {
         g.engine().store().SetInt("currentLevel", 3);
         for (int i = 0; i < 5; ++i) g.Swipe("right"), g.SettleMove();
       }},
  };
  for (const SoundCase& c : cases)
    for (bool on : {true, false}) {
      SCOPED_TRACE(std::string(c.event) + (on ? "" : ", sound off"));
      GameHarness game({{c.levelIndex, kLane}}, c.levelIndex);
      game.Open();
      CubeMovement::sfxOn = on;
      game.sounds.clear();
      c.act(game);
      if (on)
        EXPECT_GE(Count(game.sounds, c.clip), 1) << c.clip;
      else
        EXPECT_TRUE(game.sounds.empty()) << game.sounds.front();
    }
}

TEST(Sounds, NothingOfTheGamePlaysUnderAnAdvert) {
  GameHarness game({{0, kLane}});
  game.Open();
  Advertisement::Initialize("1234567", true, nullptr);
  game.Wait(LocalAdService::kInitSeconds);
  // The game scene's interstitial asked for now rather than two minutes in: its load has all but
  // ended when the stroke comes.
  game.Find("Adverts")->GetComponent<InterstitialAds>()->DisplayAds();
  game.Wait(LocalAdService::kLoadSeconds - 0.15);
  ASSERT_FALSE(game.engine().System<LocalAdService>().IsShowing());
  game.Stroke(100, 0);
  game.Lift();  // a roll under way as the advert comes up
  ASSERT_TRUE(CubeMovement::isMoving);
  game.sounds.clear();
  while (!game.engine().System<LocalAdService>().IsShowing()) game.Step();
  game.SettleMove();
  EXPECT_EQ(Count(game.sounds, sounds::kRoll), 0);
  ASSERT_TRUE(game.Click("AdSkip"));  // the advert's own control: no click either
  EXPECT_TRUE(game.sounds.empty());
  game.Swipe("right");  // the game has its sound back
  game.SettleMove();
  EXPECT_EQ(Count(game.sounds, sounds::kRoll), 1);
}

TEST(Sounds, EveryControlOfEveryScreenClicksWhenPressedAndAnUnusableOneDoesNot) {
  std::vector<std::string> played;
  EngineConfig config;
  config.playSound = [&](const std::string& clip) { played.push_back(clip); };
  FlowHarness app(1.0f / 60, config);
  app.Open();
  app.Wait(1);
  played.clear();
  ASSERT_FALSE(app.Click("leftArr"));  // no level below the first
  EXPECT_TRUE(played.empty());
  for (auto [control, scene] : {std::pair{"OpenShop", "Shop"}, std::pair{"OpenSkins", "Skins"},
                                std::pair{"StartPlaying", "MMenu"}, std::pair{"playBtn", "SampleScene"}}) {
    SCOPED_TRACE(control);
    played.clear();
    ASSERT_TRUE(app.ClickInto(control, scene));
    EXPECT_EQ(Count(played, sounds::kClick), 1);
    app.Wait(1);
  }
  app.Wait(3);
  played.clear();
  ASSERT_TRUE(app.Click("button2"));
  EXPECT_EQ(Count(played, sounds::kClick), 1);
}

// --- the refused stroke ------------------------------------------------------------------------

TEST(RefusedStroke, BumpsAndNudgesTheDrawnCubeWhileTheCubeItselfStaysPut) {
  GameHarness game({{0, kLane}});
  game.Open();
  const Transform& cube = game.level().Player->transform();
  const GameObject& body = *game.level().Player->GetComponent<Skins>()->worn;
  const CubeNudge& nudge = *game.level().Player->GetComponent<CubeNudge>();
  const glm::vec3 at = cube.localPosition(), scale = cube.localScale();
  const glm::quat turn = cube.localRotation();
  const glm::vec3 rest = body.transform().localPosition();
  game.sounds.clear();

  game.Stroke(-100, 0);  // left, into the wall at (-1, 1, 0)
  float furthest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    game.Step();
    EXPECT_EQ(cube.localPosition(), at);
    EXPECT_EQ(cube.localRotation(), turn);
    EXPECT_EQ(cube.localScale(), scale);
    const glm::vec3 moved = body.transform().position() - cube.position();
    EXPECT_LE(moved.x, 1e-6f) << "towards the wall, nowhere else";
    EXPECT_NEAR(moved.y, 0, 1e-6f);
    EXPECT_NEAR(moved.z, 0, 1e-6f);
    furthest = std::max(furthest, -moved.x);
  }
  EXPECT_NEAR(furthest, CubeNudge::kDistance, 0.01f);
  EXPECT_EQ(body.transform().localPosition(), rest);
  // The finger keeps pushing the same way: one stroke, one bump.
  game.FrameWithTouches({{0, {340, 1170}, TouchPhase::Moved}});
  game.Step(30);
  game.Lift();
  EXPECT_EQ(nudge.bumps(), 1);
  EXPECT_EQ(Count(game.sounds, sounds::kBump), 1);
}

TEST(RefusedStroke, AStrokeTheCubeTakesIsNeverBumped) {
  GameHarness game({{0, kLane}});
  game.Open();
  const CubeNudge& nudge = *game.level().Player->GetComponent<CubeNudge>();
  // A stroke held across the roll's end and onto the next: the move flags a roll's end clears
  // read as no way at all until the next scan.
  game.Stroke(100, 0);
  for (int i = 0; i < 200 && (game.PlayerPosition().x < 1.9f || CubeMovement::isMoving); ++i) game.Step();
  ASSERT_NEAR(game.PlayerPosition().x, 2, 1e-3f);  // on the rotator, which stops it
  game.Lift();
  game.SettleMove();
  // Strokes landing as each roll ends, one after the other.
  for (int i = 0; i < 2; ++i) {
    game.Stroke(100, 0);
    while (CubeMovement::isMoving) game.Step();
    game.Lift();
  }
  game.SettleMove();
  EXPECT_EQ(nudge.bumps(), 0);
  EXPECT_EQ(Count(game.sounds, sounds::kBump), 0);
}

// --- the celebration ---------------------------------------------------------------------------

namespace {

void FinishTheLane(GameHarness& game) {
  for (int i = 0; i < 5; ++i) game.Swipe("right"), game.SettleMove();
}

}  // namespace

TEST(Celebration, AFirstCompletionFliesItsCoinToTheBalanceWhichCountsUpToWhatWasPaid) {
  GameHarness game({{0, kLane}});
  game.engine().store().SetInt("balance", 40);
  game.Open();
  Celebration& celebration = *Celebration::celebration;
  FinishTheLane(game);
  ASSERT_EQ(celebration.playing(), Celebration::Kind::First);
  const RectTransform& coin = *celebration.coin;
  const RectTransform& target = *celebration.balanceCoin;
  ASSERT_TRUE(celebration.balance->activeInHierarchy());
  EXPECT_EQ(game.Find("celebrationBalance")->GetComponent<Text>()->text, "40");
  auto centre = [](const RectTransform& r) {
    const PixelRect p = r.screenRect();
    return glm::vec2(p.x + p.width / 2, p.y + p.height / 2);
  };
  // The pill lies over the game's top controls (undo, hint): it shows no more than the
  // level-change card that hides them.
  const GameObject& card = *game.Find("transition");
  while (celebration.playedFor() < Celebration::kCoinFlight + 0.05f) {
    game.Step();
    EXPECT_LE(CanvasGroup::EffectiveAlpha(*celebration.balance), CanvasGroup::EffectiveAlpha(card) + 1e-3f)
        << celebration.playedFor();
  }
  EXPECT_NEAR(CanvasGroup::EffectiveAlpha(*celebration.balance), 1, 1e-3f);
  // The coin gets nearer to the balance's coin as it flies, and lands on it; its "+5" is never
  // drawn over the balance's number.
  const RectTransform& number = *game.Find("celebrationBalance")->GetComponent<RectTransform>();
  auto overlap = [](const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  float last = glm::distance(centre(coin), centre(target));
  while (celebration.playedFor() < Celebration::kCoinArrives - 0.02f) {
    game.Step();
    const float now = glm::distance(centre(coin), centre(target));
    EXPECT_LE(now, last + 1e-3f);
    last = now;
    if (celebration.gain->color.a > 0.05f) {
      EXPECT_FALSE(overlap(celebration.gain->gameObject()->GetComponent<RectTransform>()->screenRect(),
                           number.screenRect()))
          << celebration.playedFor();
    }
  }
  EXPECT_LT(last, 40);
  EXPECT_EQ(game.Find("celebrationBalance")->GetComponent<Text>()->text, "40");
  game.Wait(0.1);
  EXPECT_FALSE(coin.gameObject()->activeSelf());
  EXPECT_TRUE(celebration.counter->counting());
  game.Wait(CoinCounter::kSeconds);
  EXPECT_EQ(game.Find("celebrationBalance")->GetComponent<Text>()->text, "45");
  EXPECT_EQ(Count(game.sounds, sounds::kWin), 1);
  EXPECT_EQ(Count(game.sounds, sounds::kCoin), 1);
  // Gone with the card; the next level is on.
  game.Wait(1);
  EXPECT_EQ(celebration.playing(), Celebration::Kind::None);
  EXPECT_EQ(game.level().levelIndex, 1);
}

TEST(Celebration, ALaterCompletionIsSmallerWithNoCoinAndTheLastLevelsTakesNoTapFromItsCard) {
  {
    GameHarness game({{0, kLane}});
    game.engine().store().SetInt("currentLevel", 4);
    game.Open();
    FinishTheLane(game);
    const Celebration& celebration = *Celebration::celebration;
    ASSERT_EQ(celebration.playing(), Celebration::Kind::Again);
    int sparks = 0;
    for (const auto& spark : celebration.sparks) sparks += spark->gameObject()->activeSelf();
    EXPECT_EQ(sparks, Celebration::kSmallBurst);
    EXPECT_LT(sparks, static_cast<int>(celebration.sparks.size()));
    EXPECT_FALSE(celebration.coin->gameObject()->activeSelf());
    EXPECT_FALSE(celebration.balance->activeSelf());
    game.Wait(1.5);
    EXPECT_EQ(Count(game.sounds, sounds::kDone), 1);
    EXPECT_EQ(Count(game.sounds, sounds::kWin) + Count(game.sounds, sounds::kCoin), 0);
  }
  {
    GameHarness game({{29, kLane}}, 29);
    game.Open();
    FinishTheLane(game);
    ASSERT_EQ(Celebration::celebration->playing(), Celebration::Kind::End);
    EXPECT_FALSE(Celebration::celebration->coin->gameObject()->activeSelf());
    game.Wait(0.9);  // the end card is up, the burst over it
    EXPECT_TRUE(game.QueueClick("LeaveToMainMenu"));
  }
}
