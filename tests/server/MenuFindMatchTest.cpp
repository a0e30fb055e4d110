#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "ArmyCheck.h"
#include "Database.h"
#include "HttpFront.h"
#include "MenuFixture.h"
#include "OnlineCommand.h"
#include "Service.h"
#include "core/ContentPaths.h"
#include "core/SessionPart.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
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
        std::string error;
        db = OpenDatabase("sqlite:" + (engine::DataFolder::Path() / "service.db").string(), error);
        ASSERT_TRUE(db) << error;
        ServiceOptions options;
        options.verifier.program = ZARNOTH_SERVER_PROGRAM;
        service = std::make_unique<Service>(*db, catalogue, options);
        front = std::make_unique<HttpFront>(*service, "", "");
        ASSERT_TRUE(front->Bind("127.0.0.1", 0));
        url = "http://127.0.0.1:" + std::to_string(front->port());
        serving = std::thread([this] { front->Run(); });
    }
    void TearDown() override {
        zarnoth::SessionPart<zarnoth::OnlineRequests::OnlineLink>().matches = nullptr;
        zarnoth::ProgressMenu::SetRanking(nullptr);
        matches.reset();
        if (front) {
            front->Stop();
            serving.join();
        }
        front.reset();
        service.reset();
        db.reset();
        MenuTest::TearDown();
    }

    json Call(const std::string& query, const std::string& secret = "",
              const std::string* body = nullptr) const {
        engine::HttpRequest r;
        r.url = url + kEndpointPath + query;
        if (!secret.empty()) r.headers.emplace_back("Authorization", "Bearer " + secret);
        if (body) {
            r.post = true;
            r.body = *body;
        }
        return json::parse(engine::HttpFetch(r).body, nullptr, false);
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
        ASSERT_TRUE(Click("MenuGui/MainMenu/b_mp"));
        ASSERT_TRUE(RunUntil(
            [] {
                return zarnoth::MenuGui::inMutiplayerMenu() && !zarnoth::MenuGui::state().menuBusy;
            },
            5));
    }
    // Clicks `button` and waits for the loading panel it puts up to go; the last message.
    std::string Through(const std::string& button) {
        EXPECT_TRUE(Click("MenuGui/Multiplayer/" + button));
        EXPECT_TRUE(RunUntil([] { return zarnoth::CTools::state().isLoading; }, 1));
        EXPECT_TRUE(RunUntil([] { return !zarnoth::CTools::state().isLoading; }, 3600));
        const auto& messages = zarnoth::CTools::state().ColorMessList;
        return messages.empty() ? "" : messages.back().mess;
    }

    const Catalogue catalogue{zarnoth::ContentDir() / "species.json"};
    std::unique_ptr<Database> db;
    std::unique_ptr<Service> service;
    std::unique_ptr<HttpFront> front;
    std::thread serving;
    std::string url;
    std::unique_ptr<zarnoth_commands::OnlineService> matches;
};

TEST_F(MenuFindMatchTest, FindMatchPlaysARankedMatchAndShowsTheNewRatingAndRanking) {
    const json bob = Bob();
    const std::string sid = Sid(bob);
    OpenMultiplayer();
    ASSERT_TRUE(Click("MenuGui/Multiplayer/ButtonMatchmaking"));
    ASSERT_TRUE(RunUntil([] { return zarnoth::CTools::state().isLoading; }, 1));
    ASSERT_FALSE(zarnoth::CTools::state().ColorMessList.empty());
    EXPECT_EQ(zarnoth::CTools::state().ColorMessList.back().mess, "Finding a match...");
    // The match is played and judged on threads of their own while the menu runs on.
    ASSERT_TRUE(RunUntil([] { return !zarnoth::CTools::state().isLoading; }, 3600));
    const auto& messages = zarnoth::CTools::state().ColorMessList;
    ASSERT_FALSE(messages.empty());
    const std::string shown = messages.back().mess;
    EXPECT_TRUE(shown.starts_with("Victory against Bob. Rating 1000 -> ") ||
                shown.starts_with("Defeat against Bob. Rating 1000 -> ") ||
                shown.starts_with("Draw against Bob. Rating 1000 -> "))
        << shown;
    EXPECT_EQ(zarnoth::PersistenData::records().gameData->onlGamesPlayed, 1);
    const json after = Call("?fnc=player&sid=" + sid, bob["secret"]);
    EXPECT_EQ(after["games"], 1) << "the opponent's army fought and was counted";

    // The statistics sheet shows the player's place and rating as the service counts them.
    std::ifstream file(engine::DataFolder::Path() / "online.json");
    const json me = json::parse(file, nullptr, false);
    ASSERT_TRUE(me.is_object());
    const json mine =
        Call("?fnc=player&sid=" + std::to_string(me["sid"].get<std::uint64_t>()), me["secret"]);
    ASSERT_TRUE(mine.contains("rank")) << mine.dump();
    ASSERT_TRUE(Click("MenuGui/Multiplayer/back"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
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
    const std::string played = Through("JointFriend");
    EXPECT_TRUE(played == "Victory against Bob in a friendly match." ||
                played == "Defeat against Bob in a friendly match." ||
                played == "Draw against Bob in a friendly match.")
        << played;
    EXPECT_EQ(zarnoth::PersistenData::records().gameData->onlGamesPlayed, 0);
    EXPECT_EQ(Call("?fnc=player&sid=" + Sid(bob), bob["secret"])["rating"], 1000);

    // The player's own private match: its code shown, and Bob can play it.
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
