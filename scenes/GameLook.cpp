#include "scenes/GameLook.h"

using namespace platform;

const Color kFinishBeaconColor{0.50f, 0.0f, 0.45f, 1};

namespace {
std::shared_ptr<Material>& PlayerSlot() {
  static std::shared_ptr<Material> material;
  return material;
}

std::shared_ptr<Material> NewMaterial(const char* name, const char* shader, Color color) {
  auto m = std::make_shared<Material>(shader, color);
  m->name = name;
  return m;
}
}  // namespace

std::shared_ptr<Material> GameLook::PlayerMaterial() {
  if (!PlayerSlot()) PlayerSlot() = NewMaterial("Player", "player", Color{1, 1, 1, 1});
  return PlayerSlot();
}

void GameLook::ResetShared() { PlayerSlot().reset(); }

GameLook GameLook::Make() {
  GameLook look;
  // Calm defaults; the colour cycling of the game scene moves the block and fog colours on.
  look.block = NewMaterial("Block", "block", Color{0.93f, 0.94f, 0.96f, 1});
  look.block->SetColor("_ColorHigh", Color{0.96f, 0.87f, 0.80f, 1});
  look.block->SetColor("_ColorLow", Color{0.55f, 0.72f, 0.86f, 1});
  look.block->SetColor("_ColorX", Color{0.90f, 0.90f, 0.95f, 1});
  look.block->SetColor("_ColorY", Color{0.96f, 0.87f, 0.80f, 0.3f});
  look.hollow = NewMaterial("Hollow", "hollow", Color{1, 1, 1, 0.35f});
  look.hollow->SetColor("_ColorHigh", Color{0, 0, 0, 1});
  look.hollow->SetColor("_ColorX", Color{0, 0, 0, 1});
  look.hollow->SetColor("_ColorY", Color{0.1f, 0.1f, 0.1f, 1});
  look.hollow->SetColor("_ColorLow", Color{0.55f, 0.72f, 0.86f, 1});
  look.finish = NewMaterial("Finish", "block", Color{0.98f, 0.84f, 0.36f, 1});
  look.finish->SetColor("_ColorHigh", Color{1.0f, 0.86f, 0.40f, 1});
  look.finish->SetColor("_ColorLow", Color{0.95f, 0.62f, 0.30f, 1});
  look.rotator = NewMaterial("Rotator", "block", Color{0.62f, 0.82f, 0.78f, 1});
  look.rotator->SetColor("_ColorHigh", Color{0.66f, 0.90f, 0.84f, 1});
  look.rotator->SetColor("_ColorLow", Color{0.40f, 0.66f, 0.70f, 1});
  look.marker = NewMaterial("RotatorMarker", "unlit", Color{0.20f, 0.55f, 0.60f, 1});
  look.collectible = NewMaterial("RotatorCollectible", "unlit", Color{0.25f, 0.75f, 0.70f, 1});
  look.flash = NewMaterial("Flash", "unlit", Color{1, 1, 1, 1});
  look.player = PlayerMaterial();
  // White puffs, still a little see-through; the renderer draws them from beyond the level, so
  // none ever hides a block.
  look.cloud = NewMaterial("Cloud", "cloud", Color{1, 1, 1, 0.6f});
  // Dark ink edges: the cube hides behind blocks, and the blocks are always pale.
  // The fill ("_ColorHigh") follows the cube's colour (Scripts/CubeOutline).
  look.outline = NewMaterial("CubeOutline", "outline", Color{0.10f, 0.12f, 0.20f, 1});
  look.outline->SetColor("_ColorHigh", Color{1, 1, 1, 0.45f});
  // A deep plum that is nothing else in the game: darker than any colour the cube blinks in,
  // more saturated than any palette entry, apart from every skin's paint.
  look.beacon = NewMaterial("FinishBeacon", "beacon", kFinishBeaconColor);
  // The colour cycling paints it: the camera's background at the bottom of the screen, a shade
  // richer and darker at the top.
  look.background = NewMaterial("Background", "backdrop", Color{1, 1, 1, 1});
  return look;
}
