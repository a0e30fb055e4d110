#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "localisation/Language.h"

using zarnoth::EventAction;
using zarnoth::EventManager;

namespace {

class EventManagerTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::GameObject::Create("events")->AddComponent<EventManager>();
    }
};

TEST_F(EventManagerTest, SubscribersAreCalledInOrderByExactName) {
    std::vector<std::string> calls;
    EventAction first([&] { calls.push_back("first"); });
    EventAction second([&] { calls.push_back("second"); });
    EventManager::addEvent("MoneyUpdated", first);
    EventManager::addEvent("MoneyUpdated", second);
    EventManager::InvokByMethodName("MoneyUpdated");
    EventManager::InvokByMethodName("moneyupdated");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    EventManager::removeEventByName("MoneyUpdated", first);
    EventManager::removeEventByName("MoneyUpdated", EventAction([] {}));
    EventManager::removeEventByName("WeightUpdated", second);
    calls.clear();
    EventManager::InvokByMethodName("MoneyUpdated");
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(EventManagerTest, RaisingAnUnknownNameCreatesNoEntry) {
    EventManager::InvokByMethodName("LookSmashed");
    EXPECT_TRUE(EventManager::instance()->eventDictionary.empty());
}

TEST_F(EventManagerTest, ChangesDuringARaiseCountFromTheNextRaise) {
    int late = 0, self = 0;
    EventAction lateAction([&] { ++late; });
    EventAction selfRemoving;
    selfRemoving = EventAction([&] {
        ++self;
        EventManager::removeEventByName("LanguageUpdated", selfRemoving);
        EventManager::addEvent("LanguageUpdated", lateAction);
    });
    EventManager::addEvent("LanguageUpdated", selfRemoving);
    EventManager::InvokByMethodName("LanguageUpdated");
    EXPECT_EQ(self, 1);
    EXPECT_EQ(late, 0);
    EventManager::InvokByMethodName("LanguageUpdated");
    EXPECT_EQ(self, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(EventManagerTest, SettingTheLanguageRaisesLanguageUpdatedEvenWhenUnchanged) {
    int raised = 0;
    EventManager::addEvent("LanguageUpdated", EventAction([&] { ++raised; }));
    zarnoth::Language::currentlanguage(zarnoth::LanguageType::russian);
    zarnoth::Language::currentlanguage(zarnoth::LanguageType::russian);
    EXPECT_EQ(raised, 2);
}

TEST(EventManagerNoBusTest, WithoutABusNothingHappensButAWarning) {
    zarnoth::GameSession session;
    engine::Engine e;
    session.Bind(e);
    engine::Log::ClearCapture();
    int calls = 0;
    EventManager::addEvent("MoneyUpdated", EventAction([&] { ++calls; }));
    EventManager::InvokByMethodName("MoneyUpdated");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(engine::Log::Contains("one active EventManager"));
}

}  // namespace
