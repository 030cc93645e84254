#pragma once
// A small keyboard of the game's own for naming a level by touch: letters (capital after a
// space or at the start, as a phone's keyboard does, and the shift key for the next letter),
// digits, a few signs, space and rub-out, with the name as typed shown above it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Text;
}

class NameKeyboard : public platform::Component {
 public:
  std::size_t maxLength = 20;
  platform::Ref<platform::Text> field;                                     // the name as typed, with a caret
  std::vector<std::pair<char, platform::Ref<platform::Text>>> letterKeys;  // shown in the case they type
  std::function<void(const std::string&)> done;
  std::function<void()> cancelled;

  std::string text;
  bool shift = true;  // the next letter is a capital

  // Shows the keyboard with `name` to change.
  void Open(const std::string& name);
  void Close();
  bool IsOpen() const;

  // Keys: a letter (typed in the case the shift gives), a digit or a sign.
  void Type(char key);
  void RubOut();
  void ToggleShift() { shift = !shift; }
  void Finish();
  void Cancel();

  void Update() override;
};
