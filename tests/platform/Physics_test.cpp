// Contacts: a solid box entering a trigger volume is reported once per entry to both objects,
// and never while either box is switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"

using namespace platform;

namespace {

// Runs whole engine frames over a small scene and checks which trigger entries each object hears.
// The fixture puts a solid box at the origin and a trigger box at x = 5, each on an object with
// its own log. A test changes positions, boxes or handlers, calls Step so that the change is
// looked at, then compares the logs. Logs keep growing between steps, so the expected counts are
// running totals unless a test clears them.
constexpr float kDt = 1.0f / 60.0f;

// Notes every contact its object hears, by the other object's name.
struct ContactLog : Component {
  std::vector<std::string> entered;
  // Copies the name, so the entry stays readable after a handler has destroyed the other object.
  void OnTriggerEnter(GameObject& other) override { entered.push_back(other.name); }
};

struct PhysicsTest : ::testing::Test {
  Engine engine;
  // These pointers are borrowed from the engine, and the fixture never frees them. Once a test has
  // a pickup destroyed, its pointers must not be used again.
  GameObject* cube = nullptr;
  GameObject* pickup = nullptr;
  BoxCollider* cubeBox = nullptr;
  BoxCollider* pickupBox = nullptr;
  ContactLog* cubeLog = nullptr;
  ContactLog* pickupLog = nullptr;

  void SetUp() override {
    // The scene builder adds nothing, so the boxes in play are those that the fixture and the test
    // create.
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.OpenScene("Empty");
    cube = engine.CreateObject("cube");
    cubeBox = cube->AddComponent<BoxCollider>();
    cubeLog = cube->AddComponent<ContactLog>();
    pickup = engine.CreateObject("pickup");
    // Both objects would otherwise share the origin; moving this one before the first frame keeps
    // the boxes apart at the start.
    pickup->transform().SetPosition({5, 0, 0});
    pickupBox = pickup->AddComponent<BoxCollider>();
    pickupBox->isTrigger = true;
    pickupLog = pickup->AddComponent<ContactLog>();
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  void MoveCube(glm::vec3 to) { cube->transform().SetPosition(to); }
};

}  // namespace

TEST_F(PhysicsTest, EntryIsReportedOnceToBothObjectsAndAgainOnlyAfterLeaving) {
  Step();
  EXPECT_TRUE(cubeLog->entered.empty());

  // The boxes are one unit wide here: the cube spans x 4 to 5 and the pickup 4.5 to 5.5, so they
  // share half a unit.
  MoveCube({4.5f, 0, 0});
  Step();
  EXPECT_EQ(cubeLog->entered, (std::vector<std::string>{"pickup"}));
  EXPECT_EQ(pickupLog->entered, (std::vector<std::string>{"cube"}));

  MoveCube({4.8f, 0, 0});  // still inside
  Step(5);
  EXPECT_EQ(cubeLog->entered.size(), 1u);

  // A frame must run with the cube outside, or the return would count as the same stay and the
  // total would remain 1.
  MoveCube({0, 0, 0});
  Step();
  MoveCube({5, 0.5f, 0});
  Step();
  EXPECT_EQ(cubeLog->entered.size(), 2u);
  EXPECT_EQ(pickupLog->entered.size(), 2u);
}

TEST_F(PhysicsTest, BoxesMustShareMoreThanATouchOnEveryAxis) {
  // The pickup's near face is at x = 4.5. At x = 3.8 an unturned cube reaches 4.3, but turned by
  // 45 degrees its half diagonal of about 0.707 takes it to 4.507. Stretched to 10 along z from
  // -4.9 it reaches 0.1, past the pickup's face at -0.5; on its side it reaches only -4.4. An
  // overlap of 0.00001 still counts as a touch.
  struct Case {
    const char* what;
    glm::vec3 cubeAt;
    glm::quat cubeTurn;
    glm::vec3 cubeScale;
    bool enters;
  } cases[] = {
      {"faces touch", {4, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, false},
      {"faces touch after float rounding", {4.00001f, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, false},
      {"edges touch", {4, 1, 0}, {1, 0, 0, 0}, {1, 1, 1}, false},
      {"shallow overlap", {4.01f, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, true},
      {"deep overlap on two axes, touch on the third", {4.5f, 0.5f, 1}, {1, 0, 0, 0}, {1, 1, 1}, false},
      {"turned cube reaches further", {3.8f, 0, 0}, AngleAxis(45, {0, 0, 1}), {1, 1, 1}, true},
      {"unturned cube there does not", {3.8f, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, false},
      {"stretched cube reaches through", {5, 0, -4.9f}, {1, 0, 0, 0}, {1, 1, 10}, true},
      {"stretched cube on its side", {5, 0, -4.9f}, AngleAxis(90, {0, 1, 0}), {1, 1, 10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a plain cube far away. The step ends any contact left by the previous
    // case, so the next overlap is a fresh entry, and only then is the log cleared.
    MoveCube({-20, 0, 0});
    cube->transform().SetRotation({1, 0, 0, 0});
    cube->transform().SetLocalScale({1, 1, 1});
    Step();
    cubeLog->entered.clear();
    MoveCube(c.cubeAt);
    cube->transform().SetRotation(c.cubeTurn);
    cube->transform().SetLocalScale(c.cubeScale);
    Step();
    EXPECT_EQ(cubeLog->entered.size(), c.enters ? 1u : 0u);
  }
}

TEST_F(PhysicsTest, BoxCentreSizeAndParentPlaceTheWorldBox) {
  GameObject* holder = engine.CreateObject("holder");
  holder->transform().SetPosition({10, 0, 0});
  holder->transform().SetLocalScale({2, 2, 2});
  pickup->SetParent(holder, false);
  pickup->transform().SetLocalPosition({0, 1, 0});
  pickupBox->center = {0, 0.5f, 0};
  pickupBox->size = {0.5f, 1, 0.5f};
  // The parent's scale of 2 applies to offset, centre and size alike. The pickup stands at y = 0 +
  // 2 * 1 = 2 and its box centre at 2 + 2 * 0.5 = 3; the size becomes 1 by 2 by 1, giving y from 2
  // to 4 and x from 9.5 to 10.5.
  const Bounds b = pickupBox->WorldBounds();
  EXPECT_EQ(b.min, glm::vec3(9.5f, 2, -0.5f));
  EXPECT_EQ(b.max, glm::vec3(10.5f, 4, 0.5f));

  MoveCube({10, 1.6f, 0});  // reaches y 2.1
  Step();
  EXPECT_EQ(cubeLog->entered, (std::vector<std::string>{"pickup"}));
}

TEST_F(PhysicsTest, NoEntryWhileABoxIsOffAndEntryWhenItComesBackOnInside) {
  cubeBox->SetEnabled(false);
  MoveCube({5, 0, 0});
  Step(3);
  EXPECT_TRUE(cubeLog->entered.empty());
  cubeBox->SetEnabled(true);
  Step();
  EXPECT_EQ(cubeLog->entered.size(), 1u);

  // Off and on again inside counts as a new entry, as the cube's stretch and return do.
  cubeBox->SetEnabled(false);
  Step();
  cubeBox->SetEnabled(true);
  Step();
  EXPECT_EQ(cubeLog->entered.size(), 2u);

  // The trigger switched off, or its object hidden, takes it out of contact too.
  pickupBox->SetEnabled(false);
  Step();
  EXPECT_EQ(cubeLog->entered.size(), 2u);
  pickupBox->SetEnabled(true);
  // The box itself is on again before the next step, so only the hidden object keeps the pair
  // apart. The final count of 3 shows that the contact had really ended, which an unchanged 2
  // alone could not.
  pickup->SetActive(false);
  Step();
  EXPECT_EQ(cubeLog->entered.size(), 2u);
  pickup->SetActive(true);
  Step();
  EXPECT_EQ(cubeLog->entered.size(), 3u);
}

TEST_F(PhysicsTest, OnlyASolidBoxAndATriggerMakeAContact) {
  // Left at the origin, so its solid box coincides with the cube's.
  GameObject* block = engine.CreateObject("block");
  block->AddComponent<BoxCollider>();
  auto* blockLog = block->AddComponent<ContactLog>();
  GameObject* other = engine.CreateObject("otherPickup");
  other->AddComponent<BoxCollider>()->isTrigger = true;
  other->transform().SetPosition({5, 0.5f, 0});
  auto* otherLog = other->AddComponent<ContactLog>();
  Step();  // cube and block overlap; otherPickup and pickup overlap: neither is a contact
  EXPECT_TRUE(cubeLog->entered.empty());
  EXPECT_TRUE(blockLog->entered.empty());
  EXPECT_TRUE(otherLog->entered.empty());
  EXPECT_TRUE(pickupLog->entered.empty());

  // Two boxes of one object never touch each other; the block's solid box is in the cube's new
  // trigger, though.
  cube->AddComponent<BoxCollider>()->isTrigger = true;
  Step();
  EXPECT_EQ(cubeLog->entered, (std::vector<std::string>{"block"}));
  EXPECT_EQ(blockLog->entered, (std::vector<std::string>{"cube"}));
}

// Both pickups are entered in the same frame, so destroying the first in the middle of reporting
// must neither break nor skip the entry for the second.
TEST_F(PhysicsTest, HandlerThatRemovesThePickupAtOnceIsSafe) {
  struct Collector : Component {
    void OnTriggerEnter(GameObject& other) override { Engine::Current().DestroyImmediate(&other); }
  };
  cube->AddComponent<Collector>();
  GameObject* second = engine.CreateObject("second");
  second->AddComponent<BoxCollider>()->isTrigger = true;
  second->transform().SetPosition({5, 0.3f, 0});
  MoveCube({5, 0, 0});
  Step();
  // Looks the objects up by name because the pointers to them are stale by now.
  EXPECT_EQ(engine.Find("pickup"), nullptr);
  EXPECT_EQ(engine.Find("second"), nullptr);
  EXPECT_EQ(cubeLog->entered.size(), 2u);  // the log ran before the collector on each entry
  // A further frame shows that no entry is repeated for the destroyed objects.
  Step();
  EXPECT_EQ(cubeLog->entered.size(), 2u);
}

// Destroy leaves the pickup alive until the frame ends, so it hears the cube even if the cube's
// handler ran first.
TEST_F(PhysicsTest, PickupRemovedAtTheEndOfTheFrameStillHearsItsEntry) {
  struct Collector : Component {
    void OnTriggerEnter(GameObject& other) override { Engine::Current().Destroy(&other); }
  };
  // Outlives the pickup, which is removed with its own log.
  struct Witness : Component {
    // Must be set before the first contact, since the handler uses it without a null check.
    std::vector<std::string>* heard = nullptr;
    void OnTriggerEnter(GameObject& other) override { heard->push_back(other.name); }
  };
  std::vector<std::string> pickupHeard;
  pickup->AddComponent<Witness>()->heard = &pickupHeard;
  cube->AddComponent<Collector>();
  MoveCube({5, 0, 0});
  Step();
  EXPECT_EQ(engine.Find("pickup"), nullptr);
  EXPECT_EQ(cubeLog->entered, (std::vector<std::string>{"pickup"}));
  EXPECT_EQ(pickupHeard, (std::vector<std::string>{"cube"}));
}
