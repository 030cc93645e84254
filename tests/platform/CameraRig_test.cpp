// The camera rig: which virtual camera is live, how long a blend lasts, and that a blend starts
// where the picture was and ends exactly on the new camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/VirtualCamera.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct RigTest : ::testing::Test {
  Engine engine;
  GameObject* mainCamera = nullptr;
  Camera* camera = nullptr;
  CameraRig* rig = nullptr;

  void SetUp() override {
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.OpenScene("Empty");
    mainCamera = engine.CreateObject("Main Camera");
    mainCamera->tag = "MainCamera";
    camera = mainCamera->AddComponent<Camera>();
    rig = mainCamera->AddComponent<CameraRig>();
  }

  VirtualCamera* Vcam(const std::string& name, glm::vec3 position, int priority = 10, bool active = true) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(position);
    o->SetActive(active);
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    return v;
  }
  void Step(int n = 1, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // Steps until the blend is over; the number of frames it was reported.
  int FramesBlending(float dt = kDt) {
    int frames = 0;
    for (int guard = 0; guard < 10000; ++guard) {
      Step(1, dt);
      if (!rig->IsBlending()) return frames;
      ++frames;
    }
    return -1;
  }
};

}  // namespace

// --- choosing the live camera ----------------------------------------------------------------

TEST_F(RigTest, HighestPriorityIsLive) {
  VirtualCamera* low = Vcam("low", {1, 0, 0}, 10);
  VirtualCamera* high = Vcam("high", {2, 0, 0}, 20);
  Vcam("later", {3, 0, 0}, 15);
  Step();
  EXPECT_EQ(rig->LiveCamera(), high);
  high->priority = 5;
  Step();
  EXPECT_NE(rig->LiveCamera(), low);  // "later" (15) now outranks "low" (10)
  EXPECT_EQ(rig->LiveCamera()->gameObject()->name, "later");
}

TEST_F(RigTest, AmongEqualsTheOneActivatedLastIsLiveAndSwitchingOffFallsBack) {
  VirtualCamera* a = Vcam("a", {1, 0, 0});
  VirtualCamera* b = Vcam("b", {2, 0, 0});
  Step();
  EXPECT_EQ(rig->LiveCamera(), b);  // created (and so activated) after a

  a->gameObject()->SetActive(false);
  Step();
  a->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(rig->LiveCamera(), a);

  a->gameObject()->SetActive(false);
  Step();
  EXPECT_EQ(rig->LiveCamera(), b);

  // A camera whose group object comes on counts as activated then.
  GameObject* group = engine.CreateObject("group");
  group->SetActive(false);
  VirtualCamera* c = Vcam("c", {3, 0, 0});
  c->gameObject()->SetParent(group);
  Step();
  EXPECT_EQ(rig->LiveCamera(), b);
  group->SetActive(true);
  Step();
  EXPECT_EQ(rig->LiveCamera(), c);

  // Switching the component off counts like switching the object off.
  c->SetEnabled(false);
  Step();
  EXPECT_EQ(rig->LiveCamera(), b);
}

TEST_F(RigTest, FirstLiveCameraIsCutTo) {
  VirtualCamera* a = Vcam("a", {4, 5, 6});
  a->transform().SetRotation(AngleAxis(30, {0, 1, 0}));
  a->fieldOfView = 40;
  Step();
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_EQ(mainCamera->transform().position(), glm::vec3(4, 5, 6));
  EXPECT_EQ(camera->fieldOfView, 40);
  EXPECT_NEAR(glm::dot(mainCamera->transform().rotation(), a->transform().rotation()), 1, 1e-6);
}

TEST_F(RigTest, WithoutALiveCameraTheCameraKeepsItsPlacementAndTheNextCameraIsCutTo) {
  mainCamera->transform().SetPosition({9, 9, 9});
  Step(3);
  EXPECT_EQ(mainCamera->transform().position(), glm::vec3(9, 9, 9));
  EXPECT_EQ(rig->Output().position, glm::vec3(9, 9, 9));

  VirtualCamera* a = Vcam("a", {1, 0, 0});
  Step();
  EXPECT_EQ(mainCamera->transform().position(), glm::vec3(1, 0, 0));

  a->gameObject()->SetActive(false);
  Step(5);
  EXPECT_EQ(rig->LiveCamera(), nullptr);
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_EQ(mainCamera->transform().position(), glm::vec3(1, 0, 0));

  Vcam("b", {2, 0, 0});
  Step();
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_EQ(mainCamera->transform().position(), glm::vec3(2, 0, 0));
}

// --- blending --------------------------------------------------------------------------------

TEST_F(RigTest, BlendIsReportedFromTheFrameAfterTheChangeForTheBlendTime) {
  struct Case {
    float dt, blendTime;
    int frames;
  } cases[] = {{1.0f / 60, 1, 60}, {1.0f / 30, 1, 30}, {0.25f, 1, 4}, {1.0f / 60, 0.5f, 30}, {0.3f, 1, 4}};
  VirtualCamera* a = Vcam("a", {0, 0, 0});
  VirtualCamera* b = Vcam("b", {10, 0, 0}, 10, false);
  Step();
  for (const Case& c : cases) {
    SCOPED_TRACE("dt " + std::to_string(c.dt) + ", blend " + std::to_string(c.blendTime));
    rig->blendTime = c.blendTime;
    VirtualCamera* next = rig->LiveCamera() == a ? b : a;
    VirtualCamera* previous = rig->LiveCamera();
    next->gameObject()->SetActive(true);
    previous->gameObject()->SetActive(false);
    EXPECT_FALSE(rig->IsBlending());  // nothing happens before the rig's step
    EXPECT_EQ(FramesBlending(c.dt), c.frames);
    EXPECT_EQ(rig->LiveCamera(), next);
  }
}

TEST_F(RigTest, GameCodeSeesTheBlendFromTheNextFrameOn) {
  // The control buttons ask the rig in their per-frame step, and the view switch happens in a
  // per-frame step too.
  struct Probe : Component {
    CameraRig* rig = nullptr;
    GameObject* switchOn = nullptr;
    std::uint64_t switchFrame = 0;
    std::vector<bool> seen;
    void Update() override {
      seen.push_back(rig->IsBlending());
      if (Time::frameCount() == switchFrame) switchOn->SetActive(true);
    }
  };
  Vcam("a", {0, 0, 0});
  VirtualCamera* b = Vcam("b", {10, 0, 0}, 10, false);
  auto* probe = engine.CreateObject("probe")->AddComponent<Probe>();
  probe->rig = rig;
  probe->switchOn = b->gameObject();
  probe->switchFrame = 3;
  Step(64);
  // Frames 1 to 3 see no blend; frames 4 to 63 (one second) see it; frame 64 sees it over.
  std::vector<bool> expected(64, false);
  for (int frame = 4; frame <= 63; ++frame) expected[frame - 1] = true;
  EXPECT_EQ(probe->seen, expected);
}

TEST_F(RigTest, APendingBlendIsReportedFromTheSwitchUntilTheStepTakesItOver) {
  VirtualCamera* a = Vcam("a", {0, 0, 0});
  VirtualCamera* low = Vcam("low", {5, 0, 0}, 5, false);
  VirtualCamera* b = Vcam("b", {10, 0, 0}, 10, false);
  EXPECT_FALSE(rig->BlendPending());  // nothing was live yet: the first camera is cut to
  Step();
  ASSERT_EQ(rig->LiveCamera(), a);
  EXPECT_FALSE(rig->BlendPending());

  low->gameObject()->SetActive(true);  // a lower priority does not take over
  EXPECT_FALSE(rig->BlendPending());
  b->gameObject()->SetActive(true);  // switched on last, equal priority: it will go live
  EXPECT_TRUE(rig->BlendPending());
  EXPECT_FALSE(rig->IsBlending());
  Step();
  EXPECT_EQ(rig->LiveCamera(), b);
  EXPECT_FALSE(rig->BlendPending());
  EXPECT_TRUE(rig->IsBlending());

  b->gameObject()->SetActive(false);  // the live camera goes off: back to a
  EXPECT_TRUE(rig->BlendPending());
  b->gameObject()->SetActive(true);  // and on again within the frame: no change after all
  EXPECT_FALSE(rig->BlendPending());

  rig->blendTime = 0;  // a cut is no blend
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(rig->BlendPending());
}

TEST_F(RigTest, BlendStartsOnTheOldPictureEndsOnTheNewOneAndNeverJumps) {
  VirtualCamera* a = Vcam("a", {0, 0, 0});
  a->fieldOfView = 60;
  VirtualCamera* b = Vcam("b", {10, 4, -2}, 10, false);
  b->transform().SetRotation(AngleAxis(90, {0, 1, 0}));
  b->fieldOfView = 30;
  b->orthographic = true;
  b->orthographicSize = 8;
  Step();

  b->gameObject()->SetActive(true);
  Step();
  ASSERT_TRUE(rig->IsBlending());
  EXPECT_EQ(rig->Output().position, glm::vec3(0, 0, 0));
  EXPECT_EQ(rig->Output().fieldOfView, 60);
  EXPECT_EQ(rig->Output().orthographicWeight, 0);
  EXPECT_EQ(camera->ProjectionWeight(), 0);

  const float distance = glm::length(glm::vec3(10, 4, -2));
  glm::vec3 last = rig->Output().position;
  float lastFov = rig->Output().fieldOfView;
  for (int frame = 1; frame <= 60; ++frame) {
    Step();
    const CameraPose p = rig->Output();
    // The eased blend moves at most 1.5 times its average speed.
    EXPECT_LE(glm::length(p.position - last), 1.5f * distance * kDt + 1e-4f) << "frame " << frame;
    EXPECT_LE(p.fieldOfView, lastFov);
    last = p.position;
    lastFov = p.fieldOfView;
    EXPECT_EQ(mainCamera->transform().position(), p.position);
    if (frame == 30) {  // half time: half way, the picture half flattened
      EXPECT_NEAR(p.position.x, 5, 1e-3f);
      EXPECT_NEAR(p.fieldOfView, 45, 1e-3f);
      EXPECT_NEAR(p.orthographicWeight, 0.5f, 1e-4f);
      EXPECT_NEAR(camera->ProjectionWeight(), 0.5f, 1e-4f);
      EXPECT_NEAR(glm::degrees(glm::angle(p.rotation)), 45, 1e-2f);
    }
  }
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_EQ(rig->Output().position, glm::vec3(10, 4, -2));
  EXPECT_EQ(rig->Output().fieldOfView, 30);
  EXPECT_EQ(rig->Output().orthographicSize, 8);
  EXPECT_EQ(rig->Output().orthographicWeight, 1);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_EQ(camera->orthographicSize, 8);
  EXPECT_EQ(camera->ProjectionWeight(), 1);
}

TEST_F(RigTest, ChangeDuringABlendStartsANewBlendFromWhereThePictureIs) {
  VirtualCamera* a = Vcam("a", {0, 0, 0});
  VirtualCamera* b = Vcam("b", {12, 0, 0}, 10, false);
  Step();
  b->gameObject()->SetActive(true);
  Step(31);  // half way
  const glm::vec3 middle = rig->Output().position;
  ASSERT_NEAR(middle.x, 6, 1e-3f);

  b->gameObject()->SetActive(false);  // back to a
  Step();
  EXPECT_EQ(rig->LiveCamera(), a);
  EXPECT_TRUE(rig->IsBlending());
  EXPECT_EQ(rig->Output().position, middle);
  EXPECT_EQ(FramesBlending(), 59);  // a fresh full second (the first frame is counted above)
  EXPECT_EQ(rig->Output().position, glm::vec3(0, 0, 0));
}

TEST_F(RigTest, RemovedLiveCameraBlendsToTheNextOne) {
  Vcam("a", {0, 0, 0});
  VirtualCamera* b = Vcam("b", {6, 0, 0});
  Step();
  ASSERT_EQ(rig->LiveCamera(), b);
  engine.Destroy(b->gameObject());
  Step();  // removed at the end of this frame
  Step();
  EXPECT_TRUE(rig->IsBlending());
  EXPECT_EQ(rig->Output().position, glm::vec3(6, 0, 0));
  FramesBlending();
  EXPECT_EQ(rig->Output().position, glm::vec3(0, 0, 0));
}

TEST_F(RigTest, ZeroBlendTimeCuts) {
  Vcam("a", {0, 0, 0});
  VirtualCamera* b = Vcam("b", {6, 0, 0}, 10, false);
  rig->blendTime = 0;
  Step();
  b->gameObject()->SetActive(true);
  Step();
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_EQ(rig->Output().position, glm::vec3(6, 0, 0));
}

// --- following -------------------------------------------------------------------------------

TEST_F(RigTest, FollowingCameraSitsAtTheTargetPlusOffsetAndFallsBackToItsOwnPlace) {
  GameObject* player = engine.CreateObject("player");
  player->transform().SetPosition({3, 1, 2});
  VirtualCamera* a = Vcam("a", {-50, -50, -50});
  a->follow = player;
  a->followOffset = {0, 5, -10};
  Step();
  EXPECT_EQ(mainCamera->transform().position(), glm::vec3(3, 6, -8));

  player->transform().SetPosition({4, 1, 2});
  Step();
  EXPECT_EQ(mainCamera->transform().position(), glm::vec3(4, 6, -8));

  engine.Destroy(player);
  Step(2);
  EXPECT_EQ(mainCamera->transform().position(), glm::vec3(-50, -50, -50));
}

// With a dead zone the camera stands still while the target moves inside the zone, and follows it
// only by as much as the target has left it, on each axis.
TEST_F(RigTest, AFollowWithADeadZoneMovesOnlyAsFarAsTheTargetLeavesTheZone) {
  GameObject* player = engine.CreateObject("player");
  VirtualCamera* a = Vcam("a", {-50, -50, -50});
  a->follow = player;
  a->followOffset = {0, 5, -10};
  a->followZone = true;
  a->followZoneMin = {0, 0, 0};
  a->followZoneMax = {4, 2, 6};  // its middle: (2, 1, 3)
  const struct {
    glm::vec3 target, camera;
  } cases[] = {{{0, 0, 0}, {2, 6, -7}},      {{4, 2, 6}, {2, 6, -7}},  {{1, 1.5f, 5}, {2, 6, -7}},
               {{6, 1, 3}, {4, 6, -7}},      {{-1, 3, 3}, {1, 7, -7}}, {{2, 1, -2}, {2, 6, -9}}};
  for (const auto& c : cases) {
    player->transform().SetPosition(c.target);
    Step();
    EXPECT_EQ(mainCamera->transform().position(), c.camera);
  }
}

TEST_F(RigTest, BlendTracksAMovingTargetAndEndsOnIt) {
  GameObject* player = engine.CreateObject("player");
  Vcam("a", {0, 0, 0});
  VirtualCamera* b = Vcam("b", {0, 0, 0}, 10, false);
  b->follow = player;
  b->followOffset = {0, 0, -5};
  Step();
  b->gameObject()->SetActive(true);
  for (int i = 0; i < 61; ++i) {
    player->transform().SetPosition({i * 0.1f, 0, 0});
    Step();
  }
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_EQ(rig->Output().position, glm::vec3(6.0f, 0, -5));
}

TEST(CameraPoses, EaseAndBlendHitTheirEndsExactly) {
  EXPECT_EQ(EaseInOut(0), 0);
  EXPECT_EQ(EaseInOut(1), 1);
  EXPECT_EQ(EaseInOut(0.5f), 0.5f);
  EXPECT_EQ(EaseInOut(-3), 0);
  EXPECT_EQ(EaseInOut(7), 1);
  EXPECT_LT(EaseInOut(0.1f), 0.1f);  // slow start
  EXPECT_GT(EaseInOut(0.9f), 0.9f);  // slow end

  CameraPose from;
  from.position = {0.1f, 0.2f, 0.3f};
  from.fieldOfView = 69;
  CameraPose to;
  to.position = {7.7f, -3.3f, 1e6f};
  to.rotation = AngleAxis(170, {1, 0, 0});
  to.fieldOfView = 179;
  to.orthographicWeight = 1;
  EXPECT_EQ(BlendPoses(from, to, 0).position, from.position);
  EXPECT_EQ(BlendPoses(from, to, 1).position, to.position);
  EXPECT_EQ(BlendPoses(from, to, 1).fieldOfView, 179);
  EXPECT_EQ(BlendPoses(from, to, 1).rotation, to.rotation);
  // Rotation goes the shorter way even when the quaternions point apart.
  CameraPose flipped = to;
  flipped.rotation = -to.rotation;
  const glm::quat half = BlendPoses(from, flipped, 0.5f).rotation;
  EXPECT_NEAR(glm::degrees(glm::angle(half)), 85, 1e-2f);
}
