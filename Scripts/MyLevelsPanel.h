#pragma once
// The list of the player's own levels in the editor: a page of rows at a time, each with its
// name and its verdict (judged in the background, a slice per frame), opened by a tap, renamed
// with the game's keyboard and deleted after a question. "New level" starts a fresh one. The
// level in hand is kept before another is opened.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Scripts/LevelJudge.h"
#include "Scripts/LevelShelf.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

class LevelEditor;
class NameKeyboard;
namespace platform {
class Button;
class Text;
}  // namespace platform

class MyLevelsPanel : public platform::Component {
 public:
  static constexpr int kRowsPerPage = 6;

  struct Row {
    platform::Ref<platform::GameObject> row;
    platform::Ref<platform::Text> name, verdict;
    platform::Ref<platform::GameObject> current;  // marks the level in hand
  };

  platform::Ref<LevelEditor> editor;
  std::shared_ptr<LevelShelf> shelf;
  std::function<std::unique_ptr<LevelJudge>()> makeJudge;
  std::function<void(LevelDraft&)> starter;  // fills a draft with the level a new one starts from
  platform::Ref<NameKeyboard> keyboard;
  std::array<Row, kRowsPerPage> rows;
  platform::Ref<platform::Text> pageLabel, message, emptyLabel;
  platform::Ref<platform::Button> previousPage, nextPage, newLevel;
  platform::Ref<platform::GameObject> confirm;  // the question before a delete
  platform::Ref<platform::Text> confirmText;

  static inline platform::Ref<MyLevelsPanel> instance;
  static void ResetStatics() { instance.reset(); }

  int page = 0;

  void Awake() override { instance = this; }
  void Update() override;

  void Open();
  void Close();
  bool IsOpen() const;
  // The back key: closes the question, the keyboard or the list, whichever is on top; false when
  // none was open.
  bool Back();

  // Row controls (the row's place on the page).
  void OpenLevel(int row);
  void RenameLevel(int row);
  // The level in hand, from its name over the editor: kept first if it is new.
  void RenameInHand();
  void DeleteLevel(int row);
  void ConfirmDelete();
  void CancelDelete();
  void NewLevel();
  void TurnPage(int step);

 private:
  std::optional<ShelfEntry> EntryAt(int row) const;
  void Refresh();
  void Show(const std::string& text);
  // Puts a kept level, or a fresh one, into the editor's hands.
  void Take(std::optional<int> id);
  void Rename(const ShelfEntry& entry);

  std::vector<ShelfEntry> entries_;
  std::map<int, std::string> verdicts_;  // by level id, once judged
  std::unique_ptr<LevelJudge> judge_;
  std::optional<int> judging_;  // the id under judgement
  std::optional<int> deleting_;
  std::optional<int> renaming_;
};
