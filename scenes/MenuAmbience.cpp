/*
 * Builds the scenery around the menu's level preview: clouds, a forest and a desert, with the FPS
 * and AdsManager components beside them under one root. A prop is a design, a list of coloured
 * boxes, and Plant copies designs to the places listed in a table of plantings. AddMenuAmbience
 * ties it together and returns the parts the caller may need again.
 */
#include "scenes/MenuAmbience.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "Scripts/AdsManager.h"
#include "Scripts/CloudGenerator.h"
#include "Scripts/DecorationManager.h"
#include "Scripts/FPS.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Rotation.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

using MaterialRef = std::shared_ptr<Material>;

// Each call makes a new material. The boxes painted with it share that one object, so changing the
// colour of Bark would change tree and pine trunks together.
MaterialRef Paint(const char* name, Color colour) {
  auto m = std::make_shared<Material>("lit", colour);
  m->name = name;
  return m;
}

// One box of a prop: centre and size in the prop's own space, y up from the ground, for a prop
// of the usual size.
struct Piece {
  // To rest on the ground a box needs a centre height of half its own height: a trunk 1.8 high has
  // its centre at 0.9.
  glm::vec3 centre;
  glm::vec3 size;
  MaterialRef material;
};

struct Design {
  const char* name;
  std::vector<Piece> pieces;
};

// Where a prop stands: on the ground at (x, z), turned about the vertical, at a size (1 usual).
struct Planting {
  // Not owned: the design must outlive the call to Plant, which reads it while building and keeps
  // no pointer to it. The builders can therefore keep their designs as locals.
  const Design* design;
  glm::vec2 at;
  float turn;
  float size;
};

// The level preview stands on the cells from the origin outwards, its blocks' feet at -0.5; the
// props keep clear of its cells and stand beside and behind it, never between it and the menu's
// camera in front.
constexpr float kGround = -0.5f;

// Makes one object for the set, one child per planting and one grandchild per box, and returns the
// set's object so that the whole group can be handled as one.
GameObject* Plant(Scene& scene, GameObject* parent, const char* setName,
                  const std::vector<Planting>& plantings) {
  GameObject* set = scene.CreateObject(setName, parent);
  for (const Planting& p : plantings) {
    const std::string name = p.design->name;
    GameObject* prop = scene.CreateObject(name, set);
    // The second number of `at` is depth, not height: {-4, 10} puts the prop at x -4 and z 10.
    prop->transform().SetLocalPosition({p.at.x, kGround, p.at.y});
    prop->transform().SetLocalRotation(AngleAxis(p.turn, glm::vec3(0, 1, 0)));
    for (std::size_t i = 0; i < p.design->pieces.size(); ++i) {
      const Piece& piece = p.design->pieces[i];
      // Boxes are children of the prop, so its place and turn carry over to them. Box names count
      // from 0, as in "TreePart0", and repeat for every tree of the set.
      GameObject* box = scene.CreateObject(name + "Part" + std::to_string(i), prop);
      // The size must multiply the centres as well as the box sizes, or the boxes would drift
      // apart or leave the ground. At size 1.2 a trunk with centre 0.9 and height 1.8 becomes 1.08
      // and 2.16, so its foot stays at 0.
      box->transform().SetLocalPosition(piece.centre * p.size);
      box->transform().SetLocalScale(piece.size * p.size);
      box->AddComponent<MeshRenderer>(piece.material, MeshKind::Cube);
    }
  }
  return set;
}

GameObject* BuildForest(Scene& scene, GameObject* parent) {
  const MaterialRef bark = Paint("Bark", {0.45f, 0.31f, 0.22f, 1});
  const MaterialRef leaves = Paint("Leaves", {0.38f, 0.63f, 0.36f, 1});
  const MaterialRef darkLeaves = Paint("DarkLeaves", {0.24f, 0.48f, 0.33f, 1});
  const MaterialRef needles = Paint("Needles", {0.20f, 0.42f, 0.34f, 1});
  const MaterialRef stone = Paint("Stone", {0.60f, 0.61f, 0.63f, 1});
  const MaterialRef moss = Paint("Moss", {0.50f, 0.68f, 0.40f, 1});
  const MaterialRef petals = Paint("Petals", {0.96f, 0.86f, 0.42f, 1});
  // The boxes overlap a little so that no gap shows: the trunk ends at 1.8, the lower crown runs
  // from 1.7 to 2.9 and the upper one starts at 2.8.
  const Design tree{"Tree",
                    {{{0, 0.9f, 0}, {0.35f, 1.8f, 0.35f}, bark},
                     {{0, 2.3f, 0}, {1.7f, 1.2f, 1.7f}, leaves},
                     {{0.15f, 3.2f, -0.1f}, {1.1f, 0.8f, 1.1f}, darkLeaves}}};
  // Three tiers narrow from 1.6 to 1.1 to 0.6, the first starting at 1.0, where the trunk ends.
  const Design pine{"Pine",
                    {{{0, 0.5f, 0}, {0.3f, 1.0f, 0.3f}, bark},
                     {{0, 1.4f, 0}, {1.6f, 0.8f, 1.6f}, needles},
                     {{0, 2.2f, 0}, {1.1f, 0.8f, 1.1f}, needles},
                     {{0, 2.9f, 0}, {0.6f, 0.7f, 0.6f}, needles}}};
  const Design rock{
      "Rock", {{{0, 0.3f, 0}, {1.2f, 0.6f, 0.9f}, stone}, {{0.25f, 0.7f, 0.1f}, {0.6f, 0.3f, 0.5f}, moss}}};
  const Design bush{
      "Bush",
      {{{0, 0.35f, 0}, {1.0f, 0.7f, 0.8f}, darkLeaves}, {{0.2f, 0.75f, 0}, {0.2f, 0.2f, 0.2f}, petals}}};
  // Each row is design, {x, z}, turn and size. Props at negative x come as near as z 2, but those
  // from x 1 to 6, behind the preview, start at z 10; keep to this when adding one.
  return Plant(scene, parent, "forest",
               {{&tree, {-4, 10}, 10, 1.2f},
                {&tree, {9, 9}, 35, 1.1f},
                {&tree, {-6, 3}, 0, 1.0f},
                {&tree, {12, 3}, 20, 1.3f},
                {&tree, {-9, 5}, 50, 0.9f},
                {&tree, {13, 12}, 5, 1.0f},
                {&pine, {1, 12}, 0, 1.3f},
                {&pine, {-8, 8}, 15, 1.2f},
                {&pine, {12, 9}, 30, 1.0f},
                {&pine, {6, 13}, 45, 1.4f},
                {&pine, {-7, 3}, 20, 0.9f},
                {&pine, {14, 6}, 0, 1.1f},
                {&rock, {-4, 6}, 20, 1.0f},
                {&rock, {10, 11}, 65, 0.8f},
                {&rock, {4, 10}, 10, 1.3f},
                {&bush, {-2, 8}, 0, 1.0f},
                {&bush, {9, 5}, 40, 0.8f},
                {&bush, {-4, 2}, 15, 0.9f}});
}

GameObject* BuildDesert(Scene& scene, GameObject* parent) {
  const MaterialRef cactus = Paint("Cactus", {0.36f, 0.60f, 0.38f, 1});
  const MaterialRef bloom = Paint("Bloom", {0.93f, 0.42f, 0.52f, 1});
  const MaterialRef sandstone = Paint("Sandstone", {0.82f, 0.55f, 0.38f, 1});
  const MaterialRef paleStone = Paint("PaleStone", {0.92f, 0.78f, 0.58f, 1});
  const MaterialRef sand = Paint("Sand", {0.95f, 0.85f, 0.62f, 1});
  const MaterialRef brush = Paint("Brush", {0.68f, 0.62f, 0.40f, 1});
  // Each arm is a level box that starts at the trunk's side and an upright one at its outer end.
  // On the right, centre 0.55 less half of 0.6 gives 0.25, which is half the trunk's width; a
  // wider trunk or a shorter arm needs these numbers worked out again.
  const Design saguaro{"Cactus",
                       {{{0, 1.3f, 0}, {0.5f, 2.6f, 0.5f}, cactus},
                        {{0.55f, 1.2f, 0}, {0.6f, 0.35f, 0.35f}, cactus},
                        {{0.75f, 1.7f, 0}, {0.35f, 0.8f, 0.35f}, cactus},
                        {{-0.5f, 1.6f, 0}, {0.5f, 0.35f, 0.35f}, cactus},
                        {{-0.65f, 2.0f, 0}, {0.35f, 0.6f, 0.35f}, cactus},
                        {{0, 2.68f, 0}, {0.25f, 0.16f, 0.25f}, bloom}}};
  const Design barrel{
      "BarrelCactus",
      {{{0, 0.35f, 0}, {0.7f, 0.7f, 0.7f}, cactus}, {{0, 0.75f, 0}, {0.3f, 0.12f, 0.3f}, bloom}}};
  // The layers touch without overlapping, at heights 1.2 and 1.8, so changing one layer's height
  // means moving those above it.
  const Design mesa{"Mesa",
                    {{{0, 0.6f, 0}, {3.0f, 1.2f, 2.0f}, sandstone},
                     {{0.3f, 1.5f, 0}, {2.0f, 0.6f, 1.5f}, paleStone},
                     {{0.3f, 2.0f, 0}, {1.8f, 0.4f, 1.3f}, sandstone}}};
  const Design dune{"Dune",
                    {{{0, 0.15f, 0}, {4.0f, 0.3f, 2.0f}, sand}, {{0.4f, 0.4f, 0}, {2.4f, 0.3f, 1.4f}, sand}}};
  const Design tumbleweed{"Brush", {{{0, 0.25f, 0}, {0.6f, 0.5f, 0.6f}, brush}}};
  // `at` is the middle of a prop, so wide ones need more room than their position suggests: the
  // mesa of size 1.5 is 4.5 wide and reaches 2.25 to each side before its turn.
  return Plant(scene, parent, "desert",
               {{&saguaro, {-4, 9}, 0, 1.2f},
                {&saguaro, {10, 8}, 30, 1.0f},
                {&saguaro, {-6, 5}, 70, 1.1f},
                {&saguaro, {13, 5}, 15, 1.3f},
                {&saguaro, {3, 13}, 50, 1.0f},
                {&barrel, {-2, 6}, 0, 1.0f},
                {&barrel, {9, 3}, 20, 0.8f},
                {&barrel, {-5, 3}, 0, 1.1f},
                {&barrel, {7, 11}, 0, 0.9f},
                {&mesa, {-9, 12}, 20, 1.3f},
                {&mesa, {15, 10}, -15, 1.5f},
                {&dune, {-8, 4}, 10, 1.0f},
                {&dune, {14, 13}, -20, 1.2f},
                {&dune, {2, 16}, 5, 1.4f},
                {&tumbleweed, {-3, 3}, 0, 1.0f},
                {&tumbleweed, {8, 6}, 0, 0.8f}});
}

}  // namespace

MenuAmbience AddMenuAmbience(Scene& scene) {
  MenuAmbience ambience;
  GameObject* root = scene.CreateObject("Ambience");

  // The colour drift of the menu tints the clouds; they start a soft white.
  ambience.cloudMat = std::make_shared<Material>("cloud", Color{1, 1, 1, 0.5f});
  ambience.cloudMat->name = "Clouds";
  ambience.clouds = scene.CreateObject("Clouds", root)->AddComponent<CloudGenerator>();
  // The generator and the returned struct get the same material, so a tint applied through the
  // struct reaches the clouds.
  ambience.clouds->cloudMat = ambience.cloudMat;

  GameObject* decorations = scene.CreateObject("Decoration", root);
  ambience.decoration = decorations->AddComponent<DecorationManager>();
  // Both sets are built up front and neither is hidden here; the manager gets a pointer to each.
  ambience.decoration->forest = BuildForest(scene, decorations);
  ambience.decoration->desert = BuildDesert(scene, decorations);

  // These two components are not in the returned struct, so the caller gets no direct pointer to
  // them.
  scene.CreateObject("FPS", root)->AddComponent<FPS>();
  scene.CreateObject("AdsManager", root)->AddComponent<AdsManager>();
  return ambience;
}
