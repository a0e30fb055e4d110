/*
 * Drives the sandbox menu's browser of shared levels by clicks and checks what the player reads
 * there. The fixture starts a service on a database in the data folder, and Connect puts a client
 * for a given address into the session's link before Browse opens the page. Requests are answered
 * while later frames run, so a press that sends one is followed by Settled before its outcome is
 * read. The tests take a level from upload to play, put failing and malformed answers before the
 * browser, and share from the level maker.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "LoopbackService.h"
#include "OnlineCommand.h"
#include "SandboxFixture.h"
#include "core/ContentPaths.h"
#include "core/SessionPart.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DataFolder.h"
#include "menu/SandboxPage.h"
#include "persistence/FolderWorkshop.h"
#include "persistence/GameModeManager.h"
#include "persistence/OnlineRequests.h"
#include "persistence/SaveFormat.h"

namespace {

using nlohmann::json;
using namespace zarnoth_server;
using zarnoth::PersistenData;

constexpr const char* kShared = "MenuGui/Sandbox/Shared/";

// The sandbox menu from the game's first scene, through the UI's event system, against a real
// service on a free loopback port: the browser of the levels other players share there.
class SharedLevelsMenuTest : public menu_test::SandboxTest {
  protected:
    void SetUp() override {
        spdlog::set_level(spdlog::level::off);
        SandboxTest::SetUp();
        server = std::make_unique<LoopbackService>(engine::DataFolder::Path() / "service.db");
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a client that was never made.
        ASSERT_TRUE(server->error().empty()) << server->error();
        url = server->url();
    }
    void TearDown() override {
        // The link holds a bare pointer, so it is cleared before the client it points to is
        // destroyed. The client then goes before the service it talks to, and the base is taken
        // down last.
        zarnoth::SessionPart<zarnoth::OnlineRequests::OnlineLink>().levels = nullptr;
        levels.reset();
        server.reset();
        SandboxTest::TearDown();
    }

    // Talks to the service directly, past the game and its menu, so that a test can act as another
    // player.
    json Call(const std::string& query, const std::string& secret = "",
              const std::string* body = nullptr) const {
        return server->Call(query, secret, body);
    }
    // The game's shared levels on `service`, with the data folder of the game.
    void Connect(const std::string& service) {
        // A second Connect destroys the former client here, so the link has to be renewed on the
        // next line, before another frame runs.
        levels = zarnoth_commands::MakeSharedLevels(service, "", engine::DataFolder::Path());
        zarnoth::SessionPart<zarnoth::OnlineRequests::OnlineLink>().levels = levels.get();
    }
    // Opens the browser from the sandbox and waits for its first answer.
    void Browse() {
        // A failed ASSERT only returns from this helper, not from the test. Callers wrap Browse in
        // ASSERT_NO_FATAL_FAILURE to stop there as well.
        OpenSandbox();
        ASSERT_TRUE(Shown("MenuGui/Sandbox/shared"));
        ASSERT_TRUE(Click("MenuGui/Sandbox/shared"));
        ASSERT_TRUE(Shown("MenuGui/Sandbox/Shared"));
        ASSERT_TRUE(Settled());
    }
    // Waits for the request out to be answered.
    bool Settled() {
        // A refused or failed request ends the wait too. True means answered, not successful; the
        // outcome is in Status or LastMessage.
        return RunUntil([] { return !Menu().sandbox().sharedLevels().waiting(); }, 3600);
    }
    static std::string Status() {
        return Ui(std::string(kShared) + "status")->GetComponent<engine::Text>()->text();
    }
    static engine::Color StatusColor() {
        return Ui(std::string(kShared) + "status")->GetComponent<engine::Text>()->color;
    }
    // The label of the row for level `id`, or an empty string when the row is missing or inactive,
    // so that a comparison fails with readable text instead of a null access.
    static std::string Row(const std::string& id) {
        engine::GameObject* row = Ui(std::string(kShared) + "Scroll/Viewport/Content/level" + id);
        return row && row->activeSelf() ? row->transform()
                                              ->Find("label")
                                              ->gameObject()
                                              ->GetComponent<engine::Text>()
                                              ->text()
                                        : "";
    }
    static int Rows() {
        engine::Transform* content =
            Ui(std::string(kShared) + "Scroll/Viewport/Content")->transform();
        int rows = 0;
        // Inactive children are left out, in keeping with Row, which treats them as not listed.
        for (int i = 0; i < content->childCount(); ++i)
            if (content->GetChild(i)->gameObject()->activeSelf()) ++rows;
        return rows;
    }

    std::unique_ptr<LoopbackService> server;
    std::string url;
    std::unique_ptr<zarnoth::SharedLevels> levels;
};

TEST_F(SharedLevelsMenuTest, ALevelSharedByAnotherPlayerIsListedDownloadedPlayedAndRated) {
    // Bob shares a level of two waves of deer.
    const json bob = Call("?fnc=register&name=Bob");
    const zarnoth::SandboxLevelData coop = Level("Coop", 2);
    const std::vector<std::uint8_t> bytes = zarnoth::SaveFormat::Encode(coop);
    // The upload body is the encoded save itself. The iterator pair copies all its bytes, zeros
    // included, where a C string would end at the first zero.
    const std::string file(bytes.begin(), bytes.end());
    const json shared =
        Call("?fnc=upload_level&sid=" + std::to_string(bob["sid"].get<std::uint64_t>()),
             bob["secret"], &file);
    ASSERT_EQ(shared["status"], "ok") << shared.dump();
    // The service chooses the id, and the browser names a row "level" plus that id: 1 gives
    // "level1".
    const std::string id = std::to_string(shared["level"].get<std::int64_t>());

    Connect(url);
    ASSERT_NO_FATAL_FAILURE(Browse());
    EXPECT_EQ(Row(id), "Coop  by Bob  ·  plays: 0  ·  not rated yet");
    EXPECT_FALSE(Interactable("Shared/download")) << "nothing is selected yet";

    // The row stays selected while the list is refreshed: the second download, the stars and the
    // played button below are pressed without another click on it.
    ASSERT_TRUE(Click(std::string(kShared) + "Scroll/Viewport/Content/level" + id));
    ASSERT_TRUE(Press("Shared/download"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(LastMessage(), "\"Coop\" is now among your custom levels.");
    EXPECT_EQ(Row(id), "Coop  by Bob  ·  plays: 1  ·  not rated yet") << "the list is asked again";
    ASSERT_EQ(Entries().size(), 1u);
    // ondate is what the match takes as its waves at the end of this test, so this shows that the
    // level's content came through and not just its name.
    EXPECT_EQ(Entries()[0]->levelData.ondate, coop.ondate);

    // A second download never replaces the level, and says why (the service counts it).
    ASSERT_TRUE(Press("Shared/download"));
    ASSERT_TRUE(Settled());
    EXPECT_NE(Status().find("The level was not downloaded: "), std::string::npos) << Status();
    EXPECT_NE(Status().find("already there"), std::string::npos) << Status();
    EXPECT_EQ(StatusColor(), engine::Color::red());
    EXPECT_EQ(Entries().size(), 1u);

    ASSERT_TRUE(Press("Shared/star4"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(LastMessage(), "Your 4 stars for \"Coop\" are counted.");
    // Both downloads count as plays, the refused one included, hence 2. A single rating of 4 stars
    // gives the average 4.0.
    EXPECT_EQ(Row(id), "Coop  by Bob  ·  plays: 2  ·  ★ 4.0  ·  ratings: 1");
    ASSERT_TRUE(Press("Shared/played"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Rows(), 1);

    // Back (Escape) closes the browser and leaves the sandbox open; the downloaded level plays
    // as any custom level.
    runtime.scripted->TapKey(engine::KeyCode::Escape);
    Run(0.1f);
    EXPECT_FALSE(Shown("MenuGui/Sandbox/Shared"));
    ASSERT_TRUE(MenuOpen(zarnoth::MenuGui::menuGUIType::sandboxMenu));
    ASSERT_TRUE(Click("MenuGui/Sandbox/Scroll/Viewport/Content/Coop"));
    ASSERT_TRUE(Press("play"));
    // Play changes the scene over some frames, so the match is read only once the menu scene has
    // been left.
    ASSERT_TRUE(RunUntil([this] { return engine->activeSceneName() != "menu"; }, 30));
    EXPECT_EQ(zarnoth::GameModeManager::match().gameMode, zarnoth::GameModeType::Sandbox);
    EXPECT_EQ(zarnoth::GameModeManager::match().waves, coop.ondate);
}

// A service that is down or answers garbage: the browser says why in red, lists nothing and
// the custom levels stay; without a service the sandbox has no way in. The garbage comes from a
// stand-in that answers the player's registration as the service does and the list with `body`.
TEST_F(SharedLevelsMenuTest, AServiceDownOrAnsweringGarbageIsToldAndLosesNothing) {
    // The one custom level that each case below must leave in place.
    ASSERT_TRUE(PersistenData::SaveSandboxLevel(Level("Mine")));
    // Connect has not run yet, so the link has no client and the button to the browser is not
    // shown.
    OpenSandbox();
    EXPECT_FALSE(Shown("MenuGui/Sandbox/shared")) << "offline the sandbox is unchanged";
    ASSERT_TRUE(Click("MenuGui/Sandbox/back"));
    ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));

    // The handler below reads this string by reference on the server's thread. It is declared
    // before the server so as to outlive it, and is changed only between requests.
    std::string body;
    httplib::Server standIn;
    standIn.Get(kEndpointPath, [&body](const httplib::Request& request, httplib::Response& r) {
        r.set_content(request.get_param_value("fnc") == "register"
                          ? R"({"status": "ok", "sid": 7, "secret": "s"})"
                          : body,
                      "application/json");
    });
    // Binding is done before the thread starts, so the port is already known when the address is
    // built from it.
    const int port = standIn.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread standing([&standIn] { standIn.listen_after_bind(); });
    const std::string garbage = "http://127.0.0.1:" + std::to_string(port);
    // The JSON breaks off after "stars": and each use completes it. Adding 9}]} makes the list
    // that is refused, 4.5}]} the one that is accepted.
    const std::string entry = R"({"level": 1, "name": "Coop", "author": "Ann", "waves": 1,
                                  "downloads": 0, "ratings": 1, "stars": )";
    const struct {
        const char* what;
        std::string service;
        std::string body;
        const char* said;
    } cases[] = {
        {"nothing listens", "http://127.0.0.1:1", "", "does not answer"},
        {"a page that is not the service", url + "/elsewhere", "", "not its JSON"},
        {"not JSON", garbage, "<html>levels</html>", "not its JSON"},
        {"no list", garbage, R"({"status": "ok", "levels": "many"})", "has no list"},
        {"a level without a name", garbage, R"({"status": "ok", "levels": [{"level": 1}]})",
         "has no fit \"name\""},
        {"stars out of range", garbage, R"({"status": "ok", "levels": [)" + entry + "9}]}",
         "stars of a level are out of range"},
        {"a refusal", garbage, R"({"status": "fail", "reason": "closed for the night"})",
         "closed for the night"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer has to be in place before Browse asks for the list.
        body = c.body;
        Connect(c.service);
        ASSERT_NO_FATAL_FAILURE(Browse());
        EXPECT_NE(Status().find("The shared levels are not available: "), std::string::npos)
            << Status();
        EXPECT_NE(Status().find(c.said), std::string::npos) << Status();
        EXPECT_EQ(StatusColor(), engine::Color::red());
        EXPECT_EQ(Rows(), 0);
        ASSERT_EQ(Entries().size(), 1u);
        EXPECT_EQ(Label(Entries()[0], 0), "Mine");
        // Leaves both the browser and the sandbox, so that the next case starts from the main menu
        // and opens the page with its own client.
        ASSERT_TRUE(Click(std::string(kShared) + "back"));
        ASSERT_TRUE(Click("MenuGui/Sandbox/back"));
        ASSERT_TRUE(RunUntil([] { return MainMenuOpen(); }, 5));
    }
    // The stand-in's own answer, for the list it gives well formed.
    body = R"({"status": "ok", "levels": [)" + entry + "4.5}]}";
    // This entry differs from the refused one only in its stars, 4.5 against 9, which shows that
    // the range was the ground for the refusal.
    Connect(garbage);
    ASSERT_NO_FATAL_FAILURE(Browse());
    EXPECT_EQ(Row("1"), "Coop  by Ann  ·  plays: 0  ·  ★ 4.5  ·  ratings: 1");
    // stop() makes listen_after_bind return on the other thread; without it the join would wait
    // forever.
    standIn.stop();
    standing.join();
}

// Share in the level maker sends the level to the service when there is one, and the workshop
// folder gets nothing; a service that does not answer leaves the level saved and unshared.
TEST_F(SharedLevelsMenuTest, TheLevelMakerSharesToTheService) {
    // Barn goes to the running service, Shed to a port where nothing listens. `taken` is what the
    // saved level's uploaded flag must say afterwards.
    const struct {
        const char* name;
        std::string service;
        bool taken;
    } cases[] = {{"Barn", url, true}, {"Shed", "http://127.0.0.1:1", false}};
    const int deer = static_cast<int>(zarnoth::animalName::deer);
    OpenSandbox();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The maker reaches its service through this workshop and not through the link that
        // Connect fills, so each case sets its own.
        Maker().SetWorkshop(
            zarnoth_commands::MakeOnlineWorkshop(c.service, "", engine::DataFolder::Path()));
        AddLevel();
        FillSlot(0, deer, deer);
        NameLevel(c.name);
        ClickMaker("share");
        ASSERT_TRUE(RunUntil([] { return !zarnoth::CustomLevelMaker::upload().uploading; }, 3600));
        // Reads the level back from its file, so the flag is checked as it was saved and not as
        // the maker holds it in memory.
        const auto saved = PersistenData::ReadSandboxLevel(
            PersistenData::sandboxPath() / zarnoth::SandboxLevelData::MakeFileName("", c.name));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->uploaded, c.taken);
        if (!c.taken) {
            EXPECT_NE(LastMessage().find("does not answer"), std::string::npos) << LastMessage();
        }
    }
    // Bob asks the service itself, past the menu. It must know Barn alone, since Shed was sent to
    // the dead address.
    const json bob = Call("?fnc=register&name=Bob");
    const json listed =
        Call("?fnc=levels&sid=" + std::to_string(bob["sid"].get<std::uint64_t>()), bob["secret"]);
    ASSERT_EQ(listed["levels"].size(), 1u) << listed.dump();
    EXPECT_EQ(listed["levels"][0]["name"], "Barn");
    EXPECT_EQ(listed["levels"][0]["author"], "Player");
    EXPECT_FALSE(std::filesystem::exists(zarnoth::FolderWorkshop::ConfiguredFolder()))
        << "the workshop folder is for players without a service";
}

}  // namespace
