/*
 * Checks the on-screen message list and the overlay drawing helpers. Messages added with
 * AddMessColor are aged, stacked and drawn as frames run, and the tests look at both the list in
 * CTools::state() and the items recorded by the last GUI pass. Because the recorded items belong
 * to a pass, a Step or Run must come between a change and a look at what was drawn. Small
 * behaviours defined inside the tests call the drawing helpers from OnGUI.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContextFixture.h"
#include "core/ColorMess.h"
#include "core/OverlayDrawing.h"
#include "engine/gui/GUI.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace {

using zarnoth::ColorMess;
using zarnoth::CTools;

class MessagesTest : public context_test::ContextTest {
  protected:
    // The rectangles the last GUI pass drew the text in, for its outline and itself.
    std::vector<engine::Rect> DrawnRects(const std::string& text) {
        // Draw order is kept: the outline copies come first and the text itself last, which is why
        // the tests use back() for its position.
        std::vector<engine::Rect> rects;
        for (const auto& item : engine::GUI::Drawn())
            if (item.kind == engine::OverlayItem::Kind::Text && item.text == text)
                rects.push_back(item.rect);
        return rects;
    }
};

TEST_F(MessagesTest, TenMessagesStackAndTheStackShrinksWhenTheyExpire) {
    for (int i = 0; i < 10; ++i) zarnoth::AddMessColor("message " + std::to_string(i));
    Run(1);
    // The offset settles at 25 per message plus a base of 20, so 270 for ten messages.
    EXPECT_NEAR(Context().messagesOffset, 10 * 25 + 20, 0.5f);

    const float h = static_cast<float>(engine::Screen::height());
    const auto newest = DrawnRects("message 9");
    ASSERT_EQ(newest.size(), 5u);
    // The newest message sits lowest, 45 above the bottom edge, and each older one is 25 higher.
    // Message 0 is nine rows up, at h - 270.
    EXPECT_NEAR(newest.back().y, h - 45, 0.5f);
    EXPECT_EQ(newest.back().x, 20);
    EXPECT_EQ(newest.back().width, 500);
    EXPECT_NEAR(DrawnRects("message 0").back().y, h - 45 - 9 * 25, 0.5f);

    // Brings the age to about 7.4 s, when all ten must still be listed; the next 0.6 s takes it to
    // 8 s, by which time they are gone.
    Run(6.4f);
    EXPECT_EQ(CTools::state().ColorMessList.size(), 10u);
    Run(0.6f);
    EXPECT_TRUE(CTools::state().ColorMessList.empty());
    EXPECT_NEAR(Context().messagesOffset, 20, 0.5f);
    Step();
    EXPECT_TRUE(DrawnRects("message 9").empty());
}

TEST_F(MessagesTest, TheOffsetEasesTowardsTheStackHeight) {
    zarnoth::AddMessColor("one");
    Step();
    const float afterOne = Context().messagesOffset;
    // One message moves the target from 20 to 45. A single frame must land strictly between them,
    // and later frames must come closer without reaching it.
    EXPECT_GT(afterOne, 20);
    EXPECT_LT(afterOne, 45);
    Step(5);
    EXPECT_GT(Context().messagesOffset, afterOne);
    EXPECT_LT(Context().messagesOffset, 45);
}

TEST_F(MessagesTest, AHalfTransparentMessageKeepsItsAlphaForASecondThenFades) {
    ColorMess message("half", engine::Color(1, 1, 0, 0.5f));
    // Pairs of age in seconds and expected alpha. After the initial hold the alpha is 7.5 minus
    // the age and is not capped at 1, so 3.0 s gives 4.5 and 7.4 s gives 0.1; past 7.5 s it stays
    // at 0.
    const std::pair<float, float> alphaAt[] = {
        {0.5f, 0.5f}, {3.0f, 4.5f}, {7.0f, 0.5f}, {7.4f, 0.1f}, {8.0f, 0.0f}};
    float elapsed = 0;
    for (const auto& [at, alpha] : alphaAt) {
        // Run takes a duration, not a point in time, so only the difference from the previous row
        // is run: 0.5, 2.5, 4.0, 0.4 and 0.6 s.
        Run(at - elapsed);
        elapsed = at;
        const engine::Color c = message.GetMessColor();
        EXPECT_NEAR(c.a, alpha, 0.03f) << "at " << at;
        EXPECT_EQ(c.r, 1);
        EXPECT_EQ(c.g, 1);
    }
    EXPECT_TRUE(message.IsOver());
}

TEST_F(MessagesTest, MissingTextsAreIgnoredAndNothingIsDrawnWhilePaused) {
    // The cast picks the pointer overload. A null text adds nothing, whereas an empty string below
    // is a real message and gets the default white.
    zarnoth::AddMessColor(static_cast<const std::string*>(nullptr), engine::Color::red());
    EXPECT_TRUE(CTools::state().ColorMessList.empty());
    const std::string empty;
    zarnoth::AddMessColor(&empty);
    ASSERT_EQ(CTools::state().ColorMessList.size(), 1u);
    EXPECT_EQ(CTools::state().ColorMessList[0].color, engine::Color::white());

    zarnoth::AddMessColor("shown");
    Step();
    EXPECT_FALSE(DrawnRects("shown").empty());
    CTools::setPauseLCLState(true);
    Step();
    EXPECT_TRUE(DrawnRects("shown").empty());
}

TEST_F(MessagesTest, TheOutlineIsFourBlackCopiesAroundTheText) {
    struct Drawer : engine::Behaviour {
        void OnGUI() override {
            engine::GUIStyle style;
            style.normal.textColor = engine::Color::green();
            // The 0.4 applies to the black copies only; the text keeps the style's own green. The
            // style must also come back unchanged, although the outline is drawn in another
            // colour.
            zarnoth::DrawGUI(engine::Rect(100, 50, 200, 30), "hello", style, 0.4f);
            EXPECT_EQ(style.normal.textColor, engine::Color::green());
        }
    };
    engine::GameObject::Create("drawer")->AddComponent<Drawer>();
    Step();
    std::vector<engine::OverlayItem> items;
    for (const auto& item : engine::GUI::Drawn())
        if (item.text == "hello") items.push_back(item);
    ASSERT_EQ(items.size(), 5u);
    const float offsets[4][2] = {{-1, 1}, {1, -1}, {1, 1}, {-1, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].rect, engine::Rect(100 + offsets[i][0], 50 + offsets[i][1], 200, 30));
        EXPECT_EQ(items[i].color, engine::Color(0, 0, 0, 0.4f));
    }
    EXPECT_EQ(items[4].rect, engine::Rect(100, 50, 200, 30));
    EXPECT_EQ(items[4].color, engine::Color::green());
}

TEST_F(MessagesTest, SolidBoxesOfOneColourUpdateTheirTextureOnce) {
    struct Boxes : engine::Behaviour {
        std::vector<engine::Color> colors;
        void OnGUI() override {
            for (engine::Color c : colors)
                zarnoth::SetBackgroundColor(engine::Rect(0, 0, 10, 10), c);
        }
    };
    auto* boxes = engine::GameObject::Create("boxes")->AddComponent<Boxes>();
    boxes->colors = {engine::Color::red(), engine::Color::red()};
    Step();
    ASSERT_NE(CTools::state().backgroundTex, nullptr);
    const uint32_t afterFirstFrame = CTools::state().backgroundTex->version();
    Step();
    EXPECT_EQ(CTools::state().backgroundTex->version(), afterFirstFrame);
    EXPECT_EQ(CTools::state().backgroundTex->GetPixel(0, 0), engine::Color::red());

    // The texture is red from the last frame. Blue rewrites it, the second blue does not, and red
    // rewrites it again: two updates for three boxes.
    boxes->colors = {engine::Color::blue(), engine::Color::blue(), engine::Color::red()};
    Step();
    EXPECT_EQ(CTools::state().backgroundTex->version(), afterFirstFrame + 2);
    int drawn = 0;
    for (const auto& item : engine::GUI::Drawn())
        if (item.kind == engine::OverlayItem::Kind::Box &&
            item.texture == CTools::state().backgroundTex)
            ++drawn;
    EXPECT_EQ(drawn, 3);
}

}  // namespace
