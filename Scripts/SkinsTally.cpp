/*
 * Counts the owned skins in the saved string once, in Start, and turns that count into the two
 * lines shown.
 */
#include "Scripts/SkinsTally.h"

#include "Scripts/SkinOwnership.h"
#include "Scripts/SkinsManagement.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Text.h"

using namespace platform;

int SkinsTally::OwnedSkins(const std::string& avSkins) {
  int owned = 0;
  // Runs over the skin count, not the string's length, so extra characters are ignored and missing
  // ones read as unowned, apart from skin 0.
  for (int skin = 0; skin < SkinsManagement::kSkinCount; ++skin) owned += SkinOwned(avSkins, skin) ? 1 : 0;
  return owned;
}

// With eleven skins, 4 owned gives "4 of 11 skins owned: swipe to browse".
std::string SkinsTally::CountLine(int owned) {
  const std::string all = std::to_string(SkinsManagement::kSkinCount);
  if (owned >= SkinsManagement::kSkinCount) return "All " + all + " skins owned: swipe to browse";
  const std::string count = std::to_string(owned) + " of " + all + " skins owned";
  return owned > 1 ? count + ": swipe to browse" : count;  // one skin has nothing to swipe to
}

std::string SkinsTally::NoteLine(int owned) {
  return owned >= SkinsManagement::kSkinCount ? "" : "Chests in the shop grant the others";
}

void SkinsTally::Start() {
  const int owned = OwnedSkins(Engine::Current().store().GetString("avSkins"));
  if (count) count->text = CountLine(owned);
  if (note) note->text = NoteLine(owned);
}
