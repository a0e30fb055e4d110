#include "OnlineCommand.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "BattleOptions.h"
#include "BattleReplay.h"
#include "BattleRunner.h"
#include "BattleSetup.h"
#include "ToolArguments.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecording.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DataFolder.h"
#include "persistence/LevelCheck.h"
#include "persistence/OnlineRequests.h"
#include "persistence/PersistenData.h"
#include "session/GameSession.h"

namespace zarnoth_commands {

namespace {

using nlohmann::json;

constexpr const char* kIdentityFile = "online.json";
// The identity file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxIdentityBytes = 64u << 10;
// How long the result of an uploaded replay is waited for, in all.
constexpr double kVerdictSeconds = 600;
constexpr std::size_t kMaxArgument = 1 << 16;
// How long the player's rating and place are waited for.
constexpr double kRankingSeconds = 10;

// The player on one service, as the data folder keeps it.
struct Identity {
    std::string service;
    std::uint64_t sid = 0;
    std::string secret;
};

// A call to the service failed: why, in words for the player.
struct Refusal {
    std::string reason;
};

class Client {
  public:
    Client(std::string service, std::string caFile)
        : service_(std::move(service)), caFile_(std::move(caFile)) {
        while (!service_.empty() && service_.back() == '/') service_.pop_back();
    }
    const std::string& service() const { return service_; }

    // The answer of `fnc` with `params` ("&k=v" each, values encoded here), POSTing `body`
    // when given; its "status" is "ok". Throws Refusal otherwise.
    json Call(const std::string& fnc,
              const std::vector<std::pair<std::string, std::string>>& params, const Identity* who,
              const std::optional<std::string>& body = std::nullopt, double seconds = 30) const {
        engine::HttpRequest request;
        request.url = service_ + zarnoth::OnlineRequests::kScriptPath + "?fnc=" + fnc;
        if (who) request.url += "&sid=" + std::to_string(who->sid);
        for (const auto& [key, value] : params)
            request.url += "&" + key + "=" + engine::UrlEncode(value);
        if (who) request.headers.emplace_back("Authorization", "Bearer " + who->secret);
        if (body) {
            request.post = true;
            request.body = *body;
        }
        request.totalSeconds = seconds;
        request.caFile = caFile_;
        const engine::HttpAnswer answer = engine::HttpFetch(request);
        if (!answer.ok)
            throw Refusal{"the online service at " + service_ + " does not answer (" +
                          answer.error + ")"};
        const json j = json::parse(answer.body, nullptr, false);
        if (!j.is_object() || !j.contains("status") || !j["status"].is_string())
            throw Refusal{"the online service at " + service_ +
                          " answered something that is not its JSON (HTTP " +
                          std::to_string(answer.status) + ")"};
        if (j["status"] != "ok") {
            std::string reason = j.contains("reason") && j["reason"].is_string()
                                     ? j["reason"].get<std::string>()
                                     : "no reason given";
            if (reason.size() > 300) reason.resize(300);
            throw Refusal{"the online service refused " + fnc + ": " + reason};
        }
        return j;
    }

  private:
    std::string service_;
    std::string caFile_;
};

// Reads a member of an answer; throws Refusal when it is missing or of another type.
template <typename T>
T Member(const json& j, const char* name, const std::string& fnc) {
    if (j.is_object() && j.contains(name)) {
        const json& v = j[name];
        if constexpr (std::is_same_v<T, std::string>) {
            if (v.is_string() && v.get<std::string>().size() <= kMaxArgument) return v.get<T>();
        } else if constexpr (std::is_same_v<T, bool>) {
            if (v.is_boolean()) return v.get<T>();
        } else if constexpr (std::is_same_v<T, double>) {
            if (v.is_number()) return v.get<T>();
        } else if constexpr (std::is_unsigned_v<T>) {
            if (v.is_number_unsigned()) return v.get<T>();
        } else {
            if (v.is_number_integer()) return v.get<T>();
        }
    }
    throw Refusal{"the online service's answer to " + fnc + " has no fit \"" + name + "\""};
}

std::filesystem::path IdentityPath() {
    return engine::DataFolder::Path() / kIdentityFile;
}

std::optional<Identity> ReadIdentity(const std::string& service) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    const std::filesystem::path path = IdentityPath();
    if (engine::StateOf(path) == engine::FileState::Missing) return std::nullopt;
    if (!engine::ReadRegularFile(path, kMaxIdentityBytes, bytes, error)) {
        engine::Log::Warning("The online identity cannot be read (" + error +
                             "); registering again");
        return std::nullopt;
    }
    const json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!j.is_object() || !j.contains("service") || !j["service"].is_string() ||
        !j.contains("sid") || !j["sid"].is_number_unsigned() || !j.contains("secret") ||
        !j["secret"].is_string()) {
        engine::Log::Warning("The online identity " + path.string() +
                             " is unreadable; registering again");
        return std::nullopt;
    }
    if (j["service"] != service) return std::nullopt;
    return Identity{service, j["sid"].get<std::uint64_t>(), j["secret"].get<std::string>()};
}

Identity Register(const Client& client) {
    const json answer = client.Call("register", {{"name", "Player"}}, nullptr);
    Identity me{client.service(), Member<std::uint64_t>(answer, "sid", "register"),
                Member<std::string>(answer, "secret", "register")};
    const json file = {{"service", me.service}, {"sid", me.sid}, {"secret", me.secret}};
    std::string error;
    if (!engine::WriteFileAtomically(IdentityPath(), file.dump(2) + "\n", &error, nullptr, 0600))
        throw Refusal{"registered, but the identity cannot be kept: " + error};
    engine::Log::Info("Registered on " + me.service + " as player " + std::to_string(me.sid));
    return me;
}

Identity SignIn(const Client& client) {
    if (std::optional<Identity> known = ReadIdentity(client.service())) return *known;
    return Register(client);
}

json Opponent(const json& answer, const std::string& fnc) {
    if (!answer.contains("opponent") || !answer["opponent"].is_object())
        throw Refusal{"the online service's answer to " + fnc + " names no opponent"};
    const json& o = answer["opponent"];
    return {{"sid", Member<std::uint64_t>(o, "sid", fnc)},
            {"name", Member<std::string>(o, "name", fnc)},
            {"rating", Member<std::int64_t>(o, "rating", fnc)}};
}

// The saved army and the owned list of the data folder's saves.
void SavedArmy(std::string& army, std::string& owned) {
    zarnoth::GameSession session;
    engine::Engine engine;
    session.Bind(engine);
    std::string error;
    if (!LoadRecords(session.records, error)) throw Refusal{error};
    std::vector<zarnoth::Animal> units;
    for (const zarnoth::DeployedUnit& unit : session.records.settings->deployedArmy)
        units.push_back(unit.animal);
    army = ArmyText(units);
    owned = zarnoth::PackAnimalList(session.records.myAnimals);
}

// Uploads the saved army as the player's defence army.
Identity UploadArmy(const Client& client) {
    // Nothing is sent for a player without an army.
    std::string army, owned;
    SavedArmy(army, owned);
    const Identity me = SignIn(client);
    client.Call("upload_army", {}, &me, json({{"army", army}, {"animals", owned}}).dump());
    return me;
}

// A ranked match (`code` empty) or a friend's private match by its code, played and judged.
json PlayMatch(const Client& client, const std::string& logLevel, const std::string& code = "") {
    const Identity me = UploadArmy(client);
    const json found = code.empty() ? client.Call("find_match", {}, &me)
                                    : client.Call("join_private", {{"code", code}}, &me);
    const auto match = Member<std::int64_t>(found, "match", "find_match");
    json opponent = Opponent(found, "find_match");
    const auto seed = Member<std::uint32_t>(found, "seed", "find_match");
    double matchSeconds = 600;
    if (found.contains("matchSeconds"))
        matchSeconds = std::clamp(Member<double>(found, "matchSeconds", "find_match"), 1.0, 3600.0);
    if (!found.contains("arguments") || !found["arguments"].is_array() ||
        found["arguments"].size() > 64)
        throw Refusal{"the online service's match has no battle to play"};
    std::vector<std::string> arguments;
    for (const json& a : found["arguments"]) {
        if (!a.is_string() || a.get<std::string>().size() > kMaxArgument)
            throw Refusal{"the online service's match has a malformed battle"};
        arguments.push_back(a.get<std::string>());
    }
    BattleOptions options;
    std::ostringstream said;
    if (ParseBattleOptions("battle", arguments, options, said, said) != -1 ||
        options.seed != seed || !options.record.empty() || !options.script.empty() ||
        !options.screenshot.empty() || !options.dataDir.empty() || options.useSaves)
        throw Refusal{"the online service's match is not a battle this game plays: " + said.str()};
    options.logLevel = logLevel;
    options.maxGameSeconds = matchSeconds;
    engine::InputRecorder recorder;
    options.recorder = &recorder;
    BattleResult result;
    std::string error;
    if (!RunBattle(options, false, result, error))
        throw Refusal{"the battle could not be played: " + error};
    ReplayFile replay;
    replay.arguments = arguments;
    replay.seed = seed;
    replay.autopilot = true;
    replay.input = recorder.recording();
    replay.winner = result.winner;
    replay.stateHash = result.stateHash;
    json verdict = client.Call("submit_replay", {{"match", std::to_string(match)}}, &me,
                               ReplayJson(replay), kVerdictSeconds);
    const auto start = std::chrono::steady_clock::now();
    while (verdict.contains("pending") && verdict["pending"] == true &&
           std::chrono::steady_clock::now() - start <
               std::chrono::duration<double>(kVerdictSeconds)) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        verdict = client.Call("match_result", {{"match", std::to_string(match)}}, &me);
    }
    const std::string state = Member<std::string>(verdict, "state", "match_result");
    // The opponent's rating after the match, when the verdict has it.
    if (verdict.contains("opponent")) opponent = Opponent(verdict, "match_result");
    json out = {{"match", match},
                {"ranked", code.empty()},
                {"opponent", opponent},
                {"winner", result.winner},
                {"stateHash", result.stateHash},
                {"verified", state == "verified"},
                {"state", state}};
    if (state == "verified") {
        out["winner"] = Member<std::string>(verdict, "winner", "match_result");
        out["ratingBefore"] = Member<std::int64_t>(verdict, "ratingBefore", "match_result");
        out["ratingAfter"] = Member<std::int64_t>(verdict, "ratingAfter", "match_result");
    } else if (state == "refused") {
        out["reason"] = Member<std::string>(verdict, "reason", "match_result");
    }
    return out;
}

// Plays one match at a time on a thread of its own: its engine and session, and the data
// folder given for that thread only. The player's rating and place are asked after each match,
// and at the start on a thread of their own for a player registered on the service.
class OnlineMatchRunner : public OnlineService {
  public:
    OnlineMatchRunner(std::string service, std::string caFile, std::filesystem::path dataDir)
        : service_(std::move(service)), caFile_(std::move(caFile)), dataDir_(std::move(dataDir)) {
        asking_ = std::thread([this] {
            engine::DataFolder::Override(dataDir_);
            const Client client(service_, caFile_);
            if (const std::optional<Identity> me = ReadIdentity(client.service()))
                AskRanking(client, *me);
            engine::DataFolder::ClearOverride();
        });
    }
    ~OnlineMatchRunner() override {
        if (thread_.joinable()) thread_.join();
        asking_.join();
    }

    bool Start() override { return Begin(Kind::ranked, ""); }
    bool StartPrivate() override { return Begin(Kind::makePrivate, ""); }
    bool Join(const std::string& code) override { return Begin(Kind::join, code); }
    std::optional<zarnoth::OnlineMatchOutcome> Poll() override {
        if (!thread_.joinable() || !done_) return std::nullopt;
        thread_.join();
        return std::move(outcome_);
    }
    bool busy() const override { return thread_.joinable() && !done_; }

    std::optional<int> Rank() const override {
        const std::lock_guard lock(rankingMutex_);
        return rank_;
    }
    std::optional<std::int64_t> Rating() const override {
        const std::lock_guard lock(rankingMutex_);
        return rating_;
    }

  private:
    enum class Kind { ranked, makePrivate, join };

    bool Begin(Kind kind, const std::string& code) {
        if (busy()) return false;
        if (thread_.joinable()) thread_.join();
        done_ = false;
        thread_ = std::thread([this, kind, code] { Play(kind, code); });
        return true;
    }

    void Play(Kind kind, const std::string& code) {
        engine::DataFolder::Override(dataDir_);
        zarnoth::OnlineMatchOutcome o;
        o.ranked = kind == Kind::ranked;
        const Client client(service_, caFile_);
        try {
            if (kind == Kind::makePrivate)
                o.code = MakePrivate(client);
            else
                Played(PlayMatch(client, "warning", kind == Kind::join ? code : ""), o);
            o.ok = true;
        } catch (const Refusal& r) {
            o.error = r.reason;
        } catch (const std::exception& e) {
            o.error = e.what();
        }
        // The battle leaves the data folder to the game's own; the player's is asked again.
        engine::DataFolder::Override(dataDir_);
        if (o.ok)
            if (const std::optional<Identity> me = ReadIdentity(client.service()))
                AskRanking(client, *me);
        engine::DataFolder::ClearOverride();
        outcome_ = std::move(o);
        done_ = true;
    }

    // The outcome of a match `zarnoth online match` would print as `r`.
    static void Played(const json& r, zarnoth::OnlineMatchOutcome& o) {
        o.opponent = r["opponent"]["name"].get<std::string>();
        o.winner = r["winner"].get<std::string>();
        o.verified = r["verified"].get<bool>();
        if (r.contains("reason")) o.reason = r["reason"].get<std::string>();
        if (o.verified) {
            o.ratingBefore = r["ratingBefore"].get<std::int64_t>();
            o.ratingAfter = r["ratingAfter"].get<std::int64_t>();
        }
    }

    // A private match of the saved army: its code, checked before it is shown.
    static std::string MakePrivate(const Client& client) {
        const Identity me = UploadArmy(client);
        const std::string code =
            Member<std::string>(client.Call("create_private", {}, &me), "code", "create_private");
        if (code.empty() || code.size() > 16 ||
            !std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c); }))
            throw Refusal{"the online service's private match code is not a code"};
        return code;
    }

    // The service's `player` answer kept; a refusal or garbage keeps what was known.
    void AskRanking(const Client& client, const Identity& me) {
        try {
            // Short, so that a game closed at once waits little for a service that hangs.
            const json answer = client.Call("player", {}, &me, std::nullopt, kRankingSeconds);
            const auto rating = Member<std::int64_t>(answer, "rating", "player");
            std::optional<int> rank;
            if (answer.contains("rank")) {
                const auto place = Member<std::int64_t>(answer, "rank", "player");
                if (place < 1 || place > std::numeric_limits<int>::max())
                    throw Refusal{"the online service's rank is out of range"};
                rank = static_cast<int>(place);
            }
            const std::lock_guard lock(rankingMutex_);
            rating_ = rating;
            rank_ = rank;
        } catch (const Refusal& r) {
            engine::Log::Warning("The ranking is not known: " + r.reason);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("The ranking is not known: ") + e.what());
        }
    }

    std::string service_;
    std::string caFile_;
    std::filesystem::path dataDir_;
    std::thread thread_;
    // Written by the match's thread before `done_`, read after it.
    std::optional<zarnoth::OnlineMatchOutcome> outcome_;
    std::atomic<bool> done_{false};
    mutable std::mutex rankingMutex_;
    std::optional<int> rank_;
    std::optional<std::int64_t> rating_;
    // The first question of the ranking; declared last, so it starts with the rest made.
    std::thread asking_;
};

// A hex text as bytes; false for anything else.
bool FromHex(const std::string& text, std::string& out) {
    if (text.size() % 2) return false;
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    out.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// Largest level file sent or taken.
constexpr std::size_t kMaxLevelBytes = 256u << 10;

// A shared level's file added to the custom levels as an import is (checked, never
// replacing a level of that name).
json DownloadLevel(const Client& client, const Identity& me, const std::string& level) {
    const json answer = client.Call("download_level", {{"level", level}}, &me);
    std::string bytes;
    const std::string hex = Member<std::string>(answer, "file", "download_level");
    if (hex.size() > 2 * kMaxLevelBytes || !FromHex(hex, bytes))
        throw Refusal{"the online service's level is not a level file"};
    zarnoth::GameSession session;
    engine::Engine engine;
    session.Bind(engine);
    const std::filesystem::path partial = engine::DataFolder::Path() / "online-level.download";
    std::string error;
    if (!engine::WriteFileAtomically(partial, bytes, &error)) throw Refusal{error};
    const zarnoth::LevelRead read = zarnoth::PersistenData::ImportSandboxLevel(partial);
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    if (!read.ok()) throw Refusal{"the shared level is not added: " + read.error};
    return {
        {"level", answer["level"]}, {"name", read.level->levelName}, {"file", read.file.string()}};
}

json ShareLevel(const Client& client, const Identity& me, const std::string& file) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!engine::ReadRegularFile(file, kMaxLevelBytes, bytes, error)) throw Refusal{error};
    json answer = client.Call("upload_level", {}, &me, std::string(bytes.begin(), bytes.end()));
    answer.erase("status");
    return answer;
}

}  // namespace

std::unique_ptr<OnlineService> MakeOnlineMatches(const std::string& service,
                                                 const std::string& caFile,
                                                 const std::filesystem::path& dataDir) {
    return std::make_unique<OnlineMatchRunner>(service, caFile, dataDir);
}

std::string RememberedService() {
    std::vector<std::uint8_t> bytes;
    std::string error;
    const std::filesystem::path path = IdentityPath();
    if (engine::StateOf(path) == engine::FileState::Missing ||
        !engine::ReadRegularFile(path, kMaxIdentityBytes, bytes, error))
        return {};
    const json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!j.is_object() || !j.contains("service") || !j["service"].is_string()) return {};
    const std::string service = j["service"].get<std::string>();
    return service.starts_with("https://") || service.starts_with("http://") ? service : "";
}

int RunOnlineCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Play on the online service: a ranked match with the saved army, or the "
        "player's rating.",
        "zarnoth online"};
    app.require_subcommand(1);
    std::string service, dataDir, caFile, logLevel = "warning";
    const auto common = [&](CLI::App* sub) {
        sub->add_option("--online", service, "The online service's address, e.g. https://host:port")
            ->required()
            ->type_name("URL");
        sub->add_option("--data-dir", dataDir,
                        "Folder of the saves and the online identity (default: the game's)");
        sub->add_option("--ca-file", caFile,
                        "Certificate authorities to trust in place of the system's (PEM)");
        sub->add_option("--log-level", logLevel, "Log level (on stderr)")
            ->check(CLI::IsMember({"trace", "debug", "info", "warning", "error", "off"}));
    };
    CLI::App* match =
        app.add_subcommand("match", "Play a ranked match and print the result as JSON");
    CLI::App* player =
        app.add_subcommand("player", "Print the player's rating and ranking as JSON");
    CLI::App* create = app.add_subcommand(
        "private", "Make a private match of the saved army and print its code for a friend");
    CLI::App* join =
        app.add_subcommand("join", "Play a friend's private match (unranked) and print the result");
    CLI::App* recent = app.add_subcommand("recent", "Print the last opponents and friends as JSON");
    std::string code;
    join->add_option("--code", code, "The friend's code")->required()->type_name("CODE");
    CLI::App* levels = app.add_subcommand("levels", "Print the shared levels as JSON");
    std::string order = "newest", levelId, levelFile;
    int stars = 0;
    levels->add_option("--order", order, "newest or played (most downloaded)")
        ->check(CLI::IsMember({"newest", "played"}));
    CLI::App* share = app.add_subcommand("share", "Share a custom level file");
    share->add_option("--file", levelFile, "The level file (.zrn)")->required();
    CLI::App* download = app.add_subcommand("download", "Add a shared level to the custom levels");
    download->add_option("--level", levelId, "The shared level's id")->required();
    CLI::App* rate = app.add_subcommand("rate", "Give a shared level 1 to 5 stars");
    rate->add_option("--level", levelId, "The shared level's id")->required();
    rate->add_option("--stars", stars, "1 to 5")->required()->check(CLI::Range(1, 5));
    for (CLI::App* sub : {match, player, create, join, recent, levels, share, download, rate})
        common(sub);
    if (const int status = ParseToolArguments(app, args, out, err); status >= 0) return status;
    if (!service.starts_with("https://") && !service.starts_with("http://")) {
        err << "zarnoth online: --online wants an http:// or https:// address, not '" << service
            << "'\n";
        return 2;
    }
    engine::LogLevel level = engine::LogLevel::Warning;
    engine::Log::ParseLevel(logLevel, level);
    const engine::LogLevel levelBefore = engine::Log::level();
    engine::Log::SetLevel(level);
    if (!dataDir.empty()) engine::DataFolder::Override(dataDir);
    int status = 0;
    try {
        const Client client(service, caFile);
        if (match->parsed() || join->parsed()) {
            const json result = PlayMatch(client, logLevel, join->parsed() ? code : "");
            out << result.dump(2) << "\n";
            if (result["state"] != "verified") {
                err << "zarnoth online: the match was not counted"
                    << (result.contains("reason") ? ": " + result["reason"].get<std::string>() : "")
                    << "\n";
                status = 1;
            }
        } else if (levels->parsed() || share->parsed() || download->parsed() || rate->parsed()) {
            const Identity me = SignIn(client);
            json result;
            if (share->parsed())
                result = ShareLevel(client, me, levelFile);
            else if (download->parsed())
                result = DownloadLevel(client, me, levelId);
            else if (rate->parsed())
                result = client.Call("rate_level",
                                     {{"level", levelId}, {"stars", std::to_string(stars)}}, &me);
            else
                result = client.Call("levels", {{"order", order}}, &me)["levels"];
            if (result.is_object()) result.erase("status");
            out << result.dump(2) << "\n";
        } else if (create->parsed()) {
            const Identity me = UploadArmy(client);
            const json made = client.Call("create_private", {}, &me);
            out << json({{"code", Member<std::string>(made, "code", "create_private")}}).dump(2)
                << "\n";
        } else {
            const Identity me = SignIn(client);
            json info = client.Call(recent->parsed() ? "recent" : "player", {}, &me);
            info.erase("status");
            out << info.dump(2) << "\n";
        }
    } catch (const Refusal& r) {
        err << "zarnoth online: " << r.reason << "\n";
        status = 1;
    } catch (const std::exception& e) {
        err << "zarnoth online: " << e.what() << "\n";
        status = 1;
    }
    // RunBattle leaves the data folder to the game's own; the command's own goes too.
    engine::DataFolder::ClearOverride();
    engine::Log::SetLevel(levelBefore);
    return status;
}

namespace {

// Longest name or author shown of a shared level; a longer one is cut.
constexpr std::size_t kMaxShownName = 64;
// More levels than the service lists are not shown.
constexpr std::size_t kMaxListed = 100;

// A name of the service's answer as the browser shows it: on one line, at most kMaxShownName
// bytes, never cut inside a character.
std::string ShownName(const std::string& name) {
    std::string shown;
    for (const char c : name)
        shown.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c);
    if (shown.size() <= kMaxShownName) return shown;
    std::size_t cut = kMaxShownName;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown.resize(cut);
    return shown;
}

// The service's `levels` answer read as outside input: every entry whole, or a Refusal.
std::vector<zarnoth::SharedLevelEntry> ListedLevels(const json& answer) {
    if (!answer.contains("levels") || !answer["levels"].is_array())
        throw Refusal{"the online service's answer to levels has no list"};
    std::vector<zarnoth::SharedLevelEntry> levels;
    for (const json& e : answer["levels"]) {
        if (levels.size() == kMaxListed) break;
        zarnoth::SharedLevelEntry entry;
        entry.level = Member<std::int64_t>(e, "level", "levels");
        entry.name = ShownName(Member<std::string>(e, "name", "levels"));
        entry.author = ShownName(Member<std::string>(e, "author", "levels"));
        entry.waves = static_cast<int>(std::clamp<std::int64_t>(
            Member<std::int64_t>(e, "waves", "levels"), 0, std::numeric_limits<int>::max()));
        entry.downloads = std::max<std::int64_t>(0, Member<std::int64_t>(e, "downloads", "levels"));
        entry.ratings = std::max<std::int64_t>(0, Member<std::int64_t>(e, "ratings", "levels"));
        entry.stars = entry.ratings > 0 ? Member<double>(e, "stars", "levels") : 0;
        if (!(entry.stars >= 0 && entry.stars <= 5))
            throw Refusal{"the online service's stars of a level are out of range"};
        levels.push_back(std::move(entry));
    }
    return levels;
}

// One request at a time on a thread of its own, with the data folder given for that thread.
class SharedLevelsRunner : public zarnoth::SharedLevels {
  public:
    SharedLevelsRunner(std::string service, std::string caFile, std::filesystem::path dataDir)
        : service_(std::move(service)), caFile_(std::move(caFile)), dataDir_(std::move(dataDir)) {}
    ~SharedLevelsRunner() override {
        if (thread_.joinable()) thread_.join();
    }

    bool List(bool mostPlayed) override {
        return Begin(Asked::list, [mostPlayed](const Client& client, const Identity& me,
                                               zarnoth::SharedLevelsAnswer& a) {
            a.levels = ListedLevels(
                client.Call("levels", {{"order", mostPlayed ? "played" : "newest"}}, &me));
        });
    }
    bool Download(std::int64_t level) override {
        return Begin(Asked::download, [level](const Client& client, const Identity& me,
                                              zarnoth::SharedLevelsAnswer& a) {
            a.name = DownloadLevel(client, me, std::to_string(level))["name"].get<std::string>();
        });
    }
    bool Rate(std::int64_t level, int stars) override {
        return Begin(Asked::rate, [level, stars](const Client& client, const Identity& me,
                                                 zarnoth::SharedLevelsAnswer&) {
            client.Call("rate_level",
                        {{"level", std::to_string(level)}, {"stars", std::to_string(stars)}}, &me);
        });
    }
    std::optional<zarnoth::SharedLevelsAnswer> Poll() override {
        if (!thread_.joinable() || !done_) return std::nullopt;
        thread_.join();
        return std::move(answer_);
    }
    bool busy() const override { return thread_.joinable() && !done_; }

  private:
    using Asked = zarnoth::SharedLevelsAnswer::Asked;

    template <class Request>
    bool Begin(Asked asked, Request request) {
        if (busy()) return false;
        if (thread_.joinable()) thread_.join();
        done_ = false;
        thread_ = std::thread([this, asked, request] {
            engine::DataFolder::Override(dataDir_);
            zarnoth::SharedLevelsAnswer a;
            a.asked = asked;
            try {
                const Client client(service_, caFile_);
                request(client, SignIn(client), a);
                a.ok = true;
            } catch (const Refusal& r) {
                a.error = r.reason;
            } catch (const std::exception& e) {
                a.error = e.what();
            }
            if (!a.ok) a.levels.clear();
            engine::DataFolder::ClearOverride();
            answer_ = std::move(a);
            done_ = true;
        });
        return true;
    }

    std::string service_;
    std::string caFile_;
    std::filesystem::path dataDir_;
    std::thread thread_;
    // Written by the request's thread before `done_`, read after it.
    std::optional<zarnoth::SharedLevelsAnswer> answer_;
    std::atomic<bool> done_{false};
};

// The level maker's workshop on the service: the level's file, read and checked on the main
// thread as the folder workshop reads it, sent on a thread of its own.
class OnlineWorkshop : public zarnoth::WorkshopService {
  public:
    OnlineWorkshop(std::string service, std::string caFile, std::filesystem::path dataDir)
        : service_(std::move(service)), caFile_(std::move(caFile)), dataDir_(std::move(dataDir)) {}
    ~OnlineWorkshop() override {
        if (thread_.joinable()) thread_.join();
    }

    bool Upload(const zarnoth::SandboxLevelData& level, std::string& error) override {
        if (thread_.joinable() && !done_) {
            error = "a level is being shared already";
            return false;
        }
        if (thread_.joinable()) thread_.join();
        if (const std::string problem = zarnoth::LevelProblem(level); !problem.empty()) {
            error = "the level cannot be shared: " + problem;
            return false;
        }
        std::vector<std::uint8_t> bytes;
        const zarnoth::LevelRead local = zarnoth::PersistenData::ReadSandboxLevelChecked(
            zarnoth::PersistenData::sandboxPath() / level.fileName(), &bytes);
        if (!local.ok()) {
            error = local.error;
            return false;
        }
        if (!zarnoth::SameLevel(*local.level, level)) {
            error = "the level file " + local.file.string() +
                    " holds another version of the level; save the level before sharing it";
            return false;
        }
        done_ = false;
        error_.clear();
        thread_ = std::thread(
            [this, file = std::string(bytes.begin(), bytes.end()), name = level.levelName] {
                engine::DataFolder::Override(dataDir_);
                try {
                    const Client client(service_, caFile_);
                    const Identity me = SignIn(client);
                    const json answer = client.Call("upload_level", {}, &me, file);
                    engine::Log::Info(
                        "Level \"" + name + "\" shared on " + service_ + " as " +
                        std::to_string(Member<std::int64_t>(answer, "level", "upload_level")));
                } catch (const Refusal& r) {
                    error_ = r.reason;
                } catch (const std::exception& e) {
                    error_ = e.what();
                }
                engine::DataFolder::ClearOverride();
                done_ = true;
            });
        return true;
    }

    bool Uploading(std::string& error) override {
        if (thread_.joinable() && !done_) return true;
        if (thread_.joinable()) thread_.join();
        error = error_;
        return false;
    }

  private:
    std::string service_;
    std::string caFile_;
    std::filesystem::path dataDir_;
    std::thread thread_;
    // Written by the upload's thread before `done_`, read after it.
    std::string error_;
    std::atomic<bool> done_{false};
};

}  // namespace

std::shared_ptr<zarnoth::WorkshopService> MakeOnlineWorkshop(const std::string& service,
                                                             const std::string& caFile,
                                                             const std::filesystem::path& dataDir) {
    return std::make_shared<OnlineWorkshop>(service, caFile, dataDir);
}

std::unique_ptr<zarnoth::SharedLevels> MakeSharedLevels(const std::string& service,
                                                        const std::string& caFile,
                                                        const std::filesystem::path& dataDir) {
    return std::make_unique<SharedLevelsRunner>(service, caFile, dataDir);
}

}  // namespace zarnoth_commands
