/*
 * Builds the editor's three overlays: the keyboard for naming a level, the list of kept levels and
 * the share card. Each builder makes a hidden full-screen overlay, puts the panel's component on
 * it, lays out a card in the safe area and stores in the component the texts and buttons it has to
 * change later. Control then runs one way: a button calls a method of the component, and what that
 * does is decided there. Texts made empty here are left for the component to fill.
 */
#include "scenes/EditorPanels.h"

#include <string>

#include "Scripts/MyLevelsPanel.h"
#include "Scripts/NameKeyboard.h"
#include "Scripts/SafeArea.h"
#include "Scripts/SharePanel.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace {

const Color kInk{0.13f, 0.15f, 0.20f, 1};
const Color kCard{0.97f, 0.97f, 0.98f, 1};
const Color kRow{0.90f, 0.92f, 0.95f, 1};
const Color kAccent{0.26f, 0.66f, 0.46f, 1};
const Color kDanger{0.82f, 0.33f, 0.30f, 1};

// A full-screen overlay: a dark backdrop that takes every tap, and a frame inside the safe area.
GameObject* Overlay(GameObject* canvas, const std::string& name, GameObject*& frame) {
  // The backdrop fills the whole canvas while the frame keeps to the safe area, so the screen's
  // edges are darkened too.
  GameObject* overlay = kit::MakeFill(canvas, name);
  kit::AddImage(overlay, Color{0.05f, 0.06f, 0.10f, 0.55f});
  frame = kit::MakeFill(overlay, name + "Frame");
  frame->AddComponent<SafeArea>();
  // Hidden until shown by whoever opens it; the builders go on adding to it while it is inactive.
  overlay->SetActive(false);
  return overlay;
}

// The position is measured from the middle of the parent's top edge, so y is negative going down.
// The face is a text of its own rather than the button's label, which lets `label` hand it back to
// a caller that needs to change it.
Button* KeyButton(GameObject* parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                  const std::string& face, std::function<void()> onClick, Text** label = nullptr) {
  Button* key = kit::MakeButton(parent, name, {0.5f, 1}, position, size, "", std::move(onClick));
  key->gameObject()->GetComponent<Image>()->color = kRow;
  Text* text = kit::AddText(kit::MakeFill(key->gameObject(), "Text"), face, 54, kInk);
  if (label) *label = text;
  return key;
}

}  // namespace

NameKeyboard* BuildNameKeyboard(GameObject* canvas) {
  GameObject* frame = nullptr;
  GameObject* overlay = Overlay(canvas, "renamePanel", frame);
  auto* keyboard = overlay->AddComponent<NameKeyboard>();
  // The buttons hold this reference and test it at each press, so a press after the keyboard is
  // gone does nothing.
  const Ref<NameKeyboard> ref(keyboard);

  // The width is set by the widest row: Shift and rub-out are centred 468 from the middle and 128
  // wide, so they reach 532, exactly half of 1064.
  GameObject* card = kit::MakeRect(frame, "keyboardCard", {0.5f, 0}, {0, 560}, {1064, 1000});
  kit::AddImage(card, kCard, "rounded");
  kit::AddText(kit::MakeRect(card, "Title", {0.5f, 1}, {0, -70}, {900, 80}), "Name your level", 52, kInk);
  GameObject* field = kit::MakeRect(card, "nameField", {0.5f, 1}, {0, -180}, {960, 120});
  kit::AddImage(field, Color{1, 1, 1, 1}, "rounded");
  keyboard->field = kit::AddText(kit::MakeFill(field, "Text"), "", 64, kInk);

  const char* rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  constexpr float kStep = 104, kKey = 96, kHeight = 118;
  for (int r = 0; r < 4; ++r) {
    const std::string keys = rows[r];
    const float y = -330.0f - 138.0f * float(r);
    // Centres a row whatever its length. Ten keys start at -104 * 9 / 2 = -468 and end at 468; the
    // seven of the last row run from -312 to 312, which leaves room at both sides for Shift and
    // rub-out. A row must have at least one key, as the size is unsigned.
    const float first = -kStep * float(keys.size() - 1) / 2;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const char c = keys[k];
      Text* face = nullptr;
      // The character is captured by value, so each key keeps its own after the loop has moved on.
      KeyButton(
          card, std::string("TypeKey") + c, {first + kStep * float(k), y}, {kKey, kHeight}, std::string(1, c),
          [ref, c] {
            if (ref) ref->Type(c);
          },
          &face);
      // The 26 letters are kept with their labels, the digits are not. The key passes the capital
      // to Type whatever the shift, so the case is up to the keyboard.
      if (c >= 'A' && c <= 'Z') keyboard->letterKeys.emplace_back(c, face);
    }
  }
  // Shift and rub-out either side of the last row of letters.
  const float lastRow = -330.0f - 138.0f * 3;
  KeyButton(card, "Shift", {-468, lastRow}, {128, kHeight}, "\u21E7", [ref] {
    if (ref) ref->ToggleShift();
  });
  KeyButton(card, "RubOut", {468, lastRow}, {128, kHeight}, "\u232B", [ref] {
    if (ref) ref->RubOut();
  });
  const float bottom = lastRow - 138.0f;
  // The bottom row is laid out by hand, symmetrical about the space bar. From the middle outwards:
  // space to 160, the bang from 170 to 266, Done from 285 to 515, and the same to the left with
  // the dash and Cancel.
  KeyButton(card, "CancelRename", {-400, bottom}, {230, kHeight}, "Cancel", [ref] {
    if (ref) ref->Cancel();
  });
  KeyButton(card, "TypeKeyDash", {-218, bottom}, {kKey, kHeight}, "-", [ref] {
    if (ref) ref->Type('-');
  });
  KeyButton(card, "TypeKeySpace", {0, bottom}, {320, kHeight}, "space", [ref] {
    if (ref) ref->Type(' ');
  });
  KeyButton(card, "TypeKeyBang", {218, bottom}, {kKey, kHeight}, "!", [ref] {
    if (ref) ref->Type('!');
  });
  Button* done = KeyButton(card, "DoneRename", {400, bottom}, {230, kHeight}, "Done", [ref] {
    if (ref) ref->Finish();
  });
  done->gameObject()->GetComponent<Image>()->color = kAccent;
  // Finds the face that KeyButton put under the button, to set it white on the accent colour.
  done->gameObject()->GetComponentInChildren<Text>()->color = Color{1, 1, 1, 1};
  return keyboard;
}

MyLevelsPanel* BuildLevelsPanel(GameObject* canvas) {
  GameObject* frame = nullptr;
  GameObject* overlay = Overlay(canvas, "levelsPanel", frame);
  // On the overlay itself, so the component is shown and hidden together with all it runs.
  auto* panel = overlay->AddComponent<MyLevelsPanel>();
  const Ref<MyLevelsPanel> ref(panel);

  GameObject* card = kit::MakeRect(frame, "levelsCard", {0.5f, 0.5f}, {0, 0}, {1000, 1900});
  kit::AddImage(card, kCard, "rounded");
  kit::AddText(kit::MakeRect(card, "Title", {0.5f, 1}, {0, -100}, {700, 100}), "Your levels", 72, kInk);
  Button* close = kit::MakeButton(
      card, "CloseLevels", {1, 1}, {-95, -95}, {130, 130}, "",
      [ref] {
        if (ref) ref->Close();
      },
      "circle");
  close->gameObject()->GetComponent<Image>()->color = Color{kInk.r, kInk.g, kInk.b, 0.08f};
  kit::AddText(kit::MakeFill(close->gameObject(), "Text"), "\u2715", 60, kInk);
  Button* fresh = kit::MakeButton(card, "NewLevel", {0.5f, 1}, {0, -250}, {600, 130}, "", [ref] {
    if (ref) ref->NewLevel();
  });
  fresh->gameObject()->GetComponent<Image>()->color = kAccent;
  kit::AddText(kit::MakeFill(fresh->gameObject(), "Text"), "+  New level", 54, Color{1, 1, 1, 1});
  panel->newLevel = fresh;

  // Rows are made once, for one page, and used again for every page. The captured `r` is therefore
  // the row's place on the page, not the level's place in the list; the panel has to work out the
  // level from its current page.
  for (int r = 0; r < MyLevelsPanel::kRowsPerPage; ++r) {
    const std::string n = std::to_string(r);
    // Rows are 200 apart and 180 high, which leaves 20 between them: the first is at -440, the
    // second at -640.
    const float y = -440.0f - 200.0f * float(r);
    Button* open = kit::MakeButton(card, "OpenLevel" + n, {0.5f, 1}, {0, y}, {920, 180}, "", [ref, r] {
      if (ref) ref->OpenLevel(r);
    });
    open->gameObject()->GetComponent<Image>()->color = kRow;
    GameObject* row = open->gameObject();
    // The mark lies on the row's button, so it must let taps through or that strip would not open
    // the level.
    GameObject* mark = kit::MakeRect(row, "current", {0, 0.5f}, {14, 0}, {12, 130});
    kit::AddImage(mark, kAccent, "rounded")->raycastTarget = false;
    // The texts span -405 to 175 from the row's middle, which stops short of the rename control at
    // 190. Widening them means moving the two controls, of which delete ends at 445 in a row that
    // ends at 460.
    Text* name = kit::AddText(kit::MakeRect(row, "name", {0.5f, 0.5f}, {-115, 30}, {580, 70}), "", 54, kInk);
    name->alignment = TextAnchor::MiddleLeft;
    // A long name or verdict is set smaller so that it keeps clear of the controls.
    name->shrinkToFit = true;
    Text* verdict = kit::AddText(kit::MakeRect(row, "verdict", {0.5f, 0.5f}, {-115, -40}, {580, 50}), "", 34,
                                 Color{kInk.r, kInk.g, kInk.b, 0.65f});
    verdict->alignment = TextAnchor::MiddleLeft;
    verdict->shrinkToFit = true;
    // Rename and delete are children of the row's button and lie over it, so they go wherever the
    // row goes and vanish with it.
    Button* rename =
        kit::MakeButton(row, "RenameLevel" + n, {0.5f, 0.5f}, {250, 0}, {120, 130}, "", [ref, r] {
          if (ref) ref->RenameLevel(r);
        });
    kit::AddText(kit::MakeFill(rename->gameObject(), "Text"), "\u270E", 60, kInk);
    Button* remove =
        kit::MakeButton(row, "DeleteLevel" + n, {0.5f, 0.5f}, {385, 0}, {120, 130}, "", [ref, r] {
          if (ref) ref->DeleteLevel(r);
        });
    kit::AddText(kit::MakeFill(remove->gameObject(), "Text"), "\u2715", 56, kDanger);
    // In the order of the row's fields: the row, its name, its verdict, its mark.
    panel->rows[static_cast<std::size_t>(r)] = {row, name, verdict, mark};
  }
  // Lies over the middle of the rows and is made visible here, so the panel has to hide it when
  // there are levels to list.
  panel->emptyLabel = kit::AddText(kit::MakeRect(card, "emptyLabel", {0.5f, 0.5f}, {0, 0}, {860, 200}),
                                   "No levels kept yet. The level you make is kept as you go.", 44,
                                   Color{kInk.r, kInk.g, kInk.b, 0.6f});
  panel->message =
      kit::AddText(kit::MakeRect(card, "message", {0.5f, 0}, {0, 220}, {900, 60}), "", 36, kDanger);
  panel->message->shrinkToFit = true;
  // The buttons only say which way to turn; the first and last page are the panel's to watch.
  panel->previousPage = kit::MakeButton(
      card, "PreviousPage", {0.5f, 0}, {-260, 110}, {130, 130}, "",
      [ref] {
        if (ref) ref->TurnPage(-1);
      },
      "circle");
  panel->previousPage->gameObject()->GetComponent<Image>()->color = kRow;
  kit::AddText(kit::MakeFill(panel->previousPage->gameObject(), "Text"), "\u25C0", 54, kInk);
  panel->nextPage = kit::MakeButton(
      card, "NextPage", {0.5f, 0}, {260, 110}, {130, 130}, "",
      [ref] {
        if (ref) ref->TurnPage(1);
      },
      "circle");
  panel->nextPage->gameObject()->GetComponent<Image>()->color = kRow;
  kit::AddText(kit::MakeFill(panel->nextPage->gameObject(), "Text"), "\u25B6", 54, kInk);
  // Stands in until the panel writes the real page and count.
  panel->pageLabel =
      kit::AddText(kit::MakeRect(card, "pageLabel", {0.5f, 0}, {0, 110}, {300, 80}), "1 / 1", 48, kInk);

  // The question before a level is deleted.
  GameObject* question = kit::MakeFill(overlay, "confirmDelete");
  // Under the overlay and not the frame, so it covers the full screen, and made after the card, so
  // it lies over it. Its image takes the taps, which keeps the list from being used while the
  // question is open.
  kit::AddImage(question, Color{0.05f, 0.06f, 0.10f, 0.45f});
  GameObject* box = kit::MakeRect(question, "confirmCard", {0.5f, 0.5f}, {0, 0}, {860, 520});
  kit::AddImage(box, kCard, "rounded");
  // Empty here, since the question depends on the level chosen; the line below it is the same for
  // every level.
  panel->confirmText =
      kit::AddText(kit::MakeRect(box, "Text", {0.5f, 0.5f}, {0, 110}, {780, 120}), "", 54, kInk);
  panel->confirmText->shrinkToFit = true;
  kit::AddText(kit::MakeRect(box, "Subtitle", {0.5f, 0.5f}, {0, 10}, {780, 70}), "It can't be brought back.",
               38, Color{kInk.r, kInk.g, kInk.b, 0.65f});
  Button* yes = kit::MakeButton(box, "ConfirmDelete", {0.5f, 0.5f}, {-200, -140}, {330, 140}, "", [ref] {
    if (ref) ref->ConfirmDelete();
  });
  yes->gameObject()->GetComponent<Image>()->color = kDanger;
  kit::AddText(kit::MakeFill(yes->gameObject(), "Text"), "Delete", 54, Color{1, 1, 1, 1});
  Button* no = kit::MakeButton(box, "CancelDelete", {0.5f, 0.5f}, {200, -140}, {330, 140}, "Keep", [ref] {
    if (ref) ref->CancelDelete();
  });
  no->gameObject()->GetComponent<Image>()->color = kRow;
  // Hidden apart from the overlay, so opening the list does not bring up the question.
  question->SetActive(false);
  panel->confirm = question;
  return panel;
}

SharePanel* BuildSharePanel(GameObject* canvas) {
  GameObject* frame = nullptr;
  GameObject* overlay = Overlay(canvas, "sharePanel", frame);
  auto* panel = overlay->AddComponent<SharePanel>();
  const Ref<SharePanel> ref(panel);
  // The texts hang from the card's top and the controls stand on its bottom edge, so a change of
  // height opens or closes the space around the link box between them.
  GameObject* card = kit::MakeRect(frame, "shareCard", {0.5f, 0.5f}, {0, 0}, {1000, 900});
  kit::AddImage(card, kCard, "rounded");
  kit::AddText(kit::MakeRect(card, "Title", {0.5f, 1}, {0, -100}, {800, 100}), "Share your level", 68, kInk);
  kit::AddText(kit::MakeRect(card, "Subtitle", {0.5f, 1}, {0, -190}, {880, 70}),
               "Whoever opens this link plays your level.", 38, Color{kInk.r, kInk.g, kInk.b, 0.65f});
  GameObject* box = kit::MakeRect(card, "linkBox", {0.5f, 0.5f}, {0, 20}, {900, 300});
  kit::AddImage(box, Color{1, 1, 1, 1}, "rounded");
  // 30 narrower than the box at each side and 20 at top and bottom, so the link does not touch its
  // edge.
  panel->linkText = kit::AddText(kit::MakeRect(box, "link", {0.5f, 0.5f}, {0, 0}, {840, 260}), "", 38, kInk);
  // Empty until there is something to report about the link.
  panel->status =
      kit::AddText(kit::MakeRect(card, "status", {0.5f, 0}, {0, 250}, {880, 60}), "", 38, kAccent);
  // Send spans -380 to 0 and Close 60 to 360, so the wider button leaves a gap of 60 between them.
  Button* send = kit::MakeButton(card, "SendLink", {0.5f, 0}, {-190, 120}, {380, 140}, "", [ref] {
    if (ref) ref->Send();
  });
  send->gameObject()->GetComponent<Image>()->color = kAccent;
  kit::AddText(kit::MakeFill(send->gameObject(), "Text"), "Send link", 54, Color{1, 1, 1, 1});
  Button* close = kit::MakeButton(card, "CloseShare", {0.5f, 0}, {210, 120}, {300, 140}, "Close", [ref] {
    if (ref) ref->Close();
  });
  close->gameObject()->GetComponent<Image>()->color = kRow;
  return panel;
}
