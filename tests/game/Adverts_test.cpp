// The game's advert components: starting the service, the interstitial's timer, and (with the
// local service) what the player sees and may touch while an advert is up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/AdsManager.h"
#include "Scripts/InterstitialAds.h"
#include "Scripts/RewardedAds.h"
#include "platform/media/LocalAdService.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopAdverts.h"
#include "tests/game/GameHarness.h"

using namespace platform;

namespace {

// An advertising service that only writes down what it was asked, and when.
struct RecordingAds : AdService {
  struct Request {
    std::string what;  // "load" or "show"
    std::string unit;
    double at;
  };
  std::vector<Request> requests;
  void Initialize(const std::string&, bool, InitializationListener*) override {}
  void Load(const std::string& unit, LoadListener*) override {
    requests.push_back({"load", unit, Engine::Current().time().time});
  }
  void Show(const std::string& unit, ShowListener*) override {
    requests.push_back({"show", unit, Engine::Current().time().time});
  }
  bool isInitialized() const override { return true; }
};

struct Adverts : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  float dt = 0.25f;

  void SetUp() override {
    RewardedAds::ResetStatics();
    engine->scenes().Register("MMenu", [](Scene&) {});
    engine->scenes().Register("SampleScene", [](Scene&) {});
    ASSERT_TRUE(engine->OpenScene("MMenu"));
  }
  void TearDown() override { RewardedAds::ResetStatics(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(dt);
  }
  void Wait(double seconds) {
    const double end = engine->time().time + seconds;
    while (engine->time().time + 1e-9 < end) Step();
  }
  std::vector<std::string> Log() { return engine->log().TakeNew(); }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  static int CountOf(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
};

}  // namespace

// --- starting the service -------------------------------------------------------------------------

TEST_F(Adverts, TheGameIdentifierIsASevenDigitNumberAndTestModeIsOn) {
  AdsManager manager;
  ASSERT_EQ(manager.gameId.size(), 7u);
  for (char c : manager.gameId) EXPECT_TRUE(c >= '0' && c <= '9') << manager.gameId;
  EXPECT_TRUE(manager.testMode);
}

TEST_F(Adverts, TheServiceReadyLogsInitializedAndSetsTheLatch) {
  engine->CreateObject("Ads")->AddComponent<AdsManager>();
  EXPECT_FALSE(RewardedAds::isInitialized);
  Wait(1);
  EXPECT_TRUE(RewardedAds::isInitialized);
  EXPECT_EQ(CountOf(Log(), "INITIALIZED"), 1);

  // Back in the menu: asked again, the service neither starts over nor says so twice, and the
  // latch stays set.
  engine->LoadScene("SampleScene");
  Step();
  engine->LoadScene("MMenu");
  Step();
  engine->CreateObject("Ads")->AddComponent<AdsManager>();
  Wait(2);
  EXPECT_TRUE(RewardedAds::isInitialized);
  EXPECT_EQ(CountOf(Log(), "INITIALIZED"), 0);
}

TEST_F(Adverts, PlayPressedBeforeTheServiceIsReadyStillSetsTheLatchOnTheNextMenuVisit) {
  engine->CreateObject("Ads")->AddComponent<AdsManager>();
  engine->LoadScene("SampleScene");  // gone before the service's half second is up
  Wait(3);
  EXPECT_FALSE(RewardedAds::isInitialized);
  engine->LoadScene("MMenu");
  Step();
  engine->CreateObject("Ads")->AddComponent<AdsManager>();
  Wait(1);
  EXPECT_TRUE(RewardedAds::isInitialized);
  EXPECT_EQ(CountOf(Log(), "INITIALIZED"), 1);
}

TEST_F(Adverts, AFailedStartLogsItsLineAndNothingElseHappens) {
  engine->System<LocalAdService>().SetFailures({.init = true});
  engine->CreateObject("Ads")->AddComponent<AdsManager>();
  Wait(3);
  const std::vector<std::string> log = Log();
  EXPECT_EQ(CountOf(log, "INITIALIZATION FAILED!"), 1);
  EXPECT_FALSE(Has(log, "INITIALIZED"));
  EXPECT_FALSE(RewardedAds::isInitialized);
}

// --- the interstitial ------------------------------------------------------------------------------

TEST_F(Adverts, TheInterstitialIsAskedForAt120SecondsThenEvery90AsALoadAndAShowAtOnce) {
  RecordingAds& ads = engine->System<RecordingAds>();
  dt = 0.5f;
  engine->CreateObject("Adverts")->AddComponent<InterstitialAds>();
  Step();
  const double start = engine->time().time;
  Wait(300.2);
  const double due[] = {120, 210, 300};
  ASSERT_EQ(ads.requests.size(), 6u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(due[i]);
    const auto& load = ads.requests[2 * i];
    const auto& show = ads.requests[2 * i + 1];
    EXPECT_EQ(load.what, "load");
    EXPECT_EQ(show.what, "show");
    EXPECT_EQ(load.unit, "Interstitial_Android");
    EXPECT_EQ(show.unit, "Interstitial_Android");
    EXPECT_EQ(show.at, load.at);  // the show does not wait for the load
    // In the first frame in which the time is up.
    EXPECT_GE(load.at - start, due[i] - 1e-6);
    EXPECT_LT(load.at - start, due[i] + dt);
  }
}

// --- in the game scene -----------------------------------------------------------------------------

TEST(AdvertInTheGame, TheInterstitialCoversTheGameAndStrokesUnderItRollNothing) {
  GameHarness game({{0, "SpawnPoint 0 0 0\nBlock 1 0 0\nBlock 2 0 0\nBlock 0 0 1\nFinish 3 0 0\n"}});
  Advertisement::Initialize("1234567", true, nullptr);  // what the menu did before play began
  game.Open();
  const glm::vec3 start = game.PlayerPosition();
  game.Wait(120 - 3.2 + 0.6);  // the request at 120 s, then the local advert's half-second load
  ASSERT_NE(game.Find("AdOverlay"), nullptr);
  auto& ads = game.engine().System<LocalAdService>();
  ASSERT_TRUE(ads.IsShowing());

  // A stroke that would roll the cube, and a tap where the pause button is.
  game.Swipe("right");
  game.Wait(1);
  EXPECT_EQ(game.PlayerPosition(), start);
  EXPECT_EQ(CubeMovement::swipe, "0");
  EXPECT_FALSE(game.Click("pauseButton"));

  // Skipped: the game has its screen back.
  ASSERT_TRUE(game.Click("AdSkip"));
  game.Step(2);
  ASSERT_FALSE(ads.IsShowing());
  game.Swipe("right");
  game.SettleMove();
  EXPECT_NE(game.PlayerPosition(), start);
}

// Nothing of the game shows through the advert, and its two controls stand away from the game's
// control panel and pause control, so that a finger on its way to one of them cannot end the
// advert by chance: on a short, the reference and a tall phone.
TEST(AdvertInTheGame, TheAdvertIsOpaqueAndItsControlsKeepClearOfTheGamesControls) {
  GameHarness game({}, 25);  // every control of the panel is shown from level 22 on
  Advertisement::Initialize("1234567", true, nullptr);
  game.Wait(120 + 0.6);
  ASSERT_NE(game.Find("AdOverlay"), nullptr);
  EXPECT_EQ(game.Find("AdBackdrop")->GetComponent<Image>()->color.a, 1.0f);
  platform::Engine& engine = game.engine();
  for (glm::ivec2 screen : {glm::ivec2{1080, 1920}, glm::ivec2{1080, 2340}, glm::ivec2{1080, 2520}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    engine.input().screenWidth = screen.x;
    engine.input().screenHeight = screen.y;
    engine.input().safeArea = {0, 0, float(screen.x), float(screen.y)};
    engine.System<UiSystem>().Layout(engine);
    auto rect = [&](const char* name) {
      return game.Find(name)->GetComponent<RectTransform>()->screenRect();
    };
    const PixelRect backdrop = rect("AdBackdrop");
    EXPECT_EQ(backdrop.width, float(screen.x));
    EXPECT_EQ(backdrop.height, float(screen.y));
    for (const char* advert : {"AdSkip", "AdClose"})
      for (const char* own : {"controls", "button1", "button2", "button3", "button4", "pauseButton"}) {
        ASSERT_TRUE(game.Find(own)->activeInHierarchy()) << own;
        const PixelRect a = rect(advert), b = rect(own);
        const bool apart =
            a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
        EXPECT_TRUE(apart) << advert << " lies over " << own;
      }
  }
}

// --- the rewarded advert in the shop ---------------------------------------------------------------

namespace {

// A shop screen with the advert control, on the local advertising service.
struct RewardedShop : Adverts {
  void SetUp() override {
    Adverts::SetUp();
    engine->scenes().Register("Shop", [](Scene& s) {
      GameObject* canvas = kit::MakeCanvas(s, "Canvas");
      AddRewardedAdControl(kit::MakeRect(canvas, "AdvertSlot", {0.5f, 0}, {0, 500}, {960, 170}));
    });
    engine->store().SetInt("balance", 25);
  }
  LocalAdService& service() { return engine->System<LocalAdService>(); }
  // The menu starts the service; then the shop opens.
  void ServiceReadyThenShop() {
    engine->CreateObject("Ads")->AddComponent<AdsManager>();
    Wait(1);
    ASSERT_TRUE(RewardedAds::isInitialized);
    OpenShop();
  }
  void OpenShop() {
    engine->LoadScene("Shop");
    Step(2);  // swapped in at the end of the first frame, started in the second
  }
  // A fresh program for the next case of a table.
  void Restart() {
    RewardedAds::ResetStatics();
    engine.reset();
    engine = std::make_unique<Engine>();
    SetUp();
  }
  Button* Control() {
    GameObject* o = engine->Find("_showAdButton");
    return o ? o->GetComponent<Button>() : nullptr;
  }
  RewardedAds* Rewarded() { return engine->Find("_showAdButton")->GetComponent<RewardedAds>(); }
  void Press(const char* name) {
    ASSERT_TRUE(engine->System<UiSystem>().QueueClick(engine->Find(name)).ok) << name;
    Step();
  }
  // Loaded, pressed, and the advert up.
  void Showing() {
    ServiceReadyThenShop();
    Wait(1);
    ASSERT_TRUE(Control()->IsUsable());
    Press("_showAdButton");
    Wait(0.5);
    ASSERT_TRUE(service().IsShowing());
  }
  int Balance() { return engine->store().GetInt("balance"); }
};

}  // namespace

TEST_F(RewardedShop, TheControlIsOffUntilTheAdvertLoadsThenOnWithOneHandler) {
  ServiceReadyThenShop();
  EXPECT_FALSE(Control()->interactable);
  std::vector<std::string> log = Log();
  EXPECT_TRUE(Has(log, "Loading Ad: Rewarded_Android"));
  Wait(1);
  log = Log();
  EXPECT_TRUE(Has(log, "Ad Loaded: Rewarded_Android"));
  EXPECT_TRUE(Control()->interactable);
  EXPECT_EQ(Control()->listenerCount(), 1u);
  EXPECT_EQ(Rewarded()->_adUnitId, "Rewarded_Android");
}

TEST_F(RewardedShop, AServiceReadyOnlyAfterTheShopStartedLeavesThisShopWithoutAnAdvert) {
  // The shop starts in the same frame as the menu asks for the service.
  engine->LoadScene("Shop");
  Step();
  engine->CreateObject("Ads")->AddComponent<AdsManager>();
  Step();
  Wait(3);
  EXPECT_TRUE(RewardedAds::isInitialized);
  EXPECT_FALSE(Has(Log(), "Loading Ad: Rewarded_Android"));
  EXPECT_FALSE(Control()->interactable);
  EXPECT_EQ(Control()->listenerCount(), 0u);
  // The next visit to the shop loads at once.
  engine->LoadScene("MMenu");
  Step();
  OpenShop();
  EXPECT_TRUE(Has(Log(), "Loading Ad: Rewarded_Android"));
  Wait(1);
  EXPECT_TRUE(Control()->IsUsable());
}

TEST_F(RewardedShop, WatchedToTheEndPaysTenOnceAndTheControlStaysOff) {
  Showing();
  EXPECT_FALSE(Control()->interactable);  // off from the press on
  Log();
  Wait(LocalAdService::kAdvertSeconds);
  Press("AdClose");
  Wait(2);
  EXPECT_EQ(Balance(), 35);
  const std::vector<std::string> log = Log();
  EXPECT_EQ(CountOf(log, "Rewarded Ad Completed"), 1);
  EXPECT_EQ(CountOf(log, "35"), 1);  // the new balance, logged by the balance change
  EXPECT_FALSE(Control()->interactable);
  EXPECT_EQ(Control()->listenerCount(), 1u);  // one load in a life, one handler
  Wait(10);
  EXPECT_EQ(Balance(), 35);
  EXPECT_FALSE(Has(Log(), "Loading Ad: Rewarded_Android"));  // nothing loads another advert
}

TEST_F(RewardedShop, OnlyAWatchedAdvertOfItsOwnUnitPays) {
  const struct {
    const char* name;
    std::function<void(RewardedShop&)> end;
  } cases[] = {
      {"skipped", [](RewardedShop& t) { t.Press("AdSkip"); }},
      {"taken down", [](RewardedShop& t) { t.engine->Destroy(t.engine->Find("AdOverlay")); }},
      {"another unit completed",
       [](RewardedShop& t) {
         RewardedAds::showOutcome.OnShowComplete("Interstitial_Android", ShowCompletionState::Completed);
         RewardedAds::showOutcome.OnShowComplete("rewarded_android", ShowCompletionState::Completed);
         t.Press("AdSkip");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Showing();
    c.end(*this);
    Wait(2);
    EXPECT_FALSE(service().IsShowing());
    EXPECT_EQ(Balance(), 25);
    EXPECT_FALSE(Has(Log(), "Rewarded Ad Completed"));
    EXPECT_FALSE(Control()->interactable);
  }
}

TEST_F(RewardedShop, FailuresLogTheirLineAndPayNothing) {
  const struct {
    AdFailures failures;
    bool press;
    std::string line;
  } cases[] = {
      {{.load = true}, false, "Error loading Ad Unit Rewarded_Android: NO_FILL - no advert to fill the unit"},
      {{.show = true},
       true,
       "Error showing Ad Unit Rewarded_Android: INTERNAL_ERROR - the advert could not be played (forced by "
       "DIMROLL_ADS_FAIL)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Restart();
    service().SetFailures(c.failures);
    ServiceReadyThenShop();
    Wait(1);
    if (c.press) Press("_showAdButton");
    Wait(1);
    const std::vector<std::string> log = Log();
    EXPECT_EQ(CountOf(log, c.line), 1);
    EXPECT_FALSE(service().IsShowing());
    EXPECT_FALSE(Control()->interactable);  // no retry: the control stays off
    Wait(5);
    EXPECT_EQ(Balance(), 25);
    EXPECT_EQ(CountOf(Log(), c.line), 0);
  }
}

TEST_F(RewardedShop, ALoadReportForAnotherUnitIsLoggedButEnablesNothing) {
  ServiceReadyThenShop();
  Rewarded()->OnUnitLoaded("Interstitial_Android");
  EXPECT_TRUE(Has(Log(), "Ad Loaded: Interstitial_Android"));
  EXPECT_FALSE(Control()->interactable);
  EXPECT_EQ(Control()->listenerCount(), 0u);
}

TEST_F(RewardedShop, RemovedItTakesItsHandlersOffTheControl) {
  RewardedAds::isInitialized = true;
  engine->CreateObject("Ads")->AddComponent<AdsManager>();
  Wait(1);
  GameObject* canvas = kit::MakeCanvas(*engine->activeScene(), "Canvas");
  Button* button = kit::MakeButton(canvas, "offer", {0.5f, 0.5f}, {0, 0}, {400, 100}, "Offer", nullptr);
  GameObject* holder = engine->CreateObject("Rewarded");
  holder->AddComponent<RewardedAds>()->_showAdButton = button;
  Wait(1);
  ASSERT_EQ(button->listenerCount(), 1u);
  engine->Destroy(holder);
  Step();
  EXPECT_EQ(button->listenerCount(), 0u);
}
