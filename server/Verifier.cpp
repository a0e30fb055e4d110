/*
 * Holds both sides of a verification. PlayReplay writes the replay to a scratch folder, forks,
 * limits the child and executes the configured program with the verify command, then polls it
 * against a wall clock and turns its exit status and output files into a Replayed.
 * RunVerifyCommand is the work done in that child: it reads the file, plays the battle and prints
 * the result. The two sides share no memory, only the command line, the exit code and the JSON
 * keys winner, stateHash and gameSeconds, so a change to one of these concerns both.
 */
#include "Verifier.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>

#include "BattleOptions.h"
#include "BattleReplay.h"
#include "BattleRunner.h"
#include "Secrets.h"
#include "engine/input/InputRecording.h"

namespace zarnoth_server {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// A file that cannot be opened reads as an empty string. For errors.txt that leaves the detail out
// of the message; for result.json it fails the parse and so the verification.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A scratch folder of one verification, removed with it.
class Scratch {
  public:
    // The process id and the random part keep verifications that run at once, in this server or
    // another, out of each other's folders.
    Scratch()
        : path_(std::filesystem::temp_directory_path() /
                ("zarnoth-verify-" + std::to_string(::getpid()) + "-" + RandomHex(8))) {
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace

Replayed PlayReplay(const VerifierLimits& limits, const std::string& replayJson) {
    Replayed replayed;
    Scratch scratch;
    const std::string replayPath = (scratch.path() / "match.replay").string();
    const std::string outPath = (scratch.path() / "result.json").string();
    const std::string errPath = (scratch.path() / "errors.txt").string();
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // child opens the file.
    std::ofstream(replayPath, std::ios::binary) << replayJson;

    // Built before the fork, as the child may not allocate memory. The pointers in cargv lead into
    // these strings, so argv must stay unchanged until execv.
    std::vector<std::string> argv = {limits.program, "verify", replayPath};
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    const std::uint64_t memory = limits.memoryBytes;
    // Cut to whole seconds, then one more: 120 gives 121 and 1.5 gives 2. For a child busy on one
    // thread the wall deadline thus comes first.
    const auto cpuSeconds = static_cast<rlim_t>(limits.wallSeconds) + 1;

    const pid_t child = ::fork();
    if (child < 0) {
        replayed.error = std::string("cannot start the verifier: ") + std::strerror(errno);
        return replayed;
    }
    if (child == 0) {
        // Only calls that are safe between fork and exec. The server's threads block the
        // stop signals for its signal thread; the child takes them again.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Soft and hard limit are equal, so an unprivileged child cannot raise them again.
        const rlimit as{memory, memory};
        const rlimit cpu{cpuSeconds, cpuSeconds};
        // AddressSanitizer's shadow memory reserves terabytes of address space: a build of it
        // runs the verifier bounded in processor time alone.
        if (!kAddressSanitizer) ::setrlimit(RLIMIT_AS, &as);
        ::setrlimit(RLIMIT_CPU, &cpu);
        // Nothing of the server (its sockets, its database) stays open in the child.
        ::close_range(3, ~0u, 0);
        // Opened after close_range, which would have closed them again.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Both _exit codes are non-zero, so the parent reports a replay that could not be played.
        // _exit also leaves the server's copied stdio buffers and exit handlers alone.
        if (out < 0 || err < 0) ::_exit(3);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(cargv[0], cargv.data());
        ::_exit(4);
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(limits.wallSeconds);
    int status = 0;
    bool timedOut = false;
    while (true) {
        // With WNOHANG the call returns 0 while the child runs, which leads on to the deadline
        // check and the 5 ms sleep.
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0 && errno != EINTR) {
            replayed.error = "lost the verifier";
            return replayed;
        }
        // The blocking wait after the kill reaps the child, so no zombie is left and the child is
        // gone before Scratch removes its folder.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked before the status, which after our own SIGKILL would read as a stop by signal.
    if (timedOut) {
        replayed.error = "the replay took longer than " +
                         std::to_string(static_cast<int>(limits.wallSeconds)) + " s to play";
        return replayed;
    }
    if (WIFSIGNALED(status)) {
        replayed.error = "the replay was stopped (signal " + std::to_string(WTERMSIG(status)) +
                         ", over its memory or time)";
        return replayed;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string said = ReadWhole(errPath);
        if (said.size() > 500) said.resize(500);
        while (!said.empty() && said.back() == '\n') said.pop_back();
        replayed.error = "the replay could not be played" + (said.empty() ? "" : ": " + said);
        return replayed;
    }
    // With exceptions off, bad JSON gives a discarded value, which is not an object and fails the
    // check below.
    const auto result = nlohmann::json::parse(ReadWhole(outPath), nullptr, false);
    if (!result.is_object() || !result.contains("winner") || !result["winner"].is_string() ||
        !result.contains("stateHash") || !result["stateHash"].is_string() ||
        !result.contains("gameSeconds") || !result["gameSeconds"].is_number()) {
        replayed.error = "the verifier gave no result";
        return replayed;
    }
    replayed.ok = true;
    replayed.winner = result["winner"].get<std::string>();
    replayed.stateHash = result["stateHash"].get<std::string>();
    replayed.gameSeconds = result["gameSeconds"].get<double>();
    return replayed;
}

int RunVerifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: zarnoth-server verify REPLAY\n";
        return 2;
    }
    zarnoth_commands::ReplayFile replay;
    std::string error;
    if (!zarnoth_commands::ReadReplay(args[0], replay, error)) {
        err << error << "\n";
        return 1;
    }
    zarnoth_commands::BattleOptions options;
    std::ostringstream said;
    // Only -1 lets the run go on; any other return is refused, with the parser's output as the
    // reason.
    if (zarnoth_commands::ParseBattleOptions("battle", replay.arguments, options, said, said) !=
        -1) {
        err << "the replay holds arguments the game does not take: " << said.str();
        return 1;
    }
    // Set after the parse, so the replay's own fields win over its arguments.
    options.seed = replay.seed;
    options.logLevel = "off";
    options.playerControl = !replay.autopilot;
    options.start = replay.start;
    // The recording ends the run, not a time limit.
    options.maxGameSeconds = 1e12;
    // Takes the recording out of replay, and must outlive RunBattle because options keeps only its
    // address.
    engine::InputReplay input(std::move(replay.input));
    options.replay = &input;
    zarnoth_commands::BattleResult result;
    if (!zarnoth_commands::RunBattle(options, false, result, error)) {
        err << error << "\n";
        return 1;
    }
    // PlayReplay parses the whole of standard output as one JSON value, so other text there would
    // void the result.
    out << zarnoth_commands::ResultJson(result) << "\n";
    return 0;
}

}  // namespace zarnoth_server
