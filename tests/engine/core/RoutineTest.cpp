/*
 * Checks how coroutines started on a behaviour run: at which point of a frame each kind of wait
 * ends, and what finishes, aborts or frees a routine. The small Routine functions suspend on a
 * wait and then write to a variable of the test by reference. A test starts them through host,
 * drives the engine frame by frame and looks at those variables in between. Because the routines
 * hold references, the variables must exist for as long as a routine can still be resumed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

class RoutineTest : public testing_support::EngineTest {
  protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    // Frames of 0.125 s until `flag` is set; -1 when it stays unset.
    int FramesUntil(const bool& flag, int limit = 100) {
        // flag refers to the variable the routine writes, so each look sees its current value.
        // Frames count from 1: a flag set during the first frame returns 1.
        for (int i = 1; i <= limit; ++i) {
            engine->Frame(0.125);
            if (flag) return i;
        }
        return -1;
    }
};

Routine SetAfter(bool& flag, WaitForSeconds w) {
    co_await w;
    flag = true;
}
Routine SetAfterReal(bool& flag, WaitForSecondsRealtime w) {
    co_await w;
    flag = true;
}

Routine SetAfterNextFrame(bool& flag) {
    co_await NextFrame{};
    flag = true;
}
Routine SetAfterEndOfFrame(bool& flag) {
    co_await WaitForEndOfFrame{};
    flag = true;
}
Routine SetAfterFixedStep(bool& flag) {
    co_await WaitForFixedUpdate{};
    flag = true;
}
Routine SetWhenTrue(bool& flag) {
    // The predicate is already true, so this wait shows only when a predicate gets looked at: by
    // the end of the first frame at the latest.
    co_await WaitUntil{[] { return true; }};
    flag = true;
}

// Frames of 0.125 s until each wait ends under a time scale; -1: never.
struct ScaleCase {
    float timeScale;
    int seconds, realSeconds, nextFrame, endOfFrame, fixedStep, predicate;
};

TEST_F(RoutineTest, EveryWaitUnderTimeScalesOneSlowAndPaused) {
    // Frames last 0.125 s, so 0.5 s of real time takes 4 of them. At scale 0.3 a frame adds 0.0375
    // s of game time: 13 frames give 0.4875 s, 14 give 0.525 s.
    const ScaleCase cases[] = {
        {1.0f, 4, 4, 1, 1, 1, 1},
        {0.3f, 14, 4, 1, 1, 1, 1},
        {0.0f, -1, 4, 1, 1, -1, 1},  // paused: no game time and no fixed steps
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.timeScale);
        engine = std::make_unique<Engine>();
        // The previous host belonged to the engine just replaced, so the pointer has to be renewed
        // before use.
        host = GameObject::Create("host")->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        bool flags[6] = {};
        host->StartCoroutine(SetAfter(flags[0], WaitForSeconds{0.5f}));
        host->StartCoroutine(SetAfterReal(flags[1], WaitForSecondsRealtime{0.5f}));
        host->StartCoroutine(SetAfterNextFrame(flags[2]));
        host->StartCoroutine(SetAfterEndOfFrame(flags[3]));
        host->StartCoroutine(SetAfterFixedStep(flags[4]));
        host->StartCoroutine(SetWhenTrue(flags[5]));
        const int expected[6] = {c.seconds,    c.realSeconds, c.nextFrame,
                                 c.endOfFrame, c.fixedStep,   c.predicate};
        // Starting at -1 lets a wait that never ends match the -1 in the table, and the check for
        // a negative value below keeps the first frame a flag was seen in.
        int doneAt[6] = {-1, -1, -1, -1, -1, -1};
        for (int frame = 1; frame <= 40; ++frame) {
            engine->Frame(0.125);
            for (int i = 0; i < 6; ++i)
                if (flags[i] && doneAt[i] < 0) doneAt[i] = frame;
        }
        for (int i = 0; i < 6; ++i) EXPECT_EQ(doneAt[i], expected[i]) << "wait #" << i;
    }
}

Routine Journal(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("next frame " + std::to_string(Time::frameCount()));
    co_await WaitForFixedUpdate{};
    log.push_back(std::string("fixed ") + (Time::inFixedTimeStep() ? "in step" : "outside"));
    co_await WaitForEndOfFrame{};
    log.push_back("end of frame");
    // n lives in the coroutine frame, which survives suspension, so the lambda may hold a
    // reference to it.
    int n = 0;
    co_await WaitUntil{[&n] { return ++n == 3; }};
    log.push_back("until after " + std::to_string(n));
}

TEST_F(RoutineTest, EachWaitResumesAtItsPointOfTheFrame) {
    std::vector<std::string> log;
    RoutineHandle h = host->StartCoroutine(Journal(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"})) << "runs at once until its first wait";
    engine->Frame(0.02);
    // The fixed-update wait begun in this frame is not met until the next one, hence two entries
    // and not three.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "next frame 1");
    engine->Frame(0.02);
    EXPECT_EQ(log[2], "fixed in step");
    EXPECT_EQ(log[3], "end of frame") << "the same frame's end";
    engine->RunFrames(3, 0.02);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[4], "until after 3");
    EXPECT_EQ(h.state(), RoutineState::Done);
}

Routine Inner(std::vector<int>& log) {
    log.push_back(1);
    // With frames of 0.1 s this ends on the second one: 0.1 is short of 0.15, 0.2 is past it.
    co_await WaitForSeconds{0.15f};
    log.push_back(2);
}
Routine Outer(std::vector<int>& log) {
    log.push_back(0);
    co_await Inner(log);
    log.push_back(3);
    co_await Inner(log);
    log.push_back(4);
}

TEST_F(RoutineTest, ARoutineAwaitsAnother) {
    std::vector<int> log;
    RoutineHandle h = host->StartCoroutine(Outer(log));
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    engine->Frame(0.1);
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    engine->Frame(0.1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1})) << "the outer one goes on at once";
    engine->RunFrames(2, 0.1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1, 2, 4}));
    EXPECT_FALSE(h.running());
}

Routine AwaitHandle(RoutineHandle other, bool& done) {
    co_await other;
    done = true;
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    bool first = false, second = false;
    RoutineHandle a = host->StartCoroutine(SetAfter(first, WaitForSeconds{0.25f}));
    host->StartCoroutine(AwaitHandle(a, second));
    EXPECT_EQ(FramesUntil(second), 2) << "in the same pass as the awaited routine ended";
    EXPECT_TRUE(first);
}

// Counts frames while alive; the destructor of a local proves the frame was freed.
struct Flag {
    bool& freed;
    // Forever never returns, so its local runs this only when the coroutine frame is destroyed
    // from outside.
    ~Flag() { freed = true; }
};
Routine Forever(int& ticks, bool& freed) {
    Flag f{freed};
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
    int ticks = 0;
    bool freed = false;
    RoutineHandle h = host->StartCoroutine(Forever(ticks, freed));
    Step(3);
    // One tick comes from the start itself, before the first wait, and one from each step: 1 + 3.
    EXPECT_EQ(ticks, 4);
    host->SetEnabled(false);
    Step();
    EXPECT_EQ(ticks, 5) << "disabling the behaviour keeps its routines";
    host->gameObject()->SetActive(false);
    // Checked with no step in between: deactivating the object ends the routine at once.
    EXPECT_TRUE(freed);
    EXPECT_EQ(h.state(), RoutineState::Aborted);
    host->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(ticks, 5) << "reactivation does not bring it back";

    freed = false;
    host->SetEnabled(true);
    host->StartCoroutine(Forever(ticks, freed));
    Destroy(host->gameObject());
    Step();
    EXPECT_TRUE(freed);
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatOne) {
    int a = 0, b = 0;
    bool fa = false, fb = false;
    RoutineHandle ha = host->StartCoroutine(Forever(a, fa));
    host->StartCoroutine(Forever(b, fb));
    host->StopCoroutine(ha);
    Step(2);
    // a keeps the tick of its start; b has that one plus two steps.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    host->StopAllCoroutines();  // its frame refers to this test's locals
}

Routine Throws() {
    // The wait moves the throw into a later frame, where the engine resumes the routine, and out
    // of StartCoroutine.
    co_await NextFrame{};
    throw std::runtime_error("bad wave");
}

TEST_F(RoutineTest, AThrowingRoutineIsAbortedAndLogged) {
    RoutineHandle h = host->StartCoroutine(Throws());
    Step(2);
    EXPECT_EQ(h.state(), RoutineState::Aborted);
    EXPECT_TRUE(Log::Contains("Error: bad wave"));
}

TEST_F(RoutineTest, NoRoutineOnAnInactiveObject) {
    host->gameObject()->SetActive(false);
    bool flag = false;
    EXPECT_FALSE(host->StartCoroutine(SetAfter(flag, WaitForSeconds{0})).valid());
}

}  // namespace
