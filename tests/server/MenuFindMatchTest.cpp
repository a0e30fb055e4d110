#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ArmyCheck.h"
#include "GameBattle.h"
#include "LoopbackService.h"
#include "MenuFixture.h"
#include "OnlineCommand.h"
#include "army/AnimalPlacer.h"
#include "core/ContentPaths.h"
#include "core/SessionPart.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "input/Player.h"
#include "modes/ProgressMenu.h"
#include "persistence/OnlineRequests.h"

namespace {

using nlohmann::json;
using namespace zarnoth_server;

// The game from its first scene, through the UI's event system, against a real service on a
// free loopback port: Find Match plays a ranked match, the menu shows the new rating and the
// statistics sheet the player's place.
class MenuFindMatchTest : public menu_test::MenuTest {
  protected:
    void SetUp() override {
        spdlog::set_level(spdlog::level::off);
        MenuTest::SetUp();
        server = std::make_unique<LoopbackService>(engine::DataFolder::Path() / "service.db");
        ASSERT_TRUE(server->error().empty()) << server->error();
        url = server->url();
    }
    void TearDown() override {
        zarnoth::SessionPart<zarnoth::OnlineRequests::OnlineLink>().matches = nullptr;
        zarnoth::ProgressMenu::SetRanking(nullptr);
        matches.reset();
        server.reset();
        MenuTest::TearDown();
    }

    json Call(const std::string& query, const std::string& secret = "",
              const std::string* body = nullptr) const {
        return server->Call(query, secret, body);
    }

    // Bob, an opponent with a defence army of one wolf; his register answer.
    json Bob() const {
        const json bob = Call("?fnc=register&name=Bob");
        const std::string army = json({{"army", "wolf"}, {"animals", "27.27.1"}}).dump();
        EXPECT_EQ(Call("?fnc=upload_army&sid=" + Sid(bob), bob["secret"], &army)["status"], "ok");
        return bob;
    }
    static std::string Sid(const json& player) {
        return std::to_string(player["sid"].get<std::uint64_t>());
    }
    // The player's saves on disk, as a player who has played before has them, and the
    // multiplayer page open on the service.
    void OpenMultiplayer() {
        ASSERT_TRUE(zarnoth::PersistenData::SaveData());
        matches = zarnoth_commands::MakeOnlineMatches(url, "", engine::DataFolder::Path());
        zarnoth::SessionPart<zarnoth::OnlineRequests::OnlineLink>().matches = matches.get();
        zarnoth::ProgressMenu::SetRanking(matches.get());
        OpenPage();
    }
    void OpenPage() {
        ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
        ASSERT_TRUE(RunUntil(
            [] {
                return zarnoth::MenuGui::inMutiplayerMenu() && !zarnoth::MenuGui::state().menuBusy;
            },
            5));
    }
    // Frames of a battle's fixed length until `done` holds or `limit` game seconds pass; every
    // message shown on the way is kept in `seen`.
    template <class Done>
    bool Play(Done done, float limit) {
        const float end = engine::Time::time() + limit;
        while (!done()) {
            if (engine::Time::time() > end) return false;
            Step(1, zarnoth_commands::kBattleFrameSeconds);
            for (const zarnoth::ColorMess& m : zarnoth::CTools::state().ColorMessList)
                if (seen.empty() || std::find(seen.begin(), seen.end(), m.mess) == seen.end())
                    seen.push_back(m.mess);
        }
        return true;
    }
    static std::string LastMessage() {
        const auto& messages = zarnoth::CTools::state().ColorMessList;
        return messages.empty() ? "" : messages.back().mess;
    }
    // The battle of a match picked by the service, fought in the game's battle scene to its
    // end, `drive` saying whether the player drives the followed unit at the enemy and bites
    // through the keys; then the result's leave button, and the match's outcome.
    std::string FightAndLeave(bool drive) {
        EXPECT_TRUE(Play(
            [] {
                return zarnoth::CTools::battle().fightStarted &&
                       zarnoth::Player::animalSelected() != nullptr;
            },
            120))
            << "no battle began (scene " << engine->activeSceneName() << ")";
        EXPECT_NE(engine->activeSceneName(), "menu");
        if (drive) runtime.scripted->PressKey(engine::KeyCode::W);
        EXPECT_TRUE(Play(
            [&] {
                if (drive && engine::Time::frameCount() % 10 == 0)
                    runtime.scripted->TapKey(engine::KeyCode::Space);
                return zarnoth::AnimalPlacer::run().gameEnded;
            },
            600))
            << "the battle never ended";
        if (drive) runtime.scripted->ReleaseKey(engine::KeyCode::W);
        // The result panel's leave button, clicked once the panel has come in.
        std::string why = "missing";
        EXPECT_TRUE(Play(
            [&] {
                engine::GameObject* leave = Ui("battlePanel/endBattlePanel/leave");
                return leave && engine::EventSystem::current()->ClickElement(*leave, &why);
            },
            10))
            << why;
        // The replay is played again by the service's verifier while the game runs on.
        EXPECT_TRUE(Play(
            [] {
                const std::string last = LastMessage();
                return last.find(" against Bob") != std::string::npos ||
                       last.starts_with("The online match") || last.starts_with("The match");
            },
            3600));
        return LastMessage();
    }

    // Clicks `button` and waits for the loading panel it puts up to go; the last message.
    std::string Through(const std::string& button) {
        EXPECT_TRUE(Click("MenuGui/Multiplayer/" + button));
        EXPECT_TRUE(RunUntil([] { return zarnoth::CTools::state().isLoading; }, 1));
        EXPECT_TRUE(RunUntil([] { return !zarnoth::CTools::state().isLoading; }, 3600));
        const auto& messages = zarnoth::CTools::state().ColorMessList;
        return messages.empty() ? "" : messages.back().mess;
    }

    std::unique_ptr<LoopbackService> server;
    std::string url;
    std::unique_ptr<zarnoth_commands::OnlineService> matches;
    std::vector<std::string> seen;
};

TEST_F(MenuFindMatchTest, FindMatchIsFoughtInTheGameVerifiedAndShowsTheNewRatingAndRanking) {
    const json bob = Bob();
    const std::string sid = Sid(bob);
    OpenMultiplayer();
    ASSERT_TRUE(Click("MenuGui/Multiplayer/ButtonMatchmaking"));
    ASSERT_TRUE(Play([] { return zarnoth::CTools::state().isLoading; }, 1));
    EXPECT_EQ(LastMessage(), "Finding a match...");
    // The service picks Bob's army, and the battle is fought in the game's own battle scene.
    const std::string outcome = FightAndLeave(true);
    EXPECT_THAT(seen, testing::Contains(testing::StartsWith("Your opponent: Bob (rating 1000)")));
    EXPECT_THAT(seen, testing::Contains("The service is playing the battle's replay again..."));
    EXPECT_TRUE(outcome.starts_with("Victory against Bob. Rating 1000 -> ") ||
                outcome.starts_with("Defeat against Bob. Rating 1000 -> "))
        << outcome;
    const auto& messages = zarnoth::CTools::state().ColorMessList;
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].mess,
              "Verified: the service's replay of the battle ended as yours did.");
    EXPECT_EQ(zarnoth::PersistenData::records().gameData->onlGamesPlayed, 1);
    const json after = Call("?fnc=player&sid=" + sid, bob["secret"]);
    EXPECT_EQ(after["games"], 1) << "the opponent's army fought and was counted";
    EXPECT_NE(after["rating"], 1000) << "the opponent's rating moved";
    ASSERT_TRUE(Play([this] { return engine->activeSceneName() == "menu" && MainMenuOpen(); }, 30));
    // The army of the player's saves is the one the player placed, not the match's.
    EXPECT_EQ(zarnoth::PersistenData::records().settings->deployedArmy.size(), 3u);
    EXPECT_EQ(zarnoth::PersistenData::records().settings->deployedArmy[0].position(),
              engine::Vector3(-3, 0, 2));

    // The statistics sheet shows the player's place and rating as the service counts them.
    std::ifstream file(engine::DataFolder::Path() / "online.json");
    const json me = json::parse(file, nullptr, false);
    ASSERT_TRUE(me.is_object());
    const json mine =
        Call("?fnc=player&sid=" + std::to_string(me["sid"].get<std::uint64_t>()), me["secret"]);
    ASSERT_TRUE(mine.contains("rank")) << mine.dump();
    ASSERT_TRUE(Click("MenuGui/MainMenu/user"));
    Run(0.3f);
    ASSERT_TRUE(Shown("Progresses/ranking"));
    EXPECT_EQ(Ui("Progresses/ranking")->GetComponent<engine::Text>()->text(),
              "Ranking: " + std::to_string(mine["rank"].get<int>()) + " (" +
                  std::to_string(mine["rating"].get<std::int64_t>()) + ")");
}

}  // namespace

namespace {

TEST_F(MenuFindMatchTest, FriendsPlayEachOthersPrivateMatchesByCode) {
    const json bob = Bob();
    const json bobs = Call("?fnc=create_private&sid=" + Sid(bob), bob["secret"]);
    ASSERT_EQ(bobs["status"], "ok");
    OpenMultiplayer();
    Ui("MenuGui/Multiplayer/friendCode")
        ->GetComponent<engine::InputField>()
        ->SetText(bobs["code"].get<std::string>());
    ASSERT_TRUE(Click("MenuGui/Multiplayer/JointFriend"));
    const std::string played = FightAndLeave(false);
    EXPECT_TRUE(played == "Victory against Bob in a friendly match." ||
                played == "Defeat against Bob in a friendly match." ||
                played == "Draw against Bob in a friendly match.")
        << played;
    EXPECT_EQ(zarnoth::PersistenData::records().gameData->onlGamesPlayed, 0);
    EXPECT_EQ(Call("?fnc=player&sid=" + Sid(bob), bob["secret"])["rating"], 1000);

    // Bob is now among the recent friends, kept in the data folder; choosing him in the
    // dropdown plays his army again, unranked.
    ASSERT_TRUE(Play([this] { return engine->activeSceneName() == "menu" && MainMenuOpen(); }, 30));
    OpenPage();
    auto* dropdown = Ui("MenuGui/Multiplayer/Dropdown")->GetComponent<engine::Dropdown>();
    ASSERT_EQ(dropdown->options.size(), 2u);
    EXPECT_EQ(dropdown->options[1].text, "Bob (friend, 1000)");
    const std::vector<zarnoth::RecentOpponent> kept = zarnoth_commands::KeptRecentOpponents(url);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].name, "Bob");
    EXPECT_EQ(kept[0].sid, bob["sid"].get<std::uint64_t>());
    ASSERT_TRUE(Click("MenuGui/Multiplayer/Dropdown"));
    Step(2);
    ASSERT_TRUE(Click("Dropdown List/Item 1"));
    const std::string again = FightAndLeave(false);
    EXPECT_TRUE(again.ends_with(" against Bob in a friendly match.")) << again;
    EXPECT_EQ(Call("?fnc=player&sid=" + Sid(bob), bob["secret"])["rating"], 1000);

    // The player's own private match: its code shown, and Bob can play it.
    ASSERT_TRUE(Play([this] { return engine->activeSceneName() == "menu" && MainMenuOpen(); }, 30));
    OpenPage();
    const std::string shown = Through("createPrivate");
    const std::regex made(
        "Your private match's code: ([A-Za-z0-9]+)\\. A friend enters it "
        "beside Join Friend\\.");
    std::smatch code;
    ASSERT_TRUE(std::regex_match(shown, code, made)) << shown;
    const json joined =
        Call("?fnc=join_private&sid=" + Sid(bob) + "&code=" + code[1].str(), bob["secret"]);
    ASSERT_EQ(joined["status"], "ok") << joined.dump();
    EXPECT_EQ(joined["opponent"]["name"], "Player");
}

}  // namespace

namespace {

// The recent list the data folder keeps is read as outside input.
class KeptRecentOpponents : public testing_support::EngineTest {};

TEST_F(KeptRecentOpponents, OnlyWellFormedEntriesOfTheSameServiceAreRead) {
    std::filesystem::create_directories(engine::DataFolder::Path());
    const std::string service = "http://127.0.0.1:8080";
    const std::string bob = R"({"sid": 41, "name": "Bob", "rating": 1016, "friend": false})";
    const std::string eve = R"({"sid": 7, "name": "Eve", "rating": 990, "friend": true})";
    auto file = [&](const std::string& list, const std::string& of = "") {
        return "{\"service\": \"" + (of.empty() ? service : of) + "\", \"opponents\": [" + list +
               "]}";
    };
    std::string many;
    for (int i = 1; i <= 12; ++i)
        many += (i > 1 ? "," : "") + std::string(R"({"sid": )") + std::to_string(i) +
                R"(, "name": "P)" + std::to_string(i) + R"(", "rating": 1000})";
    struct Case {
        const char* what;
        std::optional<std::string> text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"no file", std::nullopt, {}},
        {"two players", file(bob + "," + eve), {"Bob", "Eve"}},
        {"not JSON", std::string("{\"service\": "), {}},
        {"another service's", file(bob, "http://elsewhere:1"), {}},
        {"cut at a bad entry",
         file(bob + R"(,{"sid": "x", "name": "Z", "rating": 1},)" + eve),
         {"Bob"}},
        {"a zero id", file(R"({"sid": 0, "name": "Z", "rating": 1})"), {}},
        {"a name cleaned and cut",
         file(R"({"sid": 3, "name": "A\u0007very long name of a player, too", "rating": 1})"),
         {"Avery long name of a pla"}},
        {"at most ten", file(many), {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"}},
    };
    const std::filesystem::path path = engine::DataFolder::Path() / "online_recent.json";
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        if (c.text) std::ofstream(path) << *c.text;
        std::vector<std::string> names;
        for (const zarnoth::RecentOpponent& o : zarnoth_commands::KeptRecentOpponents(service))
            names.push_back(o.name);
        EXPECT_EQ(names, c.names) << c.what;
    }
    std::ofstream(path) << file(eve);
    const auto kept = zarnoth_commands::KeptRecentOpponents(service);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].sid, 7u);
    EXPECT_EQ(kept[0].rating, 990);
    EXPECT_TRUE(kept[0].isFriend);
}

}  // namespace
