// The coin balance on the navigation bar's pill, laid out with the real font as the renderer lays
// it out: every balance up to the largest stays on one line, clear of the coin and on the pill,
// and the pill keeps out of the menu screens' headings.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "Scripts/CoinCounter.h"
#include "Scripts/ShopSystem.h"
#include "platform/backends/gles/FontAtlas.h"
#include "platform/backends/gles/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/FlowHarness.h"

using namespace platform;
using platform::gles::FontAtlas;
using platform::gles::GlyphQuad;
using platform::gles::LayoutText;
using platform::gles::TextBlock;

namespace {

struct Box {
  float x0, y0, x1, y1;
};

// Whether the point lies on a pill: a rectangle with fully round ends.
bool OnPill(const PixelRect& pill, float x, float y) {
  const float r = pill.height / 2;
  const float cy = pill.y + r;
  const float cx = std::clamp(x, pill.x + r, pill.x + pill.width - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool Overlap(const Box& a, const PixelRect& b) {
  return a.x0 < b.x + b.width && b.x < a.x1 && a.y0 < b.y + b.height && b.y < a.y1;
}

struct MenuScreen {
  const char* scene;
  const char* heading;  // the screen's title at the top
};

void PrintTo(const MenuScreen& s, std::ostream* os) { *os << s.scene; }

class BalancePill : public ::testing::TestWithParam<MenuScreen> {
 protected:
  void SetUp() override {
    std::string error;
    font = FontAtlas::Load(FontAtlas::DefaultFontPath(), error);
    ASSERT_TRUE(font) << error;  // the font is one of the game's dependencies
  }

  // The label laid out as the interface renderer does: its size in canvas units at the canvas's
  // scale, in its rectangle as of the last layout.
  TextBlock Lay(FlowHarness& app, const std::string& name) {
    GameObject* o = app.Find(name);
    const Text& text = *o->GetComponent<Text>();
    const InputState& screen = app.engine().input();
    const float scale = Canvas::RootOf(*o)->PixelScale(screen.screenWidth, screen.screenHeight);
    return LayoutText(*font, text.text, text.fontSize * scale * o->transform().lossyScale().y,
                      o->GetComponent<RectTransform>()->screenRect(), text.alignment);
  }
  static PixelRect RectOf(FlowHarness& app, const std::string& name) {
    return app.Find(name)->GetComponent<RectTransform>()->screenRect();
  }

  std::unique_ptr<FontAtlas> font;
};

TEST_P(BalancePill, HoldsEveryBalanceOnOneLineClearOfTheHeading) {
  const std::string screen = GetParam().scene;
  FlowHarness app;
  app.Open();
  app.Wait(0.5);
  if (screen != "MMenu") {
    ASSERT_TRUE(app.Click(screen == "Shop" ? "OpenShop" : "OpenSkins"));
    app.StepUntilScene(screen);
    app.Wait(1);
    ASSERT_EQ(app.scene(), screen);
  }
  UiSystem& ui = app.engine().System<UiSystem>();
  float rightEnd = -1;
  for (int balance : {0, 145, 99999, 100000, 9999999, 10000000, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(balance);
    app.store().SetInt("balance", balance);
    ShopSystem::CalculateBalance(0);  // the way every change of the balance reaches the bar
    app.Wait(CoinCounter::kSeconds);  // a gain is counted up to
    ui.Layout(app.engine());
    ASSERT_EQ(app.Text("balanceDisplay"), std::to_string(balance));

    const TextBlock number = Lay(app, "balanceDisplay");
    EXPECT_EQ(number.lines, 1);
    const PixelRect pill = RectOf(app, "Balance");
    const PixelRect coin = RectOf(app, "Coin");
    const PixelRect label = RectOf(app, "balanceDisplay");
    // The figures' advance, from the pen's start to its end, and their height as drawn.
    float y0 = 1e9f, y1 = -1e9f;
    for (const GlyphQuad& q : number.quads) y0 = std::min(y0, q.min.y), y1 = std::max(y1, q.max.y);
    const Box figures{label.x, y0, label.x + number.width, y1};
    EXPECT_GE(figures.x0, coin.x + coin.width);
    for (auto [x, y] : {std::pair{figures.x0, figures.y0},
                        {figures.x0, figures.y1},
                        {figures.x1, figures.y0},
                        {figures.x1, figures.y1}})
      EXPECT_TRUE(OnPill(pill, x, y)) << "the number leaves the pill at " << x << "," << y;
    // The pill grows leftwards: its right end stays where it is.
    if (rightEnd < 0) rightEnd = pill.x + pill.width;
    EXPECT_FLOAT_EQ(pill.x + pill.width, rightEnd);

    const TextBlock title = Lay(app, GetParam().heading);
    ASSERT_FALSE(title.quads.empty());
    Box ink{1e9f, 1e9f, -1e9f, -1e9f};
    for (const GlyphQuad& q : title.quads)
      ink = {std::min(ink.x0, q.min.x), std::min(ink.y0, q.min.y), std::max(ink.x1, q.max.x),
             std::max(ink.y1, q.max.y)};
    EXPECT_FALSE(Overlap(ink, pill)) << "the heading runs under the pill";
  }
}

INSTANTIATE_TEST_SUITE_P(MenuScreens, BalancePill,
                         ::testing::Values(MenuScreen{"MMenu", "Title"}, MenuScreen{"Shop", "Heading"},
                                           MenuScreen{"Skins", "Heading"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
