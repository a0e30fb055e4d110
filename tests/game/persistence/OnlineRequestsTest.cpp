/*
 * Tests the requests to the online service without a network: how the URLs are built from the
 * player's record, how a match ID check runs as a coroutine, and how JSON answers are parsed,
 * searched and judged. A replaced sender keeps each URL and its callback, so the test decides when
 * an answer arrives. Parsing yields an optional document, which the lookup and status functions
 * take even when it is empty.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "PersistenceTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "persistence/OnlineRequests.h"
#include "persistence/PersistenData.h"

namespace persistence_test {
namespace {

using namespace zarnoth;
namespace OR = zarnoth::OnlineRequests;

using Online = PersistenceTest;

TEST_F(Online, QueryParameters) {
    PersistenData::records().gameData.emplace();
    PersistenData::records().gameData->SP = 250;
    // A stored progress of 0 is sent as 1.
    PersistenData::records().gameData->_cmpPrgs = 0;
    PersistenData::records().gameData->offlGamesPlayed = 12;
    PersistenData::records().gameData->offlGamesWon = 9;
    // Each animal is sent as body, head and count joined by dots, with a slash between animals, so
    // the second becomes 5.12.2.
    PersistenData::records().myAnimals = {AnimalInfoData(5, 5, 1), AnimalInfoData(5, 12, 2)};
    EXPECT_EQ(OR::param_getID(), "&sid=0");
    EXPECT_EQ(OR::param_SP(), "&SP=250");
    EXPECT_EQ(OR::param_animalList(), "&animals=5.5.1/5.12.2");
    EXPECT_EQ(OR::param_CampaignProgresses(), "&CampaignProgresses=1");
    EXPECT_EQ(OR::param_gamesPlayeds(), "&on_Gplayed=0&on_Gwon=0&off_Gplayed=12&off_Gwon=9");
    PersistenData::records().serv_addr = "https://example.invalid";
    // Parameters start with their own ampersand, so they are simply appended after the function
    // name.
    EXPECT_EQ(OR::RequestUrl("match_id", "&sid=7"),
              "https://example.invalid/ZRN/fnc_100.php?fnc=match_id&sid=7");
}

TEST_F(Online, MatchIdCheckSendsNothingWhileTheServiceIsOff) {
    std::vector<std::string> sent;
    std::function<void(std::string, std::string)> pending;
    // Nothing is answered here; the callback is kept until the test calls it.
    OR::Sender() = [&](const std::string& url, std::function<void(std::string, std::string)> done) {
        sent.push_back(url);
        pending = std::move(done);
    };
    auto* owner = engine::GameObject::Create("menu")->AddComponent<PersistenData>();
    // The routine ends within its first step, so the handle is already finished when
    // StartCoroutine returns.
    engine::RoutineHandle off = owner->StartCoroutine(OR::CheckMatchId(0));
    EXPECT_FALSE(off.running());
    PersistenData::records().useServer = true;  // on, but no endpoint configured
    EXPECT_FALSE(owner->StartCoroutine(OR::CheckMatchId(0)).running());
    EXPECT_TRUE(sent.empty());

    PersistenData::records().serv_addr = "https://example.invalid";
    // Counts how often the host's panel was told to finish, which must happen once per completed
    // check.
    const auto finished = [this] {
        return std::count(host.panel.begin(), host.panel.end(), "finish");
    };
    engine::RoutineHandle check = owner->StartCoroutine(OR::CheckMatchId(42));
    EXPECT_TRUE(PersistenData::records().checkingID);
    EXPECT_FALSE(owner->StartCoroutine(OR::CheckMatchId(43)).running());  // one at a time
    // Still a single URL, so the check for 43, started while 42 was waiting, sent nothing.
    ASSERT_EQ(
        sent,
        (std::vector<std::string>{"https://example.invalid/ZRN/fnc_100.php?fnc=match_id&sid=42"}));
    // Time passing does not end the wait; only the answer does.
    Step(2);
    EXPECT_TRUE(check.running());
    pending("", "{}");
    // The callback only delivers the answer; the routine picks it up on the next step and then
    // clears checkingID, so that another check can start.
    Step();
    EXPECT_FALSE(check.running());
    EXPECT_FALSE(PersistenData::records().checkingID);
    EXPECT_EQ(finished(), 1);
}

TEST_F(Online, JsonAnswers) {
    // Empty text gives no document and a log entry, whereas broken JSON throws.
    EXPECT_FALSE(OR::ParseJson("").has_value());
    EXPECT_TRUE(engine::Log::Contains("No json text recived!"));
    try {
        OR::ParseJson("{oops");
        FAIL() << "no error for broken JSON";
    } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 tests for a prefix: the exception starts with its
        // name and the offending text, and the parser's own message may follow.
        EXPECT_EQ(std::string(e.what()).rfind("WrongJsonTextException!\n{oops\n\n", 0), 0u);
    }

    const auto doc = OR::ParseJson(
        R"({"data":{"player":{"name":"ann","sp":250}},"list":[{"id":"x"},{"id":"y"}],"status":"ok"})");
    // A bare name is found at any depth; a path such as player/name spells out the steps.
    EXPECT_EQ(OR::GetJsonValue(doc, "name"), "ann");
    // Numbers come back as text.
    EXPECT_EQ(OR::GetJsonValue(doc, "sp"), "250");
    EXPECT_EQ(OR::GetJsonValue(doc, "player/name"), "ann");
    // Two list entries have an id, and the first one wins.
    EXPECT_EQ(OR::GetJsonValue(doc, "id"), "x");
    EXPECT_EQ(OR::GetJsonValue(std::nullopt, "name"), "null_value");
    EXPECT_EQ(OR::GetJsonValue(doc, "missing"), "null_value");
    EXPECT_TRUE(engine::Log::Contains("CANNOT FIND JSON VALUE 'missing'"));
    EXPECT_FALSE(OR::IsFailStatus(doc));
    EXPECT_FALSE(OR::HasRequestFailed("", doc));

    const auto fail = OR::ParseJson(R"({"status":"fail","reason":"banned"})");
    EXPECT_TRUE(OR::IsFailStatus(fail));
    EXPECT_TRUE(OR::HasRequestFailed("", fail));
    EXPECT_TRUE(engine::Log::Contains("ERROR: banned"));
    // A connection error counts as failure even though the document says ok.
    EXPECT_TRUE(OR::HasRequestFailed("timeout", doc));
    EXPECT_TRUE(engine::Log::Contains("Connection error! timeout"));

    // Deep nesting ends the search instead of the stack.
    std::string deep;
    // 200 levels are few enough to be parsed, but too many to be written to the log in full.
    for (int i = 0; i < 200; ++i) deep += "{\"a\":";
    deep += "1";
    for (int i = 0; i < 200; ++i) deep += "}";
    EXPECT_EQ(OR::GetJsonValue(OR::ParseJson(deep), "b"), "null_value");
    EXPECT_TRUE(engine::Log::Contains("(nested too deep to show)"));
}

TEST_F(Online, EveryFaultOfAnAnswerIsAnErrorThatNamesThePlace) {
    // 100000 open brackets would exhaust the stack of a parser that calls itself for each level.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const struct {
        std::string text;
        const char* fragment;
    } cases[] = {
        {R"({"sp": 1e400})", "number overflow"},
        {R"({"player": {"list": [1, -1e999]}})", "(at /player/list/1)"},
        {deep, "nested deeper than 512 levels"},
        {"{\"name\": \"\xff\"}", "invalid"},
    };
    for (const auto& c : cases) {
        try {
            OR::ParseJson(c.text);
            // Reached only when parsing did not throw.
            ADD_FAILURE() << c.fragment << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
            // The nested text alone has 200000 characters, so the message has to cut it short.
            EXPECT_LT(std::string(e.what()).size(), 5000u);  // not the whole answer
        }
    }
    // A document built deeper than any answer is searched and reported without recursion.
    zarnoth::JsonDocument built = 1;
    // Each round wraps the value in one more array. Built in code, the document bypasses the depth
    // limit of ParseJson, so the search has to cope by itself.
    for (int i = 0; i < 100000; ++i) built = zarnoth::JsonDocument::array({std::move(built)});
    EXPECT_EQ(OR::GetJsonValue(std::optional<zarnoth::JsonDocument>(std::move(built)), "b"),
              "null_value");
}

}  // namespace
}  // namespace persistence_test
