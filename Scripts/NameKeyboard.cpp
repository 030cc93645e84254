/*
 * Edits one short name in place, a character per key, with the shift state following the last
 * character, and on closing hands the result to one of two callbacks.
 */
#include "Scripts/NameKeyboard.h"

#include "platform/objects/GameObject.h"
#include "platform/ui/Text.h"

using namespace platform;

void NameKeyboard::Open(const std::string& name) {
  text = name.substr(0, maxLength);
  shift = text.empty() || text.back() == ' ';
  gameObject()->SetActive(true);
}

void NameKeyboard::Close() { gameObject()->SetActive(false); }

bool NameKeyboard::IsOpen() const { return gameObject()->activeSelf(); }

void NameKeyboard::Type(char key) {
  if (text.size() >= maxLength) return;
  // Refuses a leading or a doubled space; a single trailing one stays in the name.
  if (key == ' ' && (text.empty() || text.back() == ' ')) return;
  const bool letter = key >= 'A' && key <= 'Z';
  // Letter keys arrive as capitals: 'B' without shift is stored as 'b'.
  text.push_back(letter && !shift ? char(key - 'A' + 'a') : key);
  shift = key == ' ';
}

void NameKeyboard::RubOut() {
  if (!text.empty()) text.pop_back();
  shift = text.empty() || text.back() == ' ';
}

void NameKeyboard::Finish() {
  // Closed before the callback runs, so the callback finds the keyboard already hidden.
  Close();
  if (done) done(text);
}

void NameKeyboard::Cancel() {
  Close();
  if (cancelled) cancelled();
}

void NameKeyboard::Update() {
  // A caret after the name, so an empty field still shows where typing goes.
  if (Text* shown = field.get()) {
    const std::string now = text + "|";
    if (shown->text != now) shown->text = now;
  }
  for (auto& [key, label] : letterKeys) {
    if (Text* t = label.get()) {
      const std::string face(1, shift ? key : char(key - 'A' + 'a'));
      if (t->text != face) t->text = face;
    }
  }
}
