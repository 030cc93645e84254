/*
 * Fills the chest pop-up from a table indexed by chest id, records that id in the static
 * Chest::chestIndex and shows the object, which hides itself on Start.
 */
#include "Scripts/PopUpScript.h"

#include "Scripts/Chest.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

void PopUpScript::Start() { gameObject()->SetActive(false); }

void PopUpScript::OpenPopUp(int id) {
  struct Kind {
    const char* title;
    const char* possibilities;
    const char* price;
    // Points at the component's own picture string, so the table is valid just during this call.
    const std::string* picture;
  };
  const Kind kinds[] = {{"Silver Chest", "Common Skin", "30", &chest1},
                        {"Gold Chest", "Rare Skin", "50", &chest2},
                        {"Diamond Chest", "Epic Skin", "100", &chest3}};
  // Other ids have no table row and get placeholder texts and no picture.
  if (id >= 0 && id < 3) {
    const Kind& k = kinds[id];
    title->text = k.title;
    possibilities->text = k.possibilities;
    price->text = k.price;
    Box->sprite = *k.picture;
  } else {
    title->text = "unavailable";
    possibilities->text = "unavailable";
    price->text = "69";
    Box->sprite.clear();
  }
  Chest::chestIndex = id;
  gameObject()->SetActive(true);
}

void PopUpScript::ClosePopUp() { gameObject()->SetActive(false); }
