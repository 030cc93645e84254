// The list of the player's own levels in the editor, by touch: levels made are listed the one
// changed last first with their verdicts, one is opened, the one in hand is renamed from its
// name with the game's keyboard, and deleting the one in hand hands the editor the next.
#include <gtest/gtest.h>

#include "Scripts/LevelEditor.h"
#include "Scripts/MyLevelsPanel.h"
#include "tests/game/FlowHarness.h"

namespace {

class EditorLevelsList : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.Open("Editor");
    app_.Step(2);
  }
  LevelEditor& editor() { return *LevelEditor::instance; }
  std::string Row(int row, const char* part) {
    return app_.Text("/Canvas/levelsPanel/levelsPanelFrame/levelsCard/OpenLevel" + std::to_string(row) + "/" +
                     part);
  }
  void Type(const std::string& keys) {
    for (char key : keys) app_.Tap(key == ' ' ? std::string("TypeKeySpace") : std::string("TypeKey") + key);
  }
  FlowHarness app_;
};

TEST_F(EditorLevelsList, LevelsMadeAreListedOpenedRenamedAndDeleted) {
  // Two levels made: the starter with a block more, and a new one with two more.
  editor().draft()->Place("Block", {1, 1, 0});
  app_.Wait(1.5);
  app_.Tap("OpenLevels");
  ASSERT_TRUE(app_.Active("levelsPanel"));
  app_.Tap("NewLevel");
  EXPECT_FALSE(app_.Active("levelsPanel"));
  EXPECT_EQ(editor().session->levelId, -1);
  editor().draft()->Place("Block", {2, 1, 0});
  editor().draft()->Place("Block", {3, 1, 0});
  app_.Wait(1.5);
  const std::vector<DraftPiece> second = editor().draft()->pieces();

  app_.Tap("OpenLevels");
  // The rows are judged a slice of each frame's time; a loaded machine needs more frames for it.
  for (int frame = 0;
       frame < 600 && (Row(0, "verdict") == "judging\u2026" || Row(1, "verdict") == "judging\u2026"); ++frame)
    app_.Step();
  EXPECT_EQ(Row(0, "name"), "Level 2");
  EXPECT_EQ(Row(1, "name"), "Level 1");
  EXPECT_FALSE(app_.Active("OpenLevel2"));
  EXPECT_TRUE(app_.Active("/Canvas/levelsPanel/levelsPanelFrame/levelsCard/OpenLevel0/current"));
  EXPECT_EQ(Row(0, "verdict"), "no way to the finish");  // a climb of one onto the finish's row
  EXPECT_EQ(Row(1, "verdict").rfind("solvable in", 0), 0u) << Row(1, "verdict");

  // Open the first level made; the second is kept as it was.
  app_.Tap("/Canvas/levelsPanel/levelsPanelFrame/levelsCard/OpenLevel1");
  EXPECT_FALSE(app_.Active("levelsPanel"));
  EXPECT_EQ(editor().session->name, "Level 1");
  EXPECT_NE(editor().draft()->At({1, 1, 0}), nullptr);
  EXPECT_FALSE(editor().draft()->CanUndo()) << "a level opened starts a history of its own";

  // Rename it from its name: rub out the number, type another word.
  app_.Tap("RenameInHand");
  ASSERT_TRUE(app_.Active("renamePanel"));
  app_.Tap("RubOut");
  Type("TOWER");
  app_.Tap("DoneRename");
  EXPECT_FALSE(app_.Active("renamePanel"));
  EXPECT_EQ(editor().session->name, "Level Tower") << "a capital after a space, then small letters";
  EXPECT_EQ(app_.Text("levelName"), "Level Tower");

  // Delete the level in hand after the question: the editor takes the other one. (A new name is
  // no change of the level: the list keeps its order.)
  app_.Tap("OpenLevels");
  ASSERT_EQ(Row(1, "name"), "Level Tower");
  app_.Tap("/Canvas/levelsPanel/levelsPanelFrame/levelsCard/OpenLevel1/DeleteLevel1");
  ASSERT_TRUE(app_.Active("confirmDelete"));
  EXPECT_EQ(app_.Text("/Canvas/levelsPanel/confirmDelete/confirmCard/Text"),
            "Delete \u201CLevel Tower\u201D?");
  app_.Tap("CancelDelete");
  EXPECT_EQ(Row(1, "name"), "Level Tower") << "kept";
  app_.Tap("/Canvas/levelsPanel/levelsPanelFrame/levelsCard/OpenLevel1/DeleteLevel1");
  app_.Tap("ConfirmDelete");
  EXPECT_EQ(editor().session->name, "Level 2");
  EXPECT_EQ(editor().draft()->pieces(), second);
  EXPECT_EQ(Row(0, "name"), "Level 2");
  EXPECT_FALSE(app_.Active("OpenLevel1"));
  // The back key closes the list first, and only then leaves the editor.
  app_.SetBack(true);
  app_.Step();
  app_.SetBack(false);
  app_.Step();
  EXPECT_FALSE(app_.Active("levelsPanel"));
  EXPECT_EQ(app_.scene(), "Editor");
}

}  // namespace
