#pragma once
// The editor among the game's scenes: "Editor" is registered with the work in hand kept across
// scene loads, its play control tries the draft in the game scene, and a level played on its
// own (tried, or opened from a link) leads back to the editor to change it, or a copy of it.
#include <memory>
#include <optional>

#include "Scripts/EditorSession.h"
#include "platform/objects/Engine.h"
#include "scenes/LevelFile.h"
#include "scenes/OpenedLevelControls.h"

class MyLevels;

class EditorFlow : public std::enable_shared_from_this<EditorFlow> {
 public:
  // `opened`: the level the game scene plays instead of the 30, shared with the game scene's
  // registration (the editor's play control sets it).
  EditorFlow(platform::Engine& engine, std::shared_ptr<std::optional<LevelFile>> opened);

  // Registers "Editor"; the engine's scene registry keeps the flow from then on.
  void Register();
  // What the game scene playing the opened level needs to lead back to the editor.
  OpenedLevelLinks LinksForOpened();
  // The player's kept levels, read on first use.
  MyLevels& Shelf();

  std::shared_ptr<EditorSession> session() const { return session_; }

 private:
  // The level the editor opens on: the work in hand, else the level changed last, else a new one.
  void ReadyDraft();
  void Play();
  void StartFrom(const LevelFile& level, const std::string& name);

  platform::Engine& engine_;
  std::shared_ptr<std::optional<LevelFile>> opened_;
  std::shared_ptr<EditorSession> session_ = std::make_shared<EditorSession>();
  std::shared_ptr<MyLevels> shelf_;
  bool trying_ = false;  // the game scene plays the draft
};
