// Draws a real panel, toast and rich text into a window and reads the frame back; it needs a
// display, and CI runs it under Xvfb (game_ui.xvfb_gl). Regions are checked, not exact bytes, so
// font hinting and driver rounding cannot break it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderRuntime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "game/ui/WidgetComponents.h"
#include "game/ui/buttons/ReactiveButton.h"
#include "game/ui/toasts/IToasterMessageModel.h"
#include "game/ui/toasts/ToasterMessageInstaller.h"
#include "game/ui/toasts/ToasterMessagePresenter.h"
#include "game/ui/toasts/ToasterMessageView.h"
#include "tests/game/ui/PixelFrame.h"
#include "tests/game/ui/UiFrameworkWorld.h"

namespace qf::uiframeworktesting {
namespace {

using namespace qf::pixeltesting;

constexpr Rgb kClear{0, 0, 0};
// Near black in each channel, so comparisons with the clear colour need a small tolerance to tell
// them apart.
constexpr Rgb kCard{0x1E, 0x2A, 0x3A};  // the panel card of PanelBase.json
constexpr Rgb kButton{0x3F, 0xA3, 0x4D};
// The same colour as the #4FC3F7 tag in the rich text below; the two have to change together.
constexpr Rgb kRun{0x4F, 0xC3, 0xF7};
// The coin is drawn in two shades, face and rim, and a pixel of either counts as coin.
constexpr Rgb kCoinFace{0xFF, 0xD5, 0x4A};
constexpr Rgb kCoinRim{0xE0, 0xA1, 0x00};

// The smallest panel view that a template can name: it adds no fields and passes on those of
// PanelView, so the test exercises the shared panel code.
class ShotView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<ShotView>& fields) {
        DescribePanelViewFields(fields);
    }
};

// Slides of 0.3 seconds, so the panel has come to rest well before the frame is judged after one
// second.
const char* const kQuickSlide =
    R"({"objects": [{"name": "Slide", "components": [{"type": "PanelConfig", "fields": {
  "_panelAnimationType": 0, "_animateInDuration": 0.3, "_animateInEase": 0,
  "_animateOutDuration": 0.3, "_animateOutEase": 0}}]}]})";

// The "ref" paths start at the child whose id is "frame", an instance of the shared panel
// template, so the card and close button under test are the real ones. The config path must match
// the file SetUp writes.
const char* const kShotPanel =
    R"({"objects": [{"name": "ShotPanel", "components": [{"type": "ShotView", "fields": {
      "_panelConfig": {"template": "templates/test/QuickSlide.json"}, "_panelRect": {"ref": "frame/panel"},
      "_canvas": {"ref": "frame"}, "_canvasScaler": {"ref": "frame"}, "_closeButton": {"ref": "frame/close"}}}],
      "children": [{"id": "frame", "template": "templates/panels/PanelBase.json"}]}]})";

// A portrait window a third of the reference resolution, so every canvas scales by 1/3.
class GlPanelScreenshotTest : public UiFrameworkWorld {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        engine::render::RuntimeOptions options;
        options.Window.Size = {360, 640};
        options.Window.Title = "Quiet Floors UI test";
        runtime = std::make_unique<engine::render::RenderRuntime>(options);
        if (runtime->IsHeadless()) GTEST_SKIP() << "no OpenGL 3.3 window";
        runtime->Attach(loop);
        ui->Attach(loop);
        // Reads the frame after drawing and before it is presented. The ASSERT leaves just this
        // handler: it marks the test as failed, but the frame loop and the test body carry on.
        readBack = loop.AddHandler(
            engine::loop::Phase::Render, engine::render::RenderOrder::Present - 1,
            [this] { ASSERT_TRUE(runtime->Renderer().ReadPixels(frame.pixels, frame.size)); });

        // The types are registered before the templates are used, because the templates name their
        // components by these strings, "ShotView" among them.
        RegisterWidgetComponents(&registry);
        registry.Register<ShotView>("ShotView");
        Write("templates/test/QuickSlide.json", kQuickSlide);
        Write("templates/test/ShotPanel.json", kShotPanel);
        BindRootServices();
        BindTemplate<ShotView>(*container, TemplateComponent<ShotView>("templates/test/ShotPanel.json"));
        BindTemplate<ToasterMessageView>(
            *container, TemplateComponent<ToasterMessageView>("templates/toasts/ToasterMessage.json"));
        ToasterMessageInstaller().InstallBindings(*container);
        // The presenter is resolved through its interface, as the installer binds it, then cast to
        // reach the view and its animation state. The cast gives null if another presenter is
        // bound there, which the next check catches.
        toasts = std::dynamic_pointer_cast<ToasterMessagePresenter>(container->Resolve<IPanelPresenter>());
        ASSERT_TRUE(toasts);
        toasts->Initialize();
        // The panel is given the scope held by this fixture, so the test decides how long that
        // scope lives.
        panel = container->Instantiate<CountingPresenter<ShotView>>(
            std::static_pointer_cast<IDisposer>(panelScope));
    }

    void TearDown() override {
        // The handler uses the runtime, so it is removed before the runtime is destroyed.
        readBack.reset();
        if (runtime) ui->Detach();
        runtime.reset();
    }

    // The screen rectangle of a graphic of the last UI pass, shrunk by `inset` pixels a side.
    Region RegionOf(const engine::ui::Graphic* graphic, int inset = 0) const {
        for (const engine::ui::DrawItem& item : ui->DrawOrder()) {
            if (item.Target == graphic) return LocalRegion(item, item.LocalRect, inset);
        }
        // This member hides the free function of the same name from PixelFrame.h, which returns an
        // empty region in silence. Here a graphic that was not drawn is reported as a failure.
        ADD_FAILURE() << "the graphic was not drawn";
        return {};
    }

    // Where one laid-out piece of an upper-left aligned text lands on the screen.
    Region PieceRegion(const engine::ui::Text& text, const engine::ui::TextLayoutItem& piece,
                       const engine::ui::TextLayoutLine& line) const {
        for (const engine::ui::DrawItem& item : ui->DrawOrder()) {
            if (item.Target != &text) continue;
            const engine::ui::Rect& rect = item.LocalRect;
            // The layout counts lines down from the top while the rectangle counts up from its
            // bottom, so y is turned round. With a rectangle at 0 that is 120 high, a line at 0
            // and a font size of 84, the piece spans 36 to 120.
            const float top = rect.Y + rect.Height - line.Y;
            const engine::ui::Rect local{rect.X + piece.X, top - text.FontSize(), piece.Width,
                                         text.FontSize()};
            return LocalRegion(item, local, 0);
        }
        ADD_FAILURE() << "the text was not drawn";
        return {};
    }

    std::unique_ptr<engine::render::RenderRuntime> runtime;
    engine::rx::DisposablePtr readBack;
    Frame frame;
    std::shared_ptr<Disposer> panelScope = std::make_shared<Disposer>();
    std::shared_ptr<CountingPresenter<ShotView>> panel;
    std::shared_ptr<ToasterMessagePresenter> toasts;
};

TEST_F(GlPanelScreenshotTest, PanelButtonToastAndRichTextAreDrawnLegibly) {
    // Checked first, so that missing sprite content shows up as such and not as a wrong pixel
    // count later.
    ASSERT_TRUE(engine::ui::SpriteLibrary::Global().Resolve("InlineSprites/004_icon_coin"));
    panel->Open();
    // Five seconds leave the toast still on show when the frame is judged one second later.
    container->Resolve<IToasterMessageModel>()->Show("Progress saved", 5.0f);

    // Card coordinates: 920×1240 canvas units with the origin at its lower left.
    engine::scene::GameObject& card = panel->View().PanelRect()->GetGameObject();
    // 460 is half the card's width of 920, which centres the button; the label below sits at 300,
    // 90, half of the button's 600 by 180.
    engine::scene::GameObject& buttonObject = MakeImage("PlayButton", card, {460, 220}, {600, 180});
    auto& buttonImage = *buttonObject.GetComponent<engine::ui::Image>();
    buttonImage.SetSprite(engine::ui::SpriteLibrary::Global().Resolve("UiSprites/RoundedRect"));
    buttonImage.SetColor(ColorOf(kButton));
    auto& button = buttonObject.AddComponent<ReactiveButton>();
    auto& label = MakeRect("Label", buttonObject, {300, 90}, {560, 150}).AddComponent<engine::ui::Text>();
    label.SetFontSize(72);
    label.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label.SetColor(ColorOf({255, 255, 255}));
    // The button gets its label before SetText, which writes through that part.
    button.SetParts(nullptr, &label, nullptr);
    button.SetText("PLAY");

    auto& rich = MakeRect("Reward", card, {460, 1000}, {840, 120}).AddComponent<engine::ui::Text>();
    rich.SetFontSize(84);
    rich.SetAlignment(engine::ui::TextAnchor::UpperLeft);
    rich.SetColor(ColorOf({255, 255, 255}));
    // Markup gives one coloured run, a plain space and one sprite, so both kinds of piece can be
    // checked in a single line.
    rich.SetText("<color=#4FC3F7>1250</color> <sprite=\"InlineSprites\" name=\"004_icon_coin\">");

    // Past the panel's slide and the toast's entrance, well within the toast's hold.
    Seconds(1.0);
    ASSERT_EQ(frame.size, glm::ivec2(engine::device::Screen::Width(), engine::device::Screen::Height()));

    const auto near = [](Rgb colour, int tolerance) {
        return [colour, tolerance](Rgb c) { return Near(c, colour, tolerance); };
    };
    const auto differs = [](Rgb colour, int tolerance) {
        return [colour, tolerance](Rgb c) { return !Near(c, colour, tolerance); };
    };

    // The panel card, sampled between the text and the button: its own colour, not the clear one.
    const Region cardRegion = RegionOf(card.GetComponent<engine::ui::Image>());
    // The card's middle is at 620 of its 1240 units, clear of the button, which ends at 310, and
    // of the text, which starts at 940.
    const int cardMid = (cardRegion.y0 + cardRegion.y1) / 2;
    // The 20 pixels taken off at the sides keep the card's edges out of the patch.
    const Region cardPatch{cardRegion.x0 + 20, cardMid - 10, cardRegion.x1 - 20, cardMid + 10};
    ASSERT_GT(cardPatch.Area(), 0);
    EXPECT_EQ(frame.Count(cardPatch, differs(kClear, 8)), cardPatch.Area());
    EXPECT_GT(frame.Count(cardPatch, near(kCard, 8)), cardPatch.Area() * 9 / 10);

    // The button stands out from the card and its label's glyphs are there.
    const Region buttonRegion = RegionOf(&buttonImage, 6);
    ASSERT_GT(buttonRegion.Area(), 0);
    // The label's white also differs from the card, so nearly the whole button must pass here,
    // while the next check asks for just over half in the button's own colour.
    EXPECT_GT(frame.Count(buttonRegion, differs(kCard, 20)), buttonRegion.Area() * 9 / 10);
    EXPECT_GT(frame.Count(buttonRegion, near(kButton, 12)), buttonRegion.Area() / 2);
    const int labelInk = frame.Count(RegionOf(&label), Bright);
    EXPECT_GT(labelInk, 30) << "the label's glyphs";
    EXPECT_LT(labelInk, RegionOf(&label).Area() / 2) << "glyphs, not a filled block";

    // The coloured run and the coin, each where the layout put it.
    const engine::ui::TextLayout& layout = rich.Layout();
    // The pieces below are placed with the first line, so a wrapped text would put them in the
    // wrong spot.
    ASSERT_EQ(layout.Lines.size(), 1u);
    const engine::ui::TextLayoutItem* run = nullptr;
    const engine::ui::TextLayoutItem* sprite = nullptr;
    for (const auto& piece : layout.Items) {
        if (piece.ItemKind == engine::ui::RichTextRun::Kind::Sprite) sprite = &piece;
        // Keeps the first text piece, the coloured 1250; the space after it is text as well and
        // would otherwise replace it.
        if (piece.ItemKind == engine::ui::RichTextRun::Kind::Text && !run) run = &piece;
    }
    ASSERT_TRUE(run && sprite);
    const Region runRegion = PieceRegion(rich, *run, layout.Lines[0]);
    const Region spriteRegion = PieceRegion(rich, *sprite, layout.Lines[0]);
    ASSERT_GT(runRegion.Area(), 0);
    ASSERT_GT(spriteRegion.Area(), 0);
    // One pixel of slack, because the region edges are cut to whole pixels.
    EXPECT_LE(runRegion.x1, spriteRegion.x0 + 1) << "the run comes before the coin";
    const int runInk = frame.Count(runRegion, near(kRun, 24));
    EXPECT_GT(runInk, 20) << "the run's glyphs in their colour";
    EXPECT_LT(frame.Count(runRegion, differs(kCard, 20)), runRegion.Area() * 3 / 4) << "glyphs, not a block";
    // Together with the reverse check on the coin below, this shows that neither colour spills
    // into the other piece.
    EXPECT_EQ(frame.Count(runRegion, near(kCoinFace, 24)), 0) << "the run is not drawn in the coin's colour";
    const int coin =
        frame.Count(spriteRegion, [](Rgb c) { return Near(c, kCoinFace, 24) || Near(c, kCoinRim, 24); });
    // A third suffices, since the sprite's box also holds pixels that are not coin, such as its
    // corners.
    EXPECT_GT(coin, spriteRegion.Area() / 3) << "the coin sprite";
    EXPECT_EQ(frame.Count(spriteRegion, near(kRun, 24)), 0);

    // The toast strip near the top: a strip above the dimmed screen, with a white message on it.
    ASSERT_TRUE(toasts->IsAnimating());
    const Region strip =
        RegionOf(toasts->View().PanelRect()->GetGameObject().GetComponent<engine::ui::Image>(), 4);
    ASSERT_GT(strip.Area(), 0);
    // A pixel near the top left corner, one row below the top edge, gives the colour of the dimmed
    // screen with neither card nor toast over it.
    const Rgb dimmed = frame.At(2, frame.size.y - 2);
    EXPECT_FALSE(Near(dimmed, kCard, 4)) << "the corner is the dim backdrop, not the card";
    // Cuts away any part of the strip that lies over the card. The card differs from the backdrop
    // by itself, so counting it would let the check pass without a toast.
    const Region aboveCard{strip.x0, std::max(strip.y0, cardRegion.y1 + 2), strip.x1, strip.y1};
    ASSERT_GT(aboveCard.Area(), 0);
    EXPECT_GT(frame.Count(aboveCard, differs(dimmed, 6)), aboveCard.Area() * 9 / 10);
    const Region message = RegionOf(toasts->View().Text());
    // Bright asks for more than 180 in all three channels, which the white message meets and the
    // dark card colour does not.
    const int messageInk = frame.Count(message, Bright);
    EXPECT_GT(messageInk, 40) << "the toast's glyphs";
    EXPECT_LT(messageInk, message.Area() / 2);
}

}  // namespace
}  // namespace qf::uiframeworktesting
