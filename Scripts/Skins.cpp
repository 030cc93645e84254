#include "Scripts/Skins.h"

#include "platform/objects/Engine.h"

using namespace platform;

void Skins::Start() {
  SettingsStore& store = Engine::Current().store();
  skinIndex = store.HasKey("selectedSkin") ? store.GetInt("selectedSkin") : 0;
  // A saved choice that names no skin (an edited or damaged store) wears the plain cube rather
  // than reading past the skins.
  if (skinIndex < 0 || skinIndex >= kSkinCount || !skins[skinIndex]) skinIndex = 0;
  GameObject* copy = Instantiate(skins[skinIndex], transform().position(), glm::quat(1, 0, 0, 0));
  if (copy) copy->SetParent(gameObject(), true);
  worn = copy;
}
