// online_load: simulated players on the online service for a while. Each registers, uploads
// a small defence army and then plays ranked matches one after another as the game does:
// find_match, the battle played headless here, its replay uploaded, the verdict awaited.
// The battles of all players share --battle-jobs threads of this machine (a player waits
// for one, as a real player's machine would be playing it). Prints matches per second, the
// p50/p99 latency of the answers of find_match and of submit_replay (which carries the
// replay's verification), and whether every uploaded replay got its verdict.
//
//   online_load --online http://127.0.0.1:8080 [--online URL2 ...] --players 200 --seconds 60

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BattleOptions.h"
#include "BattleReplay.h"
#include "BattleRunner.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecording.h"
#include "engine/net/HttpClient.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Player i fields entry i modulo the array's length, so with six entries player 7 gets "wolf". The
// string is used twice: parsed here into units, and sent as text in the army upload.
const char* const kArmies[] = {"fox*2", "wolf", "deer*2", "chicken*3", "fox,wolf", "deer,chicken"};

// One answer of the service with the time it took. Until Call fills it in, it counts as a failure.
struct Reply {
    bool ok = false;
    long status = 0;
    json body;
    double ms = 0;
};

// Every request to the service goes through here. The body pointer picks the method: null leaves
// the request as it is, non-null makes it a POST. An empty secret sends no Authorization header,
// which registration relies on because the player has no secret yet.
Reply Call(const std::string& service, const std::string& query, const std::string& secret,
           const std::string* body = nullptr) {
    engine::HttpRequest r;
    r.url = service + "/ZRN/fnc_100.php" + query;
    if (!secret.empty()) r.headers.emplace_back("Authorization", "Bearer " + secret);
    if (body) {
        r.post = true;
        r.body = *body;
    }
    // The limit is long because a submit_replay answer comes only after the server's verification
    // work, which can queue up under load.
    r.totalSeconds = 600;
    const auto start = Clock::now();
    const engine::HttpAnswer a = engine::HttpFetch(r);
    Reply reply;
    reply.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    reply.ok = a.ok && a.status == 200;
    reply.status = a.status;
    // With exceptions turned off, a body that isn't JSON becomes a discarded value, for which
    // is_object() is false. The ok flag depends on the transport and status 200 alone.
    reply.body = json::parse(a.body, nullptr, false);
    return reply;
}

// At most `count` battles at once.
class Slots {
  public:
    explicit Slots(int count) : free_(count) {}
    // The predicate is checked under the lock before and after each wait, so a slot given back
    // earlier is not missed and a spurious wake-up takes nothing. Each Take needs one matching
    // Give.
    void Take() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return free_ > 0; });
        --free_;
    }
    void Give() {
        {
            std::lock_guard lock(mutex_);
            ++free_;
        }
        // Notifying after the lock is released lets the woken thread take the mutex at once. One
        // slot came free, so waking one waiter is enough.
        freed_.notify_one();
    }

  private:
    std::mutex mutex_;
    std::condition_variable freed_;
    int free_;
};

// Shared by all player threads, which write it under the mutex. main reads it without locking,
// after joining them.
struct Totals {
    std::mutex mutex;
    std::vector<double> findMs, submitMs;
    int verified = 0, refused = 0, pending = 0, failed = 0, submitted = 0;
    // The first reasons of failures and refusals.
    std::vector<std::string> reasons;
    // The caller must already hold the mutex, since this takes no lock itself. Only the first five
    // are kept: the status followed by the body's "reason", or the whole body if it has none.
    void Note(const Reply& r) {
        if (reasons.size() < 5)
            reasons.push_back(std::to_string(r.status) + " " +
                              (r.body.is_object() && r.body.contains("reason")
                                   ? r.body["reason"].get<std::string>()
                                   : r.body.dump()));
    }
};

// Takes a copy so that sorting leaves the caller's samples in order. The index is rounded down,
// without interpolation: for 10 samples and p 0.99, 0.99 * 9 = 8.91 picks index 8, the second
// largest. No samples give 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Simulated players playing ranked matches on the online service.", "online_load"};
    std::vector<std::string> services;
    int players = 200, battleJobs = 4;
    double seconds = 60;
    app.add_option("--online", services, "A server's address (several share the players)")
        ->required();
    app.add_option("--players", players, "Simulated players")->check(CLI::Range(2, 10000));
    app.add_option("--seconds", seconds, "How long they play")->check(CLI::Range(1.0, 3600.0));
    app.add_option("--battle-jobs", battleJobs, "Battles played at once on this machine")
        ->check(CLI::Range(1, 256));
    CLI11_PARSE(app, argc, argv);
    engine::Log::SetConsole(false);

    Totals totals;
    Slots slots(battleJobs);
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < players; ++i) {
        // The loop counter is captured by value because it changes while threads start. The rest
        // is captured by reference, which holds because main joins every thread before those
        // locals go away.
        threads.emplace_back([&, i] {
            // Players are dealt round-robin: with two servers, player 5 uses the second. The
            // option is required, so the divisor is not zero.
            const std::string& service = services[static_cast<std::size_t>(i) % services.size()];
            const Reply reg = Call(service, "?fnc=register&name=load" + std::to_string(i), "");
            if (!reg.ok) {
                std::lock_guard lock(totals.mutex);
                ++totals.failed;
                totals.Note(reg);
                return;
            }
            const std::string sid = std::to_string(reg.body["sid"].get<std::uint64_t>());
            const std::string secret = reg.body["secret"].get<std::string>();
            const std::string army = kArmies[i % std::size(kArmies)];
            std::vector<zarnoth::Animal> units;
            std::string error;
            zarnoth_commands::ParseArmy(army, units, error);
            std::string owned;
            // Entries have the form body.head.1, joined by slashes: two units with body 3 and head
            // 4 give "3.4.1/3.4.1".
            for (const zarnoth::Animal& a : units)
                owned += (owned.empty() ? "" : "/") + std::to_string(a.bodyID) + "." +
                         std::to_string(a.headID) + ".1";
            const std::string upload = json({{"army", army}, {"animals", owned}}).dump();
            Call(service, "?fnc=upload_army&sid=" + sid, secret, &upload);
            // The time is checked only between matches, so one that has begun is played and
            // uploaded even past the end.
            while (Clock::now() < end) {
                const Reply found = Call(service, "?fnc=find_match&sid=" + sid, secret);
                // An unsuccessful search is retried after a pause that keeps the player from
                // flooding the server. It enters neither the latencies nor the failure count.
                if (!found.ok) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    continue;
                }
                {
                    std::lock_guard lock(totals.mutex);
                    totals.findMs.push_back(found.ms);
                }
                zarnoth_commands::ReplayFile replay;
                replay.arguments = found.body["arguments"].get<std::vector<std::string>>();
                replay.seed = found.body["seed"].get<std::uint32_t>();
                replay.autopilot = true;
                zarnoth_commands::BattleOptions options;
                std::ostringstream said;
                // Both output streams go to a local buffer, so the players' parser messages don't
                // mix into the report.
                zarnoth_commands::ParseBattleOptions("battle", replay.arguments, options, said,
                                                     said);
                engine::InputRecorder recorder;
                options.recorder = &recorder;
                zarnoth_commands::BattleResult result;
                // The slot covers only the battle itself, so players waiting on the network don't
                // keep others from playing.
                slots.Take();
                const bool played = zarnoth_commands::RunBattle(options, false, result, error);
                slots.Give();
                if (!played) continue;
                replay.input = recorder.recording();
                replay.winner = result.winner;
                replay.stateHash = result.stateHash;
                const std::string body = zarnoth_commands::ReplayJson(replay);
                const Reply verdict =
                    Call(service,
                         "?fnc=submit_replay&sid=" + sid +
                             "&match=" + std::to_string(found.body["match"].get<std::int64_t>()),
                         secret, &body);
                // Held to the end of the iteration, which also covers the call to Note below.
                std::lock_guard lock(totals.mutex);
                ++totals.submitted;
                totals.submitMs.push_back(verdict.ms);
                // An answer without a state leaves this empty, which counts as failed and has its
                // reason noted.
                const std::string state = verdict.body.is_object() && verdict.body.contains("state")
                                              ? verdict.body["state"].get<std::string>()
                                              : "";
                if (state == "verified")
                    ++totals.verified;
                else if (state == "refused")
                    ++totals.refused;
                else if (state == "submitted" || state == "verifying")
                    ++totals.pending;
                else
                    ++totals.failed;
                if (state != "verified" && state != "submitted" && state != "verifying")
                    totals.Note(verdict);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    // Includes the matches finishing after the deadline, so the rate is not inflated: 120 verified
    // in 62 s give 1.94 per second, not 2.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("players %d, servers %zu, %.1f s (the last matches end after the time)\n", players,
                services.size(), wall);
    std::printf("matches uploaded %d: verified %d, refused %d, verdict pending %d, failed %d\n",
                totals.submitted, totals.verified, totals.refused, totals.pending, totals.failed);
    for (const std::string& reason : totals.reasons) std::printf("  %s\n", reason.c_str());
    std::printf("verified matches per second %.2f\n", totals.verified / wall);
    std::printf("find_match   p50 %.1f ms  p99 %.1f ms  (%zu)\n", Percentile(totals.findMs, 0.5),
                Percentile(totals.findMs, 0.99), totals.findMs.size());
    std::printf("submit_replay (with its verification) p50 %.1f ms  p99 %.1f ms\n",
                Percentile(totals.submitMs, 0.5), Percentile(totals.submitMs, 0.99));
    // Pending verdicts don't fail the run, but one refusal, failed upload or failed registration
    // does.
    return totals.failed == 0 && totals.refused == 0 ? 0 : 1;
}
