/*
 * Checks that the static accessors of CTools, BattleSpeed, EventManager and MenuSceneControls
 * resolve to the session bound on the calling thread. Two threads each bind a session and an
 * engine, write different values through the same accessors, and meet at a barrier before reading
 * them back. Results go into per-run slots that the main thread examines after both threads are
 * joined. Further tests compare seeded random picks made alone and side by side, and pin the
 * values a newly bound session starts with.
 */
#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "battle/BattleRun.h"
#include "core/BattleSpeed.h"
#include "core/CTools.h"
#include "core/EnumValues.h"
#include "core/EventManager.h"
#include "core/MenuSceneControls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "session/GameSession.h"

namespace {

using zarnoth::CTools;

// A menu scene's controller that only says which run it belongs to.
class RunMenu : public zarnoth::MenuSceneControls {
  public:
    bool MenuCameraExists() const override { return true; }
    void SetMenuUiEnabled(bool) override {}
    void ShowMenuMultiplayer(bool) override {}
    bool MenuInMultiplayerPage() const override { return false; }
    void StartSlide(engine::RectTransform*, engine::Vector2, engine::Vector2, float) override {}
    bool MenuEditingArmy() const override { return false; }
};

// What one run saw of its context once both runs had written theirs.
struct RunView {
    std::vector<std::string> messages;
    bool paused = false;
    bool fightStarted = false;
    std::size_t deployed = 0;
    float speed = 0;
    bool ownMenu = false;
    int eventCalls = 0;
    bool battleIsTheContexts = false;
};

// Runs `run(index)` on two threads, each with its own session bound to its own engine.
template <class Run>
void RunSideBySide(Run run) {
    // The lambda takes `run` by reference and `i` by value: `run` lives until the joins below are
    // done, while the loop variable changes before a thread may have read it. Within a thread the
    // session is declared first, so the engine bound to it is destroyed before it.
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&run, i] {
            zarnoth::GameSession session;
            engine::Engine engine;
            session.Bind(engine);
            run(i, session);
        });
    for (std::thread& t : threads) t.join();
}

TEST(ContextSessionTest, TwoRunsSideBySideKeepTheirOwnContextAndBattle) {
    // Used twice by each thread: once after writing, so that nobody reads before both have
    // written, and once after reading, so that neither session is torn down while the other run is
    // still looking.
    std::barrier bothWritten(2);
    RunView views[2];
    // The menus live outside the threads because Provide is given their addresses; they stay valid
    // until both runs have been joined.
    RunMenu menus[2];
    RunSideBySide([&](int i, zarnoth::GameSession& session) {
        engine::GameObject::Create("events")->AddComponent<zarnoth::EventManager>();
        int calls = 0;
        auto listener = zarnoth::EventManager::Listen(&zarnoth::EventManager::moneyUpdated,
                                                      [&calls] { ++calls; });
        zarnoth::AddMessColor("run " + std::to_string(i));
        // The two runs write opposite or unequal values, so a shared context would show up in at
        // least one of them. Run 0 is paused, not fighting, has 1 deployed animal and speed 2; run
        // 1 is not paused, is fighting, has 2 animals and speed 4.
        CTools::state().isPaused = i == 0;
        CTools::battle().fightStarted = i == 1;
        for (int k = 0; k <= i; ++k)
            CTools::battle().deployedAnimals.emplace_back(nullptr, k, k, engine::Vector3{});
        zarnoth::BattleSpeed::state().factor = i == 0 ? 2.0f : 4.0f;
        zarnoth::MenuSceneControls::Provide(&menus[i]);
        bothWritten.arrive_and_wait();

        // Raised only after both listeners exist. With a bus shared by the runs, a listener could
        // hear both raises and `calls` would not be 1.
        zarnoth::EventManager::Raise(&zarnoth::EventManager::moneyUpdated);
        RunView& view = views[i];
        for (const zarnoth::ColorMess& m : CTools::state().ColorMessList)
            view.messages.push_back(m.GetMess());
        view.paused = CTools::state().isPaused;
        view.fightStarted = zarnoth::BattleRun::current().fightStarted;
        view.deployed = CTools::battle().deployedAnimals.size();
        view.speed = zarnoth::BattleSpeed::factor();
        view.ownMenu = zarnoth::MenuSceneControls::current() == &menus[i];
        view.eventCalls = calls;
        // Compares addresses as well as values: the accessors must return the very members of this
        // thread's session, not equal copies.
        view.battleIsTheContexts =
            &CTools::battle() == &session.battle && &CTools::state() == &session.context;
        bothWritten.arrive_and_wait();
    });

    for (int i = 0; i < 2; ++i) {
        const RunView& view = views[i];
        EXPECT_EQ(view.messages, std::vector<std::string>{"run " + std::to_string(i)}) << i;
        EXPECT_EQ(view.paused, i == 0) << i;
        EXPECT_EQ(view.fightStarted, i == 1) << i;
        EXPECT_EQ(view.deployed, static_cast<std::size_t>(i + 1)) << i;
        EXPECT_EQ(view.speed, i == 0 ? 2.0f : 4.0f) << i;
        EXPECT_TRUE(view.ownMenu) << i;
        EXPECT_EQ(view.eventCalls, 1) << i;
        EXPECT_TRUE(view.battleIsTheContexts) << i;
    }
}

TEST(ContextSessionTest, EachRunsRandomPicksFollowItsOwnSeed) {
    constexpr int kPicks = 40;
    auto picks = [] {
        std::vector<zarnoth::ArmyPlaceType> out;
        for (int k = 0; k < kPicks; ++k)
            out.push_back(zarnoth::ConvertToT<zarnoth::ArmyPlaceType>());
        return out;
    };
    // The reference sequence: 40 picks from seed 7 with no other run active. Its session ends with
    // the block, before the two threads start.
    std::vector<zarnoth::ArmyPlaceType> alone;
    {
        zarnoth::GameSession session;
        session.RNG.Seed(7);
        engine::Engine engine;
        session.Bind(engine);
        alone = picks();
    }

    // The two runs pick in turns: a stream shared between them would give each half of it.
    std::barrier turn(2);
    std::vector<zarnoth::ArmyPlaceType> seen[2];
    RunSideBySide([&](int i, zarnoth::GameSession& session) {
        session.RNG.Seed(7);
        // Both threads make pick k and then wait for each other, so the picks interleave
        // throughout. If one run could finish before the other began, a shared generator reseeded
        // with 7 might still give both the right sequence.
        for (int k = 0; k < kPicks; ++k) {
            seen[i].push_back(zarnoth::ConvertToT<zarnoth::ArmyPlaceType>());
            turn.arrive_and_wait();
        }
    });
    EXPECT_EQ(seen[0], alone);
    EXPECT_EQ(seen[1], alone);
}

TEST(ContextSessionTest, AFreshSessionStartsAsTheGameDoes) {
    zarnoth::GameSession session;
    engine::Engine engine;
    session.Bind(engine);
    EXPECT_FALSE(CTools::state().startLanguage.has_value());
    EXPECT_EQ(CTools::state().savedGraphicSetting, -1);
    EXPECT_EQ(CTools::state().gameVersion, 4);
    EXPECT_TRUE(CTools::state().isOnMenu);
    EXPECT_TRUE(CTools::state().guiState);
    EXPECT_FLOAT_EQ(CTools::state().musicLimiter, 0.7f);
    EXPECT_FLOAT_EQ(CTools::state().musicvolume, 1.0f);
    EXPECT_FLOAT_EQ(CTools::state().fixedScale, 0.02f);
    EXPECT_FALSE(CTools::battle().fightStarted);
    EXPECT_TRUE(CTools::battle().aliveAnimals.empty());
    EXPECT_FLOAT_EQ(zarnoth::BattleSpeed::factor(), 1.0f);
    EXPECT_EQ(zarnoth::MenuSceneControls::current(), nullptr);
    // The random picks start from the generator's usual seed.
    engine::LockedRandom usual(0x10c4);
    // Compares ten draws pairwise, since one equal number could be chance. Both generators must be
    // asked for the same range in the same order for the streams to stay in step.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(CTools::RNG().Range(0, 1000), usual.Range(0, 1000));
}

}  // namespace
