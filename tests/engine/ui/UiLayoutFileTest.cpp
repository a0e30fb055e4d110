/*
 * Loads UI layouts from JSON and checks the elements they build, the handlers they connect and the
 * errors they report. Handlers, sprites and component factories are looked up by name while a
 * layout loads, so each test registers what its layout uses before loading it. A load either
 * yields the whole tree or fails with a message that starts with the file name and, in most cases,
 * names the element or the place in the JSON.
 */
#include <fstream>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"

using namespace engine;

namespace {

class UiLayoutFile : public ui_test::UiTest {
  protected:
    void SetUp() override {
        // Has to run first: it creates the canvas that is destroyed next. With that one gone, a
        // "Canvas" found later can only have come from a layout.
        UiTest::SetUp();
        DestroyImmediate(canvas);  // layouts bring their own
        canvas = nullptr;
    }
    UiLayoutResult Load(const std::string& json) {
        // The path is not read; it is the name under which errors report the text.
        return UiLayout::LoadString(json, "content/ui/test.json");
    }
};

TEST_F(UiLayoutFile, TheSampleLayoutLoadsAndItsHandlersRun) {
    std::vector<std::string> calls;
    for (const char* name :
         {"PausePanel.resume", "PausePanel.goToMenu", "PausePanel.volume", "PausePanel.language",
          "PausePanel.controller", "PausePanel.levelName"})
        UiHandlers::Register(name, [&calls, name](const UiEventArgs& e) {
            calls.push_back(std::string(name) + ":" + e.sender->name() + ":" +
                            std::to_string(e.intValue) + ":" + e.text);
        });
    // Registered before the load, since a layout naming an unknown sprite is refused.
    SpriteRegistry::Register(
        std::make_shared<Sprite>(Sprite{"ui/button", nullptr, {0, 0, 1, 1}, {64, 32}}));
    UiLayoutResult r = UiLayout::LoadFile(ZARNOTH_CONTENT_DIR "/ui/sample.json");
    ASSERT_TRUE(r) << r.error;
    Step();
    GameObject* resume = UiSystem::FindElement("PausePanel/resume");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(resume->GetComponent<Image>()->sprite->name, "ui/button");
    EXPECT_TRUE(EventSystem::current()->ClickElement(*resume));
    // Looking up by path also finds inactive elements, which is what allows this check.
    EXPECT_FALSE(UiSystem::FindElement("PausePanel/goToMenu")->activeSelf());
    auto* language =
        UiSystem::FindElement("PausePanel/SETTINGS/Language")->GetComponent<Dropdown>();
    EXPECT_EQ(language->captionText()->text(), "中文");
    language->SetValue(5);
    auto* name = UiSystem::FindElement("PausePanel/levelName");
    ASSERT_TRUE(EventSystem::current()->TypeInto(*name, "Арена 1"));
    // Taking the selection away ends the editing, and that is when the level name's handler runs;
    // without it the third call would be missing.
    EventSystem::current()->SetSelectedGameObject(nullptr);
    // An exact list, so it also shows that loading, which gave the slider and the dropdown their
    // values, called no handler.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "PausePanel.resume:resume:0:", "PausePanel.language:Language:5:",
                         "PausePanel.levelName:levelName:0:Арена 1"}));
    EXPECT_FLOAT_EQ(
        UiSystem::FindElement("PausePanel/SETTINGS/music_volume")->GetComponent<Slider>()->value(),
        0.8f);
    // The row is found under Viewport and Content, the scroll view's inner elements, rather than
    // directly under Scroll.
    EXPECT_NE(UiSystem::FindElement("PausePanel/Scroll/Viewport/Content/row1"), nullptr);
    EXPECT_NE(ui->recorder()->FindText("竞技场"), nullptr);
    EXPECT_EQ(UiSystem::FindElement("PausePanel/SETTINGS/enable_controller")
                  ->GetComponent<Toggle>()
                  ->group(),
              UiSystem::FindElement("PausePanel/SETTINGS")->GetComponent<ToggleGroup>());
}

TEST_F(UiLayoutFile, AnUnknownHandlerNamesTheFileTheElementAndTheHandler) {
    UiLayoutResult r = Load(R"({"root": {"name": "Canvas", "type": "Canvas", "children": [
        {"name": "PausePanel", "children": [{"name": "resume", "type": "Button", "onClick": "Pause.resum"}]}]}})");
    EXPECT_FALSE(r);
    // The message gives the place twice: as a path of element names and as a path into the JSON,
    // where each 0 is the first child.
    EXPECT_EQ(
        r.error,
        "content/ui/test.json: element 'Canvas/PausePanel/resume': unknown handler 'Pause.resum' "
        "for onClick (at /root/children/0/children/0/onClick)");
    EXPECT_EQ(UiSystem::FindElement("Canvas"), nullptr);  // nothing half-built
}

TEST_F(UiLayoutFile, BadInputNamesTheFileAndThePlace) {
    const struct {
        // A std::string and not a literal, because the last case is put together at run time.
        std::string json;
        const char* fragment;
    } cases[] = {
        {R"({"root": {"name": "a", "children": [)", "content/ui/test.json: not valid JSON"},
        {R"({"root": {"name": "a", "rect": {"size": [1, "x"]}}})",
         "expected [x, y] (at /root/rect/size)"},
        {R"({"root": {"name": "a", "type": "Buton"}})",
         "unknown element type 'Buton' (at /root/type)"},
        {R"({"root": {"name": "a", "colour": "#fff"}})",
         "unknown field 'colour' (at /root/colour)"},
        {R"({"root": {"name": "a", "color": "#ff"}})", "expected a colour"},
        {R"({"root": {"name": "a", "type": "Text", "onClick": "x"}})",
         "a Text has no event onClick"},
        {R"({"root": {"name": "a", "type": "Image", "sprite": "none"}})",
         "element 'a': unknown sprite 'none'"},
        {R"({"root": {"name": "a", "children": [{"type": "Text"}]}})",
         "needs a non-empty name (at /root/children/0/name)"},
        {R"([1, 2])", "a layout is an object with a \"root\" element"},
        {R"({"root": {"name": "a", "rect": {"size": [1e400, 2]}}})",
         "number overflow parsing '1e400' (at /root/rect/size/0)"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 128 levels"},
    };
    // Each case checks a fragment of the message, and rfind from position 0 makes sure the file
    // name stands at the very start. 1e400 fails because a double ends near 1.8e308, and the
    // 100000 open brackets have to be turned down at the depth limit instead of exhausting the
    // stack.
    for (const auto& c : cases) {
        UiLayoutResult r = Load(c.json);
        EXPECT_FALSE(r) << c.json;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
        EXPECT_EQ(r.error.rfind("content/ui/test.json: ", 0), 0u) << r.error;
    }
}

TEST_F(UiLayoutFile, InstantiatingALayoutElementCopiesItsAuthoredValues) {
    int clicks = 0;
    UiHandlers::Register("Row.open", [&](const UiEventArgs&) { ++clicks; });
    UiLayoutResult r = Load(R"({"root": {"name": "Canvas", "type": "Canvas", "children": [
        {"name": "list", "rect": {"anchor": "stretch"}},
        {"name": "rowTemplate", "type": "Button", "active": false, "text": "row",
         "rect": {"anchor": "top", "size": [200, 40]}, "onClick": "Row.open"}]}})");
    ASSERT_TRUE(r) << r.error;
    GameObject* templ = UiSystem::FindElement("Canvas/rowTemplate");
    // Position and label are changed after loading, so the copy can only match if it is taken from
    // the element as it is now and not from the JSON.
    templ->GetComponent<RectTransform>()->SetAnchoredPosition({0, -100});
    templ->transform()->Find("Text")->gameObject()->GetComponent<Text>()->SetText("changed");
    GameObject* list = UiSystem::FindElement("Canvas/list");
    GameObject* row = Instantiate(*templ, list->transform());
    ASSERT_NE(row, nullptr);
    // The template is inactive and so is its copy, which has to be switched on before it can be
    // clicked.
    row->SetActive(true);
    EXPECT_EQ(row->GetComponent<RectTransform>()->anchoredPosition(), Vector2(0, -100));
    EXPECT_EQ(row->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text(),
              "changed");
    // Gives the new row its place in the layout before the click looks for it.
    Step();
    EXPECT_TRUE(EventSystem::current()->ClickElement(*row));
    // The handler named in the layout came along with the copy; the template, still inactive, took
    // no part.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiLayoutFile, LayoutsAddRegisteredComponentsWithTheirArguments) {
    std::map<std::string, std::string> got;
    UiComponents::Register("Translator",
                           [&](GameObject& go, const std::map<std::string, std::string>& a) {
                               // Kept before the check for id, so the arguments are recorded even
                               // when the factory throws.
                               got = a;
                               got["on"] = go.name();
                               if (a.count("id") == 0)
                                   throw std::runtime_error("Translator needs an id");
                           });
    UiLayoutResult ok = Load(R"({"root": {"name": "label", "type": "Text",
        "components": [{"type": "Translator", "id": "resume", "size": 3}]}})");
    ASSERT_TRUE(ok) << ok.error;
    // Arguments arrive as text, the number 3 as "3", and the type is not among them; "on" was
    // added by the factory itself.
    EXPECT_EQ(got, (std::map<std::string, std::string>{
                       {"id", "resume"}, {"size", "3"}, {"on", "label"}}));
    UiLayoutResult bad =
        Load(R"({"root": {"name": "label", "components": [{"type": "Translator"}]}})");
    // An exception thrown by a factory does not leave the loader: its text becomes the load error,
    // with the file and element put in front.
    EXPECT_EQ(bad.error, "content/ui/test.json: element 'label': Translator needs an id");
}

}  // namespace
