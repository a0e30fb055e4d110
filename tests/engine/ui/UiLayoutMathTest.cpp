/*
 * Checks where the layout places UI elements on a 1280x720 canvas, comparing world rectangles in
 * screen pixels measured from the lower-left corner. The early tests vary anchors, pivots and
 * offsets at scale 1. Later ones change the static screen size, call UpdateLayout and check the
 * scale factor that the canvas derives from its scale mode. The last test steps a frame instead
 * and reads draw order and clipping from the recording painter.
 */
#include <cmath>

#include "UiTestSupport.h"

using namespace engine;

namespace {

class UiLayoutMath : public ui_test::UiTest {};

struct AnchorCase {
    const char* name;
    Vector2 anchor;  // anchors and pivot at the same point
    Vector2 position;
    Rect expected;  // world rectangle, screen pixels from the lower-left corner
};

// The pivot decides which point of the 100x50 rectangle sits on the anchored position. For
// upper-left that point is the top edge at 720 - 20 = 700, so the lower-left corner lies 50
// further down, at 650. In the centre case half the size comes off both axes, giving 640 + 10 - 50
// = 600 and 360 + 20 - 25 = 355.
TEST_F(UiLayoutMath, CornersAndCentreWithTheirPivots) {
    const AnchorCase cases[] = {
        {"lower-left", {0, 0}, {10, 20}, {10, 20, 100, 50}},
        {"upper-left", {0, 1}, {10, -20}, {10, 720 - 20 - 50, 100, 50}},
        {"upper-right", {1, 1}, {-10, -20}, {1280 - 10 - 100, 650, 100, 50}},
        {"lower-right", {1, 0}, {-10, 20}, {1170, 20, 100, 50}},
        {"centre", {0.5f, 0.5f}, {10, 20}, {640 + 10 - 50, 360 + 20 - 25, 100, 50}},
    };
    for (const AnchorCase& c : cases) {
        GameObject* e = UiFactory::CreateImage(c.name, canvas->transform());
        UiFactory::SetRect(*e, c.anchor, c.anchor, c.anchor, c.position, {100, 50});
        EXPECT_EQ(e->GetComponent<RectTransform>()->worldRect(), c.expected) << c.name;
    }
}

TEST_F(UiLayoutMath, PivotMovesTheRectangleAroundTheAnchoredPoint) {
    GameObject* e = UiFactory::CreateImage("e", canvas->transform());
    UiFactory::SetRect(*e, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50});
    // Pivot top-left: the rectangle hangs right and down from the screen centre.
    EXPECT_EQ(e->GetComponent<RectTransform>()->worldRect(), Rect(640, 310, 100, 50));
    // Transform position is the pivot (what IsOnScreen-style checks read).
    EXPECT_EQ(e->transform()->position(), Vector3(640, 360, 0));
}

TEST_F(UiLayoutMath, StretchedAnchorsFollowTheParentWithOffsets) {
    GameObject* panel = UiFactory::CreatePanel("panel", canvas->transform());
    UiFactory::SetRect(*panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject* child = UiFactory::CreateImage("child", panel->transform());
    auto* r = child->GetComponent<RectTransform>();
    // With anchors at 0 and 1 the child has no fixed size: the offsets move its lower-left and
    // upper-right corners from those of the parent. The panel spans 440 to 840 and 260 to 460, so
    // the child spans 450 to 810 and 280 to 420. Insetting the upper-right corner therefore takes
    // negative values.
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    EXPECT_EQ(r->worldRect(), Rect(440 + 10, 260 + 20, 400 - 40, 200 - 60));
    // Resizing the parent moves the stretched child with it.
    panel->GetComponent<RectTransform>()->SetSizeDelta({600, 200});
    EXPECT_EQ(r->worldRect(), Rect(340 + 10, 280, 560, 140));
}

TEST_F(UiLayoutMath, ReferenceResolutionScalesToTheScreen) {
    GameObject* e = UiFactory::CreateImage("e", canvas->transform());
    UiFactory::SetRect(*e, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {100, 50});
    // Both screen sides double, so the anchored offset and the size double too: 100 becomes 200
    // pixels, and 100x50 becomes 200x100 around a centre at 1280 + 200, 720.
    Canvas::SetScreenSize(2560, 1440);
    ui->UpdateLayout();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 2.0f);
    EXPECT_EQ(e->GetComponent<RectTransform>()->worldRect(),
              Rect(1280 + 200 - 100, 720 - 50, 200, 100));
    // The canvas keeps its reference height when only the width grows and it matches height.
    Canvas::SetScreenSize(1920, 720);
    auto* c = canvas->GetComponent<Canvas>();
    // Width alone asks for 1920 / 1280 = 1.5 and height alone for 720 / 720 = 1. Halfway the
    // factors blend geometrically, giving sqrt(1.5), about 1.225, where a linear blend would give
    // 1.25.
    const struct { float match, scale; } blends[] = {{0, 1.5f}, {1, 1.0f}, {0.5f, std::sqrt(1.5f)}};
    for (auto b : blends) {
        c->matchWidthOrHeight = b.match;
        ui->UpdateLayout();
        EXPECT_NEAR(c->scaleFactor(), b.scale, 1e-5f) << b.match;
        // The canvas size is in canvas units, so multiplied by the scale it has to cover the
        // screen again: 1280 x 1.5 and 1920 x 1 both give 1920.
        EXPECT_NEAR(canvas->GetComponent<RectTransform>()->size().x * b.scale, 1920, 1e-2f);
    }
}

// Expand takes the smaller ratio: the reference rectangle fits whole on every screen.
TEST_F(UiLayoutMath, AnExpandingCanvasHoldsTheReferenceRectangleAtEveryAspect) {
    auto* c = canvas->GetComponent<Canvas>();
    c->scaleMode = Canvas::ScaleMode::Expand;
    // Wide and narrow screens are mixed so that either side can be the limiting one. 2560x1080
    // offers 2 and 1.5 and takes 1.5; 800x600 offers 0.625 and about 0.83 and takes 0.625, which
    // leaves a canvas of 1280x960 units.
    const struct {
        int width, height;
        float scale;
    } screens[] = {{1280, 720, 1}, {2560, 1080, 1.5f},        {800, 600, 0.625f}, {1024, 768, 0.8f},
                   {1280, 800, 1}, {500, 700, 500.0f / 1280}, {3840, 2160, 3}};
    for (auto s : screens) {
        Canvas::SetScreenSize(s.width, s.height);
        ui->UpdateLayout();
        EXPECT_NEAR(c->scaleFactor(), s.scale, 1e-5f) << s.width << "x" << s.height;
        const Vector2 size = canvas->GetComponent<RectTransform>()->size();
        EXPECT_GE(size.x, 1280 - 1e-2f) << s.width << "x" << s.height;
        EXPECT_GE(size.y, 720 - 1e-2f) << s.width << "x" << s.height;
    }
}

TEST_F(UiLayoutMath, ElementsDrawInHierarchyOrderAndClipInsideMasks) {
    GameObject* back = UiFactory::CreateText("back", canvas->transform(), "behind");
    GameObject* scroll = UiFactory::CreateScrollRect("Scroll", canvas->transform());
    Transform* content = scroll->transform()->Find("Viewport/Content");
    UiFactory::CreateText("row", content, "row text");
    (void)back;
    Step();
    const RecordingPainter* p = ui->recorder();
    ASSERT_NE(p, nullptr);
    const auto texts = p->texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "behind");
    EXPECT_EQ(texts[1], "row text");
    // The row is drawn under the viewport's clip.
    const Rect viewport = scroll->transform()
                              ->Find("Viewport")
                              ->gameObject()
                              ->GetComponent<RectTransform>()
                              ->worldRect();
    const auto* row = p->FindText("row text");
    EXPECT_FLOAT_EQ(row->clip.width, viewport.width);
    // The painter's clip counts y downwards from the top of the screen while worldRect counts
    // upwards, so the viewport's top edge is subtracted from the screen height.
    EXPECT_FLOAT_EQ(row->clip.y, 720 - viewport.yMax());
}

}  // namespace
