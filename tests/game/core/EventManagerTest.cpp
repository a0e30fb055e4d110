/*
 * Checks how listeners are registered, called and dropped on the EventManager bus and on a bare
 * Event. Listen and Raise name an event by member pointer and find the active bus themselves,
 * while the returned Subscription keeps the listener registered until it is reset or destroyed. A
 * test must therefore hold the Subscription for as long as it expects calls. The last test leaves
 * the bus out and expects a warning in place of a call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "localisation/Language.h"

using zarnoth::Event;
using zarnoth::EventManager;

namespace {

class EventManagerTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Listen and Raise need an active EventManager, so it is created after the base set-up and
        // before each test body.
        engine::GameObject::Create("events")->AddComponent<EventManager>();
    }
};

TEST_F(EventManagerTest, ListenersAreCalledInOrderOfTheirOwnEventOnly) {
    std::vector<std::string> calls;
    auto first =
        EventManager::Listen(&EventManager::moneyUpdated, [&] { calls.push_back("first"); });
    auto second =
        EventManager::Listen(&EventManager::moneyUpdated, [&] { calls.push_back("second"); });
    auto weight =
        EventManager::Listen(&EventManager::weightUpdated, [&] { calls.push_back("weight"); });
    EventManager::Raise(&EventManager::moneyUpdated);
    // Nothing listens to lookSmashed here, so this raise must leave `calls` as it was.
    EventManager::Raise(&EventManager::lookSmashed);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    first.Reset();
    // The repeated Reset checks that releasing a subscription twice does no harm and does not
    // remove the second listener.
    first.Reset();
    calls.clear();
    EventManager::Raise(&EventManager::moneyUpdated);
    EventManager::Raise(&EventManager::weightUpdated);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "weight"}));
}

TEST_F(EventManagerTest, ALeavingListenerStopsAndOneOutlivingTheBusIsHarmless) {
    int calls = 0;
    // Declared outside the block so that it survives `scoped`, whose destructor takes the listener
    // count from 2 to 1.
    Event<>::Subscription outliving;
    {
        auto scoped = EventManager::Listen(&EventManager::languageUpdated, [&] { ++calls; });
        outliving = EventManager::Listen(&EventManager::languageUpdated, [&] { ++calls; });
        EXPECT_EQ(EventManager::instance()->languageUpdated.listenerCount(), 2u);
    }
    EXPECT_EQ(EventManager::instance()->languageUpdated.listenerCount(), 1u);
    EventManager::Raise(&EventManager::languageUpdated);
    EXPECT_EQ(calls, 1);

    // The bus goes while `outliving` is still held. The subscription must then test false, and
    // resetting it must not touch the destroyed event.
    engine::DestroyImmediate(EventManager::instance()->gameObject());
    EXPECT_FALSE(outliving);
    outliving.Reset();
}

TEST_F(EventManagerTest, ChangesDuringARaiseCountFromTheNextRaise) {
    int late = 0, self = 0;
    Event<>::Subscription lateListener;
    Event<>::Subscription selfRemoving;
    // The subscription is declared before it is assigned because its own callback resets it. The
    // first raise gives self 1 and late 0, as the listener added meanwhile has to wait; the second
    // gives self 1 and late 1.
    selfRemoving = EventManager::Listen(&EventManager::languageUpdated, [&] {
        ++self;
        selfRemoving.Reset();
        lateListener = EventManager::Listen(&EventManager::languageUpdated, [&] { ++late; });
    });
    EventManager::Raise(&EventManager::languageUpdated);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(late, 0);
    EventManager::Raise(&EventManager::languageUpdated);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(EventManagerTest, SettingTheLanguageRaisesLanguageUpdatedEvenWhenUnchanged) {
    int raised = 0;
    auto listener = EventManager::Listen(&EventManager::languageUpdated, [&] { ++raised; });
    zarnoth::Language::currentlanguage(zarnoth::LanguageType::russian);
    zarnoth::Language::currentlanguage(zarnoth::LanguageType::russian);
    EXPECT_EQ(raised, 2);
}

TEST(EventTest, ListenersGetThePayload) {
    Event<int, const std::string&> event;
    std::vector<std::string> seen;
    auto a = event.Subscribe(
        [&](int n, const std::string& s) { seen.push_back(s + std::to_string(n)); });
    auto b =
        event.Subscribe([&](int n, const std::string&) { seen.push_back(std::to_string(-n)); });
    // Both listeners receive the same arguments in subscription order: "x" and 3 become "x3" in
    // the first and "-3" in the second.
    event.Raise(3, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"x3", "-3"}));
}

// Uses plain TEST, not the fixture, because the fixture would create the bus. Listen must then
// hand back an empty subscription.
TEST(EventManagerNoBusTest, WithoutABusNothingHappensButAWarning) {
    zarnoth::GameSession session;
    engine::Engine e;
    session.Bind(e);
    engine::Log::ClearCapture();
    int calls = 0;
    auto listener = EventManager::Listen(&EventManager::moneyUpdated, [&] { ++calls; });
    EventManager::Raise(&EventManager::moneyUpdated);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(listener);
    EXPECT_TRUE(engine::Log::Contains("one active EventManager"));
}

}  // namespace
