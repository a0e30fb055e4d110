/*
 * Checks how pointer, navigation, submit and cancel input finds its control, and how the selection
 * follows. A click goes through a raycast that stops at the topmost target, whereas keys act on
 * whatever the EventSystem has selected, so the key tests set a selection first. Elements are
 * placed relative to the centre of a 1280 by 720 canvas with y upwards, while pointer and painter
 * positions are pixels from the top left. The last fixture checks the frame drawn around the
 * selected control.
 */
#include <algorithm>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPainter.h"

using namespace engine;

namespace {

class UiEvents : public ui_test::UiTest {
  protected:
    // The listener keeps a reference to count, so the variable must live for as long as the button
    // can be clicked.
    int Counter(GameObject* button, int& count) {
        button->GetComponent<engine::Button>()->onClick.AddListener([&count] { ++count; });
        return 0;
    }
};

TEST_F(UiEvents, AClickGoesToTheTopmostElementOnly) {
    GameObject* under = Button("under", {0, 0}, {200, 100});
    GameObject* over = Button("over", {50, 0}, {200, 100});  // later sibling: drawn on top
    int u = 0, o = 0;
    Counter(under, u);
    Counter(over, o);
    // The lower button covers x 540 to 740 and the upper one 590 to 790, so 640 lies in both,
    // while 550, clicked further down, lies in the lower one alone.
    ClickAt({640, 360});  // inside both
    EXPECT_EQ(o, 1);
    EXPECT_EQ(u, 0);
    ClickAt({640 - 90, 360});  // only the lower one is there
    EXPECT_EQ(u, 1);
    EXPECT_EQ(o, 1);
}

TEST_F(UiEvents, ANonInteractableButtonIgnoresClicksAndStillCoversWhatIsBehind) {
    GameObject* under = Button("under", {0, 0}, {200, 100});
    GameObject* over = Button("over", {0, 0}, {200, 100});
    int u = 0, o = 0;
    Counter(under, u);
    Counter(over, o);
    over->GetComponent<engine::Button>()->SetInteractable(false);
    ClickAt({640, 360});
    EXPECT_EQ(o, 0);
    // The disabled button takes no click itself but still stops the ray, so nothing behind it
    // reacts.
    EXPECT_EQ(u, 0);
    // Its image drawn with the disabled tint.
    EXPECT_EQ(over->GetComponent<Image>()->tint(),
              over->GetComponent<engine::Button>()->colors().disabledColor);
    // A graphic that is no raycast target lets the click through.
    over->GetComponent<Image>()->raycastTarget = false;
    // The label has a raycast flag of its own and lies over the same spot, so it has to be cleared
    // along with the image's.
    over->transform()->Find("Text")->gameObject()->GetComponent<Text>()->raycastTarget = false;
    ClickAt({640, 360});
    EXPECT_EQ(u, 1);
}

TEST_F(UiEvents, ReleasingOutsideThePressedButtonDoesNotClick) {
    GameObject* b = Button("b", {0, 0}, {100, 40});
    int n = 0;
    Counter(b, n);
    UiInput down;
    down.pointerPresent = true;
    down.pointerPosition = {640, 360};
    // A press is both an edge in this frame and a held state, and both are reported.
    down.buttonPressed[0] = down.buttonDown[0] = true;
    ui->Feed(down);
    // Press and release go into separate frames, so the pressed state can be seen in between.
    Step();
    EXPECT_EQ(b->GetComponent<engine::Button>()->currentSelectionState(),
              Selectable::SelectionState::Pressed);
    UiInput up;
    up.pointerPresent = true;
    up.pointerPosition = {10, 10};
    // Released far from the button: a click needs the release to be over the control that was
    // pressed.
    up.buttonReleased[0] = true;
    ui->Feed(up);
    Step();
    EXPECT_EQ(n, 0);
}

TEST_F(UiEvents, NavigationPicksTheNearestControlInThePressedDirection) {
    // A 3x3 grid 150 apart, plus a far control straight to the right.
    GameObject* grid[3][3];
    // Row 0 is at y 150, the top, because y grows upwards; column 2 is at x 150.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid[r][c] = Button("b" + std::to_string(r) + std::to_string(c),
                                {(c - 1) * 150.0f, (1 - r) * 150.0f}, {100, 40});
    Button("far", {520, 0}, {100, 40});
    EventSystem* es = EventSystem::current();
    es->SetSelectedGameObject(grid[1][1]);
    const struct {
        // A pointer to member picks the direction flag, so one loop can serve all four keys.
        bool UiInput::*key;
        GameObject* expected;
    } moves[] = {{&UiInput::right, grid[1][2]},
                 {&UiInput::up, grid[0][1]},
                 {&UiInput::left, grid[1][0]},
                 {&UiInput::down, grid[2][1]}};
    for (auto m : moves) {
        // Every move starts again from the centre, otherwise each would depend on where the last
        // one ended.
        es->SetSelectedGameObject(grid[1][1]);
        UiInput in;
        in.*(m.key) = true;
        // For right, both the neighbour at 150 and the far control at 520 are in line; the nearer
        // one has to win.
        Keys(in);
        EXPECT_EQ(es->currentSelectedGameObject(), m.expected) << m.expected->name();
    }
    // From the right column, the far control is the next one to the right.
    es->SetSelectedGameObject(grid[1][2]);
    UiInput right;
    right.right = true;
    Keys(right);
    EXPECT_EQ(es->currentSelectedGameObject()->name(), "far");
    // Nothing further right: the selection stays.
    Keys(right);
    EXPECT_EQ(es->currentSelectedGameObject()->name(), "far");
}

TEST_F(UiEvents, NavigationSkipsNonInteractableAndHiddenControls) {
    GameObject* a = Button("a", {0, 0}, {100, 40});
    GameObject* near = Button("near", {150, 0}, {100, 40});
    GameObject* hidden = Button("hidden", {300, 0}, {100, 40});
    Button("last", {450, 0}, {100, 40});
    // The two ways of being unavailable: near is visible but locked, hidden is inactive. The move
    // must pass both, at 150 and 300, and land on the one at 450.
    near->GetComponent<engine::Button>()->SetInteractable(false);
    hidden->SetActive(false);
    EventSystem::current()->SetSelectedGameObject(a);
    UiInput right;
    right.right = true;
    Keys(right);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject()->name(), "last");
}

TEST_F(UiEvents, SubmitActivatesTheSelectedButtonOrToggleAndCancelReachesListeners) {
    GameObject* b = Button("b", {0, 0}, {100, 40});
    GameObject* t = UiFactory::CreateToggle("t", canvas->transform(), "on?");
    int clicks = 0, cancels = 0;
    Counter(b, clicks);
    EventSystem::current()->onCancel.AddListener([&] { ++cancels; });
    UiInput submit;
    submit.submit = true;
    b->GetComponent<Selectable>()->Select();
    Keys(submit);
    EXPECT_EQ(clicks, 1);
    // The same input now toggles instead of clicking, because it goes to the selection and not to
    // a position.
    t->GetComponent<Selectable>()->Select();
    Keys(submit);
    EXPECT_TRUE(t->GetComponent<Toggle>()->isOn());
    UiInput cancel;
    cancel.cancel = true;
    Keys(cancel);
    EXPECT_EQ(cancels, 1);
}

TEST_F(UiEvents, PressingEmptySpaceClearsTheSelectionAndPressingAControlSelectsIt) {
    GameObject* b = Button("b", {0, 0}, {100, 40});
    EventSystem* es = EventSystem::current();
    ClickAt({640, 360});
    EXPECT_EQ(es->currentSelectedGameObject(), b);
    // After the release the button is no longer pressed but stays selected, and its tint shows
    // that.
    EXPECT_EQ(b->GetComponent<Image>()->tint(),
              b->GetComponent<engine::Button>()->colors().selectedColor);
    // A corner with no element under it, so the press hits nothing and the selection is dropped.
    ClickAt({10, 10});
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

TEST_F(UiEvents, ClickElementByPathReportsCoveredAndInactiveElements) {
    GameObject* panel = UiFactory::CreatePanel("PausePanel", canvas->transform());
    UiFactory::SetRect(*panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    GameObject* resume = Button("resume", {0, 0}, {100, 40}, panel->transform());
    int n = 0;
    Counter(resume, n);
    GameObject* found = UiSystem::FindElement("PausePanel/resume");
    ASSERT_EQ(found, resume);
    // The path may start at the canvas or below it; both name the same element.
    EXPECT_EQ(UiSystem::FindElement("Canvas/PausePanel/resume"), resume);
    std::string why;
    EXPECT_TRUE(EventSystem::current()->ClickElement(*found, &why)) << why;
    EXPECT_EQ(n, 1);
    // A later sibling stretched over the whole canvas, so it is on top of the button wherever that
    // is clicked.
    GameObject* cover = UiFactory::CreatePanel("cover", canvas->transform());
    UiFactory::Stretch(*cover);
    EXPECT_FALSE(EventSystem::current()->ClickElement(*found, &why));
    EXPECT_EQ(why, "is covered by 'cover'");
    EXPECT_EQ(n, 1);
    // Deactivating the parent is enough to make the button inactive. The cover is still in place,
    // yet inactivity is the reason given.
    panel->SetActive(false);
    EXPECT_FALSE(EventSystem::current()->ClickElement(*found, &why));
    EXPECT_EQ(why, "is not active");
}

}  // namespace

namespace {

// The fills of the focus colour in the last drawn frame.
std::vector<Rect> FocusFills(const UiSystem& ui) {
    std::vector<Rect> fills;
    // The recorder holds the latest frame alone, so once the frame is no longer drawn this comes
    // back empty.
    for (const auto& c : ui.recorder()->commands())
        if (c.kind == RecordingPainter::Kind::Fill && c.color == UiSystem::kFocusColor)
            fills.push_back(c.rect);
    return fills;
}

class FocusFrame : public ui_test::UiTest {};

// The selected control wears a frame just outside it; none when nothing is selected or the
// selected control cannot be worked.
TEST_F(FocusFrame, TheSelectedControlIsFramedAndOnlyIt) {
    GameObject* a = Button("a", {-200, 0}, {200, 50});
    Button("b", {200, 0}, {200, 50});
    ui->UpdateLayout();
    ui->Draw();
    EXPECT_TRUE(FocusFills(*ui).empty()) << "nothing selected";

    EventSystem::current()->SetSelectedGameObject(a);
    ui->Draw();
    const std::vector<Rect> fills = FocusFills(*ui);
    ASSERT_EQ(fills.size(), 4u) << "four sides";
    // Joins the four sides into one rectangle, starting from the first, so the check does not
    // depend on their order or on which of them includes the corners.
    Rect bounds = fills[0];
    for (const Rect& r : fills) {
        const float x0 = std::min(bounds.xMin(), r.xMin()), y0 = std::min(bounds.yMin(), r.yMin());
        const float x1 = std::max(bounds.xMax(), r.xMax()), y1 = std::max(bounds.yMax(), r.yMax());
        bounds = {x0, y0, x1 - x0, y1 - y0};
    }
    // The button spans x 340..540 and y 335..385 (top-left origin); the frame 2 outside it,
    // 3 thick.
    EXPECT_EQ(bounds, Rect(335, 330, 210, 60));

    // The control is still selected; being locked is enough to take its frame away.
    a->GetComponent<engine::Button>()->SetInteractable(false);
    ui->Draw();
    EXPECT_TRUE(FocusFills(*ui).empty()) << "a control that cannot be worked";
}

}  // namespace
