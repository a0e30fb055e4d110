/*
 * Runs the script player against a live UI: each test writes a script to disk, installs it, and
 * then steps the engine frame by frame to see when each command takes effect. Parsing happens
 * entirely at installation, so a faulty script is refused as a whole, while a command that fails
 * during play is logged and counted and the script goes on. Key and screenshot hooks, when given,
 * receive those commands in place of the UI.
 */
#include <fstream>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScriptPlayer.h"

using namespace engine;

namespace {

class Scripts : public ui_test::UiTest {
  protected:
    // Replaces the same file on every call. The stream is a temporary, closed at the end of its
    // statement, so the text is on disk before the path is returned.
    std::filesystem::path Write(const std::string& text) {
        std::filesystem::create_directories(dataDir);
        auto path = dataDir / "test.script";
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(Scripts, ABadLineFailsWithItsFileAndLineBeforeAnythingRuns) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"1 press Return\n# note\n\n2 clik PausePanel/resume\n", ":4: unknown command 'clik'"},
        {"1 press Enterr\n", ":1: unknown key 'Enterr'"},
        {"x quit\n", ":1: expected a frame number (N or +N) first, got 'x'"},
        {"5 quit\n2 quit\n", ":2: frame 2 comes before the previous line's frame 5"},
        {"1 type InputField \"Арена 1\n", ":1: a quoted text is not closed"},
        {"1 pointer 10\n", ":1: pointer takes X Y (screen pixels)"},
        {"5 quit\n+9223372036854775807 quit\n",
         ":2: frame 5 + 9223372036854775807 is beyond the last frame a script can name"},
        {"+9223372036854775807 quit\n+1 quit\n",
         ":2: frame 9223372036854775807 + 1 is beyond the last frame a script can name"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto path = Write(c.script);
        EXPECT_FALSE(InstallScriptPlayer(*engine, path, {}, error));
        EXPECT_EQ(error, path.string() + c.error);
    }
    // Several of the scripts open with a valid line, yet no player was added for any of them.
    EXPECT_EQ(engine->GetSystem<ScriptPlayer>(), nullptr);
}

TEST_F(Scripts, APlayedScriptClicksTypesPressesKeysAndQuits) {
    GameObject* panel = UiFactory::CreatePanel("PausePanel", canvas->transform());
    GameObject* resume = Button("resume", {0, 100}, {100, 40}, panel->transform());
    GameObject* field = UiFactory::CreateInputField("InputField", panel->transform());
    int clicks = 0;
    // The class is qualified because the bare name Button is the helper that creates the element.
    resume->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    std::vector<std::string> keys, shots;
    ScriptPlayer::Hooks hooks;
    hooks.key = [&](const std::string& k, bool down) { keys.push_back(k + (down ? "+" : "-")); };
    hooks.screenshot = [&](const std::filesystem::path& f) {
        shots.push_back(f.string());
        return true;
    };
    std::string error;
    // A + counts from the previous line's frame, so the first three commands fall on frames 2, 3
    // and 4.
    ASSERT_TRUE(InstallScriptPlayer(*engine,
                                    Write("2 click PausePanel/resume\n"
                                          "+1 type PausePanel/InputField \"Арена 1\"\n"
                                          "+1 tap Q\n"
                                          "5 click PausePanel/missing\n"
                                          "6 screenshot shot.png\n"
                                          "8 quit\n"),
                                    std::move(hooks), error))
        << error;
    auto* player = engine->GetSystem<ScriptPlayer>();
    Step(2);
    EXPECT_EQ(clicks, 1);
    Step();
    EXPECT_EQ(field->GetComponent<InputField>()->text(), "Арена 1");
    // Frames 4 and 5: the tap yields a press and a release, and the click on the missing element
    // fails without stopping the script.
    Step(2);
    EXPECT_EQ(keys, (std::vector<std::string>{"Q+", "Q-"}));
    EXPECT_TRUE(Log::Contains("test.script:4: no UI element 'PausePanel/missing'"));
    EXPECT_EQ(player->failures(), 1);
    Step();
    EXPECT_EQ(shots, std::vector<std::string>{"shot.png"});
    // Frame 6 has just run and quit is due on frame 8, two steps later.
    EXPECT_FALSE(engine->quitRequested());
    Step(2);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_TRUE(player->finished());
}

TEST_F(Scripts, WithoutHooksKeysAndThePointerGoStraightToTheUi) {
    GameObject* b = Button("b", {0, 0}, {100, 40});
    int clicks = 0;
    b->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    std::string error;
    ASSERT_TRUE(
        InstallScriptPlayer(*engine, Write("1 pointer-click 640 360\n4 tap Return\n"), {}, error))
        << error;
    // The click on frame 1 also selects the button, which is what gives the Return on frame 4 a
    // target.
    Step(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), b);
    Step(2);
    EXPECT_EQ(clicks, 2);  // Return on the selected button
}

}  // namespace
