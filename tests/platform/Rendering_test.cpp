// The rendering model: shared materials with named colours, the main camera and the sun, the
// projection a blend draws with, and the ready-made unit cube.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

using namespace platform;

namespace {

// Checks the rendering classes against values worked out by hand or with glm, without drawing
// anything. Tests that need objects use a fixture that opens an empty scene in an engine of its
// own, because Camera::main() and Light::directional() take no arguments and answer from the
// running engine. The material and projection tests work on bare objects with no engine. Matrices
// built by a different route are compared with a tolerance, but the test of the camera's kept
// matrices compares bytes.
struct SceneTest : ::testing::Test {
  Engine engine;
  void SetUp() override {
    // The builder adds nothing, so each test starts with no camera and no light and can expect
    // null from the lookups first.
    engine.scenes().Register("Empty", [](Scene&) {});
    engine.OpenScene("Empty");
  }
};

void ExpectMatNear(const glm::mat4& a, const glm::mat4& b) {
  // glm stores matrices by column, so a failure prints column, then row. EXPECT rather than ASSERT
  // lets one run report every element that differs.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << c << "," << r;
}

}  // namespace

TEST(Materials, NamedColoursAreKeptApartFromTheMainColour) {
  Material m("hollow");
  EXPECT_EQ(m.shader, "hollow");
  EXPECT_EQ(m.color, (Color{1, 1, 1, 1}));
  EXPECT_FALSE(m.HasColor("_ColorHigh"));
  // A name that was never set reads as four zeros, not as the white main colour; HasColor tells
  // that apart from a colour stored as zeros.
  EXPECT_EQ(m.GetColor("_ColorHigh"), (Color{0, 0, 0, 0}));

  m.SetColor("_ColorHigh", {0, 0, 0, 1});
  m.SetColor("_ColorY", {0.1f, 0.1f, 0.1f, 1});
  // Setting a name again replaces its colour, so two names are stored after three calls.
  m.SetColor("_ColorY", {0.2f, 0.1f, 0.1f, 0.3f});
  EXPECT_TRUE(m.HasColor("_ColorHigh"));
  EXPECT_EQ(m.GetColor("_ColorY"), (Color{0.2f, 0.1f, 0.1f, 0.3f}));
  EXPECT_FALSE(m.HasColor("_ColorLow"));
  EXPECT_EQ(m.colors().size(), 2u);
  EXPECT_EQ(m.color, (Color{1, 1, 1, 1}));

  // "_Color" is the main colour under its property name.
  m.SetColor("_Color", {0.5f, 0, 0, 1});
  EXPECT_EQ(m.color, (Color{0.5f, 0, 0, 1}));
  EXPECT_EQ(m.GetColor("_Color"), m.color);
  EXPECT_TRUE(m.HasColor("_Color"));
  // The main colour lives in its own field and is not counted among the named ones, so the size
  // stays 2.
  EXPECT_EQ(m.colors().size(), 2u);
}

TEST_F(SceneTest, RecolouringASharedMaterialRecoloursEveryRendererUsingIt) {
  auto shared = std::make_shared<Material>("player");
  auto* a = engine.CreateObject("a")->AddComponent<MeshRenderer>(shared);
  auto* b = engine.CreateObject("b")->AddComponent<MeshRenderer>(shared, MeshKind::Quad);
  // Written straight to the material, with neither renderer told: both must read it through the
  // shared pointer, not from a copy.
  shared->color = {1, 0, 0, 1};
  EXPECT_EQ(a->material->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(b->material->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(b->mesh, MeshKind::Quad);

  EXPECT_TRUE(a->IsVisible());
  a->SetEnabled(false);
  EXPECT_FALSE(a->IsVisible());
  // Drops only b's reference. A renderer without a material is not visible even while it is
  // enabled.
  b->material.reset();
  EXPECT_FALSE(b->IsVisible());
}

TEST_F(SceneTest, MainCameraIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  // Each of these four objects fails one condition only: no tag, inactive object, disabled camera,
  // no camera at all. A lookup that forgot one of the checks would return a camera or crash here
  // instead of giving null.
  GameObject* untagged = engine.CreateObject("untagged");
  untagged->AddComponent<Camera>();
  GameObject* hidden = engine.CreateObject("hidden");
  hidden->tag = "MainCamera";
  hidden->AddComponent<Camera>();
  hidden->SetActive(false);
  GameObject* off = engine.CreateObject("off");
  off->tag = "MainCamera";
  off->AddComponent<Camera>()->SetEnabled(false);
  GameObject* tagOnly = engine.CreateObject("tagOnly");
  tagOnly->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), nullptr);

  GameObject* main = engine.CreateObject("main");
  main->tag = "MainCamera";
  auto* camera = main->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  // This object was made before "main", so once active it comes first. The answer has to follow
  // the change at once, although another camera was found a moment ago.
  hidden->SetActive(true);
  EXPECT_EQ(Camera::main(), hidden->GetComponent<Camera>());
}

// The main camera is looked up among the cameras rather than the whole tree; the answer must stay
// the tree's: the first in the scenes' order (not the order of making), of the running engine only.
TEST_F(SceneTest, MainCameraIsFirstInTheScenesOrderAndOfTheRunningEngineOnly) {
  GameObject* first = engine.CreateObject("first");
  GameObject* second = engine.CreateObject("second");
  second->tag = "MainCamera";
  auto* later = second->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), later);
  // Walking the tree gives first, inner, second, so the camera made here overtakes the one on
  // "second" despite being newer.
  GameObject* inner = engine.CreateObject("inner", first);
  inner->tag = "MainCamera";
  auto* earlier = inner->AddComponent<Camera>();  // made last, but earlier in the tree
  EXPECT_EQ(Camera::main(), earlier);
  // The destroyed camera must leave the lookup at once, or the next call would return a dangling
  // pointer.
  engine.DestroyImmediate(inner);
  EXPECT_EQ(Camera::main(), later);
  {
    Engine other;  // the running engine while it lives
    EXPECT_EQ(Camera::main(), nullptr);
    other.scenes().Register("Other", [](Scene& s) {
      GameObject* o = s.CreateObject("o");
      o->tag = "MainCamera";
      o->AddComponent<Camera>();
    });
    other.OpenScene("Other");
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_NE(Camera::main(), later);
  }
  // With the inner engine gone, the fixture's engine is the running one again and its scene is
  // untouched.
  EXPECT_EQ(Camera::main(), later);
}

TEST_F(SceneTest, DirectionalLightIsTheFirstEnabledOneOnAnActiveObject) {
  EXPECT_EQ(Light::directional(), nullptr);
  GameObject* hidden = engine.CreateObject("hidden");
  // Made before the sun, so it would win if inactive objects were not skipped.
  hidden->AddComponent<Light>();
  hidden->SetActive(false);
  GameObject* sun = engine.CreateObject("sun");
  auto* light = sun->AddComponent<Light>();
  EXPECT_EQ(Light::directional(), light);
  light->SetEnabled(false);
  EXPECT_EQ(Light::directional(), nullptr);

  light->SetEnabled(true);
  // A light shines along its object's forward, +Z. A quarter turn about +X carries (0, 0, 1) to
  // (0, -1, 0).
  sun->transform().SetRotation(AngleAxis(90, {1, 0, 0}));  // pointing down
  const glm::vec3 d = light->Direction();
  EXPECT_NEAR(d.y, -1, 1e-6f);
  EXPECT_NEAR(d.z, 0, 1e-6f);
}

TEST(CameraProjection, BlendWeightWinsOnlyStrictlyBetweenTheEnds) {
  Camera camera;
  struct Case {
    bool orthographic;
    // At exactly 0 or 1 the flag decides, so {true, 0} gives 1 and {false, 1} gives 0. Strictly
    // between them the weight is returned as it is and the flag is ignored.
    float weight, expected;
  } cases[] = {{false, 0, 0}, {true, 0, 1}, {false, 1, 0}, {true, 1, 1}, {false, 0.25f, 0.25f}, {true, 0.75f, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.orthographic) + " " + std::to_string(c.weight));
    camera.orthographic = c.orthographic;
    camera.orthographicWeight = c.weight;
    EXPECT_EQ(camera.ProjectionWeight(), c.expected);
  }
}

TEST(CameraProjection, MatricesArePerspectiveOrthographicOrTheirBlend) {
  Camera camera;
  camera.fieldOfView = 50;
  camera.orthographicSize = 4;
  // Width over height, about 0.46. The orthographic size is half the height of the picture, so 4
  // gives a half width of about 1.85.
  const float aspect = 1080.0f / 2340.0f;
  // The planes 0.3 and 1000 are not set on the camera above, so this also pins its defaults.
  const glm::mat4 perspective = glm::perspective(glm::radians(50.0f), aspect, 0.3f, 1000.0f);
  const glm::mat4 flat = glm::ortho(-4 * aspect, 4 * aspect, -4.0f, 4.0f, 0.3f, 1000.0f);
  ExpectMatNear(camera.ProjectionMatrix(aspect), perspective);
  camera.orthographic = true;
  ExpectMatNear(camera.ProjectionMatrix(aspect), flat);
  // Half way the flat half weighs as much as the other: scaled by the distance at which both
  // show the same height.
  camera.orthographicWeight = 0.5f;
  // The distance is 4 / tan(25°), about 8.58, so the flat matrix is weighted by about 4.29 and the
  // perspective one by 0.5.
  ExpectMatNear(camera.ProjectionMatrix(aspect), perspective * 0.5f + flat * (0.5f * 4 / std::tan(glm::radians(25.0f))));
  // The menu's 179-degree zoom stays finite.
  camera.orthographic = false;
  camera.orthographicWeight = 0;
  camera.fieldOfView = 179;
  const glm::mat4 wide = camera.ProjectionMatrix(aspect);
  // The horizontal scale is 1 / (aspect * tan(89.5°)), about 0.019: small, but neither zero nor
  // negative.
  EXPECT_TRUE(std::isfinite(wide[0][0]) && wide[0][0] > 0);
}

TEST_F(SceneTest, CameraLooksAlongItsOwnForward) {
  GameObject* o = engine.CreateObject("camera");
  auto* camera = o->AddComponent<Camera>();
  o->transform().SetPosition({0, 2, -10});
  const glm::vec4 ahead = camera->ViewMatrix() * glm::vec4(0, 2, -5, 1);
  EXPECT_NEAR(ahead.x, 0, 1e-5f);
  EXPECT_NEAR(ahead.y, 0, 1e-5f);
  EXPECT_NEAR(ahead.z, -5, 1e-5f);  // in front: OpenGL view space looks down -Z
  // A half turn about Y would also bring forward to -Z, but would put this point at x = -1. The
  // view must flip Z alone.
  const glm::vec4 right = camera->ViewMatrix() * glm::vec4(1, 2, -10 + 1, 1);
  EXPECT_NEAR(right.x, 1, 1e-5f);  // the game's +X stays on the right of the picture

  o->transform().SetRotation(AngleAxis(90, {0, 1, 0}));  // now facing +X
  const glm::vec4 turned = camera->ViewMatrix() * glm::vec4(5, 2, -10, 1);
  EXPECT_NEAR(turned.z, -5, 1e-5f);
}

// A camera keeps its last matrices; each thing they are made of, changed on its own after they
// were asked for, still gives, to the bit, what the matrices worked out afresh give.
TEST_F(SceneTest, CameraMatricesAskedAgainAfterAnyChangeAreWorkedOutAfresh) {
  GameObject* o = engine.CreateObject("camera");
  auto* camera = o->AddComponent<Camera>();
  // Captured by reference below, so the step that changes it alters what the later calls pass in.
  float aspect = 0.5f;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The changes pile up and their order matters: the field of view changes while the lens is still
  // perspective, and the orthographic size only after "flat", since otherwise neither would show
  // in the matrix.
  const Step steps[] = {
      {"moved", [&] { o->transform().SetPosition({1, 2, -9}); }},
      {"turned", [&] { o->transform().SetRotation(AngleAxis(30, {0, 1, 0})); }},
      {"its parent moved", [&] {
         GameObject* holder = engine.CreateObject("holder");
         o->SetParent(holder);
         // Moves the camera in the world without touching its own transform, so watching only the
         // camera's local values would miss it.
         holder->transform().SetPosition({0, 0, 4});
       }},
      {"the field of view", [&] { camera->fieldOfView = 45; }},
      {"the aspect", [&] { aspect = 0.6f; }},
      {"the near plane", [&] { camera->nearClipPlane = 0.5f; }},
      {"the far plane", [&] { camera->farClipPlane = 300; }},
      {"flat", [&] { camera->orthographic = true; }},
      {"the orthographic size", [&] { camera->orthographicSize = 7; }},
      {"part way", [&] { camera->orthographicWeight = 0.4f; }},
  };
  // Compares bits, so even 0 against -0 counts as a difference.
  auto same = [](const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Asking first makes the camera hold matrices that the change must outdate, and gives the
    // baseline for the last check.
    const glm::mat4 viewBefore = camera->ViewMatrix(), lensBefore = camera->ProjectionMatrix(aspect);
    step.change();
    const glm::mat4 view = camera->ViewMatrix(), lens = camera->ProjectionMatrix(aspect);
    // The expected matrices come from free functions fed with the present values, bypassing
    // whatever the camera keeps.
    EXPECT_TRUE(same(view, PlacementView(o->transform().position(), o->transform().rotation())));
    EXPECT_TRUE(same(lens, LensProjection(camera->fieldOfView, camera->orthographicSize, camera->ProjectionWeight(),
                                          aspect, camera->nearClipPlane, camera->farClipPlane)));
    // One of the two is enough: moving leaves the lens alone, and a lens change leaves the view
    // alone.
    EXPECT_FALSE(same(view, viewBefore) && same(lens, lensBefore)) << "the change should show";
  }
}

TEST_F(SceneTest, PrimitiveCubeHasItsOwnMaterialAndASolidUnitBox) {
  GameObject* level = engine.CreateObject("Levels");
  GameObject* a = CreatePrimitiveCube();
  GameObject* b = CreatePrimitiveCube("Block", level);
  EXPECT_EQ(a->name, "Cube");
  EXPECT_EQ(b->name, "Block");
  EXPECT_EQ(b->parent(), level);

  auto* ra = a->GetComponent<MeshRenderer>();
  auto* rb = b->GetComponent<MeshRenderer>();
  // Stops the test here if anything is missing, since the lines below dereference all of these.
  ASSERT_TRUE(ra && rb && ra->material && rb->material);
  EXPECT_EQ(ra->mesh, MeshKind::Cube);
  // Compares the pointers: recolouring one cube must not recolour another.
  EXPECT_NE(ra->material, rb->material);
  EXPECT_EQ(ra->material->shader, "lit");

  auto* box = a->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isTrigger);
  EXPECT_EQ(box->size, glm::vec3(1, 1, 1));
  a->transform().SetPosition({2, 3, 4});
  // The box is centred on the object and follows it after the move: 2 - 0.5 = 1.5 and 2 + 0.5 =
  // 2.5 on x. Halves are exact in binary, so no tolerance is needed.
  EXPECT_EQ(box->WorldBounds().min, glm::vec3(1.5f, 2.5f, 3.5f));
  EXPECT_EQ(box->WorldBounds().max, glm::vec3(2.5f, 3.5f, 4.5f));
}
