/*
 * Answers the game's requests over a database that several servers can share. Handle checks the
 * function's name, then the player's secret and request count, and passes the player on to the
 * method that answers with JSON or a refusal. A match goes from open to submitted on upload, to
 * verifying when a worker claims it, and ends as verified or refused; a ranked one left open ends
 * as abandoned. Uploads and the constructor queue matches in VerificationPool, whose threads call
 * back into Verify, which replays the battle and moves the ratings.
 */
#include "Service.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string_view>

#include "BattleOptions.h"
#include "BattleReplay.h"
#include "Rating.h"
#include "Schema.h"
#include "Secrets.h"
#include "modes/MapScenes.h"
#include "persistence/LevelCheck.h"
#include "persistence/SaveFormat.h"

namespace zarnoth_server {

using nlohmann::json;

namespace {

// Counted in bytes, not letters: a letter outside ASCII takes two or more in UTF-8.
constexpr std::size_t kMaxNameLength = 24;
constexpr const char* kDefaultName = "Player";

// Seconds since 1970, the unit of the created, claimed_at and finished columns.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Invalid UTF-8, such as a name cut in the middle of a letter, is replaced in the output; the
// default handler would throw.
Answer Ok(json body) {
    body["status"] = "ok";
    return {200, body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

// A whole number of at most 19 digits, nothing else.
std::optional<std::int64_t> ParseId(const std::string& text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// A missing parameter reads as an empty text, so callers treat it like one given without a value;
// ParseId refuses both.
std::string Param(const Request& r, const std::string& key) {
    auto it = r.params.find(key);
    return it == r.params.end() ? std::string() : it->second;
}

// Letters, digits, spaces and a few marks; other bytes (controls, markup) are dropped.
std::string CleanName(const std::string& text) {
    std::string name;
    for (unsigned char c : text) {
        // Bytes from 0x80 up belong to UTF-8 letters and are kept as they come. "<b>Al</b>"
        // becomes "bAlb".
        if (c >= 0x80 || std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '.')
            name.push_back(static_cast<char>(c));
        // The limit counts the bytes kept, not those read. Spaces are trimmed after the cut, so a
        // long name can still end up shorter than the limit.
        if (name.size() >= kMaxNameLength) break;
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    // A missing name, or one made up of dropped marks and spaces, becomes the default.
    return name.empty() ? kDefaultName : name;
}

// The battle of a ranked match: the attacker's army against the defender's in one wave, on a
// map and with a seed the service picks.
std::vector<std::string> MatchArguments(const std::string& ally, const std::string& enemy,
                                        std::uint32_t seed, zarnoth::PlacerStateType map) {
    // The list is stored with the match and sent to the player, and SubmitReplay wants the replay
    // to carry the same entries in the same order. The seed is a text here because the entries are
    // compared as strings.
    return {"--map",   zarnoth_commands::MapName(map),
            "--ally",  ally,
            "--enemy", enemy,
            "--seed",  std::to_string(seed)};
}

// The result from the attacker's side, as EloAfter wants it. "timeout" takes the last line and
// counts as a draw.
double Score(const std::string& winner) {
    if (winner == "ally") return 1;
    if (winner == "enemy") return 0;
    return 0.5;
}

}  // namespace

// Refusals carry a "status" as the good answers of Ok do, so a client can tell them apart by the
// body as well as by the HTTP status.
Answer Fail(int httpStatus, const std::string& reason) {
    const json body = {{"status", "fail"}, {"reason", reason}};
    return {httpStatus, body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

// One thread is started even for 0 or fewer workers, else queued matches would wait for ever.
VerificationPool::VerificationPool(Service& service, int workers) : service_(service) {
    for (int i = 0; i < std::max(1, workers); ++i) threads_.emplace_back([this] { Work(); });
}

// Matches still queued are left alone: their state in the database is unchanged, and the
// constructor queues them again at the next start. A battle being replayed is finished first, as
// join waits for its thread.
VerificationPool::~VerificationPool() {
    {
        // Set under the lock, so that a thread between testing the flag and falling asleep cannot
        // miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void VerificationPool::Enqueue(std::int64_t match) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(match);
    }
    // Idle workers and waiting uploads sleep on the same condition, so waking just one could wake
    // an upload and leave the match lying in the queue.
    changed_.notify_all();
}

// True when the match was worked through in time, false on timeout or shutdown. True says nothing
// of the verdict, as Work marks a match finished even when Verify threw.
bool VerificationPool::WaitFor(std::int64_t match, double seconds) {
    std::unique_lock lock(mutex_);
    const bool done = changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                                        [&] { return stopping_ || finished_.contains(match); });
    // The mark is removed whether the wait succeeded or not. A match that finishes after its
    // upload gave up leaves a mark behind until Work empties the map.
    finished_.erase(match);
    return done && !stopping_;
}

void VerificationPool::Work() {
    while (true) {
        std::int64_t match = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            match = queue_.front();
            queue_.pop_front();
        }
        // Verify runs without the lock, so uploads can queue and other workers go on meanwhile. An
        // exception leaving the thread would end the whole process, hence the catch.
        try {
            service_.Verify(match);
        } catch (const std::exception& e) {
            spdlog::error("verifying match {} failed: {}", match, e.what());
        }
        {
            std::lock_guard lock(mutex_);
            // Set after a failure as well, so that the upload need not wait out its whole time.
            finished_[match] = true;
            // Nobody waits for matches found at the start; keep the map small.
            if (finished_.size() > 10000) finished_.clear();
        }
        changed_.notify_all();
    }
}

// The pool's threads start before the tables are migrated, but sleep until the first Enqueue at
// the end of this constructor. Nothing may be queued before Migrate has returned.
Service::Service(Database& db, const Catalogue& catalogue, ServiceOptions options)
    : db_(db),
      catalogue_(catalogue),
      options_(std::move(options)),
      pool_(*this, options_.verifyWorkers) {
    const int found = Migrate(db_);
    if (found != kSchemaVersion)
        spdlog::info("database schema migrated from version {} to {}", found, kSchemaVersion);
    // Uploads without a verdict yet. On a shared database some may be in work on another server;
    // Verify passes over those whose claim is still fresh.
    std::vector<std::int64_t> waiting;
    db_.Transaction([&](Connection& c) {
        for (const Row& row :
             c.Query("SELECT id FROM matches WHERE state IN ('submitted', 'verifying')"))
            waiting.push_back(AsInt(row[0]));
    });
    if (!waiting.empty())
        spdlog::info("{} uploaded replay(s) wait for verification", waiting.size());
    for (std::int64_t id : waiting) pool_.Enqueue(id);
}

Service::~Service() = default;

// Runs a transaction, so a good answer shows that the database can be reached. Errors are caught
// here because the "/health" route calls this without going through Handle.
Answer Service::Health() {
    int version = 0;
    try {
        db_.Transaction([&](Connection& c) { version = SchemaVersion(c); });
    } catch (const DatabaseError& e) {
        spdlog::error("health: {}", e.what());
        return Fail(503, "the database does not answer");
    }
    return Ok({{"database", db_.kind()}, {"schema", version}});
}

// Registering and health need no player; the other functions go through Authenticate first. A
// DatabaseError from any of them becomes 503, while other exceptions go on to the caller.
Answer Service::Handle(const Request& r) {
    try {
        if (r.function == "register") return Register(r);
        if (r.function == "health") return Health();
        // An unknown name is refused before the database is touched. A name listed here without a
        // branch of its own below would end in PlayerInfo, the last line, which serves "player".
        static const char* const kKnown[] = {
            "upload_army", "find_match",     "submit_replay", "match_result", "player",
            "match_id",    "create_private", "join_private",  "recent",       "upload_level",
            "levels",      "download_level", "rate_level",    "challenge"};
        if (std::find(std::begin(kKnown), std::end(kKnown), r.function) == std::end(kKnown))
            return Fail(400, r.function.empty() ? "no function (?fnc=NAME)"
                                                : "no function '" + r.function.substr(0, 40) + "'");
        Player player;
        Answer refused;
        if (!Authenticate(r, player, refused)) return refused;
        if (r.function == "upload_army") return UploadArmy(player, r);
        if (r.function == "find_match") return FindMatch(player);
        if (r.function == "create_private") return CreatePrivate(player);
        if (r.function == "join_private") return JoinPrivate(player, r);
        if (r.function == "recent") return Recent(player);
        if (r.function == "challenge") return Challenge(player, r);
        if (r.function == "upload_level") return UploadLevel(player, r);
        if (r.function == "levels") return ListLevels(r);
        if (r.function == "download_level") return DownloadLevel(r);
        if (r.function == "rate_level") return RateLevel(player, r);
        if (r.function == "submit_replay") return SubmitReplay(player, r);
        if (r.function == "match_result") return MatchResult(player, r);
        // Authenticate has already read all this needs, so there is no further transaction.
        if (r.function == "match_id") return Ok({{"sid", player.id}});
        return PlayerInfo(player);
    } catch (const DatabaseError& e) {
        spdlog::error("{}: {}", r.function, e.what());
        return Fail(503, "the service's database is not available; try again later");
    }
}

namespace {

// This minute's requests of `key` (a player's id, or below 0 an address), this one counted.
std::int64_t CountRequest(Connection& c, std::int64_t key) {
    // Whole minutes since 1970: the seconds 119 and 120 fall in minutes 1 and 2, so the count
    // starts anew at 120 rather than sliding along.
    const std::int64_t minute = Now() / 60;
    // The key's earlier minutes are of no more use; removing them here keeps the table from
    // growing without a separate clean-up.
    c.Execute("DELETE FROM request_counts WHERE player = ? AND minute < ?", {key, minute});
    // One statement, so that two servers counting the same key at once both count.
    c.Execute(
        "INSERT INTO request_counts (player, minute, count) VALUES (?, ?, 1) ON CONFLICT "
        "(player, minute) DO UPDATE SET count = request_counts.count + 1",
        {key, minute});
    // The row was written just above in the same transaction, so there is one to index.
    return AsInt(c.Query("SELECT count FROM request_counts WHERE player = ? AND minute = ?",
                         {key, minute})[0][0]);
}

// The counting key of an address: below 0, where no player's id is.
std::int64_t AddressKey(const std::string& address) {
    // The 64-bit FNV-1a hash. It gives the same value on every server and in every run, which
    // std::hash does not promise, so servers sharing a database count an address together.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char ch : address) h = (h ^ ch) * 1099511628211ull;
    // h >> 2 lies between 0 and 2^62 - 1, so the key lies between -2^62 and -1. It fits the signed
    // column and meets neither 0 nor a player's id.
    return -1 - static_cast<std::int64_t>(h >> 2);
}

}  // namespace

Answer Service::Register(const Request& r) {
    std::int64_t count = 0;
    // A transaction of its own, which is committed even when the registration is then refused, so
    // refused tries are counted too.
    db_.Transaction([&](Connection& c) { count = CountRequest(c, AddressKey(r.peer)); });
    if (count > options_.registrationsPerMinute)
        return Fail(429, "too many players registered from this address; at most " +
                             std::to_string(options_.registrationsPerMinute) + " a minute");
    const std::string name = CleanName(Param(r, "name"));
    // 32 random bytes make 64 hex letters. The table gets only the salt and the hash, so the
    // answer below is the one time the secret can be told.
    const std::string secret = RandomHex(32);
    const std::string salt = RandomHex(16);
    const std::string hash = SecretHash(salt, secret);
    std::int64_t id = 0;
    db_.Transaction([&](Connection& c) {
        // 0 is passed over, so ids start above the address keys and 0 belongs to neither. If
        // another server takes the same id meanwhile, the primary key refuses the insert, and
        // PostgreSQL's Transaction runs this again with a new id.
        do {
            id = static_cast<std::int64_t>(RandomId());
        } while (id == 0 || !c.Query("SELECT 1 FROM players WHERE id = ?", {id}).empty());
        c.Execute(
            "INSERT INTO players (id, name, salt, secret_hash, rating, created) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {id, name, salt, hash, static_cast<std::int64_t>(kStartRating), Now()});
    });
    spdlog::info("registered player {} ('{}')", id, name);
    return Ok({{"sid", id}, {"secret", secret}, {"name", name}, {"rating", kStartRating}});
}

// Returns true with `out` filled, or false with the answer to send in `refused`. The count is
// taken in the transaction that reads the player, and the refusals are chosen after it from what
// it found.
bool Service::Authenticate(const Request& r, Player& out, Answer& refused) {
    const std::optional<std::int64_t> id = ParseId(Param(r, "sid"));
    if (!id) {
        refused = Fail(400, "no player id (&sid=ID)");
        return false;
    }
    if (r.secret.empty()) {
        refused = Fail(401, "no secret (Authorization: Bearer SECRET)");
        return false;
    }
    bool known = false, matches = false;
    std::int64_t count = 0;
    db_.Transaction([&](Connection& c) {
        const auto rows =
            c.Query("SELECT name, salt, secret_hash, rating FROM players WHERE id = ?", {*id});
        if (rows.empty()) return;
        known = true;
        // The sent secret is hashed with the row's own salt, the way Register did it, and the two
        // hashes are compared.
        matches = SameSecret(SecretHash(AsText(rows[0][1]), r.secret), AsText(rows[0][2]));
        if (!matches) return;
        out = {*id, AsText(rows[0][0]), static_cast<int>(AsInt(rows[0][3]))};
        count = CountRequest(c, *id);
    });
    if (!known) {
        refused = Fail(403, "no player of that id");
        return false;
    }
    if (!matches) {
        spdlog::warn("player {}: a request with a wrong secret", *id);
        refused = Fail(403, "wrong secret for that player");
        return false;
    }
    // This request is already in the count: with a limit of 60, the 60th request of a minute
    // passes and the 61st gets 429.
    if (count > options_.requestsPerMinute) {
        refused = Fail(429, "too many requests; at most " +
                                std::to_string(options_.requestsPerMinute) + " a minute");
        return false;
    }
    return true;
}

Answer Service::UploadArmy(const Player& p, const Request& r) {
    if (r.body.size() > options_.maxArmyBytes)
        return Fail(413,
                    "the army is larger than " + std::to_string(options_.maxArmyBytes) + " bytes");
    // With exceptions off, a broken text parses to a discarded value, which is no object and so
    // gets the 400 below. The size is checked first, so an oversized body is never parsed.
    const json body = json::parse(r.body, nullptr, false);
    if (!body.is_object() || !body.contains("army") || !body["army"].is_string() ||
        !body.contains("animals") || !body["animals"].is_string())
        return Fail(400, "the army upload is not {\"army\": TEXT, \"animals\": TEXT}");
    CheckedArmy army;
    // The list of animals serves this check alone and is not stored. What is stored is CheckArmy's
    // rewritten text, not the uploaded one, and later matches use it without checking again.
    if (std::string why = CheckArmy(catalogue_, body["army"].get<std::string>(),
                                    body["animals"].get<std::string>(), army);
        !why.empty())
        return Fail(422, why);
    db_.Transaction([&](Connection& c) {
        c.Execute("UPDATE players SET army = ?, army_weight = ? WHERE id = ?",
                  {army.text, static_cast<std::int64_t>(army.weight), p.id});
    });
    spdlog::info("player {}: defence army of {} units, {} kg", p.id, army.units, army.weight);
    return Ok({{"army", army.text}, {"units", army.units}, {"weight", army.weight}});
}

namespace {

// The match of `attacker` (whose army is `ally`) against the defence army of the player in
// `o` (id, name, rating, army): written before the battle is played, with its map and seed.
json WriteMatch(Connection& c, std::int64_t attacker, const std::string& ally, const Row& o,
                bool ranked, double matchSeconds, std::int64_t& match) {
    std::random_device random;
    // Kept in the match's row, so that SubmitReplay can refuse a battle played with another seed.
    const std::uint32_t seed = random();
    // The index runs from 0 to one less than the number of map scenes, so the values of
    // PlacerStateType must count the scenes from 0.
    const auto map = static_cast<zarnoth::PlacerStateType>(
        random() % static_cast<unsigned>(zarnoth::MapSceneNames().size()));
    const std::vector<std::string> arguments = MatchArguments(ally, AsText(o[3]), seed, map);
    do {
        match = static_cast<std::int64_t>(RandomId());
    } while (match == 0 || !c.Query("SELECT 1 FROM matches WHERE id = ?", {match}).empty());
    // The arguments are stored as a JSON array, which keeps the borders between entries when
    // SubmitReplay parses them back. The braces around `ranked` turn the bool into 0 or 1.
    c.Execute(
        "INSERT INTO matches (id, attacker, defender, ranked, arguments, seed, state, "
        "created) VALUES (?, ?, ?, ?, ?, ?, 'open', ?)",
        {match, attacker, AsInt(o[0]), std::int64_t{ranked}, json(arguments).dump(),
         static_cast<std::int64_t>(seed), Now()});
    // The attacker's rating is read from the table, as FindMatch may have lowered it earlier in
    // this same transaction.
    return {
        {"match", match},
        {"ranked", ranked},
        {"opponent", {{"sid", AsInt(o[0])}, {"name", AsText(o[1])}, {"rating", AsInt(o[2])}}},
        {"arguments", arguments},
        {"seed", seed},
        {"matchSeconds", matchSeconds},
        {"rating", AsInt(c.Query("SELECT rating FROM players WHERE id = ?", {attacker})[0][0])}};
}

// The player's defence army, or none.
std::optional<std::string> ArmyOf(Connection& c, std::int64_t player) {
    // No such player and a player without an army both give nullopt, so the callers have one case
    // to refuse.
    const auto rows = c.Query("SELECT army FROM players WHERE id = ?", {player});
    if (rows.empty() || IsNull(rows[0][0])) return std::nullopt;
    return AsText(rows[0][0]);
}

constexpr const char* kNoArmy = "no defence army uploaded yet (upload_army)";
// Letters and digits that cannot be taken for one another.
constexpr std::string_view kCodeLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// With 32 letters to draw from, six give 32^6 = 1,073,741,824 codes.
constexpr std::size_t kCodeLength = 6;
// A private match's code is good for a week.
constexpr std::int64_t kCodeSeconds = 7 * 24 * 3600;
constexpr int kRecentOpponents = 10;

}  // namespace

// Closing the open matches, picking the opponent and writing the new match share one transaction,
// so two calls at once cannot each leave a ranked match open. `reason` carries a refusal out of
// the work.
Answer Service::FindMatch(const Player& p) {
    std::int64_t match = 0;
    std::string reason;
    json answer;
    db_.Transaction([&](Connection& c) {
        const std::optional<std::string> army = ArmyOf(c, p.id);
        // Checked before the open matches are closed, so a call without an army costs no rating.
        if (!army) {
            reason = kNoArmy;
            return;
        }
        // A ranked match left unplayed counts as lost: a player cannot wait for a better pick.
        for (const Row& open :
             c.Query("SELECT m.id, m.defender, d.rating FROM matches m JOIN players d ON "
                     "d.id = m.defender WHERE m.attacker = ? AND m.state = 'open' AND m.ranked = 1",
                     {p.id})) {
            // Read from the table on each turn: `p` was filled in an earlier transaction, and the
            // turn before may have changed the rating.
            const int before = static_cast<int>(
                AsInt(c.Query("SELECT rating FROM players WHERE id = ?", {p.id})[0][0]));
            // Score 0 is a loss for the attacker: 1000 against 1000 gives 984 and 1016.
            const auto [a, d] = EloAfter(before, static_cast<int>(AsInt(open[2])), 0);
            c.Execute("UPDATE players SET rating = ?, games = games + 1 WHERE id = ?",
                      {static_cast<std::int64_t>(a), p.id});
            c.Execute(
                "UPDATE players SET rating = ?, games = games + 1, wins = wins + 1 WHERE id = ?",
                {static_cast<std::int64_t>(d), AsInt(open[1])});
            // The new state also shuts out a late replay, since SubmitReplay takes one only for an
            // open match. Both ratings are kept before and after, for MatchAnswer to show.
            c.Execute(
                "UPDATE matches SET state = 'abandoned', winner = 'enemy', attacker_before = ?, "
                "attacker_after = ?, defender_before = ?, defender_after = ?, finished = ? "
                "WHERE id = ?",
                {static_cast<std::int64_t>(before), static_cast<std::int64_t>(a), AsInt(open[2]),
                 static_cast<std::int64_t>(d), Now(), AsInt(open[0])});
        }
        const std::int64_t rating =
            AsInt(c.Query("SELECT rating FROM players WHERE id = ?", {p.id})[0][0]);
        // The nearest rating is picked, and the lower id on a tie: for a player at 1000, opponents
        // at 990 and 1010 are equally near. The test for NULL is needed because WriteMatch reads
        // the army without one.
        const auto opponents = c.Query(
            "SELECT id, name, rating, army FROM players WHERE id <> ? AND army IS NOT NULL "
            "ORDER BY ABS(rating - ?), id LIMIT 1",
            {p.id, rating});
        // Returning still commits what was done above, so matches closed by this call stay
        // abandoned although no new one is given.
        if (opponents.empty()) {
            reason = "no opponent has a defence army yet; try again later";
            return;
        }
        answer = WriteMatch(c, p.id, *army, opponents[0], true, options_.matchSeconds, match);
    });
    if (!reason.empty()) return Fail(409, reason);
    spdlog::info("match {}: player {} against {}", match, p.id,
                 answer["opponent"]["sid"].get<std::int64_t>());
    return Ok(answer);
}

Answer Service::CreatePrivate(const Player& p) {
    std::string code, reason;
    db_.Transaction([&](Connection& c) {
        if (!ArmyOf(c, p.id)) {
            reason = kNoArmy;
            return;
        }
        std::random_device random;
        do {
            code.clear();
            // 32 divides the range of the random device evenly, so each letter is equally likely.
            // A code already in the table is drawn again.
            for (std::size_t i = 0; i < kCodeLength; ++i)
                code.push_back(kCodeLetters[random() % kCodeLetters.size()]);
        } while (!c.Query("SELECT 1 FROM private_matches WHERE code = ?", {code}).empty());
        // Old codes are removed only when a new one is made, which is why JoinPrivate tests the
        // age itself.
        c.Execute("DELETE FROM private_matches WHERE created < ?", {Now() - kCodeSeconds});
        c.Execute("INSERT INTO private_matches (code, creator, created) VALUES (?, ?, ?)",
                  {code, p.id, Now()});
    });
    if (!reason.empty()) return Fail(409, reason);
    spdlog::info("player {}: private match {}", p.id, code);
    return Ok({{"code", code}});
}

Answer Service::JoinPrivate(const Player& p, const Request& r) {
    std::string code = Param(r, "code");
    if (code.size() != kCodeLength) return Fail(400, "a private match's code has 6 letters");
    // Codes hold capitals and digits, so one typed in small letters is found as well. The cast is
    // needed because toupper is undefined for a negative char.
    for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::int64_t match = 0;
    std::string reason;
    // The status of a refusal unless a branch below changes it. An unknown code and one that has
    // run out get the same 404.
    int status = 409;
    json answer;
    db_.Transaction([&](Connection& c) {
        // The columns stand in the order WriteMatch reads them: id, name, rating, army.
        const auto rows = c.Query(
            "SELECT p.id, p.name, p.rating, p.army FROM private_matches m JOIN players p ON "
            "p.id = m.creator WHERE m.code = ? AND m.created >= ?",
            {code, Now() - kCodeSeconds});
        if (rows.empty()) {
            reason = "no private match of that code";
            status = 404;
            return;
        }
        if (AsInt(rows[0][0]) == p.id) {
            reason = "that private match is your own";
            return;
        }
        const std::optional<std::string> army = ArmyOf(c, p.id);
        // When both armies are missing, the caller is told of their own, which they can do
        // something about.
        if (!army || IsNull(rows[0][3])) {
            reason = army ? "the friend has no defence army" : kNoArmy;
            return;
        }
        // The caller attacks and the code's creator defends. `false` makes the match unranked, so
        // Verify will leave both ratings alone.
        answer = WriteMatch(c, p.id, *army, rows[0], false, options_.matchSeconds, match);
    });
    if (!reason.empty()) return Fail(status, reason);
    spdlog::info("match {}: player {} against {} (private)", match, p.id,
                 answer["opponent"]["sid"].get<std::int64_t>());
    return Ok(answer);
}

Answer Service::Challenge(const Player& p, const Request& r) {
    const std::optional<std::int64_t> opponent = ParseId(Param(r, "opponent"));
    if (!opponent) return Fail(400, "no opponent's id (&opponent=ID)");
    std::int64_t match = 0;
    std::string reason;
    int status = 409;
    json answer;
    db_.Transaction([&](Connection& c) {
        // Only a player met in a verified match, as the recent list shows them.
        const auto met = c.Query(
            "SELECT 1 FROM matches WHERE state = 'verified' AND ((attacker = ? AND defender = ?) "
            "OR (attacker = ? AND defender = ?)) LIMIT 1",
            {p.id, *opponent, *opponent, p.id});
        const auto rows =
            c.Query("SELECT id, name, rating, army FROM players WHERE id = ?", {*opponent});
        // An unknown id and a player never met get the same answer. The caller's own id ends here
        // too, as no match is written between a player and themselves.
        if (met.empty() || rows.empty()) {
            reason = "that player is none of your recent opponents or friends";
            status = 404;
            return;
        }
        const std::optional<std::string> army = ArmyOf(c, p.id);
        if (!army || IsNull(rows[0][3])) {
            reason = army ? "that player has no defence army" : kNoArmy;
            return;
        }
        // The battle is against the army the opponent has now, which may differ from the one met
        // before. It is unranked, so a chosen opponent cannot move the ratings.
        answer = WriteMatch(c, p.id, *army, rows[0], false, options_.matchSeconds, match);
    });
    if (!reason.empty()) return Fail(status, reason);
    spdlog::info("match {}: player {} against {} (challenge)", match, p.id, *opponent);
    return Ok(answer);
}

Answer Service::Recent(const Player& p) {
    json list = json::array();
    db_.Transaction([&](Connection& c) {
        // CASE picks the other side of each match, whichever side the player was on, so the id is
        // bound three times. The newest come first, so an opponent's first row is their latest
        // match, and it decides "friend".
        const auto rows = c.Query(
            "SELECT o.id, o.name, o.rating, m.ranked, m.finished FROM matches m JOIN players o ON "
            "o.id = CASE WHEN m.attacker = ? THEN m.defender ELSE m.attacker END WHERE "
            "(m.attacker = ? OR m.defender = ?) AND m.state = 'verified' ORDER BY m.finished DESC",
            {p.id, p.id, p.id});
        std::vector<std::int64_t> seen;
        for (const Row& row : rows) {
            // Matches against A, B, A and C list A, B and C. Repeats are skipped here rather than
            // cut by a LIMIT in the SQL, so that kRecentOpponents counts opponents and not
            // matches.
            if (std::find(seen.begin(), seen.end(), AsInt(row[0])) != seen.end()) continue;
            seen.push_back(AsInt(row[0]));
            list.push_back({{"sid", AsInt(row[0])},
                            {"name", AsText(row[1])},
                            {"rating", AsInt(row[2])},
                            {"friend", AsInt(row[3]) == 0}});
            if (static_cast<int>(list.size()) == kRecentOpponents) break;
        }
    });
    return Ok({{"opponents", list}});
}

// Stores the replay, queues it and holds the request's thread until the verdict comes or
// verdictWaitSeconds have passed.
Answer Service::SubmitReplay(const Player& p, const Request& r) {
    const std::optional<std::int64_t> match = ParseId(Param(r, "match"));
    if (!match) return Fail(400, "no match id (&match=ID)");
    if (r.body.size() > options_.maxReplayBytes)
        return Fail(
            413, "the replay is larger than " + std::to_string(options_.maxReplayBytes) + " bytes");
    zarnoth_commands::ReplayFile replay;
    std::string error;
    // Parsed before the transaction, so an unreadable upload leaves the match open for another
    // try.
    if (!zarnoth_commands::ParseReplay(r.body, replay, error))
        return Fail(400, "the replay is unreadable: " + error);
    std::string reason;
    int status = 409;
    db_.Transaction([&](Connection& c) {
        const auto rows =
            c.Query("SELECT attacker, state, arguments, seed FROM matches WHERE id = ?", {*match});
        // The attacker alone uploads; the defender gets the same 404 as for an unknown id.
        if (rows.empty() || AsInt(rows[0][0]) != p.id) {
            reason = "no match of that id is yours";
            status = 404;
            return;
        }
        // The first accepted upload closes the match to others, even if Verify refuses it later.
        if (AsText(rows[0][1]) != "open") {
            reason = "the match has its replay already (" + AsText(rows[0][1]) + ")";
            return;
        }
        // The replay must be of the battle the service chose: the same arguments in the same order
        // and the same seed. The array test comes first because get would throw on another type.
        const json arguments = json::parse(AsText(rows[0][2]), nullptr, false);
        if (!arguments.is_array() ||
            replay.arguments != arguments.get<std::vector<std::string>>() ||
            replay.seed != static_cast<std::uint32_t>(AsInt(rows[0][3]))) {
            reason = "the replay is not of this match's battle (its armies, map or seed differ)";
            status = 422;
            return;
        }
        // Winner and hash are kept as claims only; Verify sets them against its own run of the
        // battle.
        c.Execute(
            "UPDATE matches SET state = 'submitted', replay = ?, claimed_winner = ?, "
            "claimed_hash = ? WHERE id = ?",
            {zarnoth_commands::ReplayJson(replay), replay.winner, replay.stateHash, *match});
    });
    if (!reason.empty()) return Fail(status, reason);
    spdlog::info("match {}: replay uploaded ({} bytes, {} frames), claims {}", *match,
                 r.body.size(), replay.input.frames.size(), replay.winner);
    // Queued after the commit: a worker coming earlier would find the match still open and pass it
    // by.
    pool_.Enqueue(*match);
    // The result is not needed, as MatchAnswer reads the state from the database. If the time ran
    // out, the answer says "pending" and the client can ask again through MatchResult.
    pool_.WaitFor(*match, options_.verdictWaitSeconds);
    return MatchAnswer(*match, p.id);
}

// Claims the match in one transaction, replays the battle and writes the verdict in a second. Does
// nothing when the match is not waiting or another worker's claim is still fresh.
void Service::Verify(std::int64_t match) {
    std::string replay, claimedWinner, claimedHash;
    bool claimed = false;
    db_.Transaction([&](Connection& c) {
        const std::int64_t now = Now();
        // Testing and claiming are one statement, so of two servers only one sees a changed row.
        // With staleClaimSeconds at 600, a claim more than ten minutes old can be taken over, so a
        // server that stopped halfway does not block the match.
        if (c.Execute("UPDATE matches SET state = 'verifying', claimed_at = ? WHERE id = ? AND "
                      "(state = 'submitted' OR (state = 'verifying' AND claimed_at < ?))",
                      {now, match, now - options_.staleClaimSeconds}) == 0)
            return;
        const auto rows = c.Query(
            "SELECT replay, claimed_winner, claimed_hash FROM matches WHERE id = ?", {match});
        claimed = true;
        replay = AsText(rows[0][0]);
        claimedWinner = AsText(rows[0][1]);
        claimedHash = AsText(rows[0][2]);
    });
    if (!claimed) return;
    const auto start = std::chrono::steady_clock::now();
    // Runs between the two transactions, so a long battle holds neither a pooled connection nor
    // locks.
    const Replayed played = PlayReplay(options_.verifier, replay);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A filled `reason` means the match is refused. The end state is compared before the winner,
    // so a differing state is refused even when both name the same winner.
    std::string reason, winner;
    if (!played.ok) {
        reason = played.error;
    } else if (played.stateHash != claimedHash) {
        reason = "the replay does not end as uploaded (uploaded state " + claimedHash +
                 ", replayed " + played.stateHash + ")";
    } else if (played.winner == claimedWinner &&
               (played.winner == "ally" || played.winner == "enemy")) {
        winner = played.winner;
    } else if (claimedWinner == "timeout" && played.winner == "unfinished" &&
               played.gameSeconds >= options_.matchSeconds - 0.5) {
        // The replay knows only that the battle was unfinished, so the time played must bear out
        // the claim, with half a second of tolerance. With matchSeconds at 300, 299.6 is a timeout
        // and 299.4 is refused.
        winner = "timeout";
    } else {
        reason = "the replay does not end as uploaded (uploaded " + claimedWinner + ", replayed " +
                 played.winner + ")";
    }
    db_.Transaction([&](Connection& c) {
        // The ratings are read now and not when the match was made, since other matches may have
        // moved them in between.
        const auto rows = c.Query(
            "SELECT m.attacker, m.defender, m.ranked, a.rating, d.rating, m.state FROM matches m "
            "JOIN players a ON a.id = m.attacker JOIN players d ON d.id = m.defender WHERE m.id = "
            "?",
            {match});
        // If the claim went stale and another worker gave the verdict first, the state has moved
        // on, and the ratings must not be changed a second time.
        if (rows.empty() || AsText(rows[0][5]) != "verifying") return;
        const Row& m = rows[0];
        if (!reason.empty()) {
            // A refused match changes no rating and keeps its replay in the row, while a verified
            // one drops it below.
            c.Execute("UPDATE matches SET state = 'refused', reason = ?, finished = ? WHERE id = ?",
                      {reason, Now(), match});
            return;
        }
        const int a = static_cast<int>(AsInt(m[3])), d = static_cast<int>(AsInt(m[4]));
        // For an unranked match before and after are equal, so MatchAnswer shows no change.
        auto [a2, d2] = AsInt(m[2]) ? EloAfter(a, d, Score(winner)) : std::pair{a, d};
        // A friends' match moves nothing but its own row.
        if (AsInt(m[2])) {
            // The comparison adds 1 or 0 to the wins. After a timeout both players have one more
            // game and neither one more win.
            c.Execute(
                "UPDATE players SET rating = ?, games = games + 1, wins = wins + ? WHERE id = ?",
                {static_cast<std::int64_t>(a2), std::int64_t{winner == "ally"}, AsInt(m[0])});
            c.Execute(
                "UPDATE players SET rating = ?, games = games + 1, wins = wins + ? WHERE id = ?",
                {static_cast<std::int64_t>(d2), std::int64_t{winner == "enemy"}, AsInt(m[1])});
        }
        c.Execute(
            "UPDATE matches SET state = 'verified', winner = ?, state_hash = ?, "
            "attacker_before = ?, attacker_after = ?, defender_before = ?, defender_after = ?, "
            "finished = ?, replay = NULL WHERE id = ?",
            {winner, played.stateHash, static_cast<std::int64_t>(a), static_cast<std::int64_t>(a2),
             static_cast<std::int64_t>(d), static_cast<std::int64_t>(d2), Now(), match});
    });
    if (reason.empty())
        spdlog::info("match {}: verified in {:.2f} s, winner {}", match, seconds, winner);
    else
        spdlog::warn("match {}: refused after {:.2f} s: {}", match, seconds, reason);
}

namespace {

// Two letters a byte, so that a level's bytes fit a TEXT column and DownloadLevel's JSON.
// PostgresConnection binds texts as zero-terminated strings, which would cut raw bytes at the
// first zero. The bytes are taken unsigned, as a negative char would index outside kDigits.
std::string ToHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

constexpr int kMaxListed = 50;

}  // namespace

Answer Service::UploadLevel(const Player& p, const Request& r) {
    if (r.body.size() > options_.maxLevelBytes)
        return Fail(
            413, "the level is larger than " + std::to_string(options_.maxLevelBytes) + " bytes");
    zarnoth::SandboxLevelData level;
    // Bytes that cannot be decoded are a fault of the upload, so the exception becomes 422 here
    // instead of leaving Handle.
    try {
        const auto* data = reinterpret_cast<const std::uint8_t*>(r.body.data());
        level = zarnoth::SaveFormat::DecodeLevel({data, r.body.size()});
    } catch (const std::exception& e) {
        return Fail(422, std::string("not a level file: ") + e.what());
    }
    // A file that decodes can still break the rules for levels; an empty text from LevelProblem
    // means it is accepted.
    if (const std::string problem = zarnoth::LevelProblem(level); !problem.empty())
        return Fail(422, "the level is refused: " + problem);
    std::int64_t id = 0;
    db_.Transaction([&](Connection& c) {
        do {
            id = static_cast<std::int64_t>(RandomId());
        } while (id == 0 || !c.Query("SELECT 1 FROM shared_levels WHERE id = ?", {id}).empty());
        // The order of sharing, one after another even within a second.
        const std::int64_t number =
            1 + AsInt(c.Query("SELECT COALESCE(MAX(number), 0) FROM shared_levels")[0][0]);
        // Two servers can arrive at the same number. The UNIQUE column then refuses the second,
        // and PostgreSQL's Transaction runs the work again with the next one. The file is stored
        // as it was uploaded, not encoded anew from `level`.
        c.Execute(
            "INSERT INTO shared_levels (id, author, name, waves, file, number, created) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {id, p.id, level.levelName, static_cast<std::int64_t>(level.ondate.size()),
             ToHex(r.body), number, Now()});
    });
    spdlog::info("player {}: shared level {} ('{}')", p.id, id, level.levelName);
    return Ok({{"level", id}, {"name", level.levelName}});
}

Answer Service::ListLevels(const Request& r) {
    const std::string order = Param(r, "order").empty() ? "newest" : Param(r, "order");
    if (order != "newest" && order != "played")
        return Fail(400, "levels are listed by \"newest\" or \"played\"");
    json list = json::array();
    db_.Transaction([&](Connection& c) {
        // ORDER BY cannot take a bound value, so the text is one of these two constants and never
        // the request's own. Levels with equal downloads are listed newest first.
        const std::string by =
            order == "newest" ? "l.number DESC" : "l.downloads DESC, l.number DESC";
        for (const Row& row :
             c.Query("SELECT l.id, l.name, p.name, l.waves, l.downloads, "
                     "(SELECT COUNT(*) FROM level_ratings WHERE level = l.id), "
                     "(SELECT COALESCE(SUM(stars), 0) FROM level_ratings WHERE level = l.id) "
                     "FROM shared_levels l JOIN players p ON p.id = l.author ORDER BY " +
                     by + " LIMIT " + std::to_string(kMaxListed))) {
            // Ratings of 4 and 5 give 9 / 2 = 4.5, where whole-number division would give 4; a
            // level without ratings gets 0.0 instead of a division by zero. PostgreSQL's sum is
            // numeric and arrives as text, which AsInt parses.
            const std::int64_t ratings = AsInt(row[5]);
            list.push_back({{"level", AsInt(row[0])},
                            {"name", AsText(row[1])},
                            {"author", AsText(row[2])},
                            {"waves", AsInt(row[3])},
                            {"downloads", AsInt(row[4])},
                            {"ratings", ratings},
                            {"stars", ratings ? static_cast<double>(AsInt(row[6])) /
                                                    static_cast<double>(ratings)
                                              : 0.0}});
        }
    });
    return Ok({{"levels", list}});
}

Answer Service::DownloadLevel(const Request& r) {
    const std::optional<std::int64_t> level = ParseId(Param(r, "level"));
    if (!level) return Fail(400, "no level id (&level=ID)");
    json answer;
    db_.Transaction([&](Connection& c) {
        const auto rows = c.Query("SELECT name, file FROM shared_levels WHERE id = ?", {*level});
        if (rows.empty()) return;
        // Adding in the statement itself keeps downloads at the same moment from overwriting each
        // other's count.
        c.Execute("UPDATE shared_levels SET downloads = downloads + 1 WHERE id = ?", {*level});
        answer = {{"level", *level}, {"name", AsText(rows[0][0])}, {"file", AsText(rows[0][1])}};
    });
    // A json made without a value is null, and it stays so when no level was found.
    if (answer.is_null()) return Fail(404, "no shared level of that id");
    return Ok(answer);
}

Answer Service::RateLevel(const Player& p, const Request& r) {
    const std::optional<std::int64_t> level = ParseId(Param(r, "level"));
    const std::optional<std::int64_t> stars = ParseId(Param(r, "stars"));
    if (!level) return Fail(400, "no level id (&level=ID)");
    // ParseId has already refused signs and fractions, so this leaves the whole numbers 1 to 5.
    if (!stars || *stars < 1 || *stars > 5) return Fail(400, "stars are 1 to 5 (&stars=N)");
    bool found = false;
    db_.Transaction([&](Connection& c) {
        // Looked up first, since an insert for an unknown level could break the foreign key and
        // come out as a 503 instead of a 404.
        if (c.Query("SELECT 1 FROM shared_levels WHERE id = ?", {*level}).empty()) return;
        found = true;
        // A level has one row per player, so rating it again replaces the stars: 3 and then 5
        // count as a single rating of 5.
        c.Execute(
            "INSERT INTO level_ratings (level, player, stars) VALUES (?, ?, ?) ON "
            "CONFLICT (level, player) DO UPDATE SET stars = excluded.stars",
            {*level, p.id, *stars});
    });
    if (!found) return Fail(404, "no shared level of that id");
    return Ok({{"level", *level}, {"stars", *stars}});
}

// Gives the state at once without waiting, for a client whose upload came back pending.
Answer Service::MatchResult(const Player& p, const Request& r) {
    const std::optional<std::int64_t> match = ParseId(Param(r, "match"));
    if (!match) return Fail(400, "no match id (&match=ID)");
    return MatchAnswer(*match, p.id);
}

Answer Service::MatchAnswer(std::int64_t match, std::int64_t player) {
    json answer;
    bool found = false;
    db_.Transaction([&](Connection& c) {
        const auto rows = c.Query(
            "SELECT m.attacker, m.defender, m.state, m.winner, m.state_hash, m.reason, "
            "m.attacker_before, m.attacker_after, m.defender_before, m.defender_after, d.name, "
            "d.rating, m.ranked, m.claimed_winner, m.claimed_hash FROM matches m JOIN players d "
            "ON d.id = m.defender WHERE m.id = ?",
            {match});
        // Attacker and defender may both ask; others get the same 404 as for an unknown id.
        if (rows.empty() || (AsInt(rows[0][0]) != player && AsInt(rows[0][1]) != player)) return;
        found = true;
        const Row& m = rows[0];
        const std::string state = AsText(m[2]);
        const bool attacker = AsInt(m[0]) == player;
        answer = {{"match", match},
                  {"state", state},
                  {"verified", state == "verified"},
                  {"ranked", AsInt(m[12]) != 0},
                  {"opponent",
                   {{"sid", AsInt(m[1])}, {"name", AsText(m[10])}, {"rating", AsInt(m[11])}}}};
        // The winner is "ally" for the attacker whoever asks, while the ratings are the asker's
        // own. In an abandoned match of 1000 against 1000, the attacker reads 1000 and 984, the
        // defender 1000 and 1016.
        if (state == "verified" || state == "abandoned") {
            answer["winner"] = AsText(m[3]);
            answer["ratingBefore"] = AsInt(attacker ? m[6] : m[8]);
            answer["ratingAfter"] = AsInt(attacker ? m[7] : m[9]);
        }
        if (state == "verified") answer["stateHash"] = AsText(m[4]);
        if (state == "refused") answer["reason"] = AsText(m[5]);
        // There is no verdict yet, so winner and hash are the attacker's claims. "verified" is
        // false, and no ratings are given.
        if (state == "submitted" || state == "verifying") {
            answer["pending"] = true;
            answer["winner"] = AsText(m[13]);
            answer["stateHash"] = AsText(m[14]);
        }
    });
    if (!found) return Fail(404, "no match of that id is yours");
    return Ok(answer);
}

Answer Service::PlayerInfo(const Player& p) {
    json answer;
    db_.Transaction([&](Connection& c) {
        // Authenticate has just found this player and no statement here deletes one, so there is a
        // row to index. An army not yet uploaded is NULL, which AsText turns into an empty text.
        const Row me =
            c.Query("SELECT name, rating, games, wins, army FROM players WHERE id = ?", {p.id})[0];
        const std::int64_t rating = AsInt(me[1]);
        const std::int64_t games = AsInt(me[2]);
        answer = {{"sid", p.id},    {"name", AsText(me[0])}, {"rating", rating},
                  {"games", games}, {"wins", AsInt(me[3])},  {"army", AsText(me[4])}};
        // Only players who have played are ranked.
        if (games > 0) {
            // Only higher ratings are counted, so equal players share a rank: 1100, 1050, 1050 and
            // 1000 stand at 1, 2, 2 and 4.
            answer["rank"] = 1 + AsInt(c.Query("SELECT COUNT(*) FROM players WHERE games > 0 AND "
                                               "rating > ?",
                                               {rating})[0][0]);
            // The number of players who have a rank, so that a client can show "2 of 4".
            answer["ranked"] = AsInt(c.Query("SELECT COUNT(*) FROM players WHERE games > 0")[0][0]);
        }
    });
    return Ok(answer);
}

}  // namespace zarnoth_server
