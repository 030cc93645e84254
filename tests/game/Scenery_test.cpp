// Clouds, the decoration's coin toss and the frame-rate policy.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Cloud.h"
#include "Scripts/CloudGenerator.h"
#include "Scripts/DecorationManager.h"
#include "Scripts/FPS.h"
#include "Scripts/RewardedAds.h"
#include "platform/objects/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "scenes/MenuAmbience.h"

using namespace platform;

namespace {

// The seed (below 2^20) whose first draw from `draw` scores best by `better`.
uint64_t SeedWhoseFirstDraw(const std::function<float(Random&)>& draw,
                            const std::function<bool(float, float)>& better) {
  // Every seed in the range is tried. With a strict comparison such as std::less or std::greater,
  // a tie keeps the lowest seed.
  uint64_t best = 0;
  float bestValue = 0;
  for (uint64_t seed = 0; seed < (1u << 20); ++seed) {
    // A fresh generator for each seed makes v that seed's very first draw, which is what a scene
    // opened with the seed gets.
    Random r(seed);
    const float v = draw(r);
    // Seed 0 is taken unconditionally, because the initial bestValue of 0 is not a real draw:
    // under std::less it would beat every speed factor from 0.6 up and the search would never
    // move.
    if (seed == 0 || better(v, bestValue)) {
      best = seed;
      bestValue = v;
    }
  }
  return best;
}

// Holds one engine at a time and steps it at a fixed 60 frames a second. Tests call Open first,
// since engine is null until then, and may call it again to start over with another seed.
struct Scenery : ::testing::Test {
  std::unique_ptr<Engine> engine;
  float dt = 1.0f / 60.0f;

  void Open(uint64_t seed) {
    // The old engine goes before the new one is built; the assignment alone would construct the
    // second while the first was still alive.
    engine.reset();
    engine = std::make_unique<Engine>();
    // Seeding comes after construction and right before the scene opens, so earlier use of the
    // global generator cannot shift the draws a test predicts.
    Random::Global().Seed(seed);
    engine->scenes().Register("Menu", [](Scene&) {});
    ASSERT_TRUE(engine->OpenScene("Menu"));
  }
  void TearDown() override {
    engine.reset();
    // The global generator and the manager's statics outlive the engine, so they are put back for
    // the next test.
    Random::Global().Seed(0);
    DecorationManager::ResetStatics();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(dt);
  }
  // The first draw of the run, predicted from a copy of the generator.
  float NextSpeedFactor() {
    // Drawing from a copy leaves the global generator where it was, so the component under test
    // still receives this same value.
    Random copy = Random::Global();
    return copy.Range(0.6f, 2.0f);
  }
};

}  // namespace

// --- clouds ------------------------------------------------------------------------------------

TEST_F(Scenery, TenCloudsWithinTheirBoundsInTheCloudMaterialForSeveralSeeds) {
  for (uint64_t seed : {0ull, 1ull, 42ull, 2024ull, 987654321ull}) {
    SCOPED_TRACE(seed);
    Open(seed);
    auto cloudMat = std::make_shared<Material>("unlit", Color{1, 1, 1, 0.3f});
    GameObject* sky = engine->CreateObject("Clouds");
    sky->transform().SetPosition({100, 50, -70});  // the clouds keep their own world placement
    sky->AddComponent<CloudGenerator>()->cloudMat = cloudMat;
    // The material was assigned after AddComponent, so the clouds are looked at only once a frame
    // has run with it in place.
    Step();
    ASSERT_EQ(sky->childCount(), 10u);
    for (std::size_t i = 0; i < sky->childCount(); ++i) {
      GameObject* cloud = sky->child(i);
      EXPECT_EQ(cloud->name, "Cloud");
      EXPECT_NE(cloud->GetComponent<Cloud>(), nullptr);
      EXPECT_EQ(cloud->GetComponent<MeshRenderer>()->material, cloudMat);
      const glm::vec3 p = cloud->transform().position();
      EXPECT_GE(p.x, -10);
      EXPECT_LE(p.x, 10);
      EXPECT_GE(p.y, 2);
      EXPECT_LE(p.y, 8);
      EXPECT_GE(p.z, -10);
      EXPECT_LE(p.z, 10);
      const glm::vec3 s = cloud->transform().localScale();
      EXPECT_GE(s.x, 2);
      EXPECT_LE(s.x, 3.5f);
      EXPECT_GE(s.y, 0.3f);
      EXPECT_LE(s.y, 1.2f);
      EXPECT_GE(s.z, 1.5f);
      EXPECT_LE(s.z, 4);
    }
  }
}

TEST_F(Scenery, TheCloudsAreDrawnInTheStatedOrder) {
  Open(7);
  // Copied before the generator component exists, so both sequences start at the same draw.
  Random copy = Random::Global();
  GameObject* sky = engine->CreateObject("Clouds");
  sky->AddComponent<CloudGenerator>();
  Step();
  // Position x, y, z then scale x, y, z, cloud after cloud.
  for (std::size_t i = 0; i < 10; ++i) {
    glm::vec3 p, s;  // one statement per draw: arguments of one call have no set order
    p.x = copy.Range(-10.0f, 10.0f);
    p.y = copy.Range(2.0f, 8.0f);
    p.z = copy.Range(-10.0f, 10.0f);
    s.x = copy.Range(2.0f, 3.5f);
    s.y = copy.Range(0.3f, 1.2f);
    s.z = copy.Range(1.5f, 4.0f);
    // Exact equality is intended: the same draws give the same floats, and a cloud has not drifted
    // yet in the frame that creates it.
    EXPECT_EQ(sky->child(i)->transform().position(), p) << i;
    EXPECT_EQ(sky->child(i)->transform().localScale(), s) << i;
  }
}

// With speed factor r a run takes 60 / r seconds: 30 s at the fastest (r = 2), 100 s at the
// slowest (r = 0.6).
TEST_F(Scenery, ACloudFromMinusTenReachesJustShortOfEighteenInSixtyOverRSeconds) {
  const struct {
    const char* name;
    std::function<bool(float, float)> better;
    double seconds;
  } cases[] = {{"fastest", std::greater<float>(), 30}, {"slowest", std::less<float>(), 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The wide search is needed at the slow end: near r = 0.6 an error of 0.0001 in r already
    // shifts 60 / r by about 0.017 s, more than the 0.01 allowed below.
    Open(SeedWhoseFirstDraw([](Random& r) { return r.Range(0.6f, 2.0f); }, c.better));
    // Must be read before the cloud is added and stepped, while its speed draw is still the next
    // one.
    const float r = NextSpeedFactor();
    EXPECT_NEAR(60.0 / r, c.seconds, 0.01);
    GameObject* cloud = CreatePrimitiveCube("Cloud");
    cloud->transform().SetPosition({-10, 5, 3});
    cloud->AddComponent<Cloud>();
    Step();
    // Timed from the end of the cloud's first frame, not from the opening of the scene.
    const double start = engine->time().time;
    const double run = 60.0 / r;
    // Even progress: a quarter of the run, a quarter of the way.
    while (engine->time().time - start < run / 4) Step();
    // A quarter of the 28 units from -10 to 18 is 7, so x should be -3. The loop can overshoot by
    // a frame, at the fastest 28 / 30 / 60, about 0.016, which the tolerance covers.
    EXPECT_NEAR(cloud->transform().position().x, -10 + 28 * 0.25f, 0.05f);
    while (engine->time().time - start < run - 2 * dt) Step();
    // Two frames before the end, the fastest cloud has about 0.03 left to go, so x is near 17.97;
    // stopping early keeps the end of the run out of the check.
    const float nearlyThere = cloud->transform().position().x;
    EXPECT_LT(nearlyThere, 18);
    EXPECT_GT(nearlyThere, 17.8f);
    EXPECT_EQ(cloud->transform().position().y, 5);
    EXPECT_EQ(cloud->transform().position().z, 3);
  }
}

TEST_F(Scenery, ACloudBeyondTheLineDriftsBackToItAndStaysThere) {
  Open(3);
  GameObject* cloud = CreatePrimitiveCube("Cloud");
  cloud->transform().SetPosition({25, 4, -2});
  cloud->AddComponent<Cloud>();
  Step();
  float last = cloud->transform().position().x;
  // 6000 frames are 100 s, the length of a run at the slowest factor, 60 / 0.6.
  for (int i = 0; i < 60 * 100; ++i) {  // at least one whole run
    Step();
    const float x = cloud->transform().position().x;
    EXPECT_LE(x, last + 1e-5f) << "drifting away at frame " << i;  // rounding aside
    last = x;
  }
  EXPECT_GE(last, 18);
  EXPECT_LT(last, 18.05f);
  Step(60 * 200);  // later runs only close what is left
  EXPECT_GE(cloud->transform().position().x, 18);
  EXPECT_LT(cloud->transform().position().x, 18.001f);
}

// --- decoration --------------------------------------------------------------------------------

TEST_F(Scenery, TheCoinTossShowsExactlyOneSetAndLogsTheDraw) {
  const struct {
    int draw;
    bool forestShown;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    // Looks for the lowest seed whose first integer draw is the wanted side, using throwaway
    // generators.
    uint64_t seed = 0;
    while (Random(seed).Range(0, 2) != c.draw) ++seed;
    Open(seed);
    GameObject* forest = engine->CreateObject("forest");
    GameObject* desert = engine->CreateObject("desert");
    // Start from the other outcome, so both flags must change.
    forest->SetActive(!c.forestShown);
    desert->SetActive(c.forestShown);
    auto* decoration = engine->CreateObject("Decoration")->AddComponent<DecorationManager>();
    decoration->forest = forest;
    decoration->desert = desert;
    // The static instance is expected as soon as the component is added, before any frame.
    EXPECT_EQ(DecorationManager::decorationManager.get(), decoration);
    // Empties the log, so the comparison below sees only what the next frame writes: exactly one
    // line, "0" or "1".
    engine->log().TakeNew();
    Step();
    EXPECT_EQ(forest->activeSelf(), c.forestShown);
    EXPECT_EQ(desert->activeSelf(), !c.forestShown);
    EXPECT_EQ(engine->log().TakeNew(), std::vector<std::string>{std::to_string(c.draw)});
  }
}

TEST_F(Scenery, TheFrameRatePolicyIsSetAtCreation) {
  Open(0);
  // Guards the check below: had vSync been off already, a zero would prove nothing.
  ASSERT_NE(engine->time().vSyncCount, 0);
  engine->CreateObject("FPS")->AddComponent<FPS>();
  // No frame is stepped in between, so the policy has to take effect within AddComponent.
  EXPECT_EQ(engine->time().vSyncCount, 0);
  EXPECT_EQ(engine->time().targetFrameRate, 120);
}

// --- the menu's ambience ---------------------------------------------------------------------------

TEST(MenuAmbienceScene, DressesTheMenuAsAForestOrADesertWithCloudsAndTheFrameRatePolicy) {
  RewardedAds::ResetStatics();
  std::vector<bool> forests;
  for (uint64_t seed = 0; seed < 6; ++seed) {
    Engine engine;
    Random::Global().Seed(seed);
    MenuAmbience ambience;
    // The builder runs inside OpenScene and fills ambience through the reference, so cloudMat is
    // there to compare with afterwards.
    engine.scenes().Register("MMenu", [&](Scene& s) { ambience = AddMenuAmbience(s); });
    ASSERT_TRUE(engine.OpenScene("MMenu"));
    engine.Frame(1.0f / 60);
    GameObject* forest = engine.Find("forest");
    GameObject* desert = engine.Find("desert");
    // One of the two sets is switched off by now, so the lookup has to find inactive objects as
    // well.
    ASSERT_TRUE(forest && desert);
    EXPECT_NE(forest->activeInHierarchy(), desert->activeInHierarchy());
    forests.push_back(forest->activeInHierarchy());
    // Both sets are furniture: a few props each, built of boxes.
    EXPECT_GE(forest->childCount(), 10u);
    EXPECT_GE(desert->childCount(), 10u);

    int clouds = 0;
    engine.ForEachObject([&](GameObject& o) {
      if (o.name != "Cloud") return;
      ++clouds;
      // Compares pointers: the clouds share the one material object, not equal copies of it.
      EXPECT_EQ(o.GetComponent<MeshRenderer>()->material, ambience.cloudMat);
    });
    EXPECT_EQ(clouds, 10);
    EXPECT_LT(ambience.cloudMat->color.a, 1);  // see-through
    EXPECT_EQ(engine.time().vSyncCount, 0);
    EXPECT_EQ(engine.time().targetFrameRate, 120);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    EXPECT_TRUE(RewardedAds::isInitialized);  // the menu started the advertising service
    // Cleared after each seed, so that every pass has to start the service itself.
    RewardedAds::ResetStatics();
  }
  // Two starts may show different sets: over a few seeds both turn up.
  EXPECT_NE(std::count(forests.begin(), forests.end(), true), 0);
  EXPECT_NE(std::count(forests.begin(), forests.end(), false), 0);
  // This test does not use the Scenery fixture, so it restores the shared generator and statics on
  // its own.
  Random::Global().Seed(0);
  DecorationManager::ResetStatics();
}
