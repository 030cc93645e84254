// The shop and its skins as drawn: every skin looks different from every other one, the chest
// pictures show their kinds' colours, closed and open, the pop-up lies over the shelf, and an
// opened chest shows the won skin.
#include <vector>

#include "Scripts/Chest.h"
#include "Scripts/PopUpScript.h"
#include "platform/objects/Rotation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "scenes/ShopLook.h"
#include "scenes/ShopScene.h"
#include "scenes/SkinTemplates.h"
#include "scenes/SkinsScene.h"
#include "tests/sdl/SdlTestKit.h"

using namespace platform;
using namespace sdltest;

namespace {

const Color kBlack{0, 0, 0, 1};
const Color kBackground{0.1f, 0.1f, 0.12f, 1};

// How many pixels of two pictures of the same size differ clearly.
int DifferingPixels(const gles::Picture& a, const gles::Picture& b) {
  int count = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (Distance(PixelAt(a, x, y), PixelAt(b, x, y)) > 60) ++count;
  return count;
}

// How many pixels are not the background.
int SkinPixels(const gles::Picture& p) {
  int count = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (Distance(PixelAt(p, x, y), ToRgb(kBackground)) > 30) ++count;
  return count;
}

class ShopRender : public SceneFixture {
 protected:
  void SetUp() override {
    ResetGameStatics();
    SceneFixture::SetUp();
  }
  void TearDown() override {
    SceneFixture::TearDown();
    ResetGameStatics();
  }

  // The pixel at (u, v) of a laid-out rectangle, u and v from -1 to 1 across it, v up.
  static Rgb AtRect(const gles::Picture& p, const RectTransform& rect, glm::vec2 uv) {
    const PixelRect r = rect.screenRect();
    const float x = r.x + (uv.x * 0.5f + 0.5f) * r.width;
    const float yUp = r.y + (uv.y * 0.5f + 0.5f) * r.height;
    return At(p, {x, float(p.height) - yUp});
  }
  const RectTransform& RectOf(const std::string& name) {
    return *engine->Find(name)->GetComponent<RectTransform>();
  }

  // Skin `index` from above and to the side, so three faces show, its body in orange.
  gles::Picture DrawSkin(int index) {
    Restart();
    const SkinSet skins =
        MakeSkinTemplates(std::make_shared<Material>("player", Color{0.95f, 0.55f, 0.2f, 1}));
    Open([](Scene& s) {
      AddCamera(s, {2.6f, 2.3f, -3.5f}, AngleAxis(-36, {0, 1, 0}) * AngleAxis(27, {1, 0, 0}), 0, kBackground);
      s.CreateObject("Sun")->AddComponent<Light>()->shadowStrength = 0;
    });
    Instantiate(skins[static_cast<std::size_t>(index)]);
    Step();
    return Draw();
  }
};

struct PictureCase {
  const char* sprite;
  Color body;  // the chest's front, below the lock
};

}  // namespace

TEST_F(ShopRender, ChestPicturesShowTheirKindsColours) {
  const PictureCase cases[] = {{"chestSilver", {0.42f, 0.47f, 0.56f, 1}},
                               {"chestGold", {0.55f, 0.29f, 0.13f, 1}},
                               {"chestDiamond", {0.27f, 0.18f, 0.58f, 1}}};
  Open([&](Scene& s) {
    AddCamera(s, {0, 0, -10}, glm::quat(1, 0, 0, 0), 0, kBlack);
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
      GameObject* o = s.CreateObject(std::string(i < 3 ? "Closed" : "Open") + std::to_string(i % 3), canvas);
      auto* rect = o->AddComponent<RectTransform>();
      rect->anchorMin = rect->anchorMax = {0.2f + 0.3f * (i % 3), i < 3 ? 0.7f : 0.3f};
      rect->sizeDelta = {320, 320};
      o->AddComponent<Image>()->sprite = std::string(cases[i % 3].sprite) + (i < 3 ? "" : "Open");
    }
  });
  Step();
  const gles::Picture p = Draw();
  std::vector<Rgb> bodies;
  for (const PictureCase& c : cases) bodies.push_back(ToRgb(c.body));
  for (int k = 0; k < 3; ++k) {
    // Left of the lock, on the front of the body, each chest shows its own colour.
    for (const char* state : {"Closed", "Open"}) {
      const Rgb front = AtRect(p, RectOf(state + std::to_string(k)), {-0.25f, -0.55f});
      EXPECT_EQ(Nearest(front, bodies), k) << state << k << " " << front;
    }
    // Outside the chest, the picture leaves the background alone.
    EXPECT_LT(Distance(AtRect(p, RectOf("Closed" + std::to_string(k)), {0.96f, 0.96f}), ToRgb(kBlack)), 30);
    // An open chest glows where its lid was.
    const Rgb mouth = AtRect(p, RectOf("Open" + std::to_string(k)), {0, 0.1f});
    EXPECT_GT(mouth.r + mouth.g, 380) << k << " " << mouth;
  }
}

TEST_F(ShopRender, PopUpDrawsOverTheShelfWithTheChestsPicture) {
  Open([](Scene& s) { BuildShopScene(s); });
  Step(30);
  const gles::Picture shelf = Draw();
  engine->Find("UIElement2")->GetComponent<PopUpScript>()->OpenPopUp(1);
  Step();
  const gles::Picture popUp = Draw();
  // The gold chest in the pop-up's picture, and the pop-up's panel round it.
  const Rgb front = AtRect(popUp, RectOf("Box"), {-0.25f, -0.55f});
  EXPECT_LT(Distance(front, ToRgb({0.55f, 0.29f, 0.13f, 1})), 40) << front;
  EXPECT_LT(Distance(AtRect(popUp, RectOf("Panel"), {-0.9f, 0}), ToRgb(shoplook::kPanel)), 30);
  // The backdrop darkens the shelf outside the panel.
  const glm::vec2 corner(4, 4);
  const Rgb before = At(shelf, corner), after = At(popUp, corner);
  EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b - 30) << before << " " << after;
}

TEST_F(ShopRender, AnOpenedChestShowsTheWonSkinInFrontOfItsRays) {
  Open([](Scene& s) { BuildShopScene(s); });
  engine->store().SetInt("balance", 100);
  Step(30);
  engine->Find("UIElement2")->GetComponent<PopUpScript>()->OpenPopUp(2);
  engine->Find("ShopSystem")->GetComponent<Chest>()->OpenChest();
  Step(70);  // past the chest's shaking, the flash and the pop of the prize
  const gles::Picture p = Draw();
  const Camera& camera = *Camera::main();
  // The skin at the holder, the origin: neither the background nor a ray.
  const Rgb skin = At(p, Project(camera, {0, 0, 0}));
  EXPECT_GT(Distance(skin, ToRgb(shoplook::kBackground)), 60) << skin;
  // The open diamond chest below it.
  const Rgb box = AtRect(p, RectOf("OpenedBox"), {-0.25f, -0.55f});
  EXPECT_LT(Distance(box, ToRgb({0.27f, 0.18f, 0.58f, 1})), 40) << box;
}

TEST_F(ShopRender, EverySkinLooksDifferentFromEveryOther) {
  std::vector<gles::Picture> pictures;
  for (int i = 0; i < kSkinCount; ++i) pictures.push_back(DrawSkin(i));
  const int enough = kWidth * kHeight / 50;  // 2 % of the picture
  for (int a = 0; a < kSkinCount; ++a) {
    EXPECT_GT(SkinPixels(pictures[a]), enough) << "skin " << a << " draws nothing";
    for (int b = a + 1; b < kSkinCount; ++b)
      EXPECT_GT(DifferingPixels(pictures[a], pictures[b]), enough) << "skins " << a << " and " << b;
  }
}

TEST_F(ShopRender, SkinsScreenLabelsFloatOverTheirSkins) {
  engine->store().SetString("avSkins", "11000000000");
  Open([](Scene& s) { BuildSkinsScene(s); });
  Step(40);  // the cover has faded away
  const gles::Picture p = Draw();
  const Camera& camera = *Camera::main();
  // The select control of the skin in view, where the camera sees its label group: its face
  // (dimmed, as this skin is the one worn) stands out from the background, above the skin.
  const RectTransform& control = *engine->Find("SelectSkin0")->GetComponent<RectTransform>();
  const Rgb face = AtRect(p, control, {0.6f, 0});
  EXPECT_GT(Distance(face, ToRgb(shoplook::kBackground)), 150) << face;
  const glm::vec2 skin = Project(camera, {0, 0, 0});
  EXPECT_LT(float(p.height) - (control.screenRect().y), skin.y);
  // The next skin's label is off the screen until the camera moves there.
  const PixelRect next = engine->Find("allTexts1")->GetComponent<RectTransform>()->screenRect();
  EXPECT_GT(next.x, float(p.width));
}
