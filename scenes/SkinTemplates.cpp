#include "scenes/SkinTemplates.h"

#include <cstdio>
#include <functional>

#include "Scripts/SkinPreview.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

using MaterialRef = std::shared_ptr<Material>;

MaterialRef Paint(const char* name, Color color, Color glow = {0, 0, 0, 0}, const char* shader = "lit") {
  auto m = std::make_shared<Material>(shader, color);
  m->name = name;
  if (glow.r > 0 || glow.g > 0 || glow.b > 0) m->SetColor("_Emission", glow);
  return m;
}

// Adds a box-shaped part to a skin, in the skin's own coordinates (the cube spans -0.5..0.5).
GameObject* Part(GameObject& skin, const char* name, const MaterialRef& material, glm::vec3 position,
                 glm::vec3 size, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
  GameObject* part = Engine::Current().CreateObject(name, &skin);
  part->transform().SetLocalPosition(position);
  part->transform().SetLocalRotation(rotation);
  part->transform().SetLocalScale(size);
  part->AddComponent<MeshRenderer>(material);
  return part;
}

// One face of the cube: its outward normal and two axes along it.
struct Face {
  glm::vec3 normal, u, v;
};
const Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

// A flat panel lying on a face at (a, b) along the face's axes, `thickness` proud of it, turned
// by `turn` degrees about the face's normal.
GameObject* Panel(GameObject& skin, const char* name, const MaterialRef& material, const Face& face, float a,
                  float b, float width, float height, float thickness = 0.02f, float turn = 0) {
  const glm::vec3 position = face.normal * (0.5f + thickness / 2) + face.u * a + face.v * b;
  const glm::vec3 size =
      glm::abs(face.normal) * thickness + glm::abs(face.u) * width + glm::abs(face.v) * height;
  return Part(skin, name, material, position, size, AngleAxis(turn, face.normal));
}

// Bars along the cube's twelve edges, `width` thick, standing out a little from every face.
void EdgeFrame(GameObject& skin, const MaterialRef& material, float width) {
  const float at = 0.5f - width / 2 + 0.012f;
  const float length = 1.024f;
  for (int axis = 0; axis < 3; ++axis)
    for (int corner = 0; corner < 4; ++corner) {
      const float s = (corner & 1) ? at : -at;
      const float t = (corner & 2) ? at : -at;
      glm::vec3 position(0), size(width);
      position[(axis + 1) % 3] = s;
      position[(axis + 2) % 3] = t;
      size[axis] = length;
      Part(skin, "Edge", material, position, size);
    }
}

void Body(GameObject& skin, const MaterialRef& material) { skin.AddComponent<MeshRenderer>(material); }

struct Palette {
  MaterialRef ink = Paint("SkinInk", {0.11f, 0.12f, 0.17f, 1});
  MaterialRef navy = Paint("SkinNavy", {0.10f, 0.17f, 0.42f, 1});
  MaterialRef charcoal = Paint("SkinCharcoal", {0.17f, 0.18f, 0.22f, 1});
  MaterialRef coral = Paint("SkinCoral", {0.96f, 0.40f, 0.33f, 1});
  MaterialRef cream = Paint("SkinCream", {1.0f, 0.95f, 0.85f, 1});
  MaterialRef teal = Paint("SkinTeal", {0.06f, 0.52f, 0.58f, 1});
  // The puzzle cube's stickers and its black core.
  MaterialRef core = Paint("SkinPuzzleCore", {0.04f, 0.04f, 0.05f, 1});
  MaterialRef stickers[6] = {
      Paint("SkinRed", {0.86f, 0.13f, 0.16f, 1}),   Paint("SkinOrange", {1.0f, 0.52f, 0.08f, 1}),
      Paint("SkinWhite", {0.96f, 0.96f, 0.96f, 1}), Paint("SkinYellow", {1.0f, 0.85f, 0.08f, 1}),
      Paint("SkinGreen", {0.08f, 0.68f, 0.30f, 1}), Paint("SkinBlue", {0.10f, 0.33f, 0.86f, 1})};
  MaterialRef steel = Paint("SkinSteel", {0.62f, 0.66f, 0.72f, 1});
  MaterialRef screen = Paint("SkinScreen", {0.05f, 0.07f, 0.11f, 1});
  MaterialRef gold = Paint("SkinGold", {1.0f, 0.76f, 0.22f, 1}, {0.16f, 0.10f, 0.0f, 1});
  MaterialRef darkGold = Paint("SkinDarkGold", {0.66f, 0.44f, 0.10f, 1});
  MaterialRef glass = Paint("SkinGlass", {0.70f, 0.92f, 1.0f, 0.30f});
  MaterialRef neon = Paint("SkinNeon", {0.85f, 0.35f, 1.0f, 1}, {0.55f, 0.15f, 0.75f, 1});
  MaterialRef spark = Paint("SkinSpark", {1.0f, 0.85f, 1.0f, 1}, {0.7f, 0.55f, 0.8f, 1});
  MaterialRef obsidian = Paint("SkinObsidian", {0.09f, 0.07f, 0.11f, 1});
  MaterialRef lava = Paint("SkinLava", {1.0f, 0.45f, 0.08f, 1}, {0.85f, 0.32f, 0.02f, 1});
};

// Where the pips of a die face go, for 1 to 6.
void Pips(GameObject& skin, const MaterialRef& material, const Face& face, int count) {
  const float d = 0.25f;
  // The middle for odd counts, then the corners in pairs, then the sides for six.
  const glm::vec2 spots[] = {{0, 0}, {-d, -d}, {d, d}, {-d, d}, {d, -d}, {-d, 0}, {d, 0}};
  const bool shown[] = {count % 2 == 1, count >= 2, count >= 2, count >= 4, count >= 4, count == 6, count == 6};
  for (int i = 0; i < 7; ++i)
    if (shown[i]) Panel(skin, "Pip", material, face, spots[i].x, spots[i].y, 0.17f, 0.17f);
}

using Design = std::function<void(GameObject&)>;

std::array<Design, kSkinCount> Designs(const MaterialRef& body, const Palette& c) {
  return {
      // 0 Classic: the plain cube.
      [=](GameObject& s) { Body(s, body); },
      // 1 Racer: two stripes over the top, front, bottom and back.
      [=](GameObject& s) {
        Body(s, body);
        for (float x : {-0.17f, 0.17f}) Part(s, "Stripe", c.navy, {x, 0, 0}, {0.14f, 1.02f, 1.02f});
      },
      // 2 Dice: one to six pips, opposite faces adding up to seven.
      [=](GameObject& s) {
        Body(s, body);
        const int counts[6] = {3, 4, 1, 6, 2, 5};
        for (int f = 0; f < 6; ++f) Pips(s, c.ink, kFaces[f], counts[f]);
      },
      // 3 Checker: eight half-size cubes, alternating.
      [=](GameObject& s) {
        for (int i = 0; i < 8; ++i) {
          const glm::vec3 sign((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
          Part(s, "Block", sign.x * sign.y * sign.z > 0 ? body : c.charcoal, sign * 0.25f, glm::vec3(0.5f));
        }
      },
      // 4 Sunset: two-tone, a warm lower half under a cream seam.
      [=](GameObject& s) {
        Body(s, body);
        Part(s, "Lower", c.coral, {0, -0.255f, 0}, {1.02f, 0.49f, 1.02f});
        Part(s, "Seam", c.cream, {0, 0, 0}, {1.026f, 0.06f, 1.026f});
      },
      // 5 Outline: every edge drawn in dark teal.
      [=](GameObject& s) {
        Body(s, body);
        EdgeFrame(s, c.teal, 0.12f);
      },
      // 6 Puzzle: a black core under nine stickers a face; the centre ones take the cube's colour.
      [=](GameObject& s) {
        Part(s, "Core", c.core, {0, 0, 0}, glm::vec3(0.99f));
        for (int f = 0; f < 6; ++f)
          for (int i = 0; i < 9; ++i) {
            const float a = float(i % 3 - 1) * 0.325f, b = float(i / 3 - 1) * 0.325f;
            Panel(s, "Sticker", i == 4 ? body : c.stickers[f], kFaces[f], a, b, 0.285f, 0.285f, 0.03f);
          }
      },
      // 7 Robot: a steel head with a face screen; eyes, mouth and lamps take the cube's colour.
      [=](GameObject& s) {
        Body(s, c.steel);
        const Face& front = kFaces[5];
        Panel(s, "Screen", c.screen, front, 0, 0.02f, 0.8f, 0.6f, 0.02f);
        for (float x : {-0.19f, 0.19f}) Panel(s, "Eye", body, front, x, 0.1f, 0.17f, 0.17f, 0.04f);
        Panel(s, "Mouth", body, front, 0, -0.15f, 0.36f, 0.06f, 0.04f);
        for (int f : {0, 1}) {
          Panel(s, "Ear", c.screen, kFaces[f], 0, 0, 0.42f, 0.42f, 0.03f);
          Panel(s, "Lamp", body, kFaces[f], 0, 0, 0.18f, 0.18f, 0.05f);
        }
        Panel(s, "Hatch", c.screen, kFaces[2], 0, 0, 0.36f, 0.36f, 0.02f);
        Panel(s, "Beacon", body, kFaces[2], 0, 0, 0.16f, 0.16f, 0.05f);
        for (float y : {-0.2f, 0.0f, 0.2f}) Panel(s, "Vent", c.screen, kFaces[4], 0, y, 0.6f, 0.07f, 0.02f);
        EdgeFrame(s, c.charcoal, 0.05f);
      },
      // 8 Treasure: gold plate, darker gold edges and a gem set in every face.
      [=](GameObject& s) {
        Body(s, c.gold);
        EdgeFrame(s, c.darkGold, 0.1f);
        for (const Face& f : kFaces) {
          Panel(s, "Setting", c.darkGold, f, 0, 0, 0.42f, 0.42f, 0.02f, 45);
          Panel(s, "Gem", body, f, 0, 0, 0.3f, 0.3f, 0.05f, 45);
        }
      },
      // 9 Prism: a glass cube with glowing edges round a gem that takes the cube's colour.
      [=](GameObject& s) {
        Part(s, "Gem", body, {0, 0, 0}, glm::vec3(0.42f),
             AngleAxis(45, {0, 1, 0}) * AngleAxis(35.26f, {1, 0, 0}));
        EdgeFrame(s, c.neon, 0.07f);
        for (int i = 0; i < 8; ++i) {
          const glm::vec3 sign((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
          Part(s, "Spark", c.spark, sign * 0.47f, glm::vec3(0.13f));
        }
        Body(s, c.glass);
      },
      // 10 Ember: obsidian split by glowing lava, a core of the cube's colour in every face.
      [=](GameObject& s) {
        Body(s, c.obsidian);
        EdgeFrame(s, c.lava, 0.09f);
        for (const Face& f : kFaces) {
          Panel(s, "Crack", c.lava, f, 0, 0, 1.0f, 0.06f, 0.015f, 45);
          Panel(s, "Crack", c.lava, f, 0, 0, 1.0f, 0.06f, 0.015f, -45);
          Panel(s, "Core", body, f, 0, 0, 0.26f, 0.26f, 0.04f, 45);
        }
      },
  };
}

}  // namespace

SkinRarity RarityOf(int skin) {
  if (skin >= 9) return SkinRarity::Epic;
  if (skin >= 6) return SkinRarity::Rare;
  return SkinRarity::Common;
}

std::string SkinTitle(int skin) {
  static const char* const kTitles[kSkinCount] = {"Classic",  "Racer",   "Dice",   "Checker",
                                                  "Sunset",   "Outline", "Puzzle", "Robot",
                                                  "Treasure", "Prism",   "Ember"};
  return skin >= 0 && skin < kSkinCount ? kTitles[skin] : "";
}

std::string RarityText(SkinRarity rarity) {
  switch (rarity) {
    case SkinRarity::Rare:
      return "Rare Skin";
    case SkinRarity::Epic:
      return "Epic Skin";
    default:
      return "Common Skin";
  }
}

SkinSet MakeSkinTemplates(const std::shared_ptr<Material>& body) {
  const auto designs = Designs(body, Palette{});
  SkinSet skins;
  for (int i = 0; i < kSkinCount; ++i) {
    Template t;
    t.name = "Skin" + std::to_string(i);
    t.build = designs[static_cast<std::size_t>(i)];
    skins[static_cast<std::size_t>(i)] = MakeTemplate(std::move(t));
  }
  return skins;
}

SkinSet MakeShowcaseTemplates(const SkinSet& skins) {
  const MaterialRef stands[3] = {Paint("TurntableCommon", {0.80f, 0.84f, 0.92f, 1}),
                                 Paint("TurntableRare", {0.28f, 0.55f, 1.0f, 1}, {0.05f, 0.12f, 0.3f, 1}),
                                 Paint("TurntableEpic", {0.72f, 0.36f, 1.0f, 1}, {0.2f, 0.07f, 0.32f, 1})};
  SkinSet shown;
  for (int i = 0; i < kSkinCount; ++i) {
    const TemplateRef skin = skins[static_cast<std::size_t>(i)];
    const MaterialRef stand = stands[static_cast<int>(RarityOf(i))];
    Template t = *skin;
    t.scale = glm::vec3(kShowcaseScale);
    t.build = [skin, stand](GameObject& o) {
      skin->build(o);
      // A rim of about a tenth of the cube round its foot: the table turns with the skin, so its
      // corners sweep the widest circle of the two, and a wider one would reach the edges of a
      // narrow phone on the skins screen.
      Part(o, "Turntable", stand, {0, -0.6f, 0}, {1.24f, 0.1f, 1.24f});
      o.AddComponent<SkinPreview>();
    };
    shown[static_cast<std::size_t>(i)] = MakeTemplate(std::move(t));
  }
  return shown;
}
