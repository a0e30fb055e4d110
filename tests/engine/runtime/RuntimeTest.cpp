/*
 * Runs the whole runtime from a text script and checks that scripted input reaches the keyboard
 * state, the buttons and the text fields. Each test writes a script file into the data folder and
 * hands its path to InstallRuntime, which reads it and refuses a bad one. The driving tests then
 * load a small layout and advance frames by hand until the script asks to quit.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

class RuntimeTest : public testing_support::EngineTest {
  protected:
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned.
    std::filesystem::path WriteScript(const std::string& text) {
        auto path = DataFolder::Path() / "run.script";
        std::ofstream(path) << text;
        return path;
    }
};

// The button is centred on a 1280x720 canvas and is 200 by 60, so it covers x 540 to 740 and y 330
// to 390. The scripts click at 640 360, its middle; moving or resizing it means changing them too.
constexpr const char* kLayout = R"({
  "format": 1,
  "root": {"name": "Canvas", "type": "Canvas", "referenceResolution": [1280, 720], "children": [
    {"name": "ok", "type": "Button", "rect": {"anchor": "center", "size": [200, 60]},
     "text": "OK", "onClick": "test.ok"},
    {"name": "name", "type": "InputField", "rect": {"anchor": "top", "position": [0, -50], "size": [300, 40]}}
  ]}
})";

TEST_F(RuntimeTest, AScriptDrivesInputAndTheUiThroughTheInputLayer) {
    int clicks = 0;
    UiHandlers::Register("test.ok", [&](const UiEventArgs&) { ++clicks; });
    // Each line starts with the frame at which its command runs. The type command picks its field
    // by the element's name, here "name", and the Cyrillic text checks that more than ASCII gets
    // through.
    auto script = WriteScript(
        "2 pointer-click 640 360\n"
        "4 tap Space\n"
        "6 type name \"Арена 1\"\n"
        "8 quit\n");
    Runtime rt;
    std::string error;
    RuntimeOptions options;
    options.script = script;
    ASSERT_TRUE(InstallRuntime(*engine, options, rt, error)) << error;
    ASSERT_TRUE(UiLayout::LoadString(kLayout, "test layout"));
    bool spaceSeen = false;
    // The cap of ten frames keeps a script that never quits from hanging the test.
    for (int i = 0; i < 10 && !engine->quitRequested(); ++i) {
        engine->Frame(1.0 / 60.0);
        // A key counts as down only in the frame it is pressed, so the result is gathered over all
        // frames instead of read once at the end.
        spaceSeen |= Input::GetKeyDown(KeyCode::Space);
    }
    EXPECT_EQ(clicks, 1) << "a pointer click at the button's centre clicks it";
    EXPECT_TRUE(spaceSeen) << "script keys reach the input layer";
    auto* field = UiSystem::FindElement("Canvas/name")->GetComponent<InputField>();
    EXPECT_EQ(field->text(), "Арена 1");
    EXPECT_TRUE(engine->quitRequested());
}

// A locked pointer is the game's (mouse look): its clicks work no control of the UI.
TEST_F(RuntimeTest, ALockedPointerClicksNoControl) {
    int clicks = 0;
    UiHandlers::Register("test.ok", [&](const UiEventArgs&) { ++clicks; });
    auto script = WriteScript(
        "2 pointer-click 640 360\n"
        "6 pointer-click 640 360\n"
        "8 quit\n");
    Runtime rt;
    std::string error;
    RuntimeOptions options;
    options.script = script;
    ASSERT_TRUE(InstallRuntime(*engine, options, rt, error)) << error;
    ASSERT_TRUE(UiLayout::LoadString(kLayout, "test layout"));
    Input::SetCursorLockState(CursorLockMode::Locked);
    for (int i = 0; i < 10 && !engine->quitRequested(); ++i) {
        // By now the click of frame 2 has been played and that of frame 6 has not, so freeing the
        // pointer here separates the two cases.
        if (i == 4) {
            EXPECT_EQ(clicks, 0) << "the locked pointer clicked the button";
            Input::SetCursorLockState(CursorLockMode::None);
        }
        engine->Frame(1.0 / 60.0);
    }
    EXPECT_EQ(clicks, 1) << "the freed pointer clicks it";
}

TEST_F(RuntimeTest, ABadScriptLineStopsTheStartWithItsLine) {
    auto script = WriteScript("1 tap Space\n2 fly away\n");
    Runtime rt;
    std::string error;
    RuntimeOptions options;
    options.script = script;
    EXPECT_FALSE(InstallRuntime(*engine, options, rt, error));
    EXPECT_NE(error.find("run.script:2"), std::string::npos) << error;
}

}  // namespace
