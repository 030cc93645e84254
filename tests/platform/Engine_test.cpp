// The frame loop's contract: lifecycle order, timed sequence timing, removals and scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/objects/Engine.h"
#include "platform/objects/KeptComponent.h"

using namespace platform;

namespace {

// Steps an Engine by hand at a fixed 60 frames a second and checks in which frame, and in what
// order, each thing happens. Recorder components append their callbacks to the global gEvents,
// stamped with Time's frame count, and Sequencer does the same for coroutine steps in lists of its
// own. The fixture empties gEvents and opens an empty scene before each test, so whatever a test
// makes before its first Step is stamped 0 and the first Step is frame 1. Expected lists therefore
// read as exact timelines, and a change in phase order inside a frame shows up as a changed list.
constexpr float kDt = 1.0f / 60.0f;

// Records what happens to it, in order, with the frame it happened in.
std::vector<std::string> gEvents;

// Each entry reads label, callback and frame, such as "a:start@1". The frame is read when the
// callback runs, so one string checks both that it ran and when.
struct Recorder : Component {
  std::string label;
  explicit Recorder(std::string l) : label(std::move(l)) {}
  void Awake() override { gEvents.push_back(label + ":awake@" + std::to_string(Time::frameCount())); }
  void Start() override { gEvents.push_back(label + ":start@" + std::to_string(Time::frameCount())); }
  void Update() override { gEvents.push_back(label + ":update@" + std::to_string(Time::frameCount())); }
  void OnDestroy() override { gEvents.push_back(label + ":destroy@" + std::to_string(Time::frameCount())); }
};

// Every test gets an engine of its own, but gEvents is global, so it has to be emptied here or one
// test's entries would appear in the next one's list.
struct EngineTest : ::testing::Test {
  Engine engine;
  void SetUp() override {
    gEvents.clear();
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.OpenScene("Empty");
  }
  // Runs n whole frames of 1/60 s. Anything a test does between two calls carries the number of
  // the frame that has just ended.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
};

// A sequence that notes every step it takes.
struct Sequencer : Component {
  std::vector<std::uint64_t> steps;
  std::vector<std::uint64_t> updates;
  void Update() override { updates.push_back(Time::frameCount()); }
  // Notes count + 1 entries: one before each wait and one after the last. Started in frame 1 with
  // count 3, it notes 1, 2, 3 and 4.
  Routine EveryFrame(int count) {
    for (int i = 0; i < count; ++i) {
      steps.push_back(Time::frameCount());
      co_await WaitFrame();
    }
    steps.push_back(Time::frameCount());
  }
  // Leaves exactly two entries, the frame it was started in and the frame it resumed in, so a
  // second entry means the wait is over.
  Routine AfterSeconds(double s) {
    steps.push_back(Time::frameCount());
    co_await WaitSeconds(s);
    steps.push_back(Time::frameCount());
  }
};

}  // namespace

// Awake runs inside AddComponent, before any frame, hence 0. Start and the first Update share
// frame 1, and frame 2 brings only an Update.
TEST_F(EngineTest, LifecycleRunsAwakeAtCreationStartNextFrameThenUpdates) {
  GameObject* o = engine.CreateObject("o");
  o->AddComponent<Recorder>("a");
  Step(2);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a:awake@0", "a:start@1", "a:update@1", "a:update@2"}));
}

TEST_F(EngineTest, InactiveObjectWakesAndStartsOnlyWhenActivated) {
  GameObject* o = engine.CreateObject("o");
  // Switched off before the component is added, so that even Awake is held back. With the usual
  // order Awake would already have run inside AddComponent.
  o->SetActive(false);
  o->AddComponent<Recorder>("a");
  Step(2);
  EXPECT_TRUE(gEvents.empty());
  // Awake runs inside this call, while the count still stands at 2; Start and Update follow in
  // frame 3.
  o->SetActive(true);
  Step(1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a:awake@2", "a:start@3", "a:update@3"}));
}

TEST_F(EngineTest, DisabledComponentSkipsUpdatesAndStartsWhenEnabled) {
  GameObject* o = engine.CreateObject("o");
  auto* r = o->AddComponent<Recorder>("a");
  // Disabling comes after AddComponent, so Awake has already run. Being disabled holds back only
  // Start and Update, unlike an inactive object, which holds back Awake too.
  r->SetEnabled(false);
  Step(2);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"a:awake@0"}));
  r->SetEnabled(true);
  Step(1);
  EXPECT_EQ(gEvents.back(), "a:update@3");
  EXPECT_EQ(gEvents[1], "a:start@3");
}

// A component that woke and then had to wait (its object switched off, or moved under an object
// that is off) starts in the first frame after it is back, however long it waited.
TEST_F(EngineTest, AComponentThatWaitsAfterWakingStartsOnceItIsBack) {
  // One way of putting o out of action and the matching way back. The second object, off, is
  // handed to both and serves as the inactive parent where a case needs one.
  struct Case {
    const char* what;
    std::function<void(GameObject& o, GameObject& off)> away, back;
  };
  const Case cases[] = {
      {"switched off", [](GameObject& o, GameObject&) { o.SetActive(false); },
       [](GameObject& o, GameObject&) { o.SetActive(true); }},
      {"under an object that is off", [](GameObject& o, GameObject& off) { o.SetParent(&off); },
       [](GameObject& o, GameObject&) { o.SetParent(nullptr); }},
      {"under an object switched off", [](GameObject& o, GameObject& off) {
         // The loop hands off over inactive, so it is switched on first: o must join an active
         // parent and then go out of action through that parent, not through the move.
         off.SetActive(true);
         o.SetParent(&off);
         off.SetActive(false);
       },
       [](GameObject&, GameObject& off) { off.SetActive(true); }},
  };
  // The cases share one engine and its frame count keeps rising from case to case, so the checks
  // build their strings from the current frame and not from fixed numbers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gEvents.clear();
    GameObject* off = engine.CreateObject("off");
    off->SetActive(false);
    GameObject* o = engine.CreateObject("o");
    // Awake runs here, before the object is put away, which leaves the component awake with its
    // Start still owed.
    o->AddComponent<Recorder>("a");
    c.away(*o, *off);
    Step(3);
    // Others come and start meanwhile; the one away still waits.
    engine.CreateObject("other")->AddComponent<Recorder>("b");
    Step(2);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "a:start@" + std::to_string(Time::frameCount())), 0);
    c.back(*o, *off);
    Step(1);
    EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "a:start@" + std::to_string(Time::frameCount())),
              gEvents.end());
    // In the last case o is still a child of off, and removing a parent removes its children at
    // once. Taking o first keeps the raw pointer valid for this call.
    engine.DestroyImmediate(o);
    engine.DestroyImmediate(off);
  }
}

// Who takes the per-frame step is not looked at afresh every frame while nothing changed; every
// change still counts from the next component on, whether made between frames or by an earlier
// component's own step, after frames in which nothing changed.
TEST_F(EngineTest, EveryChangeOfWhoTakesThePerFrameStepCountsAfterQuietFrames) {
  // Runs `act` once, in its next per-frame step.
  struct Actor : Component {
    std::function<void()> act;
    void Update() override {
      // The exchange empties act before the call, so the change happens in one step only, and the
      // local copy keeps the function alive while it runs.
      if (auto once = std::exchange(act, nullptr)) once();
    }
  };
  // bRuns is what is expected of b in the very frame of the change, not in the one after it.
  struct Case {
    const char* what;
    bool inStep;  // made by the first component's step, else between frames
    std::function<void(GameObject& b, Recorder& r, GameObject& off)> change;
    bool bRuns;
  };
  const Case cases[] = {
      {"b switched off", false, [](GameObject& b, Recorder&, GameObject&) { b.SetActive(false); }, false},
      {"b switched off", true, [](GameObject& b, Recorder&, GameObject&) { b.SetActive(false); }, false},
      {"b's step disabled", true, [](GameObject&, Recorder& r, GameObject&) { r.SetEnabled(false); }, false},
      {"b moved under an object that is off", true,
       [](GameObject& b, Recorder&, GameObject& off) { b.SetParent(&off); }, false},
      {"b removed", true, [](GameObject& b, Recorder&, GameObject&) { Engine::Current().DestroyImmediate(&b); },
       false},
      {"the object b is under switched on", false,
       [](GameObject&, Recorder&, GameObject& off) { off.SetActive(true); }, true},
      {"the object b is under switched on", true,
       [](GameObject&, Recorder&, GameObject& off) { off.SetActive(true); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.inStep ? ", in a step" : ", between frames"));
    // Creation order matters: a's step comes before those of b and c, so a change made by a must
    // already count for them in the same frame. The handles are Ref because one case removes b,
    // after which its Ref tests false.
    Ref<GameObject> a = engine.CreateObject("a"), b = engine.CreateObject("b"), after = engine.CreateObject("c");
    Ref<GameObject> off = engine.CreateObject("off");
    auto* actor = a->AddComponent<Actor>();
    auto* r = b->AddComponent<Recorder>("b");
    // The recorder on c is the control. It must take exactly one step whatever happens to b, so a
    // removal or switch in mid-frame may neither skip nor repeat the component after it.
    after->AddComponent<Recorder>("c");
    Step(1);  // all started; then `off` is switched off, with b under it for the cases that bring b back
    // Where b is to come back, it goes under off while off is still on and then drops out with it.
    // In the other cases off has no children and only serves as an inactive parent to move under.
    if (c.bRuns) b->SetParent(off.get());
    off->SetActive(false);
    Step(3);
    // Drops the entries of the start-up and the quiet frames, leaving only the frame of the change
    // to be looked at.
    gEvents.clear();
    if (c.inStep)
      actor->act = [&] { c.change(*b, *r, *off); };
    else
      c.change(*b, *r, *off);
    Step(1);
    const std::string frame = std::to_string(Time::frameCount());
    // An exact count and not mere presence, so a step taken twice in the frame of the change fails
    // as well.
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "b:update@" + frame), c.bRuns ? 1 : 0);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "c:update@" + frame), 1);
    // The list puts b before off because b may be its child, and the Ref test passes over a b that
    // its case has already removed.
    for (const Ref<GameObject>& o : {a, b, after, off})
      if (o) engine.DestroyImmediate(o.get());
  }
}

// A component looked up once and kept is what a fresh look gives after the tree changed: one
// added where there was none, another object asked about, the object removed and another made.
TEST_F(EngineTest, AKeptComponentIsWhatAFreshLookGivesAfterTheTreeChanged) {
  // Two empty types: Other gives the object a component that must not be taken for a Wanted one.
  struct Wanted : Component {};
  struct Other : Component {};
  KeptComponent<Wanted> kept;
  Ref<GameObject> o = engine.CreateObject("o");
  o->AddComponent<Other>();
  EXPECT_EQ(kept.Of(o.get()), nullptr);
  // Asked a second time so that a remembered "none" is covered too; the Wanted added next must
  // still be found.
  EXPECT_EQ(kept.Of(o.get()), nullptr);
  auto* first = o->AddComponent<Wanted>();
  EXPECT_EQ(kept.Of(o.get()), first);
  // With two of the type on one object, the one added first remains the answer.
  o->AddComponent<Wanted>();
  EXPECT_EQ(kept.Of(o.get()), first);
  GameObject* p = engine.CreateObject("p");
  auto* ps = p->AddComponent<Wanted>();
  // Adding to p changed the tree without touching o, so the answer for o must stay the same before
  // the question moves on to p.
  EXPECT_EQ(kept.Of(o.get()), first);
  EXPECT_EQ(kept.Of(p), ps);
  EXPECT_EQ(kept.Of(nullptr), nullptr);
  engine.DestroyImmediate(o.get());
  engine.DestroyImmediate(p);
  GameObject* q = engine.CreateObject("q");  // may take a removed one's place in memory
  // An answer matched by the object's address alone could return a removed component here, since q
  // may sit where o or p was.
  EXPECT_EQ(kept.Of(q), nullptr);
  auto* qs = q->AddComponent<Wanted>();
  EXPECT_EQ(kept.Of(q), qs);
}

// StartCoroutine runs the sequence up to its first wait before it returns, which gives the entry
// for frame 1. Each WaitFrame then lasts one frame, so three more frames add 2, 3 and 4.
TEST_F(EngineTest, FirstStepRunsInsideStartAndLaterStepsResumeEachFrameAfterUpdates) {
  auto* s = engine.CreateObject("o")->AddComponent<Sequencer>();
  Step(1);  // started, first update in frame 1
  s->StartCoroutine(s->EveryFrame(3));
  ASSERT_EQ(s->steps, (std::vector<std::uint64_t>{1}));  // ran inside the call
  Step(3);
  EXPECT_EQ(s->steps, (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

TEST_F(EngineTest, SequenceResumesAfterEveryPerFrameStepOfTheFrame) {
  struct Order : Component {
    // Points at the test's own list. Update writes through it unchecked, so it has to be set
    // before the first Step.
    std::vector<std::string>* log;
    void Update() override { log->push_back("update@" + std::to_string(Time::frameCount())); }
    Routine Seq() {
      co_await WaitFrame();
      log->push_back("seq@" + std::to_string(Time::frameCount()));
    }
  };
  std::vector<std::string> log;
  auto* o = engine.CreateObject("o")->AddComponent<Order>();
  o->log = &log;
  Step(1);
  // Started between frames 1 and 2, so the wait ends in frame 2. There the update entry must come
  // first, since sequences resume after all the updates of a frame.
  o->StartCoroutine(o->Seq());
  Step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"update@1", "update@2", "seq@2"}));
}

// The wait ends in the first frame whose elapsed time reaches it. For 0.7 s at 45 frames a second
// that is 31.5 frames, so 32, and from frame 1 it resumes in 33. For 0.1 s at 0.04 s a frame it is
// 2.5, so 3, giving frame 4. A zero wait still gives up one frame.
TEST_F(EngineTest, SecondsWaitResumesInFirstFrameInWhichItIsOver) {
  struct Case {
    double seconds;
    float dt;
    std::uint64_t resumeFrame;  // started in frame 1
  };
  for (const Case& c : {Case{1.0, 1.0f / 60, 61}, Case{0.5, 1.0f / 60, 31}, Case{0.7, 1.0f / 45, 33},
                        Case{0.1, 0.04f, 4}, Case{0.0, 1.0f / 60, 2}}) {
    // A new engine per case starts the count again, so resumeFrame can be a fixed number.
    // Sequencer reads the count through the static Time, which has to follow this engine while the
    // fixture's own one stands idle.
    Engine e;
    e.scenes().Register("S", [](Scene&) {});
    e.OpenScene("S");
    auto* s = e.CreateObject("o")->AddComponent<Sequencer>();
    e.Frame(c.dt);
    s->StartCoroutine(s->AfterSeconds(c.seconds));
    // The bound of 200 frames turns a wait that never ends into a failed check instead of a hang;
    // the longest case needs 60.
    for (int i = 0; i < 200 && s->steps.size() < 2; ++i) e.Frame(c.dt);
    ASSERT_EQ(s->steps.size(), 2u) << c.seconds;
    EXPECT_EQ(s->steps[1], c.resumeFrame) << "wait " << c.seconds << " at dt " << c.dt;
  }
}

TEST_F(EngineTest, SequenceEndsWithItsObjectAndNeverResumesAfterwards) {
  GameObject* o = engine.CreateObject("o");
  auto* s = o->AddComponent<Sequencer>();
  Step(1);
  // A hundred waits are far more than the frames run here, so the count can fall to zero only
  // because the object went, not because the sequence finished.
  s->StartCoroutine(s->EveryFrame(100));
  Step(2);
  engine.Destroy(o);
  EXPECT_EQ(engine.routines().Count(), 1u);
  Step(1);  // the object is removed at the end of this frame; the sequence resumed once more
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(EngineTest, RemovalAtEndOfFrameOrAfterDelay) {
  GameObject* now = engine.CreateObject("now");
  GameObject* later = engine.CreateObject("later");
  now->AddComponent<Recorder>("n");
  later->AddComponent<Recorder>("l");
  Step(1);
  // The Refs turn false when their objects are removed. The raw pointers don't, so after the next
  // Step only the Refs may be asked.
  Ref<GameObject> nowRef(now), laterRef(later);
  engine.Destroy(now);
  // Asked for after frame 1, 0.1 s at 60 frames a second is 6 frames, so the object lives through
  // frame 6 and goes in frame 7, where its OnDestroy is stamped.
  engine.Destroy(later, 0.1f);
  EXPECT_TRUE(nowRef);  // still there until the end of the frame
  Step(1);
  EXPECT_FALSE(nowRef);
  EXPECT_TRUE(laterRef);
  Step(4);  // 0.1 s at 60 fps is 6 frames after frame 1
  EXPECT_TRUE(laterRef);
  Step(1);
  EXPECT_FALSE(laterRef);
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "n:destroy@2"), gEvents.end());
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "l:destroy@7"), gEvents.end());
}

// Unlike Destroy, the removal is over when the call returns: the child's OnDestroy is stamped 0
// because no frame has run yet.
TEST_F(EngineTest, DestroyImmediateRemovesAtOnceWithChildren) {
  GameObject* parent = engine.CreateObject("p");
  GameObject* child = engine.CreateObject("c", parent);
  child->AddComponent<Recorder>("c");
  Ref<GameObject> childRef(child);
  engine.DestroyImmediate(parent);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(gEvents.back(), "c:destroy@0");
}

TEST_F(EngineTest, SetParentKeepsWorldPlacement) {
  GameObject* a = engine.CreateObject("a");
  a->transform().SetPosition({1, 2, 3});
  GameObject* b = engine.CreateObject("b");
  b->transform().SetPosition({5, 5, 5});
  // With true the world position stays and the local one is worked out anew: (5,5,5) less the
  // parent's (1,2,3) is (4,3,2).
  b->SetParent(a, true);
  EXPECT_EQ(b->transform().position(), glm::vec3(5, 5, 5));
  EXPECT_EQ(b->transform().localPosition(), glm::vec3(4, 3, 2));
  // With false the local numbers stay as they are, so (4,3,2) now counts from the root and becomes
  // the world position.
  b->SetParent(nullptr, false);
  EXPECT_EQ(b->transform().position(), glm::vec3(4, 3, 2));
}

// Moving c to place 0 gives "cab". Place 99 is past the end, so c lands last and the order is
// "abc" again. A move to the place a child already has changes nothing.
TEST_F(EngineTest, SiblingIndexMovesAChildAmongItsSiblingsAndClampsToTheLastPlace) {
  GameObject* parent = engine.CreateObject("parent");
  for (const char* name : {"a", "b", "c"}) engine.CreateObject(name, parent);
  auto order = [&] {
    std::string names;
    for (std::size_t i = 0; i < parent->childCount(); ++i) names += parent->child(i)->name;
    return names;
  };
  parent->child(2)->SetSiblingIndex(0);
  EXPECT_EQ(order(), "cab");
  parent->child(0)->SetSiblingIndex(99);
  EXPECT_EQ(order(), "abc");
  parent->child(1)->SetSiblingIndex(1);
  EXPECT_EQ(order(), "abc");
}

TEST_F(EngineTest, FindByPathNameAndTag) {
  // The inactive Block is created first, so finding the other one shows that being active
  // outweighs order. Once both are off, the first created is the one returned.
  GameObject* levels = engine.CreateObject("Levels");
  GameObject* hidden = engine.CreateObject("Block", levels);
  hidden->SetActive(false);
  GameObject* shown = engine.CreateObject("Block", levels);
  shown->tag = "player";
  EXPECT_EQ(engine.Find("/Levels"), levels);
  EXPECT_EQ(engine.Find("/Levels/Block"), shown);  // active first
  EXPECT_EQ(engine.Find("Block"), shown);
  shown->SetActive(false);
  EXPECT_EQ(engine.Find("Block"), hidden);  // inactive ones are found too
  EXPECT_EQ(engine.FindWithTag("player"), nullptr);  // tags find active objects only
  EXPECT_EQ(engine.Find("/Nope"), nullptr);
}

TEST_F(EngineTest, TemplateCopyTakesStoredPlacementOrGivenOne) {
  Template t;
  t.name = "Marker";
  t.position = {0, 0.6f, 0};
  t.build = [](GameObject& o) { o.AddComponent<Recorder>("m"); };
  GameObject* a = engine.Instantiate(t);
  EXPECT_EQ(a->name, "Marker");
  EXPECT_EQ(a->transform().position(), glm::vec3(0, 0.6f, 0));
  // A given placement replaces the stored one and isn't added to it: the result is (3,4,5), with
  // no 0.6 in its height. The quaternion is w first, so this is no rotation.
  GameObject* b = engine.Instantiate(t, {3, 4, 5}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(b->transform().position(), glm::vec3(3, 4, 5));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"m:awake@0", "m:awake@0"}));  // awake after build
}

TEST_F(EngineTest, ImmediateLoadSwapsAtEndOfFrameStartsTheNewSceneThereAndKeepsSurvivors) {
  engine.scenes().Register("Next", [](Scene& s) { s.CreateObject("n")->AddComponent<Recorder>("next"); });
  GameObject* keep = engine.CreateObject("keep");
  engine.DontDestroyOnLoad(keep);
  GameObject* gone = engine.CreateObject("gone");
  Ref<GameObject> keepRef(keep), goneRef(gone);
  // True means only that the name is registered and the load is noted. The swap waits for the end
  // of the next frame, so the old scene is still the active one after this call.
  ASSERT_TRUE(engine.LoadScene("Next"));
  EXPECT_EQ(engine.ActiveSceneName(), "Empty");
  Step(1);
  EXPECT_EQ(engine.ActiveSceneName(), "Next");
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(goneRef);
  // Started in the frame of the swap, so the scene is first drawn as its start-ups leave it; its
  // per-frame steps begin in the next frame.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"next:awake@1", "next:start@1"}));
  Step(1);
  EXPECT_EQ(gEvents.back(), "next:update@2");
  EXPECT_FALSE(engine.LoadScene("Missing"));
}

TEST_F(EngineTest, HeldBackgroundLoadWaitsForReleaseThenSwaps) {
  engine.scenes().Register("Game", [](Scene& s) { s.CreateObject("g")->AddComponent<Recorder>("game"); });
  auto load = engine.LoadSceneAsync("Game");
  // Cleared before the first Step, so no frame runs in which the load is free to swap by itself.
  load->allowSceneActivation = false;
  Step(10);
  EXPECT_EQ(engine.ActiveSceneName(), "Empty");
  // A load that is ready but held stops at 0.9 with isDone false; both the swap and isDone come
  // only after the release.
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_TRUE(gEvents.empty());  // nothing of the held scene wakes before it is swapped in
  load->allowSceneActivation = true;
  Step(1);
  EXPECT_EQ(engine.ActiveSceneName(), "Game");
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"game:awake@11", "game:start@11"}));
}

// A component whose start-up makes another object with a recorder, as the menu makes its bar.
struct Maker : Recorder {
  using Recorder::Recorder;
  // The base Start runs first so that the component's own start is noted before the new object's
  // awake, which happens inside AddComponent.
  void Start() override {
    Recorder::Start();
    Engine::Current().CreateObject(label + "'s")->AddComponent<Recorder>(label + "'s");
  }
};

// The object made during m's start joins the end of the waiting line: b, which was already
// waiting, starts before it. All three starts are done before the first update of the frame, and
// the newcomer takes part in that too.
TEST_F(EngineTest, WhatAStartUpCreatesStartsInTheSameStepAfterEverythingWaiting) {
  engine.CreateObject("m")->AddComponent<Maker>("m");
  engine.CreateObject("b")->AddComponent<Recorder>("b");
  Step(1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"m:awake@0", "b:awake@0", "m:start@1", "m's:awake@1", "b:start@1",
                                               "m's:start@1", "m:update@1", "b:update@1", "m's:update@1"}));
}

TEST_F(EngineTest, ASceneSwappedInIsStartedWithWhatItsStartUpsCreateButNotWithTheOldScenesNewObjects) {
  // The old scene makes an object in the frame of the swap; it keeps its turn in the next frame.
  struct Leaver : Component {
    void Update() override {
      // Made in an update, after the starts of frame 1 are over. Marking it to survive the load is
      // what lets it outlive the swap and take its turn in frame 2.
      GameObject* late = Engine::Current().CreateObject("late");
      late->AddComponent<Recorder>("late");
      Engine::Current().DontDestroyOnLoad(late);
      Engine::Current().LoadScene("Menu");
      SetEnabled(false);
    }
  };
  engine.scenes().Register("Menu", [](Scene& s) { s.CreateObject("menu")->AddComponent<Maker>("menu"); });
  engine.CreateObject("leaver")->AddComponent<Leaver>();
  Step(1);
  ASSERT_EQ(engine.ActiveSceneName(), "Menu");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"late:awake@1", "menu:awake@1", "menu:start@1", "menu's:awake@1",
                                               "menu's:start@1"}));
  Step(1);
  // In frame 2 late gets its Start before any update runs, and the menu's components, started at
  // the swap, now only update.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"late:awake@1", "menu:awake@1", "menu:start@1", "menu's:awake@1",
                                               "menu's:start@1", "late:start@2", "late:update@2", "menu:update@2",
                                               "menu's:update@2"}));
}

TEST_F(EngineTest, ImmediateLoadWinsOverHeldBackgroundLoad) {
  engine.scenes().Register("Game", [](Scene&) {});
  engine.scenes().Register("Shop", [](Scene&) {});
  auto load = engine.LoadSceneAsync("Game");
  load->allowSceneActivation = false;
  Step(2);
  engine.LoadScene("Shop");
  Step(1);
  EXPECT_EQ(engine.ActiveSceneName(), "Shop");
  // The immediate load gives up the held one for good. Releasing it afterwards has no effect, so
  // Shop is still active two frames later.
  EXPECT_TRUE(load->abandoned);
  load->allowSceneActivation = true;
  Step(2);
  EXPECT_EQ(engine.ActiveSceneName(), "Shop");
}

TEST_F(EngineTest, InvokeRepeatingCallsByNameAfterDelayThenAtRate) {
  struct Ticker : Component {
    std::vector<std::uint64_t> calls;
    // Operations are called by name, so the name has to be registered before InvokeRepeating asks
    // for it; Awake runs inside AddComponent, which is early enough.
    void Awake() override { RegisterOperation("Tick", [this] { calls.push_back(Time::frameCount()); }); }
  };
  auto* t = engine.CreateObject("t")->AddComponent<Ticker>();
  Step(1);
  t->InvokeRepeating("Tick", 0.5f, 0.25f);
  Step(60);
  // Asked for after frame 1, 0.5 s is 30 frames, so the first call falls in frame 31. Each 0.25 s
  // after that is 15 frames, giving 46 and 61, the last frame run here.
  EXPECT_EQ(t->calls, (std::vector<std::uint64_t>{31, 46, 61}));
  // An unknown name leaves a line in the log and does nothing else the caller has to handle.
  t->InvokeRepeating("Missing", 0, 1);
  EXPECT_EQ(engine.log().All().back(), "no operation named Missing");
}
