// The host bridge on its own: the calls out, the callback table and the answers in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "ScriptedHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "host/AndroidTool.h"

namespace host_test {
namespace {

using zarnoth::AndroidTool;
// Cast once here because the bridge's calls and its table take the kind as an int; the host gets
// it as the text "1".
constexpr int kVideo = static_cast<int>(zarnoth::AndroidToolEnum::VideoClick);

// The callbacks take no arguments and capture nothing, so they can report a run only through these
// counters. SetUp zeroes both, which keeps one test's runs out of the next.
int coinRuns = 0;
int animalRuns = 0;
void Coin() {
    ++coinRuns;
}
void Animal() {
    ++animalRuns;
}

// Counts the captured lines of exactly this level that contain the fragment. Tests use it instead
// of Log::Contains where the level or the number of lines matters. In the sum, && binds tighter
// than ?:, so a line adds 1 when both conditions hold.
int Count(engine::LogLevel level, const std::string& fragment) {
    int n = 0;
    for (const auto& entry : engine::Log::Captured())
        n += entry.level == level && entry.message.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

class AndroidToolTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The bridge's lines are for developers, at debug level.
        engine::Log::SetLevel(engine::LogLevel::Debug);
        coinRuns = animalRuns = 0;
        bridge().SetHost(&host);
    }
    static AndroidTool& bridge() { return AndroidTool::single(); }
    // Answers the way the host does, by a message to the bridge's object with the kind as text, so
    // a test also covers the look-up by name and the parsing of that text.
    static void Answer(const std::string& kind) {
        engine::SendMessage(AndroidTool::objName, "AdSuccessCallBack", kind);
    }
    ScriptedHost host;
};

// A row of the call table: a pointer to a bridge method without parameters, the host method it
// must reach and the line it must log.
struct CallCase {
    void (AndroidTool::*call)();
    const char* method;
    const char* logLine;
};

TEST_F(AndroidToolTest, EveryCallWritesItsLogLineAndCallsItsHostMethod) {
    const std::vector<CallCase> cases = {
        {&AndroidTool::Ad2Func, "ChaPing", "Host: interstitial ad"},
        {&AndroidTool::Ad3Func, "BtnChaPing", "Host: button interstitial ad"},
        {&AndroidTool::AdBanner, "ShowBanner", "Host: banner ad"},
        {&AndroidTool::ShowYs, "showPrivacy", "Host: privacy policy"},
        {&AndroidTool::KeFu, "KeFu", "Host: customer service"},
        {&AndroidTool::MoreGame, "MoreGame", "Host: more games"},
        {&AndroidTool::ExitCallBack, "ZevToAndroidExit", "Host: exit ad"},
        {&AndroidTool::TimerAD, "TimerAD", "Host: timed ad"},
        {&AndroidTool::DeleteAllAD, "DeleteAllAD", "Host: remove all ads"},
        {&AndroidTool::IniVersion, "Version", "Host: channel"},
    };
    for (const CallCase& c : cases) {
        // Log and record are emptied for each row, so the counts below belong to this one call.
        engine::Log::ClearCapture();
        host.calls.clear();
        (bridge().*c.call)();
        EXPECT_EQ(Count(engine::LogLevel::Debug, c.logLine), 1) << c.method;
        // Comparing the whole list proves a single request as well as the right one. The nullopt
        // means that no argument was passed, which is not the same as an empty string.
        EXPECT_EQ(host.calls, (std::vector<ScriptedHost::Request>{{c.method, std::nullopt}}))
            << c.method;
    }
    host.calls.clear();
    // With no answer coming back, this part checks the outgoing call alone. The kind leaves as its
    // number, "1", while the log line gives its name, VideoClick.
    host.answer = ScriptedHost::Answer::none;
    bridge().Ad1Func(kVideo);
    EXPECT_TRUE(engine::Log::Contains("Host: video ad VideoClick"));
    EXPECT_EQ(host.calls, (std::vector<ScriptedHost::Request>{{"GameVideo1", "1"}}));
}

TEST_F(AndroidToolTest, WithoutAHostTheCallsGoNowhereAndSayItOnce) {
    bridge().SetHost(nullptr);
    bridge().Ad2Func();
    bridge().CallAdEvent(kVideo, &Coin);
    // Two calls went out without a host, yet the error is expected once, so the bridge has to
    // remember that it has already reported it.
    EXPECT_EQ(Count(engine::LogLevel::Error, "no host activity"), 1);
    EXPECT_TRUE(engine::Log::Contains("Host: video ad VideoClick"))
        << "the log line still comes first";
    EXPECT_EQ(coinRuns, 0);
}

TEST_F(AndroidToolTest, TheBridgeIsOneObjectThatOutlivesSceneChanges) {
    AndroidTool& first = bridge();
    EXPECT_EQ(&first, &bridge());
    ASSERT_TRUE(engine::GameObject::Find("AndroidObj"));
    EXPECT_EQ(engine::GameObject::Find("AndroidObj")->GetComponent<AndroidTool>(), &first);
    // Both kinds have an entry from the start, holding nullptr until a reward is stored. The at()
    // look-ups in these tests rely on that, since at() throws for a key that is missing.
    EXPECT_EQ(first.actions.size(), 2u) << "one entry per kind, None and VideoClick";
    EXPECT_EQ(first.actions.at(0), nullptr);
    EXPECT_EQ(first.actions.at(kVideo), nullptr);
    engine->RegisterScene("next", [] {});
    engine->LoadSceneAsync("next");
    // The load is asynchronous, so it needs a few frames before the bridge is looked up again.
    Step(3);
    EXPECT_EQ(engine::GameObject::Find("AndroidObj")->GetComponent<AndroidTool>(), &first);
}

TEST_F(AndroidToolTest, ANewRequestReplacesTheRewardAndEachRequestIsAnsweredOnce) {
    host.answer = ScriptedHost::Answer::later;
    // The same callback twice is stored once: one answer runs it once.
    bridge().CallAdEvent(kVideo, &Coin);
    bridge().CallAdEvent(kVideo, &Coin);
    // Two requests were held, so "1" is delivered twice. The first answer runs Coin and ends the
    // wait; the second finds nothing waiting and logs the warning.
    host.AnswerHeld();
    EXPECT_EQ(coinRuns, 1);
    EXPECT_EQ(Count(engine::LogLevel::Warning, "no request is waiting"), 1)
        << "the second answer to the same wait grants nothing";

    // A coin request followed by an animal request: the answer grants the animal only.
    bridge().CallAdEvent(kVideo, &Coin);
    bridge().CallAdEvent(kVideo, &Animal);
    // Sent directly, so the two answers the host holds for these requests stay undelivered. Coin
    // keeps its count of 1 from the first half, because Animal has replaced it in the table.
    Answer("1");
    EXPECT_EQ(coinRuns, 1);
    EXPECT_EQ(animalRuns, 1);
    // Answered already: a repeated answer is refused, the callback stays stored.
    Answer("1");
    EXPECT_EQ(animalRuns, 1);
    EXPECT_EQ(bridge().actions.at(kVideo), &Animal);
    EXPECT_FALSE(bridge().Pending(kVideo));
}

TEST_F(AndroidToolTest, RemoveEventTakesAwayOnlyTheStoredCallback) {
    host.answer = ScriptedHost::Answer::later;
    bridge().CallAdEvent(kVideo, &Coin);
    // Removal needs the kind and the callback to match. A different callback leaves Coin in place,
    // and an unknown kind must not create an entry, hence the size of 2 below.
    bridge().RemoveEvent(kVideo, &Animal);  // never added
    bridge().RemoveEvent(7, &Coin);         // a kind the table does not have
    EXPECT_EQ(bridge().actions.at(kVideo), &Coin);
    EXPECT_EQ(bridge().actions.size(), 2u);
    bridge().RemoveEvent(kVideo, &Coin);
    // The request is still waiting when its answer arrives, but its reward has been taken out. The
    // answer is then reported as having no reward and nothing runs.
    host.AnswerHeld();
    EXPECT_EQ(coinRuns, 0);
    EXPECT_TRUE(engine::Log::Contains("AdSuccessCallBack VideoClick: no reward is registered"));
}

// One refused answer: the text sent, and the level and fragment of the line it must log. The level
// tells an answer that cannot be matched to a reward (Error) from one that came when nothing was
// waiting (Warning).
struct BadAnswer {
    const char* text;
    engine::LogLevel level;
    const char* logged;
};

TEST_F(AndroidToolTest, AnswersThatAreNotForAWaitingRequestGrantNothing) {
    // The whole text has to be a number that fits: "1x" must not pass as 1, and 99999999999 is too
    // large for a 32-bit int. Kind 0 exists but has no reward, and it is reported for that
    // although no request waits either, so the reward is checked before the wait.
    const std::vector<BadAnswer> cases = {
        {"0", engine::LogLevel::Error, "AdSuccessCallBack None: no reward is registered"},
        {"99", engine::LogLevel::Error, "AdSuccessCallBack 99: no reward is registered"},
        {"-1", engine::LogLevel::Error, "AdSuccessCallBack -1: no reward is registered"},
        {"abc", engine::LogLevel::Error, "\"abc\", not a kind number"},
        {"", engine::LogLevel::Error, "\"\", not a kind number"},
        {"1x", engine::LogLevel::Error, "\"1x\", not a kind number"},
        {"99999999999", engine::LogLevel::Error, "not a kind number"},
        // A kind with its reward stored but no request waiting.
        {"1", engine::LogLevel::Warning, "no request is waiting"},
    };
    // Prepares the last row: the host stays silent, the answer sent by hand uses up the wait, and
    // Coin remains stored with no request open.
    host.answer = ScriptedHost::Answer::none;
    bridge().CallAdEvent(kVideo, &Coin);
    Answer("1");
    ASSERT_EQ(coinRuns, 1);
    for (const BadAnswer& c : cases) {
        engine::Log::ClearCapture();
        Answer(c.text);
        EXPECT_EQ(Count(c.level, c.logged), 1) << "answer \"" << c.text << "\"";
        EXPECT_EQ(coinRuns, 1) << "answer \"" << c.text << "\"";
    }
    // The host's own wrong kind for a request that is waiting leaves the request waiting.
    host.answer = ScriptedHost::Answer::unknownKind;
    // The host sends "99" from inside this call. That must neither run Coin, whose count stays at
    // 1, nor end the wait for kind 1.
    bridge().CallAdEvent(kVideo, &Coin);
    EXPECT_EQ(coinRuns, 1);
    EXPECT_TRUE(bridge().Pending(kVideo));
}

TEST_F(AndroidToolTest, AnswersArriveAsMessagesToTheBridgeObject) {
    // The result tells whether a receiver took the message. It is false for an unknown method on
    // an existing object, and false again for an object that does not exist.
    EXPECT_FALSE(engine::SendMessage("AndroidObj", "NoSuchAnswer", "1"));
    EXPECT_TRUE(engine::Log::Contains("has no receiver for NoSuchAnswer"));
    EXPECT_FALSE(engine::SendMessage("SomeoneElse", "AdSuccessCallBack", "1"));
    EXPECT_TRUE(engine::SendMessage("AndroidObj", "SetVersion", "Vivo"));
    EXPECT_EQ(bridge().GetVersion(), "Vivo");
}

TEST_F(AndroidToolTest, TheChannelIsStoredAcrossRunsAndPicksTheServiceButtons) {
    EXPECT_EQ(bridge().GetVersion(), "") << "never set";
    host.channel = "Oppo";
    // The scripted host replies with SetVersion before this call returns, so the channel can be
    // read on the next line.
    bridge().IniVersion();
    EXPECT_EQ(bridge().GetVersion(), "Oppo");
    // Reading the preferences again from the file shows that the channel was saved and not merely
    // kept in memory.
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::GetString("VersionNum"), "Oppo") << "written to the file";

    struct Case {
        const char* channel;
        bool kefu, moregame;
    };
    for (const Case& c : {Case{"Oppo", true, true}, Case{"Vivo", true, false},
                          Case{"Other", false, false}, Case{"", false, false}}) {
        // An empty channel in the table stands for a key that was never stored, so the key is
        // deleted rather than set to an empty string.
        if (*c.channel)
            bridge().SetVersion(c.channel);
        else
            engine::Preferences::DeleteKey("VersionNum");
        engine::GameObject* kefu = engine::GameObject::Create("kefu");
        engine::GameObject* more = engine::GameObject::Create("moregame");
        // Both buttons start hidden, so one that is active afterwards was switched on by
        // UpdateVersion.
        kefu->SetActive(false);
        more->SetActive(false);
        engine::Log::ClearCapture();
        bridge().UpdateVersion(kefu, more);
        EXPECT_TRUE(engine::Log::Contains("Host: the channel's buttons"));
        EXPECT_EQ(kefu->activeSelf(), c.kefu) << "channel \"" << c.channel << "\"";
        EXPECT_EQ(more->activeSelf(), c.moregame) << "channel \"" << c.channel << "\"";
    }
}

}  // namespace
}  // namespace host_test
