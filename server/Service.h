#pragma once

// The online service's functions, one endpoint: "?fnc=NAME&key=value..." with, for the
// uploads, a JSON body; every answer is JSON with "status" ("ok" or "fail") and, when it
// failed, "reason". The service keeps nothing between requests but what the database
// holds: several servers can share one database. Only the replays' verification runs on
// threads of its own (VerificationPool), fed from the database.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ArmyCheck.h"
#include "Database.h"
#include "Verifier.h"

namespace zarnoth_server {

struct ServiceOptions {
    VerifierLimits verifier;
    // Replays played at once by this server.
    int verifyWorkers = 2;
    // How long a replay's upload waits for its verdict before answering "pending".
    double verdictWaitSeconds = 150;
    // A verification claimed this long ago by a server that is gone is taken over.
    int staleClaimSeconds = 300;
    // Requests one player may make in a minute.
    int requestsPerMinute = 600;
    // Players one address may register in a minute.
    int registrationsPerMinute = 30;
    std::size_t maxReplayBytes = 4u << 20;
    std::size_t maxArmyBytes = 64u << 10;
    std::size_t maxLevelBytes = 256u << 10;
    // Game seconds a battle may last; a replay that reaches them unended is a draw.
    double matchSeconds = 600;
};

// One request as the service reads it.
struct Request {
    std::string function;
    std::map<std::string, std::string> params;
    std::string body;
    // The player's secret, from the "Authorization: Bearer" header.
    std::string secret;
    // The address the request came from.
    std::string peer;
};

struct Answer {
    int httpStatus = 200;
    // JSON text.
    std::string body;
};

class Service;

// Threads that play uploaded replays, one match at a time each; the match to play next is
// found in the database, so a match left unverified by a stopped server is played by the
// next one that starts.
class VerificationPool {
  public:
    VerificationPool(Service& service, int workers);
    ~VerificationPool();
    VerificationPool(const VerificationPool&) = delete;
    VerificationPool& operator=(const VerificationPool&) = delete;

    void Enqueue(std::int64_t match);
    // True when the match was finished here within `seconds`.
    bool WaitFor(std::int64_t match, double seconds);

  private:
    void Work();

    Service& service_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::int64_t> queue_;
    std::map<std::int64_t, bool> finished_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

class Service {
  public:
    // Throws DatabaseError when the schema cannot be brought up to date.
    Service(Database& db, const Catalogue& catalogue, ServiceOptions options);
    ~Service();

    Answer Handle(const Request& request);
    // The health answer: the database answers and its schema.
    Answer Health();

    // Plays the match's replay and writes its verdict (VerificationPool's threads).
    void Verify(std::int64_t match);

  private:
    struct Player {
        std::int64_t id = 0;
        std::string name;
        int rating = 0;
    };

    Answer Register(const Request& r);
    Answer UploadArmy(const Player& p, const Request& r);
    Answer FindMatch(const Player& p);
    // A short code a friend joins with: an unranked match against this player's army.
    Answer CreatePrivate(const Player& p);
    Answer JoinPrivate(const Player& p, const Request& r);
    // The last opponents of verified matches, friends marked.
    Answer Recent(const Player& p);
    // An unranked match against the defence army of a player of one's recent matches.
    Answer Challenge(const Player& p, const Request& r);
    // Shared levels: a level file checked as an import is, the list (newest or most
    // played), one level's file, and a player's stars for it.
    Answer UploadLevel(const Player& p, const Request& r);
    Answer ListLevels(const Request& r);
    Answer DownloadLevel(const Request& r);
    Answer RateLevel(const Player& p, const Request& r);
    Answer SubmitReplay(const Player& p, const Request& r);
    Answer MatchResult(const Player& p, const Request& r);
    Answer PlayerInfo(const Player& p);
    // The player of "sid" with that secret, counted against the rate limit; else the
    // refusal in `refused`.
    bool Authenticate(const Request& r, Player& out, Answer& refused);
    Answer MatchAnswer(std::int64_t match, std::int64_t player);

    Database& db_;
    const Catalogue& catalogue_;
    ServiceOptions options_;
    VerificationPool pool_;
};

// {"status":"fail","reason":...} with the HTTP status.
Answer Fail(int httpStatus, const std::string& reason);

}  // namespace zarnoth_server
