#pragma once
// The way from a level played on its own (opened from a link, or tried from the editor) to the
// editor: "Edit" on its finished card and in its pause menu, beside the controls those already
// hold. The editor then changes the level tried, or a copy of the one opened from a link.
#include <functional>

namespace platform {
class GameObject;
}

struct OpenedLevelLinks {
  std::function<void()> edit;  // readies the editor for the level; the scene then leaves for it
  bool ownLevel = false;       // tried from the editor, rather than opened from a link
};

// `finishedCard`: the card shown when the level is finished; `pauseCircle`: the pause menu's
// circle. Leaves for the editor as the pause menu leaves for the menu.
void AddEditControls(platform::GameObject* finishedCard, platform::GameObject* pauseCircle,
                     const OpenedLevelLinks& links);
