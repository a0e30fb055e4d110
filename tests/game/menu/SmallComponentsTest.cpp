/*
 * Checks small menu components in two ways. Some tests load a canvas from a JSON string that names
 * a component by its type, then press its button or read the layout error. The others show and
 * hide the context's own loading panel through CTools and step the clock by fixed amounts to see
 * which picture is up. The panel keeps its animation number and picture count from one showing to
 * the next, so the order of showings decides what is expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../context/ContextFixture.h"
#include "context/CTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiLayout.h"
#include "menu/LoadingPanel.h"
#include "menu/MenuPictures.h"
#include "menu/Splansh.h"

namespace {

using zarnoth::CTools;
using zarnoth::LoadingPanel;
namespace menu_pictures = zarnoth::menu_pictures;

class SmallComponentsTest : public context_test::ContextTest {
  protected:
    // A canvas layout holding `elements` (JSON objects, comma separated).
    static engine::UiLayoutResult Layout(const std::string& elements) {
        return engine::UiLayout::LoadString(
            R"({"format": 1, "root": {"name": "TestCanvas", "type": "Canvas", "children": [)" +
                elements + "]}}",
            "test.json");
    }
    // The path starts below `root` and must lead to an existing object, as the result of Find is
    // used directly.
    static engine::Button* ButtonAt(engine::GameObject& root, const char* path) {
        return root.transform()->Find(path)->gameObject()->GetComponent<engine::Button>();
    }

    LoadingPanel* Loading() { return Ui("LoadingPanel")->GetComponent<LoadingPanel>(); }
    // The name of the picture now shown, or an empty string when none is set. The panel finds its
    // image only once it shows, so start the loading first.
    std::string Picture() {
        const auto& sprite = Loading()->loadingSprite->sprite;
        return sprite ? sprite->name : "";
    }
};

TEST_F(SmallComponentsTest, CloseHidesTheNamedObjectFoundFromTheButtonUpwards) {
    engine::UiLayoutResult ui = Layout(R"(
        {"name": "Help", "type": "Panel", "children": [
          {"name": "Page", "type": "Panel", "children": [
            {"name": "close", "type": "Button", "components": [{"type": "ButtonClose", "obj": "Help"}]},
            {"name": "next", "type": "Button", "components": [{"type": "ButtonClose", "obj": "Page/picture"}]},
            {"name": "picture", "type": "Image"}]}]})");
    ASSERT_TRUE(ui) << ui.error;
    engine::Transform* help = ui.root->transform()->Find("Help");
    // The inner button goes first, while Help is still open, to show that its press hides the
    // picture alone. Its target is a path of two names, while the other button names an object two
    // levels above itself.
    ButtonAt(*ui.root, "Help/Page/next")->Press();
    EXPECT_FALSE(help->Find("Page/picture")->gameObject()->activeSelf());
    EXPECT_TRUE(help->gameObject()->activeSelf());
    ButtonAt(*ui.root, "Help/Page/close")->Press();
    EXPECT_FALSE(help->gameObject()->activeSelf());
    EXPECT_FALSE(engine::Log::Contains("ButtonClose"));
}

TEST_F(SmallComponentsTest, CloseNamingNoObjectSaysSo) {
    engine::UiLayoutResult ui = Layout(
        R"({"name": "close", "type": "Button", "components": [{"type": "ButtonClose", "obj": "Nowhere"}]})");
    ASSERT_TRUE(ui) << ui.error;
    // The complaint is logged as the layout loads, before any press; the press afterwards must
    // simply do no harm.
    EXPECT_TRUE(engine::Log::Contains("ButtonClose on 'TestCanvas/close': no object 'Nowhere'"));
    ButtonAt(*ui.root, "close")->Press();
}

TEST_F(SmallComponentsTest, ReturnGoesBackToTheMenuScene) {
    // Leaves the menu scene first, since otherwise the check at the end would hold without the
    // button doing anything.
    GoTo("arena");
    engine::UiLayoutResult ui =
        Layout(R"({"name": "leave", "type": "Button", "components": [{"type": "ButtonReturn"}]})");
    ASSERT_TRUE(ui) << ui.error;
    ButtonAt(*ui.root, "leave")->Press();
    Run(5);
    EXPECT_EQ(engine->activeSceneName(), "menu");
}

// Each entry pairs a component with a part of the error it must give. In the LoadingPanel entry
// with two sets, separated by a space, the first loads and the second fails at its picture 0.
TEST_F(SmallComponentsTest, BadComponentEntriesAreLayoutErrors) {
    struct Case {
        const char* component;
        const char* error;
    };
    const std::vector<Case> cases = {
        {R"({"type": "ButtonClose"})", "ButtonClose needs \"obj\""},
        {R"({"type": "ButtonClose", "obj": "a", "target": "b"})", "ButtonClose takes only \"obj\""},
        {R"({"type": "ButtonReturn", "scene": "menu"})", "ButtonReturn takes no arguments"},
        {R"({"type": "Splansh", "x": "1"})", "Splansh takes no arguments"},
        {R"({"type": "LoadingPanel", "sets": "zarnoth/loading/spin nothing/here"})",
         "LoadingPanel: no sprite \"nothing/here/0\""},
        {R"({"type": "LoadingPanel", "speed": "2"})", "LoadingPanel has no field \"speed\""},
        {R"({"type": "MobilePhoneUI", "joystick": "j", "AttackButton": "a"})",
         "MobilePhoneUI needs the path of ChangeRoleButton"},
        {R"({"type": "RateGame", "delay": "1"})", "RateGame takes no arguments"},
    };
    for (const Case& c : cases) {
        engine::UiLayoutResult ui =
            Layout(R"({"name": "element", "type": "Button", "components": [)" +
                   std::string(c.component) + "]}");
        // A failed expectation does not stop the loop, so one run reports every entry that goes
        // wrong.
        EXPECT_FALSE(ui) << c.component;
        EXPECT_NE(ui.error.find(c.error), std::string::npos) << ui.error;
    }
}

TEST_F(SmallComponentsTest, SplashMarkerJustMarksItsObject) {
    engine::UiLayoutResult ui =
        Layout(R"({"name": "splash", "type": "Image", "components": [{"type": "Splansh"}]})");
    ASSERT_TRUE(ui) << ui.error;
    EXPECT_NE(ui.root->transform()->Find("splash")->gameObject()->GetComponent<zarnoth::Splansh>(),
              nullptr);
}

TEST_F(SmallComponentsTest, EachShowingOfTheLoadingPanelTakesTheNextAnimation) {
    LoadingPanel* panel = Loading();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->spritesArray.size(), menu_pictures::kLoadingSets.size());
    std::vector<int> sets;
    for (int i = 0; i < 4; ++i) {
        CTools::StartLoading();
        // Read while the panel is up, because each start moves on to another animation.
        sets.push_back(panel->_index);
        CTools::LoadingFinish();
    }
    // The number moves on before it is used, so the first showing takes set 1; after set 2 it
    // wraps to 0.
    EXPECT_EQ(sets, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_NE(panel->loadingSprite, nullptr) << "the panel's picture is found once it shows";
}

TEST_F(SmallComponentsTest, LoadingPicturesFollowOnTheGameClockAndWrap) {
    // In the order they are shown here: set 1 first, then 2, then 0.
    const std::string walk = menu_pictures::kLoadingSets[1];
    const std::string paws = menu_pictures::kLoadingSets[2];
    const std::string spin = menu_pictures::kLoadingSets[0];
    CTools::StartLoading();  // the walk, eight pictures
    std::vector<std::string> seen;
    for (int i = 0; i < 10; ++i) {
        Step(1, 0.08);  // each frame a little longer than a picture
        seen.push_back(Picture());
    }
    std::vector<std::string> expected;
    // The first step shows picture 0, so the eighth shows 7 and the ninth wraps to 0.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 0, 1})
        expected.push_back(menu_pictures::FrameName(walk, i));
    EXPECT_EQ(seen, expected);

    // Five steps would move on five pictures if the panel followed real time; with the game clock
    // stopped, picture 1 stays.
    engine::Time::SetTimeScale(0);
    Step(5, 0.08);
    EXPECT_EQ(Picture(), menu_pictures::FrameName(walk, 1)) << "the game clock stands still";
    engine::Time::SetTimeScale(1);

    // The next showing continues the count in the next animation...
    CTools::LoadingFinish();
    CTools::StartLoading();
    Step(1, 0.08);
    EXPECT_EQ(Picture(), menu_pictures::FrameName(paws, 2));
    // ... and starts a shorter one again from its first picture when the count is past it.
    CTools::LoadingFinish();
    CTools::StartLoading();
    // The paws stopped at 2, so nine steps run from 3 to 11.
    Step(9, 0.08);
    EXPECT_EQ(Picture(), menu_pictures::FrameName(spin, 11));
    CTools::LoadingFinish();
    CTools::StartLoading();
    // The count would go on to 12, but the walk has only pictures 0 to 7, so it starts again at 0.
    Step(1, 0.08);
    EXPECT_EQ(Picture(), menu_pictures::FrameName(walk, 0));
}

TEST_F(SmallComponentsTest, LoadingPicturesAreDrawnNotBlank) {
    for (const char* set : menu_pictures::kLoadingSets) {
        // The pictures of a set are numbered without gaps from 0, and the first number with no
        // sprite ends the set.
        for (int i = 0;
             auto sprite = engine::SpriteRegistry::Find(menu_pictures::FrameName(set, i)); ++i) {
            int covered = 0;
            // Counts the pixels that are more than half opaque; a blank picture would give 0.
            for (const auto& pixel : sprite->texture->pixels()) covered += pixel.a > 128;
            EXPECT_GT(covered, 200) << sprite->name;
        }
    }
}

}  // namespace
