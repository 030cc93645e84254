// The local advertising service: its timings, the advert it puts up, how that advert ends, forced
// failures, and that every callback arrives at the start of a frame.
#include "platform/media/LocalAdService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/media/Advertising.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// Runs the local advertising service inside a real Engine at ten frames a second and checks what
// its listeners are told, in what order and when. AdRecorder turns each callback into a short text
// in the fixture's events list, together with the frame and the phase PhaseProbe reports. Tests go
// through the same order a game must: initialise, load a unit, show it, then end the advert with a
// touch or a queued click. The later tests add GameInputProbe, which reads Input as game code
// would, to check what the game still sees while an advert covers it.
constexpr float kDt = 0.1f;
const std::string kRewarded = "Rewarded_Android";
const std::string kInterstitial = "Interstitial_Android";

// Knows whether the frame is still in its start (first among the frame's systems: its start hook
// runs before every other, its pre-update hook before the interface delivers taps).
struct PhaseProbe : EngineSystem {
  // True from this system's frame-start hook until its hook before the updates. A callback noted
  // while it is false came too late in the frame.
  bool atFrameStart = false;
  void FrameStart(Engine&) override { atFrameStart = true; }
  void BeforeUpdates(Engine&) override { atFrameStart = false; }
};

// The text is kept apart from the frame and the phase, so most tests can compare plain lists of
// texts and only the delivery test looks at the phase.
struct AdEvent {
  std::string what;
  std::uint64_t frame;
  bool atFrameStart;
};

// A scene component listening to all three kinds of callback, as the game's advert components do.
struct AdRecorder : Component, InitializationListener, LoadListener, ShowListener {
  // Both pointers are used unchecked by Note, so they must be set before any callback can arrive;
  // MakeListener does it right after creation.
  std::vector<AdEvent>* events = nullptr;
  PhaseProbe* probe = nullptr;
  void Note(const std::string& what) { events->push_back({what, Time::frameCount(), probe->atFrameStart}); }
  void OnInitializationComplete() override { Note("init"); }
  // Only the name of the error goes into the note. The message that comes with it is dropped here
  // and in the other failure callbacks, so its wording can change without failing a test.
  void OnInitializationFailed(InitializationError e, const std::string&) override {
    Note(std::string("init failed ") + ErrorName(e));
  }
  void OnUnitLoaded(const std::string& unit) override { Note("loaded " + unit); }
  void OnUnitLoadFailed(const std::string& unit, LoadError e, const std::string&) override {
    Note("load failed " + unit + " " + ErrorName(e));
  }
  void OnShowFailure(const std::string& unit, ShowError e, const std::string&) override {
    Note("show failed " + unit + " " + ErrorName(e));
  }
  void OnShowStart(const std::string& unit) override { Note("start " + unit); }
  void OnShowClick(const std::string& unit) override { Note("click " + unit); }
  void OnShowComplete(const std::string& unit, ShowCompletionState s) override {
    Note("complete " + unit + " " + StateName(s));
  }
};

// Holds one engine with one service and one listener. The scene "Game" has a full-screen button
// that an advert must cover, and "Other" is there to be loaded while an advert is up.
struct AdServiceTest : ::testing::Test {
  Engine engine;
  PhaseProbe* probe = nullptr;
  LocalAdService* ads = nullptr;
  AdRecorder* listener = nullptr;
  std::vector<AdEvent> events;

  void SetUp() override {
    ::unsetenv("DIMROLL_ADS_FAIL");
    // Asked for ahead of the advertising service so that the probe's hooks run first in each phase
    // and its flag is already right when a callback arrives.
    probe = &engine.System<PhaseProbe>();
    engine.scenes().Register("Game", [](Scene& s) {
      // A full-screen control of the game, drawn above the game's other canvases.
      GameObject* canvas = s.CreateObject("GameCanvas");
      canvas->AddComponent<Canvas>()->sortingOrder = 1000;
      canvas->AddComponent<RectTransform>();
      GameObject* pause = s.CreateObject("pauseButton", canvas);
      auto* rect = pause->AddComponent<RectTransform>();
      // Anchors at opposite corners with no extra size stretch the button over the whole canvas,
      // so a touch anywhere would press it if no advert were in front.
      rect->anchorMin = {0, 0};
      rect->anchorMax = {1, 1};
      rect->sizeDelta = {0, 0};
      pause->AddComponent<Image>();
      pause->AddComponent<Button>();
    });
    engine.scenes().Register("Other", [](Scene&) {});
    ASSERT_TRUE(engine.OpenScene("Game"));
    ads = &engine.System<LocalAdService>();
    listener = MakeListener();
  }

  // Each listener sits on an object of its own, so a test can remove one without touching the
  // others. All of them write to the same events list.
  AdRecorder* MakeListener() {
    auto* r = engine.CreateObject("AdListener")->AddComponent<AdRecorder>();
    r->events = &events;
    r->probe = probe;
    return r;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Steps until the event shows up (at most `limit` frames); the game time when it did.
  double StepUntil(const std::string& what, int limit = 200) {
    // Looks before it steps, so an event already in the list ends the wait without a frame. To
    // wait for a repeat, clear events first. The default limit of 200 frames is 20 s of game time.
    for (int i = 0; i < limit; ++i) {
      if (Seen(what)) break;
      Step();
    }
    EXPECT_TRUE(Seen(what)) << "never saw: " << what;
    return engine.time().time;
  }
  bool Seen(const std::string& what) const { return Count(what) > 0; }
  // Compares whole texts, so "init" doesn't count "init failed INTERNAL_ERROR" and a wait for
  // success can't end on a failure.
  int Count(const std::string& what) const {
    int n = 0;
    for (const AdEvent& e : events) n += e.what == what;
    return n;
  }
  std::vector<std::string> What() const {
    std::vector<std::string> list;
    for (const AdEvent& e : events) list.push_back(e.what);
    return list;
  }
  // Leaves the service up and the list empty, so whatever a test finds in events afterwards comes
  // from its own requests.
  void Ready() {
    ads->Initialize("1234567", true, listener);
    StepUntil("init");
    events.clear();
  }
  // Returns in the frame in which the advert went up. The list then holds the loaded and start
  // events, so tests that compare the whole list clear it first.
  void LoadedAndShowing(const std::string& unit) {
    Ready();
    ads->Load(unit, listener);
    StepUntil("loaded " + unit);
    ads->Show(unit, listener);
    StepUntil("start " + unit);
  }
  // Gives null when no such object exists, which is how a test can ask whether an advert's control
  // is there.
  Button* ControlNamed(const std::string& name) {
    GameObject* o = engine.Find(name);
    return o ? o->GetComponent<Button>() : nullptr;
  }
  std::string CountdownText() { return engine.Find("AdCountdown")->GetComponent<Text>()->text; }
  // A finger down and up at the centre of the object, as a player's tap.
  void Tap(const std::string& name) {
    // The centre is read once, before the first frame, and used for both touches. Down and up fall
    // in separate frames, so a tap takes two frames, and the press counts in the second.
    const PixelRect r = engine.Find(name)->GetComponent<RectTransform>()->screenRect();
    const glm::vec2 centre(r.x + r.width / 2, r.y + r.height / 2);
    engine.input().touches.push_back({0, centre, TouchPhase::Began});
    Step();
    engine.input().touches.push_back({0, centre, TouchPhase::Ended});
    Step();
  }
};

}  // namespace

// --- timings -------------------------------------------------------------------------------------

TEST_F(AdServiceTest, InitializationCompletesHalfASecondLaterExactlyOnce) {
  // Moves the clock off zero first, so the delay is shown to run from the request and not from the
  // engine's start.
  Step(3);
  const double asked = engine.time().time;
  ads->Initialize("1234567", true, listener);
  EXPECT_FALSE(ads->isInitialized());
  const double done = StepUntil("init");
  // Asked at 0.3 s with half a second to wait, it must be done at 0.8 s: this line rules out
  // earlier, and the next one says that 0.7 s was still too soon. The 1e-6 allows for rounding in
  // the summed frame times.
  EXPECT_GE(done, asked + LocalAdService::kInitSeconds - 1e-6);
  EXPECT_LT(done - kDt, asked + LocalAdService::kInitSeconds - 1e-6);  // not a frame late
  EXPECT_TRUE(ads->isInitialized());
  Step(10);
  EXPECT_EQ(Count("init"), 1);
}

// The menu asks on every visit: once the service is up, a later ask neither starts it over nor
// reports it again, and the service stays ready.
TEST_F(AdServiceTest, ALaterInitializeNeitherStartsOverNorReportsAgain) {
  Ready();
  // Empties the log of the first start-up's lines, so the later check sees only what the repeated
  // requests wrote.
  engine.log().TakeNew();
  AdRecorder* second = MakeListener();
  ads->Initialize("1234567", true, second);
  ads->Initialize("1234567", true, listener);
  Step(10);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(ads->isInitialized());
  EXPECT_TRUE(engine.log().TakeNew().empty());  // no second "initialising" line either
  ads->Load(kRewarded, second);  // and it still serves
  StepUntil("loaded " + kRewarded);
}

// Play pressed at once: the menu that asked is gone before the service is ready. The next menu to
// ask must hear it, or the game would never learn the service is up.
TEST_F(AdServiceTest, AReadyNobodyHeardIsToldToTheNextToAskAndOnlyToIt) {
  AdRecorder* gone = MakeListener();
  ads->Initialize("1234567", true, gone);
  Step();
  // Removal happens at the end of the next frame, 0.2 s in, well before the service is ready. It
  // finishes starting with nobody left to tell.
  engine.Destroy(gone->gameObject());
  Step(10);
  ASSERT_TRUE(ads->isInitialized());
  EXPECT_TRUE(events.empty());
  // The service is already up, so this request is answered with the news that nobody heard. The
  // third listener asks before the next frame and a fourth later; neither is told, so the count
  // stays at 1.
  ads->Initialize("1234567", true, listener);
  AdRecorder* third = MakeListener();
  ads->Initialize("1234567", true, third);
  Step(3);
  EXPECT_EQ(Count("init"), 1);
  ads->Initialize("1234567", true, MakeListener());
  Step(3);
  EXPECT_EQ(Count("init"), 1);
}

TEST_F(AdServiceTest, AListenerThatAsksTwiceWhileStartingIsToldOnce) {
  ads->Initialize("1234567", true, listener);
  Step(2);
  // Asked again 0.2 s in, while the service is still starting. The repeat must neither add the
  // listener a second time nor put off the end.
  ads->Initialize("1234567", true, listener);
  AdRecorder* second = MakeListener();
  ads->Initialize("1234567", true, second);
  StepUntil("init");
  Step(10);
  EXPECT_EQ(Count("init"), 2);  // the first listener once, the second once
}

TEST_F(AdServiceTest, AfterAFailedStartAskingAgainStartsAfresh) {
  // Naming only init leaves load and show at their defaults, so just the start fails.
  ads->SetFailures({.init = true});
  ads->Initialize("1234567", true, listener);
  StepUntil("init failed INTERNAL_ERROR");
  ads->SetFailures({});
  // A failed start leaves the service able to start again. Once the forced failure is lifted, the
  // same listener is told of success.
  ads->Initialize("1234567", true, listener);
  StepUntil("init");
  EXPECT_TRUE(ads->isInitialized());
}

TEST_F(AdServiceTest, ALoadCompletesHalfASecondAfterItWasAsked) {
  Ready();
  Step(2);
  const double asked = engine.time().time;
  ads->Load(kRewarded, listener);
  // Nothing is loaded inside the call. The flag belongs to the single unit: the other one is still
  // not loaded when this one is done.
  EXPECT_FALSE(ads->IsLoaded(kRewarded));
  // The same two-sided check as for initialisation: due in this frame, and not yet due one frame
  // earlier.
  const double done = StepUntil("loaded " + kRewarded);
  EXPECT_GE(done, asked + LocalAdService::kLoadSeconds - 1e-6);
  EXPECT_LT(done - kDt, asked + LocalAdService::kLoadSeconds - 1e-6);
  EXPECT_TRUE(ads->IsLoaded(kRewarded));
  EXPECT_FALSE(ads->IsLoaded(kInterstitial));
}

TEST_F(AdServiceTest, ALoadAskedForWhileStartingWaitsForTheServiceToBeReady) {
  ads->Initialize("1234567", true, listener);
  Step(3);  // 0.3 s: still starting
  ads->Load(kRewarded, listener);
  StepUntil("loaded " + kRewarded);
  // The load is held and not refused, and its own event comes after the one for the service.
  EXPECT_EQ(What(), (std::vector<std::string>{"init", "loaded " + kRewarded}));
}

// Without a start under way nothing is held: both requests fail in the very next frame, in the
// order they were made, and asking doesn't start the service by itself.
TEST_F(AdServiceTest, RequestsBeforeInitializeFailWithoutTheServiceStarting) {
  ads->Load(kRewarded, listener);
  ads->Show(kRewarded, listener);
  EXPECT_TRUE(events.empty());  // never inside the call
  Step();
  EXPECT_EQ(What(), (std::vector<std::string>{"load failed " + kRewarded + " NOT_INITIALIZED",
                                              "show failed " + kRewarded + " NOT_INITIALIZED"}));
  EXPECT_FALSE(ads->isInitialized());
}

// A missing identifier is refused in the next frame, without the half-second wait of a real start.
TEST_F(AdServiceTest, AnEmptyGameIdentifierFailsInitialization) {
  ads->Initialize("", true, listener);
  Step();
  EXPECT_EQ(What(), std::vector<std::string>{"init failed INVALID_ARGUMENT"});
}

// --- the advert on the screen ---------------------------------------------------------------------

TEST_F(AdServiceTest, AShowPutsUpAFullScreenAdvertInFrontOfEverythingThatSurvivesSceneLoads) {
  LoadedAndShowing(kRewarded);
  GameObject* overlay = engine.Find("AdOverlay");
  ASSERT_NE(overlay, nullptr);
  // Living in the persistent scene is what carries the overlay through the load of "Other" below.
  EXPECT_EQ(overlay->scene(), &engine.persistentScene());
  EXPECT_EQ(engine.Find("AdTitle")->GetComponent<Text>()->text, "Advert");
  EXPECT_EQ(CountdownText(), "5");
  // Dark means the three channels together stay under 0.5 of a possible 3, and nearly opaque means
  // the game doesn't show through.
  const Color backdrop = engine.Find("AdBackdrop")->GetComponent<Image>()->color;
  EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 0.5f);
  EXPECT_GT(backdrop.a, 0.9f);
  ASSERT_NE(ControlNamed("AdClose"), nullptr);
  ASSERT_NE(ControlNamed("AdSkip"), nullptr);
  // Close is locked until the countdown ends, while Skip can be pressed from the first frame.
  EXPECT_FALSE(ControlNamed("AdClose")->interactable);
  EXPECT_TRUE(ControlNamed("AdSkip")->IsUsable());

  // Above the game's topmost canvas: a tap in the middle of the screen lands on the advert.
  Step();
  UiSystem& ui = engine.System<UiSystem>();
  // The last root canvas is the topmost one, so the advert has to sort above the game's canvas
  // with its order of 1000.
  EXPECT_EQ(ui.RootCanvases().back()->gameObject(), overlay);
  // The hit may be any part of the advert, so the test climbs to the root to learn whose it is.
  GameObject* hit = ui.HitTest({540, 1170});
  ASSERT_NE(hit, nullptr);
  while (hit->parent()) hit = hit->parent();
  EXPECT_EQ(hit, overlay);

  engine.LoadScene("Other");
  Step();
  EXPECT_EQ(engine.ActiveSceneName(), "Other");
  EXPECT_NE(engine.Find("AdOverlay"), nullptr);
  EXPECT_FALSE(ads->IsLoaded(kRewarded));  // a show uses up its load
}

TEST_F(AdServiceTest, TheCountdownRunsFiveSecondsThenCloseBecomesUsable) {
  // The countdown shows the seconds left, rounded up. The first frame past 0.45 is 0.5 s, with 4.5
  // s left, so "5"; at 1.1 s 3.9 are left, so "4"; at 4.9 s only 0.1 is left, so "1". Marks
  // between two frames keep rounding from changing which frame is looked at.
  LoadedAndShowing(kRewarded);
  const double started = engine.time().time;
  const struct {
    double at;
    const char* text;
  } marks[] = {{0.45, "5"}, {1.05, "4"}, {2.55, "3"}, {4.85, "1"}};  // between frames of 0.1 s
  for (const auto& mark : marks) {
    while (engine.time().time - started < mark.at) Step();
    EXPECT_EQ(CountdownText(), mark.text) << "at " << engine.time().time - started;
    EXPECT_FALSE(ControlNamed("AdClose")->interactable);
  }
  // A queued click is held to the same lock as a finger: it is turned down when asked for, with
  // the reason.
  EXPECT_EQ(engine.System<UiSystem>().QueueClick(*ControlNamed("AdClose")).error, "not interactable");
  while (engine.time().time - started < LocalAdService::kAdvertSeconds - 1e-6) Step();
  EXPECT_EQ(CountdownText(), "0");
  EXPECT_TRUE(ControlNamed("AdClose")->IsUsable());
}

TEST_F(AdServiceTest, CloseAfterTheCountdownReportsCompletedAndTakesTheAdvertDown) {
  LoadedAndShowing(kRewarded);
  events.clear();
  while (!ControlNamed("AdClose")->interactable) Step();
  // Goes through touches, so it also checks that the advert's canvas takes real input; the skip
  // tests queue their clicks instead.
  Tap("AdClose");
  StepUntil("complete " + kRewarded + " COMPLETED");
  EXPECT_EQ(engine.Find("AdOverlay"), nullptr);
  EXPECT_FALSE(ads->IsShowing());
  // Five more frames show that the end is reported once, though the overlay's removal could itself
  // look like an advert taken down.
  Step(5);
  EXPECT_EQ(What(), std::vector<std::string>{"complete " + kRewarded + " COMPLETED"});
}

TEST_F(AdServiceTest, SkipReportsSkippedAtAnyTime) {
  LoadedAndShowing(kInterstitial);
  events.clear();
  // Pressed with the countdown barely begun, which is the earliest an advert can be skipped.
  ASSERT_TRUE(engine.System<UiSystem>().QueueClick(*ControlNamed("AdSkip")).ok);
  Step();
  EXPECT_TRUE(events.empty());  // pressed in this frame, told at the start of the next
  Step();
  EXPECT_EQ(What(), std::vector<std::string>{"complete " + kInterstitial + " SKIPPED"});
  EXPECT_EQ(engine.Find("AdOverlay"), nullptr);
}

TEST_F(AdServiceTest, SkipAndCloseInOneFrameReportOnlyOnce) {
  // Close must be usable first, since a click on a locked control is refused when queued and there
  // would be no second press to ignore.
  LoadedAndShowing(kRewarded);
  while (!ControlNamed("AdClose")->interactable) Step();
  events.clear();
  UiSystem& ui = engine.System<UiSystem>();
  ASSERT_TRUE(ui.QueueClick(*ControlNamed("AdSkip")).ok);
  ASSERT_TRUE(ui.QueueClick(*ControlNamed("AdClose")).ok);
  Step(3);
  // The first press settles the result. Close comes second in the same frame and must not turn
  // SKIPPED into COMPLETED or add a report.
  EXPECT_EQ(What(), std::vector<std::string>{"complete " + kRewarded + " SKIPPED"});
}

TEST_F(AdServiceTest, PressingTheAdvertReportsAClick) {
  LoadedAndShowing(kRewarded);
  events.clear();
  Tap("AdVisit");
  // The press lands in the tap's second frame and is told at the start of the next, hence one
  // frame more. A click reports but doesn't end the advert.
  Step();
  EXPECT_EQ(What(), std::vector<std::string>{"click " + kRewarded});
  EXPECT_TRUE(ads->IsShowing());
}

TEST_F(AdServiceTest, AnAdvertTakenDownByAnythingElseEndsUnknown) {
  LoadedAndShowing(kRewarded);
  events.clear();
  // Taken down without Skip or Close. It goes at the end of the first frame, and in the second the
  // service finds it gone and still owes the listener an end.
  engine.Destroy(engine.Find("AdOverlay"));
  Step(2);
  EXPECT_EQ(What(), std::vector<std::string>{"complete " + kRewarded + " UNKNOWN"});
  EXPECT_FALSE(ads->IsShowing());
}

// --- shows that can't go ahead ---------------------------------------------------------------------

TEST_F(AdServiceTest, AShowOfAUnitNeverLoadedFailsAndPutsNothingUp) {
  Ready();
  ads->Show(kRewarded, listener);
  // The refusal comes in the next frame, without a wait, because no load is under way that the
  // show could be held for.
  Step();
  EXPECT_EQ(What(), std::vector<std::string>{"show failed " + kRewarded + " NOT_READY"});
  EXPECT_EQ(engine.Find("AdOverlay"), nullptr);
}

TEST_F(AdServiceTest, AShowOfAUnitStillLoadingGoesUpOnceTheLoadIsDone) {
  Ready();
  // What the interstitial does: ask for the load and at once for the show.
  ads->Load(kInterstitial, listener);
  // The show is held while its unit loads, so the listener hears "loaded" before "start" and needs
  // no callback of its own to chain the two.
  ads->Show(kInterstitial, listener);
  StepUntil("start " + kInterstitial);
  EXPECT_EQ(What(), (std::vector<std::string>{"loaded " + kInterstitial, "start " + kInterstitial}));
  EXPECT_NE(engine.Find("AdOverlay"), nullptr);
}

TEST_F(AdServiceTest, ASecondShowWhileOneIsUpFails) {
  Ready();
  ads->Load(kRewarded, listener);
  ads->Load(kInterstitial, listener);
  StepUntil("loaded " + kInterstitial);
  ads->Show(kRewarded, listener);
  // Gives the first show a frame to go up, so that the second one is refused because of the advert
  // on the screen and not for lack of a load.
  Step();
  ads->Show(kInterstitial, listener);
  Step();
  EXPECT_EQ(Count("show failed " + kInterstitial + " ALREADY_SHOWING"), 1);
  EXPECT_TRUE(ads->IsLoaded(kInterstitial));  // a refused show keeps its load
}

// --- forced failures --------------------------------------------------------------------------------

TEST_F(AdServiceTest, ForcedFailuresFailTheStepTheyName) {
  // The three flags stand for init, load and show, in that order. Each case also shows what
  // follows from a failure: a failed start fails the held load and show, and a load with no fill
  // leaves the held show not ready.
  struct Case {
    AdFailures failures;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{true, false, false},
       {"init failed INTERNAL_ERROR", "load failed " + kRewarded + " NOT_INITIALIZED",
        "show failed " + kRewarded + " NOT_INITIALIZED"}},
      {{false, true, false},
       {"init", "load failed " + kRewarded + " NO_FILL", "show failed " + kRewarded + " NOT_READY"}},
      {{false, false, true}, {"init", "loaded " + kRewarded, "show failed " + kRewarded + " INTERNAL_ERROR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.front());
    // The service keeps its state between requests, so every case gets an engine, a service and a
    // probe of its own.
    Engine fresh;
    fresh.scenes().Register("Empty", [](Scene&) {});
    fresh.OpenScene("Empty");
    PhaseProbe& freshProbe = fresh.System<PhaseProbe>();
    LocalAdService& service = fresh.System<LocalAdService>();
    service.SetFailures(c.failures);
    std::vector<AdEvent> seen;
    auto* r = fresh.CreateObject("AdListener")->AddComponent<AdRecorder>();
    r->events = &seen;
    r->probe = &freshProbe;
    service.Initialize("1234567", true, r);
    service.Load(kRewarded, r);
    service.Show(kRewarded, r);  // held for the load, when there is one
    // Twenty frames are 2 s, enough for the half-second start and the half-second load that
    // follows it, with time left for the show to be answered.
    for (int i = 0; i < 20; ++i) fresh.Frame(kDt);
    std::vector<std::string> what;
    for (const AdEvent& e : seen) what.push_back(e.what);
    EXPECT_EQ(what, c.expected);
    EXPECT_EQ(service.isInitialized(), !c.failures.init);
    EXPECT_EQ(fresh.Find("AdOverlay"), nullptr);
  }
}

TEST(AdFailureSetting, TheSettingIsACommaListOfSteps) {
  // Spaces around a name are ignored and an empty entry between commas is passed over. Names must
  // match in case, so "Init" is unknown. Unknown names are collected in the order they appear and
  // don't stop the known ones from counting.
  struct Case {
    const char* text;
    AdFailures expected;
    std::vector<std::string> unknown;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"init", {true, false, false}, {}},
      {"load,show", {false, true, true}, {}},
      {" init , load ,show", {true, true, true}, {}},
      {"show,,bogus,Init", {false, false, true}, {"bogus", "Init"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> unknown;
    EXPECT_EQ(ParseAdFailures(c.text, &unknown), c.expected);
    EXPECT_EQ(unknown, c.unknown);
  }
}

TEST(AdFailureSetting, TheServiceReadsTheEnvironmentWhenMade) {
  ::setenv("DIMROLL_ADS_FAIL", "load,nonsense", 1);
  Engine engine;
  // Copied out so that the variable can be unset before any check, which keeps it from reaching
  // the tests that run after this one.
  const AdFailures read = engine.System<LocalAdService>().failures();
  ::unsetenv("DIMROLL_ADS_FAIL");
  EXPECT_EQ(read, (AdFailures{false, true, false}));
  bool noted = false;
  // The unknown name must turn up in some log line, so that a misspelt setting doesn't pass
  // unnoticed. The exact wording is left open.
  for (const std::string& line : engine.log().All()) noted |= line.find("nonsense") != std::string::npos;
  EXPECT_TRUE(noted);
}

// --- delivery ---------------------------------------------------------------------------------------

TEST_F(AdServiceTest, EveryCallbackArrivesAtTheStartOfAFrame) {
  ads->Initialize("1234567", true, listener);
  ads->Load(kRewarded, listener);
  StepUntil("loaded " + kRewarded);
  ads->Show(kRewarded, listener);
  // Both shows are asked for in the same frame. The first takes the screen, so the second is
  // refused because of it, before the question of its missing load arises.
  ads->Show(kInterstitial, listener);
  StepUntil("start " + kRewarded);
  Tap("AdVisit");
  Tap("AdSkip");
  Step(2);
  EXPECT_EQ(What(), (std::vector<std::string>{"init", "loaded " + kRewarded, "start " + kRewarded,
                                              "show failed " + kInterstitial + " ALREADY_SHOWING",
                                              "click " + kRewarded, "complete " + kRewarded + " SKIPPED"}));
  // The click and the skip begin as button presses later in a frame, so this also shows that they
  // are held over to the next frame's start.
  for (const AdEvent& e : events) EXPECT_TRUE(e.atFrameStart) << e.what << " in frame " << e.frame;
}

TEST_F(AdServiceTest, ARemovedListenerIsNeverCalled) {
  ads->Initialize("1234567", true, listener);
  ads->Load(kRewarded, listener);
  // Goes at the end of the first frame, before either result is due. The service must drop the
  // calls but finish the work, so both flags are still set at the end.
  engine.Destroy(listener->gameObject());
  Step(20);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(ads->isInitialized());
  EXPECT_TRUE(ads->IsLoaded(kRewarded));
}

TEST_F(AdServiceTest, GameCodeReachesTheEnginesService) {
  Advertisement::Initialize("1234567", true, listener);
  // The static front has to lead to the very service the engine holds, not to a second one with
  // its own state. The cast makes both sides the same pointer type.
  EXPECT_EQ(&Advertisement::Service(), static_cast<AdService*>(ads));
  StepUntil("init");
  EXPECT_TRUE(Advertisement::isInitialized());
  Advertisement::Load(kRewarded, listener);
  StepUntil("loaded " + kRewarded);
  Advertisement::Show(kRewarded, listener);
  StepUntil("start " + kRewarded);
}

// --- input while the advert is up ------------------------------------------------------------------

// What the game's own code reads through Input each frame, next to what the backend gathered.
struct GameInputProbe : Component {
  // Gathers touches over all frames, so tests clear it before the part they want to judge.
  std::vector<Touch> seen;
  int backDowns = 0;
  bool backHeld = false;
  void Update() override {
    for (const Touch& t : Input::touches()) seen.push_back(t);
    // Adds one for each frame in which the key counts as newly pressed, whereas backHeld below
    // keeps only the latest frame's answer.
    backDowns += Input::GetKeyDown(Key::Back);
    backHeld = Input::GetKey(Key::Back);
  }
};

struct AdInputTest : AdServiceTest {
  GameInputProbe* game = nullptr;
  void SetUp() override {
    // The base set-up has to come first, since it opens the scene in which the probe's object is
    // then made.
    AdServiceTest::SetUp();
    game = engine.CreateObject("GameInput")->AddComponent<GameInputProbe>();
  }
  // Feeds one touch and runs one frame, so each call is one step of a stroke. Tests pass a finger
  // number where the identity matters.
  void Finger(TouchPhase phase, glm::vec2 at, int finger = 0) {
    engine.input().touches.push_back({finger, at, phase});
    Step();
  }
};

TEST_F(AdInputTest, TouchesUnderTheAdvertReachOnlyTheAdvert) {
  LoadedAndShowing(kRewarded);
  Step();
  game->seen.clear();
  int pauses = 0;
  // The game's button fills the screen behind the advert, so every touch below would press it if
  // it got through.
  engine.Find("pauseButton")->GetComponent<Button>()->AddListener([&] { ++pauses; });
  // A stroke across the advert, then a tap on its Skip control.
  Finger(TouchPhase::Began, {540, 1170});
  Finger(TouchPhase::Moved, {540, 1500});
  Finger(TouchPhase::Ended, {540, 1500});
  EXPECT_TRUE(game->seen.empty());
  Tap("AdSkip");
  StepUntil("complete " + kRewarded + " SKIPPED");
  EXPECT_TRUE(game->seen.empty());
  EXPECT_EQ(pauses, 0);
  // Once the advert is down the game has the screen again.
  Finger(TouchPhase::Began, {100, 100});
  // Exactly one touch, and a fresh Began: nothing held back during the advert is handed to the
  // game late.
  ASSERT_EQ(game->seen.size(), 1u);
  EXPECT_EQ(game->seen[0].phase, TouchPhase::Began);
}

TEST_F(AdInputTest, AStrokeUnderWayWhenTheAdvertGoesUpEndsThereForTheGame) {
  Ready();
  ads->Load(kInterstitial, listener);
  StepUntil("loaded " + kInterstitial);
  // Finger 3 and not the default 0, so the check on fingerId below proves that the number is
  // carried over.
  Finger(TouchPhase::Began, {540, 1170}, 3);
  Finger(TouchPhase::Moved, {540, 1300}, 3);
  game->seen.clear();
  ads->Show(kInterstitial, listener);
  Finger(TouchPhase::Moved, {540, 1400}, 3);  // the advert goes up at the start of this frame
  // The game had seen this stroke begin, so it must also see it end. It gets a single Ended at
  // (540,1300), and the move to 1400 in the same frame stays hidden from it.
  ASSERT_EQ(game->seen.size(), 1u);
  EXPECT_EQ(game->seen[0].phase, TouchPhase::Ended);
  EXPECT_EQ(game->seen[0].fingerId, 3);
  EXPECT_EQ(game->seen[0].position, glm::vec2(540, 1300));  // where the game last saw it
  Finger(TouchPhase::Moved, {540, 1500}, 3);
  Finger(TouchPhase::Ended, {540, 1500}, 3);
  // The finger's further moves and its real lift add nothing, because for the game that stroke is
  // already over.
  EXPECT_EQ(game->seen.size(), 1u);
}

TEST_F(AdInputTest, AFingerThatWentDownOnTheAdvertStaysItsOwnAfterTheAdvertIsGone) {
  LoadedAndShowing(kRewarded);
  Step();
  game->seen.clear();
  Finger(TouchPhase::Began, {540, 1170}, 1);
  engine.Destroy(engine.Find("AdOverlay"));
  // The overlay goes at the end of the first frame, and the service notices in the second, while
  // the finger is still down.
  Step(2);
  ASSERT_FALSE(ads->IsShowing());
  Finger(TouchPhase::Moved, {540, 1400}, 1);  // would be a stroke with no start for the game
  Finger(TouchPhase::Ended, {540, 1400}, 1);
  EXPECT_TRUE(game->seen.empty());
  Finger(TouchPhase::Began, {540, 1170}, 1);  // the same finger down again belongs to the game
  EXPECT_EQ(game->seen.size(), 1u);
}

TEST_F(AdInputTest, TheBackKeyGoesToTheAdvertOnly) {
  LoadedAndShowing(kRewarded);
  Step();
  // Sets the key as held, as the backend would report it. The engine works out the moment of
  // pressing from the change between frames.
  engine.input().backHeld = true;
  Step(3);
  EXPECT_EQ(game->backDowns, 0);
  EXPECT_FALSE(game->backHeld);
  EXPECT_TRUE(ads->IsShowing());
  // The key stays held while the advert is skipped, which sets up the case of a press that
  // outlives the advert.
  Tap("AdSkip");
  StepUntil("complete " + kRewarded + " SKIPPED");
  Step(2);
  // Still the press that began under the advert: not a fresh press for the game.
  EXPECT_EQ(game->backDowns, 0);
  EXPECT_FALSE(game->backHeld);
  // Only a frame with the key up ends the old press. The next one then counts as a fresh press,
  // exactly once.
  engine.input().backHeld = false;
  Step();
  engine.input().backHeld = true;
  Step();
  EXPECT_EQ(game->backDowns, 1);
  EXPECT_TRUE(game->backHeld);
}

TEST_F(AdInputTest, AClickAskedForBehindTheAdvertIsRefused) {
  UiSystem& ui = engine.System<UiSystem>();
  Button* pause = ControlNamed("pauseButton");
  int pauses = 0;
  pause->AddListener([&] { ++pauses; });
  Ready();
  ads->Load(kRewarded, listener);
  StepUntil("loaded " + kRewarded);
  // Clears the log so that the line about the dropped click can only come from the frame below.
  engine.log().TakeNew();
  // Asked for in the frame before the advert goes up, delivered once it is up: dropped.
  ads->Show(kRewarded, listener);
  // Accepted, because no advert is up yet. In the next frame the advert goes up at the start and
  // the click is delivered after that, so cover has to be checked again on delivery.
  ASSERT_TRUE(ui.QueueClick(*pause).ok);
  Step();
  ASSERT_TRUE(ads->IsShowing());
  EXPECT_EQ(pauses, 0);
  const std::vector<std::string> log = engine.log().TakeNew();
  EXPECT_NE(std::find(log.begin(), log.end(), "click on /GameCanvas/pauseButton dropped: covered by an advert"),
            log.end());
  // With the advert up the refusal comes already when the click is asked for, while the advert's
  // own controls still accept one.
  EXPECT_EQ(ui.QueueClick(*pause).error, "covered by an advert");
  EXPECT_TRUE(ui.QueueClick(*ControlNamed("AdSkip")).ok);
  // One frame to press Skip and one for the service to report and take the advert down. After that
  // the game's button can be clicked again.
  Step(2);
  EXPECT_FALSE(ads->IsShowing());
  EXPECT_TRUE(ui.QueueClick(*pause).ok);
  Step();
  EXPECT_EQ(pauses, 1);
}
