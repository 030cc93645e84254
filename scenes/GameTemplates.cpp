#include "scenes/GameTemplates.h"

#include <cstdio>

#include "Scripts/ChangePlayerScale.h"
#include "Scripts/CubeMovement.h"
#include "Scripts/CubeNudge.h"
#include "Scripts/CubeOutline.h"
#include "Scripts/RotateFloatingObject.h"
#include "Scripts/Skins.h"
#include "platform/media/AudioSource.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/SkinTemplates.h"

using namespace platform;

namespace {
// The finish's ring, across, in cells.
constexpr float kFinishBeaconSize = 2.6f;

// A floating rotator: a small tilted cube that the player's box meets as it rolls into its cell.
constexpr float kPickupScale = 0.4f;
glm::quat PickupTurn() { return AngleAxis(45, glm::vec3(1, 0, 1)); }
void AddPickupParts(GameObject& o, const GameLook& look) {
  o.AddComponent<MeshRenderer>(look.collectible);
  o.AddComponent<BoxCollider>()->isTrigger = true;
  o.AddComponent<RotateFloatingObject>();
}

}  // namespace

TemplateRef MakePickupTemplate(const GameLook& look) {
  Template t;
  t.name = "RotatorCollectible";
  t.scale = glm::vec3(kPickupScale);
  t.rotation = PickupTurn();
  t.build = [look](GameObject& o) { AddPickupParts(o, look); };
  return MakeTemplate(std::move(t));
}

TemplateRef MakeRotatorMarkerTemplate(const GameLook& look) {
  Template t;
  t.name = "RotatorMarker";
  t.position = {0, 0.51f, 0};  // its stored height: just above the top face of the block
  t.scale = {0.7f, 0.7f, 0.7f};
  auto material = look.marker;
  t.build = [material](GameObject& o) { o.AddComponent<MeshRenderer>(material, MeshKind::Quad); };
  return MakeTemplate(std::move(t));
}

TemplateRef MakeLevelTemplate(const LevelFile& level, int index, const GameLook& look,
                              const TemplateRef& marker) {
  char name[32];
  std::snprintf(name, sizeof name, "Level%02d", index);
  Template t;
  t.name = name;
  t.build = [level, look, marker](GameObject& root) {
    Engine& engine = Engine::Current();
    for (const LevelPiece& piece : level.pieces) {
      GameObject* o = engine.CreateObject(piece.name, &root);
      o->transform().SetLocalPosition(glm::vec3(piece.cell));
      const std::string& role = piece.name;
      if (role == "RotatorCollectible") {
        o->transform().SetLocalScale(glm::vec3(kPickupScale));
        o->transform().SetLocalRotation(PickupTurn());
        AddPickupParts(*o, look);
        continue;
      }
      std::shared_ptr<Material> material = look.block;
      if (role == "Hollow" || role == "HollowRotator") material = look.hollow;
      if (role == "Finish") material = look.finish;
      if (role == "Rotator") material = look.rotator;
      o->AddComponent<MeshRenderer>(material);
      if (role == "Finish") {
        // A ring round the finish, facing the camera and drawn over everything, so the goal is
        // found from every view, even behind blocks.
        GameObject* beacon = engine.CreateObject("FinishBeacon", o);
        beacon->transform().SetLocalScale(glm::vec3(kFinishBeaconSize));
        beacon->AddComponent<MeshRenderer>(look.beacon, MeshKind::Quad);
      }
      if (role == "Rotator" || role == "HollowRotator") {
        GameObject* m = engine.Instantiate(*marker, glm::vec3(piece.cell) + glm::vec3(0, marker->position.y, 0),
                                           AngleAxis(90, glm::vec3(1, 0, 0)), o);
        (void)m;
      }
    }
  };
  return MakeTemplate(std::move(t));
}

TemplateRef MakePlayerTemplate(const GameLook& look) {
  Template t;
  t.name = "Player";
  // The cube wears the saved skin, whose body is the player's material, so it still blinks and
  // flashes; the cube itself draws nothing of its own.
  const SkinSet skins = MakeSkinTemplates(look.player);
  const std::shared_ptr<Material> outline = look.outline, cube = look.player;
  t.build = [skins, outline, cube](GameObject& o) {
    // The cube's ghost where blocks hide it, drawn on a box round the cube that holds every
    // skin's parts, so the cube's own surface never counts as hiding it.
    GameObject* ghost = Engine::Current().CreateObject("CubeOutline", &o);
    ghost->transform().SetLocalScale(glm::vec3(kOutlineBoxScale));
    ghost->AddComponent<MeshRenderer>(outline);
    auto* colour = ghost->AddComponent<CubeOutline>();
    colour->cubeMat = cube;
    colour->outlineMat = outline;
    o.AddComponent<Skins>()->skins = skins;
    // Smaller than a cell: even tipped half-way through a roll the box stays out of the cells
    // above and beside its path, so only a pick-up in the cell the cube moves into is taken.
    o.AddComponent<BoxCollider>()->size = glm::vec3(0.7f);
    auto* roll = o.AddComponent<AudioSource>();
    roll->clip = "roll";
    auto* collect = o.AddComponent<AudioSource>();
    collect->clip = "collect";
    auto* movement = o.AddComponent<CubeMovement>();
    movement->sfx = roll;
    movement->collectibleSfx = collect;
    movement->SetEnabled(false);  // the level controller enables it once the level is built
    o.AddComponent<ChangePlayerScale>();
    o.AddComponent<CubeNudge>();
  };
  return MakeTemplate(std::move(t));
}
