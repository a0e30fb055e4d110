/*
 * Runs the online service for real, over loopback HTTP, and checks what players and raw clients
 * get back from it. Each test runs once per database kind: SetUp makes a scratch folder and a
 * database URL, then Start opens the database, builds the service on it, puts the HTTP front on
 * that and serves from a thread. Tests talk to it either through RunOnlineCommand, as a player
 * with a data folder, or through Call, as a bare client with an id and a secret. Stop undoes Start
 * in reverse order but keeps the URL, port and options, so a test can stop, change something and
 * start again on the same data.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ArmyCheck.h"
#include "BattleOptions.h"
#include "BattleReplay.h"
#include "BattleRunner.h"
#include "BattleSetup.h"
#include "Database.h"
#include "HttpFront.h"
#include "OnlineCommand.h"
#include "Rating.h"
#include "Service.h"
#include "core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/input/InputRecording.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DataFolder.h"
#include "persistence/PersistenData.h"
#include "persistence/SandboxLevelData.h"
#include "persistence/SaveFormat.h"
#include "persistence/SaveRecords.h"
#include "session/GameSession.h"

namespace {

using nlohmann::json;
using namespace zarnoth_server;

// What one raw request was answered with.
struct Reply {
    long status = 0;
    // Holds nlohmann's discarded value when the answer was not JSON, since Call parses without
    // exceptions; reason() then gives an empty string, as it does for an object without a
    // "reason".
    json body;
    std::string reason() const {
        return body.is_object() && body.contains("reason") ? body["reason"].get<std::string>() : "";
    }
};

// A PostgreSQL server of the Debian packages, started once for the tests that use it: a
// cluster made by initdb in a scratch folder, served by pg_ctl on a free loopback port, and
// stopped at the end. Run as the "postgres" user when the tests run as root (PostgreSQL
// refuses root).
class PostgresCluster {
  public:
    // The cluster is built at the first call and destroyed at process exit, so a run of the SQLite
    // tests alone starts no PostgreSQL.
    static PostgresCluster& Get() {
        static PostgresCluster cluster;
        return cluster;
    }
    // Why there is no cluster (empty when there is one).
    const std::string& missing() const { return missing_; }
    // A fresh, empty database of the cluster.
    std::string NewDatabase() {
        // The count makes the names zarnoth1, zarnoth2 and so on, so no two tests share tables. A
        // failing createdb gives an empty URL, which SetUp turns into a test failure.
        const std::string name = "zarnoth" + std::to_string(++databases_);
        if (Run(bin_ + "/createdb -h 127.0.0.1 -p " + std::to_string(port_) + " -U zarnoth " +
                name) != 0)
            return {};
        return "postgresql://zarnoth@127.0.0.1:" + std::to_string(port_) + "/" + name;
    }
    // An empty missing_ means the server was started. Immediate mode skips the orderly shutdown,
    // as the data is thrown away anyway, and -w waits for the server to be gone before its folder
    // is removed. The error_code form of remove_all reports a failure without throwing out of the
    // destructor.
    ~PostgresCluster() {
        if (missing_.empty())
            Run(bin_ + "/pg_ctl -D " + (dir_ / "data").string() +
                " -m immediate -w stop >/dev/null 2>&1");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

  private:
    // Each step that fails leaves its reason in missing_ and returns; only a run to the end leaves
    // it empty, which is what SetUp and the destructor go by.
    PostgresCluster() {
        // Newest first: with both 16 and 14 installed, 16 is taken. Debian keeps these programs in
        // a folder per version, outside the usual PATH, so they are looked up by full path.
        for (const char* version : {"17", "16", "15", "14", "13"}) {
            const std::string bin = std::string("/usr/lib/postgresql/") + version + "/bin";
            if (std::filesystem::exists(bin + "/initdb") &&
                std::filesystem::exists(bin + "/pg_ctl")) {
                bin_ = bin;
                break;
            }
        }
        if (bin_.empty()) {
            missing_ =
                "PostgreSQL's initdb and pg_ctl are not installed (apt-get install postgresql)";
            return;
        }
        if (::geteuid() == 0) {
            if (std::system("id postgres >/dev/null 2>&1") != 0) {
                missing_ = "running as root and there is no 'postgres' user to run PostgreSQL as";
                return;
            }
            // Run puts this in front of each command. It stays empty for an ordinary user, who
            // then runs PostgreSQL directly.
            as_ = "runuser -u postgres -- ";
        }
        // The process id keeps test programs running at the same time out of each other's
        // clusters; a leftover folder of the same id is removed first, since initdb refuses a data
        // folder that is not empty.
        dir_ = std::filesystem::temp_directory_path() /
               ("zarnoth-postgres-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The folder was made by root, and initdb, running as postgres, must be able to create
        // "data" in it.
        if (!as_.empty()) std::system(("chown postgres " + dir_.string()).c_str());
        port_ = FreePort();
        const std::string data = (dir_ / "data").string();
        // Trust authentication is why the URLs of NewDatabase carry no password, and -U makes the
        // zarnoth superuser they name. Skipping the sync only saves time.
        if (Run(bin_ + "/initdb -D " + data + " -A trust -U zarnoth --no-sync >/dev/null 2>&1") !=
            0) {
            missing_ = "initdb failed in " + data;
            return;
        }
        // The Unix socket goes into the scratch folder, because the default socket folder may not
        // be writable for this user. With -w the command returns once the server takes
        // connections, so NewDatabase can call createdb straight away.
        if (Run(bin_ + "/pg_ctl -D " + data + " -l " + (dir_ / "log").string() + " -o \"-p " +
                std::to_string(port_) + " -k " + dir_.string() +
                " -c listen_addresses=127.0.0.1 -c fsync=off\" -w start >/dev/null 2>&1") != 0) {
            missing_ = "pg_ctl could not start PostgreSQL (see " + (dir_ / "log").string() + ")";
            return;
        }
    }
    // The result is the raw status of std::system, so compare it with 0 only; it is not the
    // command's plain exit code.
    int Run(const std::string& command) const { return std::system((as_ + command).c_str()); }
    // Binding to port 0, which the zeroed address holds, makes the kernel pick an unused port;
    // getsockname then tells which. The socket is closed before returning so that the server can
    // bind the number itself.
    static int FreePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
        ::close(s);
        return ntohs(a.sin_port);
    }

    std::string bin_, as_, missing_;
    std::filesystem::path dir_;
    int port_ = 0;
    int databases_ = 0;
};

// A real service on a free loopback port, over a SQLite database in this test's folder or a
// fresh database of a PostgreSQL server; it can be stopped and started again on the same
// database.
class OnlineServiceTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        spdlog::set_level(spdlog::level::off);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test is named like "SomeTest/sqlite"; left in, the slash would make a
        // nested folder instead of one folder per test.
        std::replace(name.begin(), name.end(), '/', '-');
        dir = std::filesystem::temp_directory_path() /
              ("zarnoth-online-test-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Both the skip and the failed assertion return from SetUp before Start. The test body is
        // then not run but TearDown is, which works because front is still null.
        if (GetParam() == "postgresql") {
            PostgresCluster& cluster = PostgresCluster::Get();
            if (!cluster.missing().empty()) GTEST_SKIP() << cluster.missing();
            dbUrl = cluster.NewDatabase();
            ASSERT_FALSE(dbUrl.empty()) << "createdb failed";
        } else {
            dbUrl = "sqlite:" + (dir / "service.db").string();
        }
        Start();
    }
    void TearDown() override {
        // The service goes first, since with SQLite its open database file lies in the folder
        // removed next.
        Stop();
        std::filesystem::remove_all(dir);
    }
    bool sqlite() const { return GetParam() == "sqlite"; }

    // Builds from the bottom up, as each layer is given a reference to the one below. Call it only
    // at first or after Stop: serving is assigned here, and assigning over a thread not yet joined
    // ends the program.
    void Start() {
        std::string error;
        db = OpenDatabase(dbUrl, error);
        ASSERT_TRUE(db) << error;
        options.verifier.program = ZARNOTH_SERVER_PROGRAM;
        service = std::make_unique<Service>(*db, Catalogue(), options);
        front = std::make_unique<HttpFront>(*service, "", "");
        // Started again, on the same port: the players' identities name the service's address.
        ASSERT_TRUE(front->Bind("127.0.0.1", port));
        // At the first start port is 0, so the number really bound is read back; later starts ask
        // for that same number again.
        port = front->port();
        url = "http://127.0.0.1:" + std::to_string(port);
        serving = std::thread([this] { front->Run(); });
    }
    void Stop() {
        // A null front means nothing is running, so the Stop of TearDown does nothing when the
        // test has already stopped the service itself.
        if (!front) return;
        // This makes Run return, which the join waits for. Only then are the objects freed, front
        // before service before database, so that none outlives what it refers to while a request
        // could still use it.
        front->Stop();
        serving.join();
        front.reset();
        service.reset();
        db.reset();
    }

    static const zarnoth_server::Catalogue& Catalogue() {
        // The species file is read once for the whole process and shared by every test and
        // restart.
        static const zarnoth_server::Catalogue catalogue(zarnoth::ContentDir() / "species.json");
        return catalogue;
    }

    // A player's data folder whose saves hold `army` as the saved army and the owned animals.
    std::string PlayerFolder(const std::string& name, const std::string& army) {
        const std::filesystem::path folder = dir / name;
        // These are the battle options of the helper library, hiding the fixture's own options of
        // the same name within this function.
        zarnoth_commands::BattleOptions options;
        std::string error;
        EXPECT_TRUE(zarnoth_commands::ParseArmy(army, options.ally, error)) << error;
        {
            zarnoth::GameSession session;
            engine::Engine engine;
            session.Bind(engine);
            // The override is a static setting that applies beyond this session, so it is lifted
            // as soon as the records are prepared. The online commands are told their folder by
            // --data-dir instead.
            engine::DataFolder::Override(folder);
            EXPECT_TRUE(zarnoth_commands::PrepareRecords(session.records, options, error)) << error;
            engine::DataFolder::ClearOverride();
        }
        return folder.string();
    }

    // `zarnoth online ARGS --online URL --data-dir FOLDER`: its status, JSON and messages.
    int Online(const std::string& command, const std::string& folder, json& out, std::string& err) {
        std::ostringstream o, e;
        const int status = zarnoth_commands::RunOnlineCommand(
            {command, "--online", url, "--data-dir", folder}, o, e);
        // With exceptions off, output that is not JSON gives a discarded value instead of a throw.
        // Check the status before reading fields of `out`.
        out = json::parse(o.str(), nullptr, false);
        err = e.str();
        return status;
    }

    // One request as any client could send it.
    Reply Call(const std::string& query, const std::string& secret = "",
               const std::optional<std::string>& body = std::nullopt) const {
        engine::HttpRequest request;
        request.url = url + kEndpointPath + query;
        // An empty secret sends no Authorization header at all, which is how the "no secret" cases
        // are made.
        if (!secret.empty()) request.headers.emplace_back("Authorization", "Bearer " + secret);
        // A body, even an empty one, makes the request a POST; std::nullopt leaves it a GET.
        if (body) {
            request.post = true;
            request.body = *body;
        }
        // Generous, because the answer to submit_replay can carry the verdict on a whole battle.
        request.totalSeconds = 120;
        const engine::HttpAnswer answer = engine::HttpFetch(request);
        // This checks only that some answer came. Error statuses such as 403 pass here and are
        // left to the caller to compare.
        EXPECT_TRUE(answer.ok) << answer.error;
        return {answer.status, json::parse(answer.body, nullptr, false)};
    }

    struct Account {
        // Kept as text because it goes straight into query strings, though the service sends it as
        // a number.
        std::string sid;
        std::string secret;
    };
    // Makes a player over plain HTTP, with no data folder or online.json, for tests that must send
    // requests the command line client would not.
    Account Register() const {
        const Reply r = Call("?fnc=register&name=Tester");
        EXPECT_EQ(r.status, 200);
        return {std::to_string(r.body["sid"].get<std::uint64_t>()),
                r.body["secret"].get<std::string>()};
    }
    Reply UploadArmy(const Account& a, const std::string& army, const std::string& owned) const {
        // The army and the owned list are sent as given, whether or not they agree. The answer is
        // returned unchecked, so callers must test its status.
        return Call("?fnc=upload_army&sid=" + a.sid, a.secret,
                    json({{"army", army}, {"animals", owned}}).dump());
    }
    // The owned list in its stored form, holding exactly the army's animals.
    static std::string Owned(const std::string& army) {
        std::vector<zarnoth::Animal> units;
        std::string error;
        zarnoth_commands::ParseArmy(army, units, error);
        std::vector<zarnoth::AnimalInfoData> owned;
        for (const zarnoth::Animal& a : units) {
            // Equal animals are folded into one entry with a count: "deer*2,wolf" gives one entry
            // for deer with 2 and one for wolf with 1. Without it the list would repeat the same
            // animal.
            auto it = std::find_if(owned.begin(), owned.end(),
                                   [&](const auto& e) { return e._animal == a; });
            if (it == owned.end())
                owned.emplace_back(a.bodyID, a.headID, 1);
            else
                ++it->_count;
        }
        return zarnoth::PackAnimalList(owned);
    }

    // The match's battle played headless as `zarnoth online match` plays it.
    static zarnoth_commands::ReplayFile PlayMatch(const json& match) {
        // Arguments and seed are copied as the match gave them, because the service compares both
        // with its own record and refuses a replay that differs.
        zarnoth_commands::ReplayFile replay;
        replay.arguments = match["arguments"].get<std::vector<std::string>>();
        replay.seed = match["seed"].get<std::uint32_t>();
        replay.autopilot = true;
        zarnoth_commands::BattleOptions options;
        std::ostringstream said;
        // -1 is the value for arguments that were accepted and leave a battle to play; the
        // messages collected in `said` explain any other result.
        EXPECT_EQ(
            zarnoth_commands::ParseBattleOptions("battle", replay.arguments, options, said, said),
            -1)
            << said.str();
        // The options hold only a pointer to the recorder, so it must live until RunBattle has
        // returned. Its recording is read after that, when the fight is complete.
        engine::InputRecorder recorder;
        options.recorder = &recorder;
        zarnoth_commands::BattleResult result;
        std::string error;
        EXPECT_TRUE(zarnoth_commands::RunBattle(options, false, result, error)) << error;
        replay.input = recorder.recording();
        replay.winner = result.winner;
        replay.stateHash = result.stateHash;
        return replay;
    }

    std::int64_t Rating(const Account& a) const {
        // Asks the service as the player would, so each call counts against that player's requests
        // per minute.
        return Call("?fnc=player&sid=" + a.sid, a.secret).body["rating"].get<std::int64_t>();
    }

    std::filesystem::path dir;
    // Survives Stop and is read again by Start, so a test changes limits by stopping, editing this
    // and starting.
    ServiceOptions options;
    std::string dbUrl;
    int port = 0;
    std::string url;
    // Declared from the lowest layer up: members are destroyed in reverse, so front would still go
    // before service and service before database if Stop had not run.
    std::unique_ptr<Database> db;
    std::unique_ptr<Service> service;
    std::unique_ptr<HttpFront> front;
    std::thread serving;
};

// The result from the side of the player who asked for the match, who fights as "ally": 1 for a
// win, 0 for a loss, and 0.5 for any other value, taken as a draw.
double Score(const std::string& winner) {
    return winner == "ally" ? 1 : winner == "enemy" ? 0 : 0.5;
}

std::string ReadAll(const std::filesystem::path& path) {
    // A file that does not exist reads as an empty string, with no error.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Two players, a ranked match each way through `zarnoth online match`, ratings moving by the
// Elo rule, the secret kept only by the player, everything still there after a restart.
TEST_P(OnlineServiceTest, RankedMatchesEachWayMoveTheRatingsAndOutliveARestart) {
    EXPECT_EQ(Call("").status, 400);
    engine::HttpRequest health;
    health.url = url + "/health";
    const engine::HttpAnswer healthy = engine::HttpFetch(health);
    ASSERT_TRUE(healthy.ok) << healthy.error;
    // The database name in the answer shows that the service really runs on the kind this instance
    // of the test is for.
    EXPECT_EQ(json::parse(healthy.body)["database"], GetParam());

    const std::string ann = PlayerFolder("ann", "fox*3");
    const std::string bob = PlayerFolder("bob", "deer*2,wolf");
    json out;
    std::string err;
    // Nobody else has a defence army yet.
    EXPECT_EQ(Online("match", ann, out, err), 1);
    EXPECT_NE(err.find("no opponent has a defence army"), std::string::npos) << err;

    // The match that found no opponent still registered ann and uploaded her army: her identity
    // file exists by now, and bob's match below finds her as its opponent.
    const std::filesystem::path identity = std::filesystem::path(ann) / "online.json";
    struct stat st {};
    ASSERT_EQ(::stat(identity.c_str(), &st), 0);
    // The mask drops the file type bits from the mode, leaving the permissions: read and write for
    // the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string secret = json::parse(ReadAll(identity))["secret"].get<std::string>();
    ASSERT_EQ(secret.size(), 64u);

    ASSERT_EQ(Online("match", bob, out, err), 0) << err;
    EXPECT_TRUE(out["verified"].get<bool>());
    EXPECT_EQ(out["ratingBefore"], 1000);
    // The asking player's rating goes in first and comes out first. The winner is not fixed by the
    // test, so the expected ratings are computed from it; a draw between two at 1000 leaves both
    // there.
    const auto [bobAfter, annAfter] = EloAfter(1000, 1000, Score(out["winner"]));
    EXPECT_EQ(out["ratingAfter"], bobAfter);
    EXPECT_EQ(out["opponent"]["rating"], annAfter);
    EXPECT_EQ(out["stateHash"].get<std::string>().size(), 16u);

    ASSERT_EQ(Online("match", ann, out, err), 0) << err;
    EXPECT_TRUE(out["verified"].get<bool>());
    EXPECT_EQ(out["ratingBefore"], annAfter);
    // Now ann asks, so she comes first, and both start from the ratings the first match left.
    const auto [ann2, bob2] = EloAfter(annAfter, bobAfter, Score(out["winner"]));
    EXPECT_EQ(out["ratingAfter"], ann2);

    // Closing the database first lets SQLite write out what it still holds before its files are
    // searched.
    Stop();
    // Only a salted hash of the secret is stored.
    if (sqlite()) {
        // Recent writes may sit in the write-ahead log instead of the main file, so both are
        // searched. A clean close usually removes the log, which then reads as empty and passes.
        for (const char* file : {"service.db", "service.db-wal"})
            EXPECT_EQ(ReadAll(dir / file).find(secret), std::string::npos) << file;
    }
    Start();
    ASSERT_EQ(Online("player", ann, out, err), 0) << err;
    EXPECT_EQ(out["rating"], ann2);
    // One match she asked for and one in which she was the opponent: both sides count a ranked
    // match.
    EXPECT_EQ(out["games"], 2);
    // Equal ratings, such as 1000 each after two draws, are expected to put ann first.
    EXPECT_EQ(out["rank"], ann2 >= bob2 ? 1 : 2);
    ASSERT_EQ(Online("player", bob, out, err), 0) << err;
    EXPECT_EQ(out["rating"], bob2);
}

// A friend's private match by its code: unranked, and both players list each other.
TEST_P(OnlineServiceTest, APrivateMatchByCodeIsUnrankedAndListsTheFriends) {
    const std::string ann = PlayerFolder("ann", "fox*3");
    const std::string bob = PlayerFolder("bob", "wolf*2");
    json out;
    std::string err;
    ASSERT_EQ(Online("private", ann, out, err), 0) << err;
    const std::string code = out["code"].get<std::string>();
    ASSERT_EQ(code.size(), 6u);
    // The maker of the code may not join it, even though the code itself is valid.
    std::ostringstream o, e;
    EXPECT_EQ(zarnoth_commands::RunOnlineCommand(
                  {"join", "--code", code, "--online", url, "--data-dir", ann}, o, e),
              1);
    EXPECT_NE(e.str().find("that private match is your own"), std::string::npos) << e.str();
    // Six characters like a real code, so the refusal is about the lookup and not the length.
    std::ostringstream o2, e2;
    EXPECT_EQ(zarnoth_commands::RunOnlineCommand(
                  {"join", "--code", "AAAAAA", "--online", url, "--data-dir", bob}, o2, e2),
              1);
    EXPECT_NE(e2.str().find("no private match of that code"), std::string::npos) << e2.str();

    // Codes must be accepted in lower case too. The cast to unsigned char is needed because
    // std::tolower is undefined for negative values other than EOF.
    std::string lower = code;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::ostringstream o3, e3;
    ASSERT_EQ(zarnoth_commands::RunOnlineCommand(
                  {"join", "--code", lower, "--online", url, "--data-dir", bob}, o3, e3),
              0)
        << e3.str();
    out = json::parse(o3.str());
    EXPECT_TRUE(out["verified"].get<bool>());
    EXPECT_FALSE(out["ranked"].get<bool>());
    EXPECT_EQ(out["ratingBefore"], 1000);
    EXPECT_EQ(out["ratingAfter"], 1000);
    // Both folders are checked because only bob joined: ann must have him in her list without
    // having done anything more.
    for (const std::string& folder : {ann, bob}) {
        ASSERT_EQ(Online("recent", folder, out, err), 0) << err;
        ASSERT_EQ(out["opponents"].size(), 1u) << out.dump();
        EXPECT_TRUE(out["opponents"][0]["friend"].get<bool>());
        ASSERT_EQ(Online("player", folder, out, err), 0) << err;
        EXPECT_EQ(out["games"], 0) << "a friends' match is not ranked";
    }

    // A recent friend is challenged by id, unranked; a stranger cannot be.
    ASSERT_EQ(Online("recent", ann, out, err), 0) << err;
    // The id comes from ann's own list, the place a player would get it from.
    const std::string bobId = std::to_string(out["opponents"][0]["sid"].get<std::uint64_t>());
    std::ostringstream o4, e4;
    ASSERT_EQ(zarnoth_commands::RunOnlineCommand(
                  {"challenge", "--opponent", bobId, "--online", url, "--data-dir", ann}, o4, e4),
              0)
        << e4.str();
    out = json::parse(o4.str());
    EXPECT_TRUE(out["verified"].get<bool>());
    EXPECT_FALSE(out["ranked"].get<bool>());
    EXPECT_EQ(std::to_string(out["opponent"]["sid"].get<std::uint64_t>()), bobId);
    // This player has met nobody, so the id that worked for ann must be refused here.
    const std::string cat = PlayerFolder("cat", "deer");
    std::ostringstream o5, e5;
    EXPECT_EQ(zarnoth_commands::RunOnlineCommand(
                  {"challenge", "--opponent", bobId, "--online", url, "--data-dir", cat}, o5, e5),
              1);
    EXPECT_NE(e5.str().find("none of your recent opponents or friends"), std::string::npos)
        << e5.str();
    ASSERT_EQ(Online("player", ann, out, err), 0) << err;
    EXPECT_EQ(out["games"], 0);
}

// A level shared, listed newest and most played, downloaded into another player's custom
// levels as an import is, and rated.
TEST_P(OnlineServiceTest, ALevelIsSharedListedDownloadedAndRated) {
    const std::string ann = PlayerFolder("ann", "fox*3");
    const std::string bob = PlayerFolder("bob", "wolf*2");
    const auto chicken = static_cast<int>(zarnoth::animalName::chicken);
    const zarnoth::Ondata wave{{{chicken, chicken}, {chicken, chicken}},
                               zarnoth::ArmyPlaceType::row};
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is handed to a command.
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path file = dir / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file.string();
    };
    const std::string coop =
        write("coop.zrn",
              zarnoth::SaveFormat::Encode(zarnoth::SandboxLevelData(
                  "ann", 0, "Coop", "05/01/2025", zarnoth::PlacerStateType::cubes, 3, {wave})));
    // Shared after Coop and never downloaded, so the two list orders put different levels first.
    const std::string barn = write(
        "barn.zrn",
        zarnoth::SaveFormat::Encode(zarnoth::SandboxLevelData(
            "ann", 0, "Barn", "05/01/2025", zarnoth::PlacerStateType::desert, -1, {wave, wave})));
    const std::string junk = write("junk.zrn", {'n', 'o', 't', ' ', 'a', ' ', 'l', 'e', 'v'});
    // Like the fixture's Online, but for commands that take arguments of their own; the service
    // address and the folder are appended to them.
    auto online = [&](std::vector<std::string> args, const std::string& folder, json& out,
                      std::string& err) {
        args.insert(args.end(), {"--online", url, "--data-dir", folder});
        std::ostringstream o, e;
        const int status = zarnoth_commands::RunOnlineCommand(args, o, e);
        out = json::parse(o.str(), nullptr, false);
        err = e.str();
        return status;
    };
    json out;
    std::string err;
    ASSERT_EQ(online({"share", "--file", coop}, ann, out, err), 0) << err;
    const std::string coopId = std::to_string(out["level"].get<std::int64_t>());
    ASSERT_EQ(online({"share", "--file", barn}, ann, out, err), 0) << err;
    EXPECT_EQ(online({"share", "--file", junk}, ann, out, err), 1);
    EXPECT_NE(err.find("not a level file"), std::string::npos) << err;

    ASSERT_EQ(online({"download", "--level", coopId}, bob, out, err), 0) << err;
    EXPECT_EQ(out["name"], "Coop");
    EXPECT_TRUE(std::filesystem::exists(out["file"].get<std::string>()));
    // The service hands the level out again, but the client will not overwrite the file it already
    // has.
    EXPECT_EQ(online({"download", "--level", coopId}, bob, out, err), 1)
        << "a level of that name is never replaced";
    EXPECT_NE(err.find("already there"), std::string::npos) << err;

    ASSERT_EQ(online({"levels"}, bob, out, err), 0) << err;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["downloads"], 0) << "the newest first: Barn";
    ASSERT_EQ(online({"levels", "--order", "played"}, bob, out, err), 0) << err;
    EXPECT_EQ(out[0]["name"], "Coop");
    // Both of bob's downloads count, including the one his client then refused to write.
    EXPECT_EQ(out[0]["downloads"], 2);
    // The author shown is "Player", not the "ann" written inside the level file.
    EXPECT_EQ(out[0]["author"], "Player");

    // Bob's 4 replaces his 2, so the 5 and the 4 are left: two ratings, average 4.5. Counting all
    // three would give about 3.67. Ann may rate although she shared the level.
    ASSERT_EQ(online({"rate", "--level", coopId, "--stars", "2"}, bob, out, err), 0) << err;
    ASSERT_EQ(online({"rate", "--level", coopId, "--stars", "5"}, ann, out, err), 0) << err;
    ASSERT_EQ(online({"rate", "--level", coopId, "--stars", "4"}, bob, out, err), 0) << err;
    EXPECT_EQ(online({"rate", "--level", "123", "--stars", "4"}, bob, out, err), 1);
    EXPECT_NE(err.find("no shared level of that id"), std::string::npos) << err;
    ASSERT_EQ(online({"levels", "--order", "played"}, bob, out, err), 0) << err;
    EXPECT_EQ(out[0]["ratings"], 2) << "one rating a player, the last one kept";
    EXPECT_DOUBLE_EQ(out[0]["stars"].get<double>(), 4.5);
}

// A replay that does not play to what it claims, or is of another battle, is refused and the
// ratings stay.
TEST_P(OnlineServiceTest, AlteredReplaysAreRefusedAndTheRatingsStay) {
    const Account ann = Register(), bob = Register();
    ASSERT_EQ(UploadArmy(ann, "fox*2", Owned("fox*2")).status, 200);
    ASSERT_EQ(UploadArmy(bob, "wolf", Owned("wolf")).status, 200);
    struct Alteration {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*alter)(zarnoth_commands::ReplayFile&);
        const char* reason;
    };
    // The expected reasons fall in two groups: changed input or a changed claim shows only in how
    // the battle ends, while changed armies or seed show by comparison with the match itself.
    const Alteration alterations[] = {
        {"frames made longer",
         [](zarnoth_commands::ReplayFile& r) {
             // Every frame of the second half a little longer, the fight's end among them.
             for (std::size_t f = r.input.frames.size() / 2; f < r.input.frames.size(); ++f)
                 r.input.frames[f].seconds += 0.002;
         },
         "does not end as uploaded"},
        {"a player's steer slipped in",
         [](zarnoth_commands::ReplayFile& r) {
             r.autopilot = false;
             // A held for two seconds a third of the way in.
             auto& frames = r.input.frames;
             // With 300 frames the key goes down at frame 100 and up at frame 220. at() throws if
             // the recording is too short for that, which takes 180 frames or fewer.
             const std::size_t from = frames.size() / 3;
             frames.at(from).events.emplace_back(
                 engine::input_event::Key{engine::KeyCode::A, true, false});
             frames.at(from + 120)
                 .events.emplace_back(engine::input_event::Key{engine::KeyCode::A, false, false});
         },
         "does not end as uploaded"},
        {"the claimed state changed",
         [](zarnoth_commands::ReplayFile& r) { r.stateHash = "0123456789abcdef"; },
         "does not end as uploaded"},
        {"the armies changed", [](zarnoth_commands::ReplayFile& r) { r.arguments[3] = "dragon*3"; },
         "not of this match's battle"},
        {"another seed", [](zarnoth_commands::ReplayFile& r) { r.seed += 1; },
         "not of this match's battle"},
    };
    for (const Alteration& a : alterations) {
        SCOPED_TRACE(a.what);
        const Reply match = Call("?fnc=find_match&sid=" + ann.sid, ann.secret);
        ASSERT_EQ(match.status, 200) << match.reason();
        // A match refused at its upload stays open, and counts as lost at the next pick.
        const std::int64_t annBefore = Rating(ann), bobBefore = Rating(bob);
        // An honest replay is made first and then altered, so the alteration is the only reason
        // left to refuse it.
        zarnoth_commands::ReplayFile replay = PlayMatch(match.body);
        a.alter(replay);
        const Reply verdict = Call("?fnc=submit_replay&sid=" + ann.sid + "&match=" +
                                       std::to_string(match.body["match"].get<std::int64_t>()),
                                   ann.secret, zarnoth_commands::ReplayJson(replay));
        // A refusal may come as a 200 whose verdict is "refused" or as an error status; the reason
        // is accepted from either, and the state is checked only for the 200.
        const std::string reason = verdict.status == 200 && verdict.body.contains("reason")
                                       ? verdict.body["reason"].get<std::string>()
                                       : verdict.reason();
        EXPECT_NE(reason.find(a.reason), std::string::npos) << verdict.body.dump();
        if (verdict.status == 200) {
            EXPECT_EQ(verdict.body["state"], "refused");
        }
        EXPECT_EQ(Rating(ann), annBefore);
        EXPECT_EQ(Rating(bob), bobBefore);
    }
}

// Requests that are not what the service takes are refused, each with its reason.
TEST_P(OnlineServiceTest, BadRequestsAreRefusedWithTheirReason) {
    const Account ann = Register(), bob = Register();
    // With an opponent available, ann's early find_match can fail only for want of an army of her
    // own.
    ASSERT_EQ(UploadArmy(bob, "wolf", Owned("wolf")).status, 200);
    const std::string me = "&sid=" + ann.sid;
    // All twelve are sent as owned as well, so only the budget of 500 is broken.
    const std::string heavy = "elephant*12";
    struct Case {
        const char* what;
        std::string query;
        std::string secret;
        // Left empty for a GET; a string, such as "{}", is posted.
        std::optional<std::string> body;
        long status;
        const char* reason;
    };
    // No match is played here, so id 77 belongs to none. The replay cases still expect 400 for
    // "{}" and 413 for 5 MiB of spaces, not 404: the body is judged before the match is looked up.
    const std::vector<Case> cases = {
        {"no function", "?sid=1", "", std::nullopt, 400, "no function"},
        {"an unknown function", "?fnc=drop_tables" + me, ann.secret, std::nullopt, 400,
         "no function 'drop_tables'"},
        {"no secret", "?fnc=player" + me, "", std::nullopt, 401, "no secret"},
        {"a forged id", "?fnc=player&sid=12345", ann.secret, std::nullopt, 403,
         "no player of that id"},
        {"an id that is no number", "?fnc=player&sid=1;DROP", ann.secret, std::nullopt, 400,
         "no player id"},
        {"a wrong secret", "?fnc=player" + me, bob.secret, std::nullopt, 403, "wrong secret"},
        {"an army that is not JSON", "?fnc=upload_army" + me, ann.secret, "{{{", 400,
         "not {\"army\""},
        {"an army of unknown animals", "?fnc=upload_army" + me, ann.secret,
         json({{"army", "unicorn*2"}, {"animals", ""}}).dump(), 422, "unknown species"},
        {"an army over the budget", "?fnc=upload_army" + me, ann.secret,
         json({{"army", heavy}, {"animals", Owned(heavy)}}).dump(), 422, "over the limit of 500"},
        {"an army of animals not owned", "?fnc=upload_army" + me, ann.secret,
         json({{"army", "fox*3"}, {"animals", Owned("fox*2")}}).dump(), 422,
         "more of fox than the player owns (2)"},
        {"a match before an army", "?fnc=find_match" + me, ann.secret, std::nullopt, 409,
         "no defence army"},
        {"a replay of nobody's match", "?fnc=submit_replay&match=77" + me, ann.secret, "{}", 400,
         "unreadable"},
        {"an oversized replay", "?fnc=submit_replay&match=77" + me, ann.secret,
         std::string(5u << 20, ' '), 413, "larger than"},
        {"a match of someone else", "?fnc=match_result&match=77" + me, ann.secret, std::nullopt,
         404, "no match of that id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply r = Call(c.query, c.secret, c.body);
        EXPECT_EQ(r.status, c.status) << r.body.dump();
        EXPECT_EQ(r.body["status"], "fail");
        EXPECT_NE(r.reason().find(c.reason), std::string::npos) << r.reason();
    }
    // None of it changed a player.
    EXPECT_EQ(Rating(ann), 1000);
    // An empty army shows that none of the refused uploads was stored, not even in part.
    EXPECT_TRUE(Call("?fnc=player" + me, ann.secret).body["army"].get<std::string>().empty());
}

// A player who asks too often, and an address that registers too many players, are refused
// for the rest of the minute.
TEST_P(OnlineServiceTest, RequestsBeyondTheLimitsAreRefused) {
    // The limits are handed over when the service is built, so it must be stopped and built again
    // for them to apply.
    Stop();
    options.requestsPerMinute = 3;
    options.registrationsPerMinute = 2;
    Start();
    // Whole minutes since the epoch: 119 seconds give 1 and 120 give 2. Two equal values mean that
    // no minute boundary lay between the readings.
    const auto minute = [] {
        return std::chrono::duration_cast<std::chrono::minutes>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // The counts start again each minute: a run that crosses into the next one is played
    // again in it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto started = minute();
        const Reply first = Call("?fnc=register");
        // Its answer is not needed; it uses up the second of the two registrations allowed, so the
        // third should be refused.
        Call("?fnc=register");
        const Reply third = Call("?fnc=register");
        // Without an account there is nothing to ask about. This happens when an earlier attempt's
        // calls already used up the current minute's registrations.
        if (first.status != 200) continue;
        const Account ann{std::to_string(first.body["sid"].get<std::uint64_t>()),
                          first.body["secret"].get<std::string>()};
        std::vector<long> statuses;
        // After the loop this holds the fourth answer, the one expected to go over the limit of 3.
        Reply over;
        for (int i = 0; i < 4; ++i) {
            over = Call("?fnc=player&sid=" + ann.sid, ann.secret);
            statuses.push_back(over.status);
        }
        // If the minute changed on the way, the counts began again and the statuses prove nothing,
        // so they are dropped before anything is checked.
        if (minute() != started) continue;
        EXPECT_EQ(third.status, 429);
        EXPECT_NE(third.reason().find("too many players registered"), std::string::npos);
        EXPECT_EQ(statuses, (std::vector<long>{200, 200, 200, 429}));
        EXPECT_NE(over.reason().find("at most 3 a minute"), std::string::npos) << over.reason();
        return;
    }
    FAIL() << "every run crossed a minute";
}

// The client tells the player what went wrong when the service is gone or answers garbage.
TEST_P(OnlineServiceTest, TheClientSaysWhenTheServiceIsDownOrAnswersGarbage) {
    const std::string ann = PlayerFolder("ann", "fox*3");
    Stop();
    json out;
    std::string err;
    EXPECT_EQ(Online("match", ann, out, err), 1);
    EXPECT_NE(err.find("does not answer"), std::string::npos) << err;
    // Without an answer there was no registration, so no identity may be left behind for later
    // commands to use.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ann) / "online.json"));
    Start();
    // Something that is not the service answers at that address.
    std::ostringstream o, e;
    // The running front plays the stranger: it serves nothing below "/elsewhere" and answers 404.
    EXPECT_EQ(zarnoth_commands::RunOnlineCommand(
                  {"match", "--online", url + "/elsewhere", "--data-dir", ann}, o, e),
              1);
    EXPECT_NE(e.str().find("answered something that is not its JSON (HTTP 404)"), std::string::npos)
        << e.str();
    // With the right address the same folder works again: having no opponent is the service's
    // normal answer for a lone player, so the failures before it did no lasting harm.
    EXPECT_EQ(Online("match", ann, out, err), 1);
    EXPECT_NE(err.find("no opponent"), std::string::npos) << err;
    // The saves were only read.
    EXPECT_EQ(zarnoth_commands::SavesIn(ann).size(), 2u);
}

// The parameter doubles as the suffix of each test's name, giving names that end in "/sqlite" or
// "/postgresql"; it may therefore hold only characters that GoogleTest allows in names.
INSTANTIATE_TEST_SUITE_P(Databases, OnlineServiceTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
