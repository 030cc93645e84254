/*
 * Show stores the link and opens the panel, Send passes on that stored link and reports the result
 * in the status line, and Close hides the panel.
 */
#include "Scripts/SharePanel.h"

#include "platform/objects/Engine.h"
#include "platform/ui/Text.h"

using namespace platform;

void SharePanel::Show(const std::string& levelLink) {
  link = levelLink;
  if (Text* shown = linkText.get()) {
    // Only the label is cut: a link of 200 characters shows its first 160, an ellipsis and "(200
    // characters)".
    shown->text = link.size() <= kShownLength ? link
                                              : link.substr(0, kShownLength) + "\u2026 (" +
                                                    std::to_string(link.size()) + " characters)";
  }
  // Clears the result left by an earlier Send.
  if (Text* said = status.get()) said->text = "";
  gameObject()->SetActive(true);
}

void SharePanel::Send() {
  const bool passed = Application::ShareText(link);
  Engine::Current().log().Write(std::string(passed ? "shared a level: " : "could not share a level: ") +
                                link);
  if (Text* said = status.get())
    said->text = passed ? "Passed on: paste it to a friend" : "This device can't pass it on";
}

void SharePanel::Close() { gameObject()->SetActive(false); }

bool SharePanel::IsOpen() const { return gameObject()->activeSelf(); }
