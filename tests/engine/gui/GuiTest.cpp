/*
 * Checks what the immediate-mode GUI records for a frame, with rendering installed headless. A
 * test hands a drawing function to a Painter, steps the engine so that OnGUI runs it, and then
 * reads the resulting items from GUI::Drawn. The tests cover text alignment, the order and
 * lifetime of items, colours, text measurement and world-space labels projected to the screen.
 * Expected positions follow from the headless glyph metric and the 1280 by 720 screen.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

class GuiTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderOptions options;
        options.headless = true;
        ASSERT_EQ(render::Install(*engine, options), "");
    }
};

// Draws what a test puts into `draw` in every GUI pass.
class Painter : public Behaviour {
  public:
    // May be empty: the component exists before MakePainter assigns it, so OnGUI tests it before
    // the call.
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

Painter* MakePainter(std::function<void()> draw) {
    auto* p = GameObject::Create("Painter")->AddComponent<Painter>();
    // The tests' lambdas capture locals by reference, so those locals must live until the last
    // step that draws.
    p->draw = std::move(draw);
    return p;
}

struct AlignCase {
    TextAnchor anchor;
    float x, y;  // expected text position for a 10-letter text of size 20 in (100,50,300,100)
};

std::string AlignName(const testing::TestParamInfo<AlignCase>& info) {
    // The anchor's numeric value indexes this table, so the order here must match the order of the
    // TextAnchor values.
    static const char* const names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names[static_cast<int>(info.param.anchor)];
}

class GuiAlignTest : public GuiTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(GuiAlignTest, LabelsSitWhereTheirAlignmentSays) {
    // Headless metric: a Latin letter is half the font size wide, a line one size high.
    GUIStyle style;
    style.fontSize = 20;
    style.alignment = GetParam().anchor;
    MakePainter([&] { GUI::Label({100, 50, 300, 100}, "abcdefghij", style); });
    Step();
    // An assert and not an expect, because the next line indexes the first item.
    ASSERT_EQ(GUI::Drawn().size(), 1u);
    const OverlayItem& item = GUI::Drawn()[0];
    EXPECT_FLOAT_EQ(item.textPosition.x, GetParam().x);
    EXPECT_FLOAT_EQ(item.textPosition.y, GetParam().y);
    // The item keeps the whole label rectangle; alignment shows only in textPosition.
    EXPECT_EQ(item.rect, (Rect{100, 50, 300, 100}));
    EXPECT_EQ(item.fontSize, 20);
}

// The text is 10 * 10 = 100 wide and 20 high in a 300 by 100 box at (100, 50). Centred, x is 100 +
// (300 - 100) / 2 = 200 and y is 50 + (100 - 20) / 2 = 90; at the far edges they are 300 and 130.
INSTANTIATE_TEST_SUITE_P(NinePositions, GuiAlignTest,
                         testing::Values(AlignCase{TextAnchor::UpperLeft, 100, 50},
                                         AlignCase{TextAnchor::UpperCenter, 200, 50},
                                         AlignCase{TextAnchor::UpperRight, 300, 50},
                                         AlignCase{TextAnchor::MiddleLeft, 100, 90},
                                         AlignCase{TextAnchor::MiddleCenter, 200, 90},
                                         AlignCase{TextAnchor::MiddleRight, 300, 90},
                                         AlignCase{TextAnchor::LowerLeft, 100, 130},
                                         AlignCase{TextAnchor::LowerCenter, 200, 130},
                                         AlignCase{TextAnchor::LowerRight, 300, 130}),
                         AlignName);

TEST_F(GuiTest, RecordsWhatTheFrameDrewInOrderAndForgetsItNextFrame) {
    auto tex = std::make_shared<Texture>(8, 8);
    int frame = 0;
    MakePainter([&] {
        // Counts the calls of this function, so that the texture is drawn by the first one only
        // and the second step has one item less.
        ++frame;
        GUI::Box({0, 0, 50, 20});
        GUI::Label({0, 0, 50, 20}, "Арена");
        if (frame == 1) GUI::DrawTexture({5, 5, 16, 16}, tex);
    });
    Step();
    const auto& drawn = GUI::Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].kind, OverlayItem::Kind::Box);
    EXPECT_EQ(drawn[1].kind, OverlayItem::Kind::Text);
    EXPECT_EQ(drawn[1].text, "Арена");
    EXPECT_EQ(drawn[1].fontSize, GUI::kDefaultFontSize);
    EXPECT_EQ(drawn[2].kind, OverlayItem::Kind::Texture);
    EXPECT_EQ(drawn[2].texture, tex);
    Step();
    // Box and label of the second step alone; items of the first would have made it five.
    EXPECT_EQ(GUI::Drawn().size(), 2u);
}

TEST_F(GuiTest, ColourTintsTextAndSolidBoxesRecordTheirColour) {
    // The solid box of the overlays: a 1x1 texture as the box background.
    auto pixel = std::make_shared<Texture>(1, 1);
    pixel->SetPixel(0, 0, {0.45f, 0, 0, 1});
    pixel->Apply();
    GUIStyle solid;
    solid.normal.background = pixel;
    GUIStyle label;
    label.normal.textColor = {1, 1, 1, 1};
    MakePainter([&] {
        // The GUI colour multiplies what is drawn after it: the box's alpha of 1 and the text's
        // alpha of 1 both become 0.4.
        GUI::SetColor({1, 1, 1, 0.4f});
        GUI::Box({10, 10, 100, 12}, "", solid);
        GUI::Label({10, 10, 100, 12}, "57", label);
        // Puts the shared colour back, which the last expectation reads after the step.
        GUI::SetColor(Color::white());
    });
    Step();
    const auto& drawn = GUI::Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    // The tolerance leaves room for a channel rounded to 8 bits, such as 115 / 255 = 0.451.
    EXPECT_NEAR(drawn[0].color.r, 0.45f, 0.003f);
    EXPECT_NEAR(drawn[0].color.a, 0.4f, 0.003f);
    EXPECT_FLOAT_EQ(drawn[1].color.a, 0.4f);
    EXPECT_EQ(GUI::color(), Color::white());
}

TEST_F(GuiTest, HeadlessTextMetricCountsWideGlyphs) {
    GUIStyle s;
    s.fontSize = 30;
    // Latin letters count half the size each, 2 * 15 = 30; the wide glyphs below count in full, 3
    // * 30 = 90.
    EXPECT_EQ(GUI::CalcSize("ab", s), (Vector2{30, 30}));
    EXPECT_EQ(GUI::CalcSize("竞技场", s), (Vector2{90, 30}));
    // Width is that of the widest line, 4 * 30 = 120 against 30 for the second; height is two
    // lines of 30.
    EXPECT_EQ(GUI::CalcSize("アリーナ\nab", s), (Vector2{120, 60}));
    // Broken UTF-8 counts as replacement glyphs, it never throws.
    EXPECT_EQ(GUI::CalcSize(std::string("\xE7\xAB", 2), s).y, 30);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
}

TEST_F(GuiTest, WorldLabelsAppearAtTheirProjectedPlace) {
    auto* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    // Ten units back on the z axis with no rotation, the camera looks along +Z straight at the
    // label, which therefore lands at half of 1280 by 720.
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    auto* go = GameObject::Create("Name");
    go->transform()->SetPosition({0, 0, 0});
    auto* t = go->AddComponent<TextMesh>();
    t->text = "Lion";
    Step();
    ASSERT_EQ(GUI::Drawn().size(), 1u);
    const OverlayItem& item = GUI::Drawn()[0];
    EXPECT_EQ(item.text, "Lion");
    // Centred on the screen centre, GUI coordinates (y down).
    EXPECT_NEAR(item.rect.center().x, 640, 0.5f);
    EXPECT_NEAR(item.rect.center().y, 360, 0.5f);
    // A point behind the camera has no place on the screen, so the label must vanish and not
    // appear mirrored.
    go->transform()->SetPosition({0, 0, -20});  // behind the camera
    Step();
    EXPECT_TRUE(GUI::Drawn().empty());
}

}  // namespace
