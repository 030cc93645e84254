#include "scenes/SaveNoticeCard.h"

#include "Scripts/SaveNotice.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"

using namespace platform;

namespace {

// Over the screens and the navigation bar (10); under an advert, which covers everything.
constexpr int kNoticeSortingOrder = 20;
const Color kCardColor{0.12f, 0.11f, 0.19f, 1};
const Color kShadowColor{0, 0, 0, 0.22f};
const Color kWarningColor{1.0f, 0.74f, 0.25f, 1};
const Color kRimColor{1.0f, 0.74f, 0.25f, 0.6f};
const Color kInk{0.10f, 0.09f, 0.16f, 1};
const Color kWhite{1, 1, 1, 1};

}  // namespace

void AddSaveNotice(Engine& engine) {
  if (engine.Find("SaveNoticeCanvas")) return;
  GameObject* canvas = kit::MakeCanvas(engine.persistentScene(), "SaveNoticeCanvas", kNoticeSortingOrder);
  auto* notice = canvas->AddComponent<SaveNotice>();
  GameObject* frame = kit::MakeFill(canvas, "SaveNoticeFrame");
  notice->frame = frame->GetComponent<RectTransform>();

  // Under the screens' headings (the title, the level number, the coin balance and the pause
  // control all stay in view), across the width of the phone.
  GameObject* card = kit::MakeRect(frame, "SaveNotice", {0.5f, 1}, {0, -500}, {1020, 200});
  notice->card = card;
  // A soft shadow under an opaque face, so that the card reads as lying over the screen.
  kit::AddImage(kit::MakeRect(card, "Shadow", {0.5f, 0.5f}, {0, -10}, {1036, 212}), kShadowColor, "rounded")
      ->raycastTarget = false;
  // A warm rim, so that the card stands apart from the dark screens (the shop, the skins) too.
  kit::AddImage(kit::MakeRect(card, "Rim", {0.5f, 0.5f}, {0, 0}, {1028, 208}), kRimColor, "rounded")->raycastTarget = false;
  kit::AddImage(kit::MakeFill(card, "Face"), kCardColor, "rounded");

  GameObject* sign = kit::MakeRect(card, "SaveNoticeSign", {0, 0.5f}, {74, 0}, {76, 76});
  kit::AddImage(sign, kWarningColor, "circle")->raycastTarget = false;
  kit::AddText(kit::MakeFill(sign, "Text"), "!", 54, kInk);

  Text* message = kit::AddText(kit::MakeRect(card, "SaveNoticeText", {0, 0.5f}, {522, 0}, {780, 180}), "", 37, kWhite);
  message->alignment = TextAnchor::MiddleLeft;
  notice->message = message;

  const Ref<SaveNotice> self(notice);
  Button* dismiss = kit::MakeButton(card, "Dismiss", {1, 0.5f}, {-64, 0}, {92, 92}, "",
                                    [self] {
                                      if (self) self->Dismiss();
                                    },
                                    "circle");
  dismiss->gameObject()->GetComponent<Image>()->color = Color{1, 1, 1, 0.14f};
  kit::AddText(kit::MakeFill(dismiss->gameObject(), "Text"), "\u2715", 40, kWhite);
  card->SetActive(false);
}
