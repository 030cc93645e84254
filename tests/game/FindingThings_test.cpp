// The marks that help the player find the cube and the finish: the finish's ring is a colour
// that nothing else in the game comes near, and the cube's ghost box holds every skin, so the
// cube's own surface never counts as hiding it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "scenes/GameLook.h"
#include "scenes/GamePalette.h"
#include "scenes/SkinTemplates.h"
#include "tests/game/GameHarness.h"

using namespace platform;

namespace {

// Straight-line distance in RGB with alpha left out: colours 0.2 apart in two channels give about
// 0.28, in all three about 0.35.
float Apart(Color a, Color b) { return glm::length(glm::vec3(a.r - b.r, a.g - b.g, a.b - b.b)); }

// Every renderer below `root` (itself included).
void Renderers(GameObject& root, std::vector<const MeshRenderer*>& out) {
  // Parts are appended depth first and `out` is never cleared, so callers pass a fresh vector.
  // Inactive objects are visited too, as nothing here checks for activity.
  for (const auto& c : root.components())
    if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get())) out.push_back(r);
  for (std::size_t i = 0; i < root.childCount(); ++i) Renderers(*root.child(i), out);
}

const char* const kLevel = "SpawnPoint 0 0 0\nBlock 1 0 0\nFinish 2 0 0\n";

}  // namespace

TEST(FindingThings, TheFinishsRingIsAColourNothingElseInTheGameComesNear) {
  GameHarness h({{0, kLevel}});
  h.Step(2);
  GameObject* beacon = h.Find("FinishBeacon");
  ASSERT_NE(beacon, nullptr);
  ASSERT_EQ(beacon->parent()->name, "Finish");
  const auto* renderer = beacon->GetComponent<MeshRenderer>();
  ASSERT_TRUE(renderer && renderer->material);
  EXPECT_EQ(renderer->material->shader, "beacon");
  const Color ring = renderer->material->color;

  // Each colour is paired with a label, so that a failure at the end can name what the ring
  // resembles.
  std::vector<std::pair<std::string, Color>> others;
  const GamePalette palette = GameScenePalette();
  for (Color c : palette.fogColors) others.emplace_back("a background", c);
  for (Color c : palette.cubeColors) others.emplace_back("a block colour", c);
  // Every colour the cube blinks in (any hue, saturation 0.5 to 0.85, value 0.85 to 1), and its
  // white flash.
  for (int h6 = 0; h6 < 72; ++h6)
    for (float s : {0.5f, 0.6f, 0.7f, 0.85f})
      for (float v : {0.85f, 0.92f, 1.0f}) others.emplace_back("a blink", HSVToRGB(h6 / 72.0f, s, v));
  others.emplace_back("the flash", Color{1, 1, 1, 1});
  // Every skin's paint, as it is and with its own glow.
  const SkinSet skins = MakeSkinTemplates(GameLook::PlayerMaterial());
  for (const TemplateRef& skin : skins) {
    // Each template is instantiated so that its renderers and materials can be read from a real
    // object; the copies stay in the scene until the harness goes.
    GameObject* copy = h.engine().Instantiate(*skin, glm::vec3(50, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    std::vector<const MeshRenderer*> parts;
    Renderers(*copy, parts);
    for (const MeshRenderer* part : parts) {
      const Color paint = part->material->color, glow = part->material->GetColor("_Emission");
      others.emplace_back(copy->name + " " + part->material->name, paint);
      // The sum is capped per channel, as a displayed colour would be: paint 0.8 with glow 0.5
      // counts as 1, not 1.3, which would overstate its distance from the ring.
      others.emplace_back(copy->name + " " + part->material->name + " glowing",
                          Color{std::min(paint.r + glow.r, 1.0f), std::min(paint.g + glow.g, 1.0f),
                                std::min(paint.b + glow.b, 1.0f), 1});
    }
  }
  // And the level's own pieces.
  const GameLook look = GameLook::Make();
  // A material's named colours are checked as well as its main one, since either may reach the
  // screen.
  for (const auto& m : {look.block, look.finish, look.rotator, look.marker, look.collectible, look.hollow}) {
    others.emplace_back(m->name, m->color);
    for (const auto& [name, c] : m->colors()) others.emplace_back(m->name + name, c);
  }
  for (const auto& [what, colour] : others)
    EXPECT_GT(Apart(ring, colour), 0.3f)
        << "the ring is close to " << what << ": " << colour.r << ", " << colour.g << ", " << colour.b;
}

TEST(FindingThings, TheCubesGhostBoxHoldsEverySkin) {
  // Each skin gets a new harness, with the choice stored before the first frame runs.
  for (int skin = 0; skin < kSkinCount; ++skin) {
    SCOPED_TRACE("skin " + std::to_string(skin));
    GameHarness h({{0, kLevel}});
    h.engine().store().SetInt("selectedSkin", skin);
    h.Step(2);
    GameObject* player = h.level().Player.get();
    ASSERT_NE(player, nullptr);
    GameObject* ghost = nullptr;
    for (std::size_t i = 0; i < player->childCount(); ++i)
      if (player->child(i)->name == "CubeOutline") ghost = player->child(i);
    ASSERT_NE(ghost, nullptr);
    // Maps world space into the ghost's own space, where its position, turn and scale drop out and
    // its box spans -0.5 to 0.5 on each axis.
    const glm::mat4 toGhost = glm::inverse(ghost->transform().LocalToWorld());
    std::vector<const MeshRenderer*> parts;
    Renderers(*player, parts);
    int skinParts = 0;
    for (const MeshRenderer* part : parts) {
      // The ghost is itself a renderer below the player, and its own corners at 0.5 would fail the
      // limit.
      if (part->gameObject() == ghost) continue;
      ++skinParts;
      const glm::mat4 m = toGhost * part->gameObject()->transform().LocalToWorld();
      // The three low bits of `c` pick the signs of x, y and z: 5 gives (0.5, -0.5, 0.5). The
      // mapping is affine, so if all eight corners are inside, the whole unit box around the part
      // is.
      for (int c = 0; c < 8; ++c) {
        const glm::vec3 p(
            m * glm::vec4((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f, 1));
        // The largest coordinate decides, and stopping short of 0.5 keeps a skin's faces from
        // coinciding with the ghost's.
        EXPECT_LT(glm::max(glm::max(std::abs(p.x), std::abs(p.y)), std::abs(p.z)), 0.497f)
            << part->gameObject()->name << " reaches out of the ghost box";
      }
    }
    // Without a part to measure, the loop above would pass having checked nothing.
    EXPECT_GT(skinParts, 0);
  }
}
