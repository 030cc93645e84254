#include "Scripts/PauseBackKey.h"

#include "platform/objects/Engine.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

void PauseBackKey::Update() {
  // Under an advert the game sees the key released, so the advert keeps it.
  if (!Input::GetKeyDown(Key::Back)) return;
  const UiSystem* ui = Engine::Current().FindSystem<UiSystem>();
  if (!ui) return;
  for (const Ref<Button>& way : ways) {
    Button* button = way.get();
    if (!button || !button->IsUsable()) continue;
    if (!ui->TapBlocked(*button, Screen::width(), Screen::height()).empty()) continue;
    button->Click();
    return;
  }
}
