/*
 * Checks how the game context behaves from its first scene to later ones, together with the parts
 * that reach it from outside. The fixture builds the context in "menu", and GoTo() then loads
 * scenes that each build a context of their own, so the tests can tell the surviving one from its
 * copies. Game data is read through the static accessors of CTools, and the persistence functions
 * are expected to end up in that same state. The last two tests need no scene: one looks for a
 * context that is not there, the other parses language names.
 */
#include <gtest/gtest.h>

#include <string>

#include "ContextFixture.h"
#include "context/ContextAnswers.h"
#include "core/ColorMess.h"
#include "core/EventManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "localisation/Language.h"
#include "persistence/PersistenData.h"

namespace {

using context_test::ContextTest;
using zarnoth::CTools;
using zarnoth::LanguageType;

class ContextLifetimeTest : public ContextTest {};

TEST_F(ContextLifetimeTest, TheFirstContextOutlivesTheCopiesOfLaterScenesWithItsLists) {
    CTools* first = CTools::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(CTools::state().alreadyExists);
    // The flag is still false just after the scene is built and turns true within 0.6 seconds of
    // running, so the scene changes below meet a context that has already settled.
    Run(0.6f);
    EXPECT_TRUE(CTools::state().alreadyExists);

    // Body id 3 and the message "kept" are markers: finding exactly one of each after both scene
    // changes shows that the lists were neither cleared nor filled twice.
    CTools::battle().deployedAnimals.emplace_back(nullptr, 3, 4, engine::Vector3{1, 0, 2});
    zarnoth::AddMessColor("kept");

    for (const char* scene : {"arena", "menu"}) {
        GoTo(scene);
        // Each scene builds its own context, so a count of one means a context was removed, and
        // the pointer comparison shows that the first one stayed.
        const auto contexts = engine::FindObjectsOfType<CTools>();
        ASSERT_EQ(contexts.size(), 1u) << scene;
        EXPECT_EQ(contexts[0], first);
        EXPECT_EQ(CTools::instance(), first);
        EXPECT_EQ(engine::FindObjectsOfType<zarnoth::PersistenData>().size(), 1u);
        // The bus belongs to the scene: the new scene's one is the only one.
        EXPECT_EQ(engine::FindObjectsOfType<zarnoth::EventManager>().size(), 1u);
        ASSERT_EQ(CTools::battle().deployedAnimals.size(), 1u);
        EXPECT_EQ(CTools::battle().deployedAnimals[0]._bodyID, 3);
        ASSERT_EQ(CTools::state().ColorMessList.size(), 1u);
        EXPECT_EQ(CTools::state().ColorMessList[0].GetMess(), "kept");
    }
}

TEST_F(ContextLifetimeTest, TheRunStartsInEnglishShownInTheSettings) {
    // No language remembered and a system language the game does not have.
    EXPECT_EQ(zarnoth::Language::currentlanguage(), LanguageType::english);
    // The list's index is the numeric value of the language: 0 for English, 4 for Japanese.
    auto* dropdown = UiComponent<engine::Dropdown>("PausePanel/SETTINGS/Language");
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->value(), 0);
    zarnoth::Language::currentlanguage(LanguageType::japanese);
    EXPECT_EQ(dropdown->value(), 4);
}

TEST_F(ContextLifetimeTest, TheCommandLineLanguageReplacesChineseAtStart) {
    engine->RegisterScene("fresh", [] { zarnoth::BuildSceneContext(); });
    engine::Destroy(CTools::instance()->gameObject());
    // The step gives the destruction a frame to take effect before the state is reset and a new
    // context is built.
    Step();
    // As a fresh run would start.
    CTools::state() = {};
    CTools::battle() = {};
    // Set after the reset above, which would wipe it, and before GoTo(), which builds the context
    // that reads it.
    CTools::state().startLanguage = LanguageType::russian;
    GoTo("fresh");
    EXPECT_EQ(zarnoth::Language::currentlanguage(), LanguageType::russian);
}

TEST_F(ContextLifetimeTest, PersistenceReachesTheContextThroughItsHooks) {
    zarnoth::PostMessage("file damaged", engine::Color::red());
    ASSERT_EQ(CTools::state().ColorMessList.size(), 1u);
    EXPECT_EQ(CTools::state().ColorMessList[0].color, engine::Color::red());

    zarnoth::StartLoading("saving");
    EXPECT_TRUE(zarnoth::IsLoading());
    EXPECT_TRUE(Ui("LoadingPanel")->activeSelf());
    // The red message is still first in the list, so the one added by StartLoading() is looked up
    // at the back.
    EXPECT_EQ(CTools::state().ColorMessList.back().color, engine::Color::gray());
    zarnoth::LoadingFinish();
    EXPECT_FALSE(CTools::isloading());
    EXPECT_FALSE(Ui("LoadingPanel")->activeSelf());

    EXPECT_EQ(&zarnoth::PersistenceHost::Get(), &zarnoth::ContextPersistence::Instance());
    EXPECT_EQ(zarnoth::PersistenceHost::Get().GameVersion(), 4);
    // The host answers from the same settling flag as the context: false at first, true after 0.6
    // seconds.
    EXPECT_FALSE(zarnoth::PersistenceHost::Get().AlreadyExists());
    Run(0.6f);
    EXPECT_TRUE(zarnoth::PersistenceHost::Get().AlreadyExists());
}

TEST(ContextWithoutSceneTest, MissingContextAndCanvasAreLogged) {
    zarnoth::GameSession session;
    engine::Engine e;
    session.Bind(e);
    // Dropping earlier log lines ensures that the two messages come from the two lookups below.
    engine::Log::ClearCapture();
    EXPECT_EQ(CTools::instance(), nullptr);
    EXPECT_EQ(CTools::canvas(), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Ctools script not added to scene!"));
    EXPECT_TRUE(engine::Log::Contains("Cannot find Canvas!"));
}

TEST(ParseLanguageNameTest, TheSixLanguagesInAnyCase) {
    const std::pair<const char*, LanguageType> cases[] = {
        {"english", LanguageType::english},   {"Italian", LanguageType::italian},
        {"SPANISH", LanguageType::spanish},   {"chinese", LanguageType::chinese},
        {"japanese", LanguageType::japanese}, {"russian", LanguageType::russian},
    };
    for (const auto& [name, expected] : cases) {
        LanguageType parsed = LanguageType::english;
        EXPECT_TRUE(zarnoth::ParseLanguageName(name, parsed)) << name;
        EXPECT_EQ(parsed, expected) << name;
    }
    // A rejected name must leave the output as it was, hence the Japanese starting value. "englis"
    // and "english " show that neither a prefix nor a trailing space is accepted.
    for (const char* bad : {"", "french", "englis", "english "}) {
        LanguageType parsed = LanguageType::japanese;
        EXPECT_FALSE(zarnoth::ParseLanguageName(bad, parsed)) << bad;
        EXPECT_EQ(parsed, LanguageType::japanese);
    }
}

}  // namespace
