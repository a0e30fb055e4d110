/*
 * Runs the client side of an online service: console commands that play matches and exchange
 * levels, and background runners the game polls. Requests go through Client, which returns checked
 * JSON or throws Refusal; the commands and worker threads catch that and turn it into a message. A
 * match uploads the saved army, asks for a battle, plays it, sends the replay and waits for the
 * verdict. The runners do network work on threads with their own data folder override, and hand
 * results over by writing them before an atomic phase or flag that the polling side reads first.
 */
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
#include "GameBattle.h"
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

// Holds the service address, the player's sid and the secret as one JSON object. There is room for
// one service, so registering on another one replaces what was there.
constexpr const char* kIdentityFile = "online.json";
// The identity file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxIdentityBytes = 64u << 10;
// How long the result of an uploaded replay is waited for, in all.
constexpr double kVerdictSeconds = 600;
// Longest string accepted from an answer, 65536 bytes: Member refuses a longer one as unfit, and
// FindMatch applies the same limit to each battle argument.
constexpr std::size_t kMaxArgument = 1 << 16;
// How long the player's rating and place are waited for.
constexpr double kRankingSeconds = 10;

// The player on one service, as the data folder keeps it.
struct Identity {
    // The address as Client::service() gives it, without trailing slashes; ReadIdentity compares
    // against that form, so the two must be kept the same.
    std::string service;
    std::uint64_t sid = 0;
    // Sent as the bearer token with the sid, and stored in the identity file. Keep it out of log
    // lines and messages.
    std::string secret;
};

// A call to the service failed: why, in words for the player.
struct Refusal {
    std::string reason;
};

// One service address and the certificate file to use with it. Call changes nothing in the object,
// so a Client is cheap to make, and the worker threads below build their own instead of sharing
// one.
class Client {
  public:
    // Trailing slashes are dropped because Call appends the script path directly. The shortened
    // address is also what Register stores, so an address typed with and without a final slash
    // finds the same identity.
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
        // The sid goes into the query while the secret travels in a header, so the secret is not
        // part of the URL. Values are encoded here but keys and `fnc` are not, so those must be
        // plain names fit for a URL.
        engine::HttpRequest request;
        request.url = service_ + zarnoth::OnlineRequests::kScriptPath + "?fnc=" + fnc;
        if (who) request.url += "&sid=" + std::to_string(who->sid);
        for (const auto& [key, value] : params)
            request.url += "&" + key + "=" + engine::UrlEncode(value);
        if (who) request.headers.emplace_back("Authorization", "Bearer " + who->secret);
        // An empty string still makes a POST, since the test is whether a body was given and not
        // whether it has content.
        if (body) {
            request.post = true;
            request.body = *body;
        }
        // Limits the whole request. The default is 30 seconds; callers pass more when the service
        // has work to do before answering, as with a replay, and less when a closing game would
        // have to wait.
        request.totalSeconds = seconds;
        request.caFile = caFile_;
        const engine::HttpAnswer answer = engine::HttpFetch(request);
        if (!answer.ok)
            throw Refusal{"the online service at " + service_ + " does not answer (" +
                          answer.error + ")"};
        // With exceptions turned off a parse failure gives a discarded value, which is not an
        // object. The next test therefore catches broken JSON, JSON of another shape and a missing
        // status together.
        const json j = json::parse(answer.body, nullptr, false);
        if (!j.is_object() || !j.contains("status") || !j["status"].is_string())
            throw Refusal{"the online service at " + service_ +
                          " answered something that is not its JSON (HTTP " +
                          std::to_string(answer.status) + ")"};
        // From here the answer is an object with a string status. Callers rely on that: they may
        // look up and erase members without asking again whether it is an object.
        if (j["status"] != "ok") {
            std::string reason = j.contains("reason") && j["reason"].is_string()
                                     ? j["reason"].get<std::string>()
                                     : "no reason given";
            // The reason is text from outside that ends up in a message or a log line, so its
            // length is bounded.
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
    // Wrong type and missing member end in the same Refusal, so callers need no checks of their
    // own. The type is chosen at compile time: a double also takes whole numbers such as 4, an
    // unsigned type refuses -1, and a signed integer refuses 4.5.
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
    // Worked out at each call, not kept, because the data folder can be overridden per thread: the
    // same function gives another path inside a worker that set its override.
    return engine::DataFolder::Path() / kIdentityFile;
}

// Gives the stored player if the file belongs to `service`. A missing file or one of another
// service is an ordinary case and stays silent; an unreadable or malformed one is logged. In each
// of these cases the result is empty, and SignIn then registers a new player.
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
    // The type tests come before the reads below, as get() would throw on a member of another
    // type. An sid written as a negative number or as text makes the file count as unreadable.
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

// Makes a new player on the service and stores it before returning. Both members are read first,
// so an unfit answer throws without touching the identity file.
Identity Register(const Client& client) {
    const json answer = client.Call("register", {{"name", "Player"}}, nullptr);
    Identity me{client.service(), Member<std::uint64_t>(answer, "sid", "register"),
                Member<std::string>(answer, "secret", "register")};
    const json file = {{"service", me.service}, {"sid", me.sid}, {"secret", me.secret}};
    std::string error;
    // Mode 0600 lets just the owning user read and write the file, which holds the secret. A
    // failed write is a Refusal even though the service has registered the player, because without
    // the file the next start could not be this player again.
    if (!engine::WriteFileAtomically(IdentityPath(), file.dump(2) + "\n", &error, nullptr, 0600))
        throw Refusal{"registered, but the identity cannot be kept: " + error};
    engine::Log::Info("Registered on " + me.service + " as player " + std::to_string(me.sid));
    return me;
}

// The stored identity is used without asking the service about it; a request is made here just
// when there is none. Callers must have set the data folder override first, since the identity is
// read from and written to that folder.
Identity SignIn(const Client& client) {
    if (std::optional<Identity> known = ReadIdentity(client.service())) return *known;
    return Register(client);
}

// Copies the three known members into a new object, so that later readers such as Poll and Played
// can take name and rating without checks. Further members of the service's object are left
// behind.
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
    // Loading needs a session bound to an engine, so both are made for this call and dropped at
    // its end. The caller gets two packed strings and no pointers into the records.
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
    // This comes before SignIn on purpose: when the saves cannot be loaded it throws, and no
    // player is registered for nothing.
    SavedArmy(army, owned);
    const Identity me = SignIn(client);
    client.Call("upload_army", {}, &me, json({{"army", army}, {"animals", owned}}).dump());
    return me;
}

// Keeps the last list with the service it came from, so the menu has something to show before the
// service has answered.
constexpr const char* kRecentFile = "online_recent.json";
// The service lists 10; a kept list is cut there too.
constexpr std::size_t kMaxRecent = 10;
// Counted in bytes, not characters: a name in an alphabet that takes two bytes a letter in UTF-8
// is cut after 12 letters.
constexpr std::size_t kMaxNameBytes = 24;

// A name from the service as the menu shows it: control characters dropped (so it stays on one
// line), at most `maxBytes` bytes, never cut inside a character.
std::string ShownName(const std::string& text, std::size_t maxBytes) {
    // Bytes from 0x80 up pass, which keeps UTF-8 letters whole. The loop variable is unsigned
    // because those bytes would be negative as a signed char and be dropped by the >= 0x20 test.
    std::string name;
    for (unsigned char c : text)
        if (c >= 0x20 && c != 0x7f) name.push_back(static_cast<char>(c));
    if (name.size() > maxBytes) {
        // A UTF-8 continuation byte has the form 10xxxxxx, so the cut moves back until it stands
        // on the start of a character. With a limit of 24 and a three-byte character at bytes 23
        // to 25, byte 24 is a continuation, the cut moves to 23 and the whole character goes.
        std::size_t cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return name;
}

// The opponents of a `recent` answer or of the kept list; `problem` says what was wrong with
// the first entry that was not one (the list stops there).
std::vector<zarnoth::RecentOpponent> ReadOpponents(const json& list, std::string& problem) {
    // Used for both the service's answer and the kept file. On a bad entry it returns the good
    // ones before it and fills `problem`; the caller decides: ReadKeptRecent uses the partial
    // list, AskAgain discards it.
    std::vector<zarnoth::RecentOpponent> out;
    if (!list.is_array()) {
        problem = "not a list";
        return out;
    }
    for (const json& o : list) {
        // Reaching the limit is not a problem: entries past the tenth are ignored without being
        // checked, and `problem` stays empty.
        if (out.size() == kMaxRecent) break;
        // The order matters: each value is read after its presence and type are known. An sid of 0
        // and a rating beyond a million either way are refused, and `friend` may be missing, which
        // counts as not a friend.
        if (!o.is_object() || !o.contains("sid") || !o["sid"].is_number_unsigned() ||
            o["sid"].get<std::uint64_t>() == 0 || !o.contains("name") || !o["name"].is_string() ||
            !o.contains("rating") || !o["rating"].is_number_integer() ||
            std::llabs(o["rating"].get<std::int64_t>()) > 1'000'000 ||
            (o.contains("friend") && !o["friend"].is_boolean())) {
            problem =
                "entry " + std::to_string(out.size() + 1) + " is not {sid, name, rating, friend}";
            break;
        }
        const std::string name = ShownName(o["name"].get<std::string>(), kMaxNameBytes);
        // A name made up of control characters alone is empty by now. Such an opponent is skipped
        // without being reported, since the menu would have nothing to show for it.
        if (name.empty()) continue;
        out.push_back({o["sid"].get<std::uint64_t>(), name, o["rating"].get<std::int64_t>(),
                       o.contains("friend") && o["friend"].get<bool>()});
    }
    return out;
}

// Writes the member names that ReadOpponents looks for. The two must change together, or a kept
// list would no longer be read back.
json OpponentsJson(const std::vector<zarnoth::RecentOpponent>& list) {
    json out = json::array();
    for (const zarnoth::RecentOpponent& o : list)
        out.push_back(
            {{"sid", o.sid}, {"name", o.name}, {"rating", o.rating}, {"friend", o.isFriend}});
    return out;
}

// The recent list the data folder kept for `service`; none when missing, of another service
// or unreadable (with a log line: the next answer of the service replaces it).
std::vector<zarnoth::RecentOpponent> ReadKeptRecent(const std::string& service) {
    const std::filesystem::path path = engine::DataFolder::Path() / kRecentFile;
    if (engine::StateOf(path) == engine::FileState::Missing) return {};
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!engine::ReadRegularFile(path, kMaxIdentityBytes, bytes, error)) {
        engine::Log::Warning("The kept recent opponents cannot be read: " + error);
        return {};
    }
    const json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    // Just the outer shape is tested here; ReadOpponents checks `opponents` itself, including that
    // it is a list.
    if (!j.is_object() || !j.contains("service") || !j["service"].is_string() ||
        !j.contains("opponents")) {
        engine::Log::Warning("The kept recent opponents in " + path.string() + " are unreadable");
        return {};
    }
    if (j["service"] != service) return {};
    std::string problem;
    std::vector<zarnoth::RecentOpponent> list = ReadOpponents(j["opponents"], problem);
    if (!problem.empty())
        engine::Log::Warning("The kept recent opponents in " + path.string() + ": " + problem);
    return list;
}

// A match the service picked: the player, the battle to fight and whom against.
struct FoundMatch {
    // The identity the match was asked for with. Judge sends the replay under the same one and
    // does not sign in again.
    Identity me;
    std::int64_t match = 0;
    // Made by Opponent(), so sid, name and rating are present with the right types.
    json opponent;
    // Given by the service beside the arguments and compared with the seed inside them, then
    // written into the replay.
    std::uint32_t seed = 0;
    // Limit on the battle's game time, 600 seconds when the service names none.
    double matchSeconds = 600;
    // Kept as received, next to the parsed options, because the replay has to carry the arguments
    // themselves.
    std::vector<std::string> arguments;
    BattleOptions options;
    bool ranked = true;
};

// How a match is asked for: a ranked one (find_match), a friend's private match by its code
// (join_private) or a match against a recent opponent or friend (challenge), unranked both.
struct MatchAsk {
    // The default makes an empty MatchAsk a ranked request; FindMatch and Find tell ranked from
    // unranked by comparing this name, so a new ranked call would have to be added there.
    std::string fnc = "find_match";
    std::vector<std::pair<std::string, std::string>> params;
};

// The army uploaded and the match asked for; its battle checked as one this game plays.
FoundMatch FindMatch(const Client& client, const MatchAsk& ask) {
    FoundMatch m;
    // The army is sent before each request for a match, so the match is made with the army as
    // saved now and not with one uploaded earlier.
    m.me = UploadArmy(client);
    m.ranked = ask.fnc == "find_match";
    const json found = client.Call(ask.fnc, ask.params, &m.me);
    m.match = Member<std::int64_t>(found, "match", "find_match");
    m.opponent = Opponent(found, "find_match");
    m.seed = Member<std::uint32_t>(found, "seed", "find_match");
    // Optional, and pulled into 1 to 3600 seconds: 7200 becomes 3600 and 0 becomes 1. An extreme
    // value thus bounds the battle instead of refusing the match.
    if (found.contains("matchSeconds"))
        m.matchSeconds =
            std::clamp(Member<double>(found, "matchSeconds", "find_match"), 1.0, 3600.0);
    // At most 64 arguments are taken, each limited by kMaxArgument below, so an answer cannot hand
    // the parser an unbounded command line.
    if (!found.contains("arguments") || !found["arguments"].is_array() ||
        found["arguments"].size() > 64)
        throw Refusal{"the online service's match has no battle to play"};
    for (const json& a : found["arguments"]) {
        if (!a.is_string() || a.get<std::string>().size() > kMaxArgument)
            throw Refusal{"the online service's match has a malformed battle"};
        m.arguments.push_back(a.get<std::string>());
    }
    BattleOptions& options = m.options;
    std::ostringstream said;
    // Here -1 means the arguments parsed and a battle is to be run; other values mean the parser
    // ended with an exit status. Options that name a recording, script, screenshot or data folder,
    // or that use the saves, are refused, because these arguments come from outside and must not
    // pick files on this machine. The seed must agree with the one announced. What the parser
    // printed is kept in `said` for the message.
    if (ParseBattleOptions("battle", m.arguments, options, said, said) != -1 ||
        options.seed != m.seed || !options.record.empty() || !options.script.empty() ||
        !options.screenshot.empty() || !options.dataDir.empty() || options.useSaves)
        throw Refusal{"the online service's match is not a battle this game plays: " + said.str()};
    // Set after parsing, so the service's match length replaces a limit given in the arguments.
    options.maxGameSeconds = m.matchSeconds;
    return m;
}

// The battle's replay sent and the service's verdict awaited: the result as `zarnoth online
// match` prints it.
json Judge(const Client& client, const FoundMatch& m, const ReplayFile& replay) {
    // The service may answer at once with the verdict or with `pending`. The long time limit
    // applies to this one request; the questions that follow use the default.
    json verdict = client.Call("submit_replay", {{"match", std::to_string(m.match)}}, &m.me,
                               ReplayJson(replay), kVerdictSeconds);
    const auto start = std::chrono::steady_clock::now();
    // Asks about once a second while the answer says pending is true. The steady clock keeps the
    // wait right when the system time is changed. When the time runs out, the last answer is read
    // like a final one.
    while (verdict.contains("pending") && verdict["pending"] == true &&
           std::chrono::steady_clock::now() - start <
               std::chrono::duration<double>(kVerdictSeconds)) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        verdict = client.Call("match_result", {{"match", std::to_string(m.match)}}, &m.me);
    }
    const std::string state = Member<std::string>(verdict, "state", "match_result");
    // The opponent's rating after the match, when the verdict has it.
    json opponent = m.opponent;
    if (verdict.contains("opponent")) opponent = Opponent(verdict, "match_result");
    // Starts from what was computed here. `verified` is true for exactly one state, so an unknown
    // state counts as unverified and the winner stays the local one.
    json out = {{"match", m.match},
                {"ranked", m.ranked},
                {"opponent", opponent},
                {"winner", replay.winner},
                {"stateHash", replay.stateHash},
                {"verified", state == "verified"},
                {"state", state}};
    // A verified match takes the service's winner in place of the local one and must bring both
    // ratings; a refused one must bring its reason. A missing member throws, so readers such as
    // Played can rely on them being there.
    if (state == "verified") {
        out["winner"] = Member<std::string>(verdict, "winner", "match_result");
        out["ratingBefore"] = Member<std::int64_t>(verdict, "ratingBefore", "match_result");
        out["ratingAfter"] = Member<std::int64_t>(verdict, "ratingAfter", "match_result");
    } else if (state == "refused") {
        out["reason"] = Member<std::string>(verdict, "reason", "match_result");
    }
    return out;
}

// The match asked for, played headless and judged.
json PlayMatch(const Client& client, const std::string& logLevel, const MatchAsk& ask) {
    FoundMatch m = FindMatch(client, ask);
    BattleOptions options = m.options;
    // The log level comes from the user's command line, not from the match's arguments.
    options.logLevel = logLevel;
    engine::InputRecorder recorder;
    // The options hold a plain pointer to the recorder, so it has to live until RunBattle has
    // returned and its recording has been copied.
    options.recorder = &recorder;
    BattleResult result;
    std::string error;
    if (!RunBattle(options, false, result, error))
        throw Refusal{"the battle could not be played: " + error};
    // Built from the arguments as received, the seed and the recorded input, with the local winner
    // and state hash beside them as the result this machine reached.
    ReplayFile replay;
    replay.arguments = m.arguments;
    replay.seed = m.seed;
    replay.autopilot = true;
    replay.input = recorder.recording();
    replay.winner = result.winner;
    replay.stateHash = result.stateHash;
    return Judge(client, m, replay);
}

// Asks the service for one match at a time on a thread of its own (its data folder given
// for that thread only); the battle of a ranked or friend's match is fought in the game, on
// the main thread, and its replay judged on a thread again. The player's rating and place
// are asked after each match, and at the start on a thread of their own for a player
// registered on the service.
class OnlineMatchRunner : public OnlineService {
  public:
    OnlineMatchRunner(std::string service, std::string caFile, std::filesystem::path dataDir)
        : service_(std::move(service)), caFile_(std::move(caFile)), dataDir_(std::move(dataDir)) {
        // The kept list is put in place first, without writing it back, so there are opponents to
        // show while the service is asked or when it does not answer. The override is set before
        // anything reads a file and cleared before the thread ends.
        asking_ = std::thread([this] {
            engine::DataFolder::Override(dataDir_);
            const Client client(service_, caFile_);
            KeepRecent(ReadKeptRecent(client.service()), false);
            AskAgain(client);
            engine::DataFolder::ClearOverride();
        });
    }
    ~OnlineMatchRunner() override {
        // Both threads use members of this object, so they must end before it does. Closing can
        // therefore wait for a request in progress, which is why the ranking questions have a
        // short limit.
        if (thread_.joinable()) thread_.join();
        asking_.join();
    }

    bool Start() override { return Begin(MatchAsk{}); }
    // No MatchAsk stands for making a private match: Find then fetches a code to show and there is
    // no battle.
    bool StartPrivate() override { return Begin(std::nullopt); }
    bool Join(const std::string& code) override {
        return Begin(MatchAsk{"join_private", {{"code", code}}});
    }
    bool Challenge(std::uint64_t sid) override {
        return Begin(MatchAsk{"challenge", {{"opponent", std::to_string(sid)}}});
    }
    std::vector<zarnoth::RecentOpponent> RecentOpponents() const override {
        const std::lock_guard lock(rankingMutex_);
        return recent_;
    }
    // Called on the main thread, again and again. It reports the found match and the judging at
    // most once each through told_, turns a finished battle into an upload, and returns the final
    // outcome when the phase is done, which makes the runner idle again.
    std::optional<zarnoth::OnlineMatchOutcome> Poll() override {
        // Read once, so that the tests below judge the same phase even when a worker changes it
        // meanwhile.
        const Phase phase = phase_;
        if (phase == Phase::found && !told_) {
            told_ = true;
            // Setting the phase to found is the last thing Find does, so this join is short. It
            // leaves thread_ free for SendReplay, which assigns a new thread; assigning over a
            // joinable std::thread would end the program.
            thread_.join();
            zarnoth::OnlineMatchOutcome o;
            o.stage = zarnoth::OnlineStage::toFight;
            o.ok = true;
            o.ranked = found_.ranked;
            o.opponent = found_.opponent["name"].get<std::string>();
            o.opponentRating = found_.opponent["rating"].get<std::int64_t>();
            return o;
        }
        // SendReplay moves the phase on, to judging or, for a battle that was left, straight to
        // done. The next Poll reports it.
        if (phase == Phase::fighting && battle_ && battle_->over()) {
            SendReplay();
            return std::nullopt;
        }
        // If the verdict arrives before this is polled, the phase is done already and the judging
        // report is skipped. Reading found_ here is fine beside the worker, since both just read
        // it while judging.
        if (phase == Phase::judging && !told_) {
            told_ = true;
            zarnoth::OnlineMatchOutcome o;
            o.stage = zarnoth::OnlineStage::judging;
            o.ok = true;
            o.ranked = found_.ranked;
            o.opponent = found_.opponent["name"].get<std::string>();
            return o;
        }
        if (phase != Phase::done) return std::nullopt;
        // There is no thread to join after a battle that was left, because its outcome was made on
        // the main thread.
        if (thread_.joinable()) thread_.join();
        phase_ = Phase::idle;
        return std::move(outcome_);
    }
    // True from a successful Begin until Poll has handed out the outcome, including the time the
    // battle is fought. Begin refuses new requests during that time.
    bool busy() const override { return phase_ != Phase::idle; }
    bool fighting() const override { return phase_ == Phase::fighting; }

    void BeginBattle() override {
        // Ignored unless Poll has reported the match, which also means the finding thread is
        // joined, and unless an engine exists for the battle to run in. Callers see whether it
        // began through fighting().
        if (phase_ != Phase::found || !told_ || !engine::Engine::HasCurrent()) return;
        battle_ =
            std::make_unique<GameBattle>(found_.arguments, found_.options, found_.matchSeconds);
        phase_ = Phase::fighting;
    }

    std::optional<int> Rank() const override {
        const std::lock_guard lock(rankingMutex_);
        return rank_;
    }
    std::optional<std::int64_t> Rating() const override {
        const std::lock_guard lock(rankingMutex_);
        return rating_;
    }

  private:
    // idle -> finding -> found -> fighting -> judging -> done -> idle; a private match made
    // or a failure goes from finding to done.
    enum class Phase { idle, finding, found, fighting, judging, done };

    // The match `ask` asks for, or without one a private match made.
    bool Begin(std::optional<MatchAsk> ask) {
        // Called from the main thread like Poll. The test and the change of phase need no lock
        // because the worker moves the phase to found or done, and not to idle.
        if (busy()) return false;
        if (thread_.joinable()) thread_.join();
        told_ = false;
        // Set before the thread is started; set afterwards, it could overwrite the phase the
        // thread had already reached and the match would hang in finding.
        phase_ = Phase::finding;
        // The request is moved into the lambda, as the caller's copy is gone by the time the
        // thread reads it.
        thread_ = std::thread([this, ask = std::move(ask)] { Find(ask); });
        return true;
    }

    void Find(const std::optional<MatchAsk>& ask) {
        // The override belongs to this thread, so signing in and loading the army use the runner's
        // folder. It is cleared on the way out in both endings, before the phase is changed.
        engine::DataFolder::Override(dataDir_);
        zarnoth::OnlineMatchOutcome o;
        // Set before anything can fail, so that a failed request still tells whether it was for a
        // ranked match.
        o.ranked = ask && ask->fnc == "find_match";
        const Client client(service_, caFile_);
        try {
            if (!ask) {
                o.code = MakePrivate(client);
                o.ok = true;
                AskAgain(client);
            } else {
                found_ = FindMatch(client, *ask);
                engine::DataFolder::ClearOverride();
                // found_ is complete before this store, and the main thread reads it after seeing
                // the phase. Nothing may be written to found_ after this line.
                phase_ = Phase::found;
                return;
            }
        } catch (const Refusal& r) {
            o.error = r.reason;
        } catch (const std::exception& e) {
            o.error = e.what();
        }
        engine::DataFolder::ClearOverride();
        // The outcome must be stored before the phase: Poll takes it as soon as it sees done.
        outcome_ = std::move(o);
        phase_ = Phase::done;
    }

    // The battle is over: its replay goes to the service to be judged, or, when the player
    // left it before its end, nothing is sent (a ranked match not sent counts as lost).
    void SendReplay() {
        // Taken out of the member so the battle is destroyed when this function returns. The
        // replay is copied into the thread below, which therefore does not depend on the battle.
        const std::unique_ptr<GameBattle> battle = std::move(battle_);
        told_ = false;
        if (battle->state() == GameBattle::State::left) {
            outcome_ = zarnoth::OnlineMatchOutcome{};
            outcome_->ranked = found_.ranked;
            outcome_->error = "the battle was left before its end";
            phase_ = Phase::done;
            return;
        }
        // Set before the thread starts, for the same reason as in Begin: Judged may set done
        // quickly, and that must not be overwritten.
        phase_ = Phase::judging;
        thread_ = std::thread([this, replay = battle->replay()] { Judged(replay); });
    }

    void Judged(const ReplayFile& replay) {
        engine::DataFolder::Override(dataDir_);
        zarnoth::OnlineMatchOutcome o;
        o.ranked = found_.ranked;
        const Client client(service_, caFile_);
        try {
            // ok means that the service gave a verdict, not that it counted the match: a refused
            // replay ends with ok true, verified false and a reason. ok is false when the service
            // could not be asked or its answer was unfit.
            Played(Judge(client, found_, replay), o);
            o.ok = true;
            AskAgain(client);
        } catch (const Refusal& r) {
            o.error = r.reason;
        } catch (const std::exception& e) {
            o.error = e.what();
        }
        engine::DataFolder::ClearOverride();
        outcome_ = std::move(o);
        phase_ = Phase::done;
    }

    // The player's rating and place, and the recent opponents and friends, asked again.
    void AskAgain(const Client& client) {
        // Reads the identity without signing in, so that asking for a rating does not register a
        // player. With no identity for this service nothing is sent.
        const std::optional<Identity> me = ReadIdentity(client.service());
        if (!me) return;
        // Catches its own failures, so the recent list is still asked for when the rating is not
        // to be had.
        AskRanking(client, *me);
        try {
            const json answer = client.Call("recent", {}, &*me, std::nullopt, kRankingSeconds);
            std::string problem;
            std::vector<zarnoth::RecentOpponent> list =
                answer.contains("opponents") ? ReadOpponents(answer["opponents"], problem)
                                             : std::vector<zarnoth::RecentOpponent>{};
            if (!answer.contains("opponents")) problem = "no \"opponents\"";
            // One bad entry discards the whole answer, and the list in use and the kept file stay
            // as they were.
            if (!problem.empty()) throw Refusal{"the online service's recent list: " + problem};
            KeepRecent(std::move(list), true);
        } catch (const Refusal& r) {
            engine::Log::Warning("The recent opponents are not known: " + r.reason);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("The recent opponents are not known: ") + e.what());
        }
    }

    // The recent list in use, and when `save`, kept in the data folder for the next start.
    void KeepRecent(std::vector<zarnoth::RecentOpponent> list, bool save) {
        // The file is written before the lock is taken, so RecentOpponents on the main thread does
        // not wait for the disk. A failed write is logged and the list is used all the same.
        if (save) {
            json file = {{"service", service_}, {"opponents", OpponentsJson(list)}};
            std::string error;
            if (!engine::WriteFileAtomically(engine::DataFolder::Path() / kRecentFile,
                                             file.dump(2) + "\n", &error))
                engine::Log::Warning("The recent opponents are not kept: " + error);
        }
        const std::lock_guard lock(rankingMutex_);
        recent_ = std::move(list);
    }

    // The outcome of a match `zarnoth online match` would print as `r`.
    static void Played(const json& r, zarnoth::OnlineMatchOutcome& o) {
        // Reads without checks because `r` comes from Judge, which has put each of these members
        // there with its type; the ratings exist just for a verified match.
        o.opponent = r["opponent"]["name"].get<std::string>();
        o.opponentRating = r["opponent"]["rating"].get<std::int64_t>();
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
        // The code is shown to the player and passed on to a friend, so it must be 1 to 16 letters
        // or digits. The lambda takes an unsigned char because isalnum is undefined for negative
        // values.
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
            // Stays empty when the service gives no place, and that replaces an older rank. The
            // range is checked before the cast because the answer is a 64-bit number and the rank
            // an int.
            std::optional<int> rank;
            if (answer.contains("rank")) {
                const auto place = Member<std::int64_t>(answer, "rank", "player");
                if (place < 1 || place > std::numeric_limits<int>::max())
                    throw Refusal{"the online service's rank is out of range"};
                rank = static_cast<int>(place);
            }
            // Both values are stored after everything has been checked and under one lock, so a
            // bad rank leaves the old rating too.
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
    // Changed by the main thread and the worker in turn: the worker leaves finding and judging,
    // the main thread leaves the others. It also orders access to found_ and outcome_, which have
    // no lock.
    std::atomic<Phase> phase_{Phase::idle};
    // The current phase was told by Poll (main thread).
    bool told_ = false;
    // Written by the thread before the phase that hands them over, read after it.
    FoundMatch found_;
    // Written by the worker, or by SendReplay for a battle that was left, in both cases before the
    // phase becomes done.
    std::optional<zarnoth::OnlineMatchOutcome> outcome_;
    // The battle being fought, on the main thread.
    std::unique_ptr<GameBattle> battle_;
    // Guards rank_, rating_ and recent_, which asking_ and thread_ may both write while the main
    // thread reads them.
    mutable std::mutex rankingMutex_;
    std::optional<int> rank_;
    std::optional<std::int64_t> rating_;
    std::vector<zarnoth::RecentOpponent> recent_;
    // The first question of the ranking; declared last, so it starts with the rest made.
    std::thread asking_;
};

// A hex text as bytes; false for anything else.
bool FromHex(const std::string& text, std::string& out) {
    // Two digits make a byte, so an odd length cannot be right. Lower-case digits alone are taken:
    // "4f" gives 4 * 16 + 15 = 79, while "4F" is refused. Empty text gives empty bytes and true.
    // After false, `out` may hold the bytes read so far.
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
    // The import needs a bound session, which is made for this call alone, as in SavedArmy.
    zarnoth::GameSession session;
    engine::Engine engine;
    session.Bind(engine);
    // The import reads from a path, so the bytes go to a temporary file in the data folder first.
    // Its name is fixed, so a leftover from an interrupted download is written over.
    const std::filesystem::path partial = engine::DataFolder::Path() / "online-level.download";
    std::string error;
    if (!engine::WriteFileAtomically(partial, bytes, &error)) throw Refusal{error};
    const zarnoth::LevelRead read = zarnoth::PersistenData::ImportSandboxLevel(partial);
    std::error_code ec;
    // Removed before the result is looked at, so a refused level leaves no file behind. The error
    // code keeps a failed removal from throwing, and the level is added regardless of it.
    std::filesystem::remove(partial, ec);
    if (!read.ok()) throw Refusal{"the shared level is not added: " + read.error};
    return {
        {"level", answer["level"]}, {"name", read.level->levelName}, {"file", read.file.string()}};
}

json ShareLevel(const Client& client, const Identity& me, const std::string& file) {
    // The size is limited at reading, so a larger file is refused before anything is sent. The
    // bytes go out as they are in the file.
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!engine::ReadRegularFile(file, kMaxLevelBytes, bytes, error)) throw Refusal{error};
    json answer = client.Call("upload_level", {}, &me, std::string(bytes.begin(), bytes.end()));
    answer.erase("status");
    return answer;
}

}  // namespace

// The runner starts its first thread in the constructor, so the kept opponents, rating and place
// begin loading as soon as this returns or before.
std::unique_ptr<OnlineService> MakeOnlineMatches(const std::string& service,
                                                 const std::string& caFile,
                                                 const std::filesystem::path& dataDir) {
    return std::make_unique<OnlineMatchRunner>(service, caFile, dataDir);
}

// Reads the file on the calling thread, from the data folder in force there, and does not contact
// the service.
std::vector<zarnoth::RecentOpponent> KeptRecentOpponents(const std::string& service) {
    return ReadKeptRecent(service);
}

// The service of the identity file, for starting without being told an address. The result is
// empty when the file is missing, unreadable or holds something other than an http or https
// address; nothing is logged, and sid and secret are not looked at.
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

// Runs one subcommand and prints its result as JSON on `out`, with messages on `err`. Returns 0
// when done, 1 when the service or a local step failed or a match was not verified, and 2 for an
// address of another kind. The data folder override and log level are process or thread state, so
// both are reset before returning.
int RunOnlineCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Play on the online service: a ranked match with the saved army, or the "
        "player's rating.",
        "zarnoth online"};
    app.require_subcommand(1);
    std::string service, dataDir, caFile, logLevel = "warning";
    // Added to each subcommand, not to the app, so these options are given after the subcommand's
    // name. The parser writes into the captured variables, which must therefore be declared before
    // parsing.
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
    CLI::App* challenge = app.add_subcommand(
        "challenge", "Play an unranked match against a recent opponent or friend's army");
    std::string opponentId;
    challenge->add_option("--opponent", opponentId, "The player's id (as `recent` lists it)")
        ->required()
        ->type_name("ID");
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
    for (CLI::App* sub :
         {match, player, create, join, recent, challenge, levels, share, download, rate})
        common(sub);
    // A status of 0 or more means the parser has settled the call and the command ends with it; a
    // negative one means to go on.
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
        if (match->parsed() || join->parsed() || challenge->parsed()) {
            // Stays the default for `match`, which is a ranked request; the other two replace it
            // with their own call.
            MatchAsk ask;
            if (join->parsed()) ask = {"join_private", {{"code", code}}};
            if (challenge->parsed()) ask = {"challenge", {{"opponent", opponentId}}};
            const json result = PlayMatch(client, logLevel, ask);
            out << result.dump(2) << "\n";
            // The result is printed in any case, for a caller that reads the JSON; the exit status
            // and the message tell that the match did not count.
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
            // `levels` gives a list and the others an object. Erasing by name throws on a list,
            // hence the test; on an object without a status it does nothing.
            if (result.is_object()) result.erase("status");
            out << result.dump(2) << "\n";
        } else if (create->parsed()) {
            const Identity me = UploadArmy(client);
            const json made = client.Call("create_private", {}, &me);
            out << json({{"code", Member<std::string>(made, "code", "create_private")}}).dump(2)
                << "\n";
        } else {
            // `player` and `recent` sign in, so the first use in a data folder registers a player.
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
    // The level before the command is put back, as the caller may go on running in the same
    // process.
    engine::Log::SetLevel(levelBefore);
    return status;
}

namespace {

// Longest name or author shown of a shared level; a longer one is cut.
constexpr std::size_t kMaxShownName = 64;
// More levels than the service lists are not shown.
constexpr std::size_t kMaxListed = 100;

// The service's `levels` answer read as outside input: every entry whole, or a Refusal.
std::vector<zarnoth::SharedLevelEntry> ListedLevels(const json& answer) {
    // Unlike ReadOpponents, one bad entry throws away the whole list. Numbers merely out of range
    // are mended where a sensible value exists: negative counts become 0 and waves are brought
    // into the range of an int.
    if (!answer.contains("levels") || !answer["levels"].is_array())
        throw Refusal{"the online service's answer to levels has no list"};
    std::vector<zarnoth::SharedLevelEntry> levels;
    for (const json& e : answer["levels"]) {
        if (levels.size() == kMaxListed) break;
        zarnoth::SharedLevelEntry entry;
        entry.level = Member<std::int64_t>(e, "level", "levels");
        entry.name = ShownName(Member<std::string>(e, "name", "levels"), kMaxShownName);
        entry.author = ShownName(Member<std::string>(e, "author", "levels"), kMaxShownName);
        entry.waves = static_cast<int>(std::clamp<std::int64_t>(
            Member<std::int64_t>(e, "waves", "levels"), 0, std::numeric_limits<int>::max()));
        entry.downloads = std::max<std::int64_t>(0, Member<std::int64_t>(e, "downloads", "levels"));
        entry.ratings = std::max<std::int64_t>(0, Member<std::int64_t>(e, "ratings", "levels"));
        // The average is read just for a rated level, so the service may leave it out when there
        // are no ratings.
        entry.stars = entry.ratings > 0 ? Member<double>(e, "stars", "levels") : 0;
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well.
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
        // The thread writes answer_ and done_ through `this`, so it has to finish before the
        // object goes.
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
    // Hands each finished answer out once: joining makes the thread no longer joinable, so the
    // next call returns nothing until another request has ended.
    std::optional<zarnoth::SharedLevelsAnswer> Poll() override {
        if (!thread_.joinable() || !done_) return std::nullopt;
        thread_.join();
        return std::move(answer_);
    }
    // False as soon as the request has finished, even if its answer has not been polled. A request
    // begun then joins the old thread, and its own answer takes the place of the earlier one.
    bool busy() const override { return thread_.joinable() && !done_; }

  private:
    using Asked = zarnoth::SharedLevelsAnswer::Asked;

    // Shared frame of the three requests: it signs in, runs `request` and turns exceptions into
    // the answer's error. The request is copied into the thread, so its lambda must hold values
    // and not references to the caller's variables.
    template <class Request>
    bool Begin(Asked asked, Request request) {
        if (busy()) return false;
        if (thread_.joinable()) thread_.join();
        // Reset before the thread starts, or the flag of the last request would make this one look
        // finished.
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
            // A failed answer carries no levels, whatever the request had filled in before it
            // threw.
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
    // True once answer_ is complete. It is the last thing the thread writes, so whoever has read
    // true may use answer_ after joining.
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

    // Returns true when the upload has begun, not when it has succeeded; Uploading tells the end.
    // A problem found here comes back in `error` at once and starts no thread.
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
        // Gives the checked level and the bytes it was read from. Those bytes are what is sent, so
        // the file is not read again and cannot change between check and upload.
        const zarnoth::LevelRead local = zarnoth::PersistenData::ReadSandboxLevelChecked(
            zarnoth::PersistenData::sandboxPath() / level.fileName(), &bytes);
        if (!local.ok()) {
            error = local.error;
            return false;
        }
        // The file is what gets shared, so it must match the level being edited. With unsaved
        // changes the upload is refused instead of sending an older state.
        if (!zarnoth::SameLevel(*local.level, level)) {
            error = "the level file " + local.file.string() +
                    " holds another version of the level; save the level before sharing it";
            return false;
        }
        done_ = false;
        // Cleared while no thread runs, so that an earlier failure is not reported for this
        // upload.
        error_.clear();
        thread_ = std::thread(
            [this, file = std::string(bytes.begin(), bytes.end()), name = level.levelName] {
                engine::DataFolder::Override(dataDir_);
                try {
                    const Client client(service_, caFile_);
                    const Identity me = SignIn(client);
                    const json answer = client.Call("upload_level", {}, &me, file);
                    // Reading the level's id also checks the answer: without one the upload is
                    // reported as failed.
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

    // True while the upload runs. Afterwards it joins the thread and gives the error text, empty
    // after a success or when nothing was uploaded; asking again gives the same text until the
    // next upload.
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

// Starts nothing by itself: no thread runs and no player is registered until Upload is called.
std::shared_ptr<zarnoth::WorkshopService> MakeOnlineWorkshop(const std::string& service,
                                                             const std::string& caFile,
                                                             const std::filesystem::path& dataDir) {
    return std::make_shared<OnlineWorkshop>(service, caFile, dataDir);
}

// As quiet as the workshop until List, Download or Rate is called; whichever comes first signs the
// player in.
std::unique_ptr<zarnoth::SharedLevels> MakeSharedLevels(const std::string& service,
                                                        const std::string& caFile,
                                                        const std::filesystem::path& dataDir) {
    return std::make_unique<SharedLevelsRunner>(service, caFile, dataDir);
}

}  // namespace zarnoth_commands
