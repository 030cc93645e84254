#pragma once
// The editor's hands on the level: taps put the chosen piece against the face they land on (or
// on the floor) or, with the selection tool, select a piece; the palette, delete, undo and redo
// and the stocks act on the draft; one finger dragged or two fingers orbit the view, and a pinch
// zooms it. The level is shown with the game's own pieces, built afresh after every change.
#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "Scripts/EditorGestures.h"
#include "Scripts/EditorSession.h"
#include "Scripts/LevelDraft.h"
#include "Scripts/LevelShelf.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Template.h"

class EditorCamera;
namespace platform {
class Material;
}

// What the palette offers: selecting, and each kind of piece the level format knows.
enum class EditorTool { Select, Block, Hollow, Rotator, Pickup, Spawn, Finish };
inline constexpr int kEditorToolCount = 7;
// The role name a tool puts down ("" for Select), and its name on the palette.
const char* ToolPieceName(EditorTool tool);
const char* ToolLabel(EditorTool tool);

class LevelEditor : public platform::Component {
 public:
  // Scene values.
  std::shared_ptr<EditorSession> session;  // the level being made, with its history; outlives the scene
  std::shared_ptr<LevelShelf> shelf;       // where the player's levels are kept; may be null
  // The game's pieces for the draft as a level template (copied at the origin under `levels`).
  std::function<platform::TemplateRef(const LevelDraft&)> buildLevel;
  platform::Ref<EditorCamera> view;
  platform::Ref<platform::GameObject> levels;       // the root the level copy hangs from
  platform::Ref<platform::GameObject> selection;    // the marker around the selected piece
  platform::Ref<platform::GameObject> startMarker;  // the cube, where it starts
  platform::Ref<platform::GameObject> floor;        // the grid the pieces stand on
  std::shared_ptr<platform::Material> gridMaterial;
  // Offered the back key first: true when something over the editor (the list of levels, the
  // keyboard) took it.
  std::function<bool()> backTaken;

  static inline platform::Ref<LevelEditor> instance;
  static void ResetStatics() { instance.reset(); }

  EditorTool tool = EditorTool::Block;
  std::optional<glm::ivec3> selected;
  // Why the last edit did nothing ("" when it did something); shown for a moment.
  std::string notice;
  float noticeLeft = 0;

  // Seconds between two keepings of a level being changed, and before trying again after a
  // keeping failed.
  static constexpr float kKeepEvery = 1;
  static constexpr float kKeepAgainAfterFailure = 10;

  void Awake() override { instance = this; }
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  LevelDraft* draft() const { return session ? session->draft.get() : nullptr; }
  // Keeps the draft on the device if it changed since it was last kept; false with the reason
  // shown when it could not be.
  bool KeepNow();

  // Controls.
  void Leave();  // back to the menu, the level kept
  void ChooseTool(EditorTool chosen);
  void Undo();
  void Redo();
  void DeleteSelected();
  void ChangeStock(DraftStock which, int step);
  // A tap on the level at the pixel (from the lower left), as a finger makes it.
  void TapAt(glm::vec2 pixel);

  // The height of the floor: that of the lowest piece, 0 for an empty level.
  int FloorY() const;
  // The box the level's pieces fill (a cell around the origin when there are none).
  void Extent(glm::ivec3& lo, glm::ivec3& hi) const;
  // Shows the whole level, as on arrival.
  void FrameLevel();
  // Whether the level's pieces were built afresh in this frame (a frame that has less room left).
  bool RebuiltThisFrame() const;
  // After the session took another level: shows it whole, nothing selected.
  void ShowNewLevel();
  // Says something for a moment (why an edit did nothing); "" says nothing.
  void Notice(const std::string& text);

 private:
  void Rebuild();
  void BuildFloor();

  EditorGestures gestures_;
  float keepIn_ = 0;
  bool leaving_ = false;
  platform::Ref<platform::GameObject> copy_;  // the level's pieces as shown
  int shownRevision_ = -1;
  std::uint64_t rebuiltFrame_ = 0;
  glm::ivec3 floorLo_{1}, floorHi_{0};  // the cells the floor covers (none yet)
  int floorY_ = 0;
};
