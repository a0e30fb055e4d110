// zarnoth-server: the online service of ranked matches, verified by replaying each battle.

#include <signal.h>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <thread>

#include <filesystem>
#include "ArmyCheck.h"
#include "Database.h"
#include "HttpFront.h"
#include "Service.h"
#include "Verifier.h"
#include "core/ContentPaths.h"

namespace {

using namespace zarnoth_server;

// "HOST:PORT"; false for anything else.
bool SplitListen(const std::string& text, std::string& host, int& port) {
    // The last colon splits, so "[::1]:8080" gives the host "[::1]" with its brackets and the port
    // 8080.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    host = text.substr(0, colon);
    const std::string digits = text.substr(colon + 1);
    // Five digits at most keep std::stoi within int, and the digit test refuses signs and spaces,
    // which it would accept.
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::stoi(digits);
    // "70000" gets this far and fails here, with host and port already written; they count only
    // when the result is true. Port 0 passes.
    return port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
    // Handled before the option parser, which does not know this command and would insist on --db.
    // PlayReplay starts the program this way, so the word must stay the same in both places.
    if (argc > 1 && std::string(argv[1]) == "verify")
        return RunVerifyCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout,
                                std::cerr);
    CLI::App app{
        "Zarnoth's online service: players, defence armies and ranked matches, each "
        "result verified by replaying the battle.",
        "zarnoth-server"};
    // The options below write straight into these variables and into ServiceOptions, so the values
    // they hold now are the defaults, and capture_default_str shows them in the help.
    std::string dbUrl, listen = "127.0.0.1:8080", certificate, key, logLevel = "info";
    ServiceOptions options;
    app.add_option(
           "--db", dbUrl,
           "The database: sqlite:PATH (made when missing) or postgresql://USER@HOST:PORT/NAME")
        ->required()
        ->type_name("URL");
    app.add_option("--listen", listen, "Address and port to serve on")
        ->type_name("HOST:PORT")
        ->capture_default_str();
    app.add_option("--cert", certificate,
                   "TLS certificate (PEM); with --key the service speaks HTTPS")
        ->check(CLI::ExistingFile);
    app.add_option("--key", key, "TLS private key (PEM)")->check(CLI::ExistingFile);
    app.add_option("--verify-workers", options.verifyWorkers, "Replays verified at once")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    app.add_option("--verify-seconds", options.verifier.wallSeconds,
                   "Wall seconds one replay may take to verify")
        ->check(CLI::Range(1.0, 3600.0))
        ->capture_default_str();
    app.add_option("--requests-per-minute", options.requestsPerMinute,
                   "Requests one player may make in a minute")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--registrations-per-minute", options.registrationsPerMinute,
                   "Players one address may register in a minute")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--log-level", logLevel, "trace, debug, info, warning, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warning", "error", "off"}))
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help through the same exception, and exit prints the text and returns 0
        // for it. Its various error codes become 2, the code this program uses for a wrong command
        // line; failures while starting or serving give 1.
        return app.exit(e) == 0 ? 0 : 2;
    }
    spdlog::set_level(spdlog::level::from_str(logLevel == "warning" ? "warn" : logLevel));
    std::string host;
    int port = 0;
    if (!SplitListen(listen, host, port)) {
        std::cerr << "zarnoth-server: --listen wants HOST:PORT, not '" << listen << "'\n";
        return 2;
    }
    // True when exactly one of the two is given. Both empty means plain HTTP.
    if (certificate.empty() != key.empty()) {
        std::cerr << "zarnoth-server: --cert and --key go together\n";
        return 2;
    }
    std::error_code ec;
    // The resolved path is used because execv in PlayReplay does not search PATH, so a bare
    // program name from argv[0] would not be found there.
    options.verifier.program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        std::cerr << "zarnoth-server: cannot find its own program to verify replays with\n";
        return 1;
    }

    // Stop signals go to one thread that stops the service; every other thread blocks them.
    sigset_t stops;
    // Must come before the database, the service and the HTTP front are made: a new thread
    // inherits the mask of the thread that starts it, and one started earlier could still take the
    // signal with its default action, ending the process at once.
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    std::string error;
    // Lives outside the try block, so it is destroyed after the front and the service that work on
    // it.
    std::unique_ptr<Database> db = OpenDatabase(dbUrl, error);
    if (!db) {
        spdlog::error("{}", error);
        return 1;
    }
    try {
        // Destroyed in reverse order: the front first, then the service, then the catalogue.
        const Catalogue catalogue(zarnoth::ContentDir() / "species.json");
        Service service(*db, catalogue, options);
        HttpFront front(service, certificate, key);
        if (!front.valid()) {
            spdlog::error("{}", front.error());
            return 1;
        }
        // Bound before the stopper thread exists, so a port in use can simply return. The log line
        // below then asks the front for its port.
        if (!front.Bind(host, port)) {
            spdlog::error("cannot listen on {}", listen);
            return 1;
        }
        // sigwait takes the blocked signal as a plain return value, so Stop runs as ordinary code
        // on this thread, free of the limits of a signal handler.
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stops, &signal);
            spdlog::info("stopping (signal {})", signal);
            front.Stop();
        });
        // A PostgreSQL URL may carry a password: only SQLite's path is told.
        spdlog::info("serving {}://{}:{}{} with the {} database{}",
                     certificate.empty() ? "http" : "https", host, front.port(), kEndpointPath,
                     db->kind(), db->kind() == "sqlite" ? " '" + dbUrl.substr(7) + "'" : "");
        // Holds the main thread until the service stops.
        front.Run();
        // The stopper waits for a signal; one to this process ends it if the service stopped
        // by itself.
        pthread_kill(stopper.native_handle(), SIGTERM);
        // The lambda refers to front and stops, so the thread has to be over before they go out of
        // scope.
        stopper.join();
        spdlog::info("stopped");
    } catch (const std::exception& e) {
        spdlog::error("{}", e.what());
        return 1;
    }
    return 0;
}
