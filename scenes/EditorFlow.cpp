/*
 * Keeps the work in hand outside the scenes, so that a draft survives a trip to the game scene and
 * back. Play copies the draft into the opened level shared with the game scene and then loads that
 * scene; building "Editor" empties it again and hands the session, the shelf and the callbacks to
 * the scene. Sessions are replaced whole when another level is started.
 */
#include "scenes/EditorFlow.h"

#include "Scripts/EditorVerdict.h"
#include "scenes/DraftJudge.h"
#include "scenes/EditorLevels.h"
#include "scenes/EditorScene.h"
#include "scenes/LevelCheck.h"
#include "scenes/MyLevels.h"

using namespace platform;

EditorFlow::EditorFlow(Engine& engine, std::shared_ptr<std::optional<LevelFile>> opened)
    : engine_(engine), opened_(std::move(opened)) {}

MyLevels& EditorFlow::Shelf() {
  if (!shelf_) {
    // With no data folder set, the levels are kept in "./levels.txt".
    const std::string folder = engine_.config().dataFolder.empty() ? "." : engine_.config().dataFolder;
    shelf_ = std::make_shared<MyLevels>(
        engine_.config().files, folder + "/levels.txt",
        [this](const std::string& line) { engine_.log().Write(line); },
        [this] { return engine_.store().Owner(); });
  }
  return *shelf_;
}

void EditorFlow::StartFrom(const LevelFile& level, const std::string& name) {
  auto fresh = std::make_shared<EditorSession>();
  fresh->draft = std::make_shared<LevelDraft>(EditorLimits());
  // A level beyond the editor's limits leaves the draft unchanged, so the starter level is loaded
  // in its place.
  if (!LoadDraft(level, *fresh->draft)) LoadDraft(StarterLevel(), *fresh->draft);
  fresh->name = name;
  // Taken after loading, so that only a later change makes the two revisions differ.
  fresh->savedRevision = fresh->draft->revision();
  session_ = std::move(fresh);
}

void EditorFlow::ReadyDraft() {
  // Coming back from a try, the draft is still here and is left as it was.
  if (session_->draft) return;
  MyLevels& shelf = Shelf();
  const std::vector<ShelfEntry> kept = shelf.Entries();
  if (!kept.empty()) {
    auto draft = std::make_shared<LevelDraft>(EditorLimits());
    // Only the first entry is tried; if it cannot be read, the editor opens on the starter level.
    if (shelf.Read(kept.front().id, *draft)) {
      session_->draft = draft;
      session_->levelId = kept.front().id;
      session_->name = kept.front().name;
      session_->savedRevision = draft->revision();
      return;
    }
  }
  StartFrom(StarterLevel(), "");
}

void EditorFlow::Play() {
  if (!session_->draft) return;
  const LevelFile level = DraftLevel(*session_->draft);
  std::string error;
  if (!CheckLevel(level, "level", error)) return;  // the verdict already says why
  *opened_ = level;
  trying_ = true;
  SceneManager::LoadScene("SampleScene");
}

OpenedLevelLinks EditorFlow::LinksForOpened() {
  OpenedLevelLinks links;
  links.ownLevel = trying_;
  // Must run before "Editor" is built again, because the builder empties the opened level that is
  // copied here.
  links.edit = [this] {
    // A level tried from the editor goes back as it was left; one opened from a link is copied
    // into a new level of the player's.
    if (!trying_ && *opened_) StartFrom(**opened_, "");
  };
  return links;
}

void EditorFlow::Register() {
  // The builder holds a shared pointer to the flow, so the flow must already be owned by one when
  // this is called.
  engine_.scenes().Register("Editor", [self = shared_from_this()](Scene& scene) {
    self->opened_->reset();
    self->trying_ = false;
    // Comes before the links are filled: it may replace the session, and the links would keep the
    // old one.
    self->ReadyDraft();
    EditorLinks links;
    links.session = self->session_;
    // Called for its effect: with a draft in hand nothing else here has made the shelf, and the
    // link would be null.
    self->Shelf();
    links.shelf = self->shelf_;
    links.play = [flow = self.get()] { flow->Play(); };
    links.makeJudge = [] { return MakeDraftJudge(); };
    BuildEditorScene(scene, links);
  });
}
