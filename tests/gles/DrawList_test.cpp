// What the scene pass draws: visible renderers only, grouped by material and mesh so that the
// number of draw calls does not grow with the number of blocks.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/gles/DrawList.h"
#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using platform::gles::CollectDrawList;
using platform::gles::DrawList;
using platform::gles::DrawPass;

class DrawListTest : public ::testing::Test {
 protected:
  void Open(std::function<void(Scene&)> build) {
    engine.scenes().Register("Test", std::move(build));
    engine.OpenScene("Test");
  }
  static GameObject* Cube(Scene& s, glm::vec3 p, std::shared_ptr<Material> m, GameObject* parent = nullptr) {
    GameObject* o = s.CreateObject("Block", parent);
    o->transform().SetPosition(p);
    o->AddComponent<MeshRenderer>(std::move(m));
    return o;
  }
  Engine engine;
  std::shared_ptr<Material> block = std::make_shared<Material>("block");
  std::shared_ptr<Material> hollow = std::make_shared<Material>("hollow", Color{1, 1, 1, 0.35f});
  std::shared_ptr<Material> player = std::make_shared<Material>("player");
};

TEST_F(DrawListTest, BatchCountDoesNotGrowWithTheLevel) {
  for (int n : {1, 10, 400}) {
    Engine fresh;
    fresh.scenes().Register("Level", [&](Scene& s) {
      for (int i = 0; i < n; ++i) Cube(s, {float(i % 20), 0, float(i / 20)}, block);
      for (int i = 0; i < n / 4 + 1; ++i) Cube(s, {float(i), 1, 0}, hollow);
      Cube(s, {0, 2, 0}, player);
    });
    fresh.OpenScene("Level");
    const DrawList list = CollectDrawList(fresh);
    ASSERT_EQ(list.batches.size(), 3u) << n << " blocks";
    EXPECT_EQ(list.batches[0].instances.size(), std::size_t(n));
    EXPECT_EQ(list.instanceCount, std::size_t(n + n / 4 + 2));
  }
}

TEST_F(DrawListTest, HiddenThingsAreLeftOut) {
  Open([&](Scene& s) {
    Cube(s, {0, 0, 0}, block);
    Cube(s, {1, 0, 0}, block)->SetActive(false);
    Cube(s, {2, 0, 0}, block)->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* hiddenParent = s.CreateObject("Level");
    Cube(s, {3, 0, 0}, block, hiddenParent);
    hiddenParent->SetActive(false);
    Cube(s, {4, 0, 0}, nullptr);  // a renderer with no material draws nothing
    GameObject* mesh = s.CreateObject("Quad");
    mesh->AddComponent<MeshRenderer>(block, MeshKind::Quad);
  });
  const DrawList list = CollectDrawList(engine);
  ASSERT_EQ(list.batches.size(), 2u);  // the cube and the quad of one material are two meshes
  ASSERT_EQ(list.batches[0].instances.size(), 1u);
  EXPECT_EQ(glm::vec3(list.batches[0].instances[0][3]), glm::vec3(0, 0, 0));
  EXPECT_EQ(list.batches[1].mesh, MeshKind::Quad);
}

TEST_F(DrawListTest, PassesFollowTheMaterial) {
  auto glass = std::make_shared<Material>("lit", Color{1, 0, 0, 0.5f});
  Open([&](Scene& s) {
    Cube(s, {0, 0, 0}, block);
    Cube(s, {1, 0, 0}, hollow);
    Cube(s, {2, 0, 0}, glass);
  });
  const DrawList list = CollectDrawList(engine);
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[0].pass, DrawPass::Opaque);
  EXPECT_EQ(list.batches[1].pass, DrawPass::Hollow);
  EXPECT_EQ(list.batches[2].pass, DrawPass::Transparent);
  // Hollow blocks cast no shadow: one would read as a solid block.
  EXPECT_TRUE(list.batches[0].castShadows);
  EXPECT_FALSE(list.batches[1].castShadows);
}

TEST_F(DrawListTest, MatricesAndBoundsFollowTheTransforms) {
  Open([&](Scene& s) {
    GameObject* parent = s.CreateObject("Level");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* c = Cube(s, {0, 0, 0}, block, parent);
    c->transform().SetLocalPosition({1, 2, 3});
    c->transform().SetLocalScale({1, 1, 3});  // the player's depth stretch
    Cube(s, {-2, -1, 0}, block)->GetComponent<MeshRenderer>()->castShadows = false;
  });
  const DrawList list = CollectDrawList(engine);
  ASSERT_EQ(list.batches.size(), 1u);
  const glm::mat4& m = list.batches[0].instances[0];
  EXPECT_EQ(glm::vec3(m[3]), glm::vec3(11, 2, 3));
  EXPECT_FLOAT_EQ(glm::length(glm::vec3(m[2])), 3);
  EXPECT_EQ(list.scene.min, glm::vec3(-2.5f, -1.5f, -0.5f));
  EXPECT_EQ(list.scene.max, glm::vec3(11.5f, 2.5f, 4.5f));
  // The block that casts no shadow is not in the casters' bounds.
  EXPECT_EQ(list.casters.min, glm::vec3(10.5f, 1.5f, 1.5f));
  // The gradient follows the blocks' centres.
  EXPECT_EQ(list.gradient.min.y, -1);
  EXPECT_EQ(list.gradient.max.y, 2);
}

TEST_F(DrawListTest, ObjectsKeptAcrossLoadsAreDrawnToo) {
  Open([&](Scene& s) { Cube(s, {0, 0, 0}, block); });
  GameObject* kept = engine.CreateObject("Kept");
  kept->AddComponent<MeshRenderer>(player);
  engine.DontDestroyOnLoad(kept);
  const DrawList list = CollectDrawList(engine);
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[1].material.get(), player.get());
}

TEST_F(DrawListTest, CloudsAreSeeThroughAndLeaveTheFogAndShadowsAloneAndTheBackdropIsNoMesh) {
  auto cloud = std::make_shared<Material>("cloud", Color{1, 1, 1, 0.45f});
  auto sky = std::make_shared<Material>("backdrop");
  auto otherSky = std::make_shared<Material>("backdrop");
  Open([&](Scene& s) {
    Cube(s, {0, 0, 0}, block);
    Cube(s, {2, 0, 0}, block);
    GameObject* far = Cube(s, {40, 6, 30}, cloud);
    far->transform().SetLocalScale({3, 1, 2});
    Cube(s, {500, 0, 0}, sky);
    Cube(s, {-500, 0, 0}, otherSky);
  });
  const DrawList list = CollectDrawList(engine);
  ASSERT_EQ(list.batches.size(), 2u);  // the blocks and the cloud; the backdrop is no batch
  EXPECT_EQ(list.batches[1].pass, DrawPass::Transparent);
  EXPECT_FALSE(list.batches[1].castShadows);
  EXPECT_EQ(list.backdrop, sky);  // the first one met
  // The scene's extent, which places the fog and the sun's shadow view, is the level's alone.
  EXPECT_EQ(list.scene.min, glm::vec3(-0.5f, -0.5f, -0.5f));
  EXPECT_EQ(list.scene.max, glm::vec3(2.5f, 0.5f, 0.5f));
  EXPECT_EQ(list.casters.max, glm::vec3(2.5f, 0.5f, 0.5f));
}
