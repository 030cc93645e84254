#include "Scripts/DecorationManager.h"

#include <string>

#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"

using namespace platform;

void DecorationManager::CheckLvl() {
  // Nothing but the toss decides: not the level, not anything saved.
  const int r = Engine::Current().random().Range(0, 2);
  Debug::Log(std::to_string(r));
  if (forest) forest->SetActive(r == 0);
  if (desert) desert->SetActive(r == 1);
}
