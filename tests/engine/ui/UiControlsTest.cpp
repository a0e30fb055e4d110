/*
 * Drives each kind of control through its own setters and through simulated pointer, key and text
 * input, then checks its value, the events it raised and what was drawn. Input is described in a
 * UiInput and handed over with Keys or ClickAt, and most positions assume a 1280 by 720 screen
 * whose centre, 640, 360, is where an unplaced control sits. Layout and drawing are brought up to
 * date by a step or by UpdateLayout, so tests that read geometry or paint commands run one first.
 */
#include "UiTestSupport.h"
#include "engine/core/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

class UiControls : public ui_test::UiTest {};

TEST_F(UiControls, ADropdownFiresOnceForEachChange) {
    GameObject* go = UiFactory::CreateDropdown("Language", canvas->transform());
    auto* d = go->GetComponent<Dropdown>();
    d->AddOptions({"English", "Deutsch", "中文"});
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    d->SetValue(2);
    d->SetValue(2);
    d->SetValue(99);  // clamped to the last option, which it already is
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(d->captionText()->text(), "中文");
    // Caption and value change, but the listener must not hear of it, so the count stays at 1.
    d->SetValueWithoutNotify(0);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(d->captionText()->text(), "English");

    // Through its list, as the player picks.
    ClickAt({640, 360});
    ASSERT_TRUE(d->IsExpanded());
    GameObject* item = UiSystem::FindElement("Dropdown List/Item 1");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(EventSystem::current()->ClickElement(*item));
    // Item 1 is "Deutsch": a pick from the list reports its index just as SetValue does.
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), go);
    // The list counts as closed at once, but its objects are looked for only after another frame
    // has run.
    Step();
    EXPECT_EQ(UiSystem::FindElement("Dropdown List"), nullptr);
}

TEST_F(UiControls, ADropdownListClosesOnCancelAndOnAClickBesideIt) {
    GameObject* go = UiFactory::CreateDropdown("d", canvas->transform());
    auto* d = go->GetComponent<Dropdown>();
    d->AddOptions({"a", "b"});
    d->Select();
    UiInput submit;
    submit.submit = true;
    Keys(submit);
    ASSERT_TRUE(d->IsExpanded());
    // The list's current item is selected, so cancel reaches the list's dropdown.
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject()->name(), "Item 0");
    // Moves the selection from the list item back to the dropdown, so cancel arrives with the
    // dropdown itself selected and the list still open.
    d->Select();
    UiInput cancel;
    cancel.cancel = true;
    Keys(cancel);
    EXPECT_FALSE(d->IsExpanded());
    d->Show();
    ClickAt({5, 5});
    EXPECT_FALSE(d->IsExpanded());
    // Neither way of closing the list picks an item.
    EXPECT_EQ(d->value(), 0);
}

TEST_F(UiControls, AnInputFieldTakesCyrillicAndChineseText) {
    GameObject* go = UiFactory::CreateInputField("InputField", canvas->transform());
    auto* f = go->GetComponent<InputField>();
    std::vector<std::string> changes, ends;
    f->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    f->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    ClickAt({640, 360});
    ASSERT_TRUE(f->isFocused());
    UiInput typed;
    typed.text = "Арена 1";
    Keys(typed);
    EXPECT_EQ(f->text(), "Арена 1");
    // Counted in code points: five Cyrillic letters, a space and a digit make 7, though the text
    // takes 12 bytes in UTF-8.
    EXPECT_EQ(f->caretPosition(), 7);
    ASSERT_NE(ui->recorder()->FindText("Арена 1"), nullptr);  // what the player sees
    UiInput back;
    back.backspace = true;
    // The two presses take off the 1 and then the space, leaving the five letters.
    Keys(back);
    Keys(back);
    EXPECT_EQ(f->text(), "Арена");  // one code point (two bytes each) per press
    UiInput enter;
    enter.submit = true;
    Keys(enter);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Арена"});

    std::string why;
    f->SetText("");
    ASSERT_TRUE(EventSystem::current()->TypeInto(*go, "竞技场", &why)) << why;
    EXPECT_EQ(f->text(), "竞技场");
    // From the end, position 3, the caret moves to 2, so backspace removes the middle character
    // and not the last.
    f->MoveCaret(-1);
    f->Backspace();
    EXPECT_EQ(f->text(), "竞场");
    // Escape puts back the text editing began with.
    UiInput esc;
    esc.cancel = true;
    Keys(esc);
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(ends.back(), "");
}

TEST_F(UiControls, AnInputFieldKeepsItsCharacterLimitInCodePointsAndDropsBadBytes) {
    GameObject* go = UiFactory::CreateInputField("f", canvas->transform());
    auto* f = go->GetComponent<InputField>();
    f->SetCharacterLimit(4);
    // The stray byte is dropped and does not use up the limit: three Chinese characters and the a
    // make four, and bc no longer fits.
    ASSERT_TRUE(EventSystem::current()->TypeInto(*go, "竞技\xff场abc"));
    EXPECT_EQ(f->text(), "竞技场a");
    // The limit holds for text set from code too: seven code points are cut to four, never in the
    // middle of a two-byte letter.
    f->SetText("Арена 1");
    EXPECT_EQ(f->text(), "Арен");
}

TEST_F(UiControls, SliderValuesClampRoundAndMoveTheFill) {
    GameObject* go = UiFactory::CreateSlider("volume", canvas->transform());
    UiFactory::SetRect(*go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 20});
    auto* s = go->GetComponent<Slider>();
    int changes = 0;
    s->onValueChanged.AddListener([&](float) { ++changes; });
    // Range and rounding are set before any value, since 3.6 is to become 4 and 42 is to stop at
    // 10.
    s->SetMaxValue(10);
    s->SetWholeNumbers(true);
    s->SetValue(3.6f);
    EXPECT_EQ(s->value(), 4);
    s->SetValue(42);
    EXPECT_EQ(s->value(), 10);
    // One event for each SetValue; changing the maximum and turning on whole numbers add none.
    EXPECT_EQ(changes, 2);
    EXPECT_FLOAT_EQ(s->fillRect()->anchorMax().x, 1.0f);
    // Keys move whole steps; up/down navigate instead.
    s->Select();
    UiInput left;
    left.left = true;
    Keys(left);
    EXPECT_EQ(s->value(), 9);
    // A press on the track sets the value there (the track spans 200 of the 220).
    ClickAt({640 - 100 + 50, 360});
    EXPECT_EQ(s->value(), 3);  // 50 / 200 of 10, rounded
}

TEST_F(UiControls, TogglesInAGroupKeepOneOn) {
    GameObject* groupObject = UiFactory::CreateElement("group", canvas->transform());
    auto* group = groupObject->AddComponent<ToggleGroup>();
    Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = UiFactory::CreateToggle("t" + std::to_string(i), groupObject->transform())
                   ->GetComponent<Toggle>();
        t[i]->SetGroup(group);
    }
    t[0]->SetIsOn(true);
    // Turning this one on makes the group turn t[0] off.
    t[2]->SetIsOn(true);
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[2]->isOn());
    t[2]->SetIsOn(false);  // the last one on stays on
    EXPECT_TRUE(t[2]->isOn());
    EXPECT_TRUE(t[2]->graphic()->enabled());  // its check mark shows
}

TEST_F(UiControls, AScrollViewScrollsClampsAndFollowsItsBar) {
    GameObject* go = UiFactory::CreateScrollRect("Scroll", canvas->transform());
    UiFactory::SetRect(*go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 220});
    auto* s = go->GetComponent<ScrollRect>();
    s->horizontal = false;
    s->content()->SetSizeDelta({0, 800});  // 200 high viewport, 800 high content
    // The viewport and content sizes must be current before a normalized position is worked out
    // from them.
    ui->UpdateLayout();
    EXPECT_NEAR(s->verticalNormalizedPosition(), 1.0f, 1e-4f);  // starts at the top
    UiInput wheel;
    wheel.pointerPresent = true;
    // The wheel goes to what lies under the pointer, so the pointer is placed over the view.
    wheel.pointerPosition = {640, 360};
    wheel.scrollDelta = {0, -3};
    Keys(wheel);
    // Three notches move the content 60, or 20 each. Of 800 high content in a 200 high viewport
    // 600 can scroll, which puts the position at 1 - 60 / 600 = 0.9.
    EXPECT_NEAR(s->content()->anchoredPosition().y, 60, 1e-3f);
    EXPECT_NEAR(s->verticalNormalizedPosition(), 1.0f - 60.0f / 600.0f, 1e-4f);
    wheel.scrollDelta = {0, -1000};
    Keys(wheel);
    EXPECT_NEAR(s->verticalNormalizedPosition(), 0.0f, 1e-4f);  // clamped at the bottom
    EXPECT_NEAR(s->verticalScrollbar()->value(), 0.0f, 1e-4f);
    // The handle shows the visible share of the content, 200 / 800.
    EXPECT_NEAR(s->verticalScrollbar()->size(), 0.25f, 1e-4f);
    s->verticalScrollbar()->SetValue(0.5f);
    // Driving the bar moves the content as well: half of the 600 that can scroll.
    EXPECT_NEAR(s->content()->anchoredPosition().y, 300, 1e-3f);
}

TEST_F(UiControls, ImagesFillInPartAndButtonsTakeANewNormalColour) {
    GameObject* img = UiFactory::CreateImage("fill", canvas->transform());
    UiFactory::SetRect(*img, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100});
    auto* image = img->GetComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->SetFillAmount(0.25f);
    GameObject* b = Button("b", {0, 0}, {100, 40});
    b->GetComponent<engine::Button>()->SetNormalColor(Color::red());
    Step();
    const auto& cmds = ui->recorder()->commands();
    ASSERT_GE(cmds.size(), 2u);
    // A quarter of 200 is 50 wide. The image sits in the bottom left corner, and the painter
    // counts y from the top, so its upper edge is at 720 - 100 = 620.
    EXPECT_EQ(cmds[0].rect, Rect(0, 620, 50, 100));
    // Siblings are drawn in the order they were created, so the button's image follows the filled
    // one.
    EXPECT_EQ(cmds[1].color, Color::red());
    image->fillMethod = Image::FillMethod::Radial360;
    Step();
    EXPECT_EQ(ui->recorder()->commands()[0].kind, RecordingPainter::Kind::Image);
    // A radial fill is not cut down to a smaller rectangle; the painter receives the amount with
    // the image.
    EXPECT_FLOAT_EQ(ui->recorder()->commands()[0].image.radialAmount, 0.25f);
}

TEST_F(UiControls, ACanvasGroupFadesAndLocksItsSubtree) {
    GameObject* panel = UiFactory::CreatePanel("panel", canvas->transform());
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* b = Button("b", {0, 0}, {100, 40}, panel->transform());
    group->alpha = 0.5f;
    group->interactable = false;
    // The button's own flag was not touched; the group above it is enough to lock it.
    EXPECT_FALSE(b->GetComponent<engine::Button>()->IsInteractable());
    Step();
    const auto* label = ui->recorder()->FindText("b");
    ASSERT_NE(label, nullptr);
    // The group's alpha reaches the label, which is a child of the button, two levels below the
    // group.
    EXPECT_FLOAT_EQ(label->color.a, 0.5f);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    Step();
    EXPECT_TRUE(ui->recorder()->commands().empty());
}

}  // namespace
