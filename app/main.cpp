// zarnoth: the game in a window, or headless for tests, benchmarks and tools.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BalanceCommand.h"
#include "BattleCommand.h"
#include "CampaignCommand.h"
#include "ContentCheck.h"
#include "GameBattle.h"
#include "GameDemos.h"
#include "InspectCommand.h"
#include "LevelsCommand.h"
#include "OnlineCommand.h"
#include "ToolArguments.h"
#include "catalogue/SpeciesData.h"
#include "context/CTools.h"
#include "context/GameBoot.h"
#include "core/ContentPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/ExecutablePath.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiLayout.h"
#include "modes/ProgressMenu.h"
#include "persistence/FolderWorkshop.h"
#include "session/GameSession.h"

namespace {

// A signal handler may write only a few kinds of object; volatile sig_atomic_t is one of them. The
// frame loop in RunGame reads it before each frame.
volatile std::sig_atomic_t stopSignal = 0;
// Just sets the flag, so the frame under way finishes and RunGame leaves through its normal
// return, with its destructors run.
void OnSignal(int) {
    stopSignal = 1;
}

// The command line as main parsed it. An empty string means the option was not given, and RunGame
// then takes its default.
struct Options {
    bool headless = false;
    int frames = 0;  // 0: until quit
    std::string dataDir;
    uint32_t seed = 0;
    // Tells `--seed 0` from no seed at all, since 0 is a valid seed.
    bool seedGiven = false;
    std::string logLevel = "info";
    std::string script;
    std::string screenshot;
    std::string demo;
    std::string language;
    std::string workshopDir;
    std::string online;
};

// Plays the game or a demo until it is told to stop. Returns 0 after a normal end (a signal
// included), 1 when the log, the content or the display fails, 2 when the runtime or a demo cannot
// be set up; a refused data folder gives LockDataFolder's status.
int RunGame(const Options& o) {
    using namespace engine;
    LogLevel level = LogLevel::Info;
    // The result can be dropped: main accepts only listed level names, and the default is one of
    // them.
    Log::ParseLevel(o.logLevel, level);
    Log::SetLevel(level);
    // Must come before the first DataFolder::Path() below, or the log would go to the default
    // folder.
    if (!o.dataDir.empty()) DataFolder::Override(o.dataDir);
    // One game per data folder, held to the end of the run.
    DataFolderLock folderLock;
    // Taken before the log is opened, so a second game turned away here does not touch the log of
    // the one that holds the folder. LockDataFolder answers -1 to go on, hence the test for 0 and
    // up.
    if (const int status =
            zarnoth_commands::LockDataFolder(folderLock, o.dataDir, "zarnoth", std::cerr);
        status >= 0)
        return status;
    try {
        Log::OpenFile((DataFolder::Path() / "zarnoth.log").string());
    } catch (const std::exception& e) {
        std::cerr << "zarnoth: " << e.what() << "\n";
        return 1;
    }
    if (std::string error; !zarnoth_commands::CheckGameContent(error)) {
        std::cerr << "zarnoth: " << error << "\n";
        return 1;
    }
    // The seed is set before a scene is registered or the game booted. Without --seed each run
    // draws a new one.
    Random::InitState(o.seedGiven ? o.seed : static_cast<uint32_t>(std::random_device{}()));

    // The session and the online service's client outlive the engine's objects.
    zarnoth::GameSession session;
    // Stays null when there is no service; the frame loop tests for that before it asks
    // fighting().
    std::unique_ptr<zarnoth_commands::OnlineService> online;
    std::unique_ptr<zarnoth::SharedLevels> sharedLevels;
    Engine engine;
    session.Bind(engine);
    if (!o.workshopDir.empty()) zarnoth::FolderWorkshop::SetFolder(o.workshopDir);
    // The online menu and the ranking are on for a service given now or played on before.
    const std::string service = o.online.empty() ? zarnoth_commands::RememberedService() : o.online;
    if (!service.empty()) {
        online = zarnoth_commands::MakeOnlineMatches(service, "", DataFolder::Path());
        // The session gets plain pointers here and below; the unique_ptrs above keep the
        // ownership.
        session.online.matches = online.get();
        sharedLevels = zarnoth_commands::MakeSharedLevels(service, "", DataFolder::Path());
        session.online.levels = sharedLevels.get();
        session.online.workshop =
            zarnoth_commands::MakeOnlineWorkshop(service, "", DataFolder::Path());
        // The same object serves as matches and as ranking, as OnlineService derives from both
        // interfaces.
        zarnoth::ProgressMenu::SetRanking(online.get());
        Log::Info("Online play on " + service);
    }
    Runtime runtime;
    std::string error;
    RuntimeOptions ro;
    ro.headless = o.headless;
    ro.script = o.script;
    ro.screenshotPath = o.screenshot;
    // This is 0 without --frames, as the last frame's number is then not known beforehand.
    ro.screenshotFrame = o.frames;
    if (!InstallRuntime(engine, ro, runtime, error)) {
        // A missing display is a matter of the machine and gives 1, with a hint on how to run
        // without one; other failures of the setup give 2.
        if (runtime.displayFailed) {
            std::cerr << "zarnoth: " << error
                      << "; run with --headless, or under xvfb-run for a virtual display\n";
            return 1;
        }
        std::cerr << "zarnoth: " << error << "\n";
        return 2;
    }
    // "render" and "ui" are built here, "pause" is the booted game itself with its panel opened
    // later in the frame loop, and the remaining names go to RegisterGameDemo.
    if (o.demo == "render") {
        engine.RegisterScene("demo", [] { render::BuildRenderDemoScene(); });
        engine.LoadSceneAsync("demo");
    } else if (o.demo == "ui") {
        // Every control type of the UI on one screen; its handlers only log.
        for (const char* name :
             {"PausePanel.goToMenu", "PausePanel.resume", "PausePanel.levelName",
              "PausePanel.controller", "PausePanel.language", "PausePanel.volume"})
            UiHandlers::Register(name, [name](const UiEventArgs& e) {
                // `name` is captured by value and points at a string literal, so it stays valid
                // after the loop that registers the handlers.
                Log::Info(std::string(name) + " " + e.text);
            });
        SpriteRegistry::Register(std::make_shared<Sprite>(
            Sprite{"ui/button", Texture::White(), {0, 0, 1, 1}, {64, 32}}));
        engine.RegisterScene("demo", [] {
            // A layout that cannot be loaded is logged and the demo keeps running.
            if (auto r = UiLayout::LoadFile(zarnoth::ContentDir() / "ui" / "sample.json"); !r)
                Log::Error(r.error);
        });
        engine.LoadSceneAsync("demo");
    } else if (o.demo.empty() || o.demo == "pause") {
        // Set before BootGame, so the choice is in place when the game starts. The other demos do
        // not read --language.
        if (!o.language.empty()) {
            zarnoth::LanguageType start{};
            zarnoth::ParseLanguageName(o.language, start);
            session.context.startLanguage = start;
        }
        zarnoth::BootGame();
    } else if (!RegisterGameDemo(o.demo)) {
        // The check of --demo accepts whatever follows "map:", so a name can still be turned down
        // here.
        std::cerr << "zarnoth: no demo '" << o.demo << "'\n";
        return 2;
    }
    // Installed after the setup: until here Ctrl-C ends the process at once, from here on it ends
    // the loop.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Headless: a deterministic clock of 1/60 s a frame, as fast as the machine goes.
    // In a window: the wall clock (the renderer paces frames to the target rate), except
    // under a script, whose frames then mean the same game time on any machine.
    const bool fixedClock = o.headless || !o.script.empty();
    FrameClock clock;
    const auto start = std::chrono::steady_clock::now();
    // Seconds since `start`, on the steady clock so that a change of the system's time cannot make
    // a frame jump.
    auto now = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    clock.Advance(now());
    long long ran = 0;
    // The battle of an online match: frames of a sixtieth of a second (as the float the clock
    // reads, so its replay plays it alike), no faster than the wall clock in a window.
    constexpr double kMatchFrame = zarnoth_commands::kBattleFrameSeconds;
    // The wall time at which the next match frame is due, in the seconds of now().
    double matchWall = now();
    while (!stopSignal && !engine.quitRequested() && (o.frames == 0 || ran < o.frames)) {
        // Read on every pass, also during a match where `wall` goes unused, so the clock keeps
        // following the wall time through the battle.
        const double wall = clock.Advance(now());
        if (online && online->fighting()) {
            // Each match frame is due a sixtieth after the one before. With matchWall at 10.000 it
            // becomes 10.0167; if now() is 10.005, a window sleeps about 0.0117 s. Headless does
            // not wait.
            matchWall += kMatchFrame;
            if (!o.headless && matchWall > now())
                std::this_thread::sleep_for(std::chrono::duration<double>(matchWall - now()));
            // Keeps the backlog to one frame, so a stall is not followed by a rush of frames. With
            // matchWall at 10.0167 and now() at 10.050, it moves up to 10.0333. The battle runs
            // slower on a slow machine, but its steps stay the same length.
            matchWall = std::max(matchWall, now() - kMatchFrame);
            engine.Frame(kMatchFrame);
        } else {
            // Follows the wall clock outside a match; otherwise the first battle frame would find
            // itself far behind.
            matchWall = now();
            engine.Frame(fixedClock ? 1.0 / 60.0 : wall);
        }
        ++ran;
        // The pause panel over the running game, once the menu scene has settled.
        if (o.demo == "pause" && ran == 60) zarnoth::CTools::setPauseLCLState(true);
    }
    Log::Info("Ran " + std::to_string(ran) + " frames (" + std::to_string(Time::time()) +
              " s of game time) in scene '" + engine.activeSceneName() + "'");
    return 0;
}

// `zarnoth sound ARGS`: the sound tool beside this binary (tools/sound/) takes the process's
// place with the same ARGS, so its output and exit status are the command's. Returns only
// when it cannot be started.
int StartSoundTool(int argc, char** argv) {
    const std::filesystem::path dir = engine::ExecutableDir();
    if (dir.empty()) {
        std::cerr << "zarnoth sound: the folder of this program is unknown, so is the sound "
                     "tool's (zarnoth-sound beside it)\n";
        return 1;
    }
    // Kept in a named variable because toolArgv holds a pointer into it up to the execv call.
    const std::string tool = (dir / "zarnoth-sound").string();
    // execv wants char* entries but does not change the strings, so the cast is harmless to them.
    std::vector<char*> toolArgv{const_cast<char*>(tool.c_str())};
    // Skips the program's name and the word "sound": `zarnoth sound --list` passes on the tool's
    // path and "--list".
    for (int i = 2; i < argc; ++i) toolArgv.push_back(argv[i]);
    // execv finds the end of the arguments by this null entry.
    toolArgv.push_back(nullptr);
    ::execv(tool.c_str(), toolArgv.data());
    // Reached only when execv failed, as on success it does not return.
    std::cerr << "zarnoth sound: cannot start " << tool << ": " << std::strerror(errno) << "\n";
    return 1;
}

// The tools with command lines of their own; -1 for the game's own command line. What a
// tool did not foresee ends it with a message and status 1, never an abort.
int RunTool(int argc, char** argv) {
    // Empty when the program is started without arguments; like a game option such as --headless
    // it then matches no tool.
    const std::string tool = argc > 1 ? argv[1] : "";
    try {
        if (tool == "sound") return StartSoundTool(argc, argv);
        if (tool == "inspect") {
            const std::string usage =
                "usage: zarnoth inspect FILE\n"
                "Prints a settings, progress or level file as JSON (exit 0), or one line on what\n"
                "made it unreadable (exit 1).\n";
            // Help that was asked for goes to standard output with status 0; a wrong number of
            // arguments gets the same text on standard error with status 2.
            if (argc == 3 && (std::string(argv[2]) == "--help" || std::string(argv[2]) == "-h")) {
                std::cout << usage;
                return 0;
            }
            if (argc != 3) {
                std::cerr << usage;
                return 2;
            }
            return RunInspect(argv[2]);
        }
        // The max keeps the range valid without a tool word: with argc 1 both ends are argv + 2
        // and args is empty. With argc 4 it holds argv[2] and argv[3].
        const std::vector<std::string> args(argv + 2, argv + std::max(argc, 2));
        // Lets a tool show its help even where the game's content is missing or broken.
        const bool help = std::find_if(args.begin(), args.end(), [](const std::string& a) {
                              return a == "--help" || a == "-h";
                          }) != args.end();
        // Tools that need the content are checked before they start. The game's own command line
        // passes by, as RunGame makes the same check.
        const bool usesContent = tool == "campaign" || tool == "balance" || tool == "levels" ||
                                 tool == "simulate" || tool == "battle";
        if (std::string error; usesContent && !help && !zarnoth_commands::CheckGameContent(error)) {
            std::cerr << "zarnoth " << tool << ": " << error << "\n";
            return 1;
        }
        if (tool == "campaign")
            return zarnoth_commands::RunCampaignCommand(args, std::cout, std::cerr);
        if (tool == "balance")
            return zarnoth_commands::RunBalanceCommand(args, std::cout, std::cerr);
        if (tool == "online") return zarnoth_commands::RunOnlineCommand(args, std::cout, std::cerr);
        if (tool == "levels") return zarnoth_commands::RunLevelsCommand(args, std::cout, std::cerr);
        // Both words share one command, which learns from `tool` which of them was given.
        if (tool == "simulate" || tool == "battle")
            return zarnoth_commands::RunBattleCommand(tool, args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "zarnoth " << tool << ": " << e.what() << "\n";
        return 1;
    }
    // A misspelt tool word also ends up here; main's parser then refuses it as an unexpected
    // argument, with status 2.
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) a write fails with EFBIG and is reported as a failed
    // save, as on a full disk, instead of the signal ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is already ignored at this point, so the tools are covered too, the sound tool
    // included: ignored signals stay ignored across execv.
    if (const int status = RunTool(argc, argv); status >= 0) return status;

    CLI::App app{"Zarnoth: fuse animals, build an army, send it into battle.", "zarnoth"};
    app.footer(
        "Tools:\n"
        "  zarnoth simulate --map NAME --ally ARMY --enemy WAVE ...   one battle, headless, as "
        "JSON\n"
        "  zarnoth battle --map NAME --ally ARMY --enemy WAVE ...     the same battle in a window\n"
        "  zarnoth simulate --level FILE --ally ARMY                  a custom level's waves, map "
        "and music\n"
        "  zarnoth levels list | import FILE                          the custom levels as JSON; "
        "add a shared one\n"
        "  zarnoth battle ... --record FILE, simulate --replay FILE   record a battle, play it "
        "back\n"
        "  zarnoth online match --online URL                          a ranked match on an online "
        "service, as JSON\n"
        "  zarnoth online player --online URL                         the player's rating there\n"
        "  zarnoth inspect FILE                                       a save or level file as "
        "JSON\n"
        "  zarnoth campaign --balance [--seeds N]                     every campaign day against a "
        "reference army\n"
        "  zarnoth balance [--jobs N] [--out DIR]                     the balance report: species, "
        "fusions, mirrors, campaign\n"
        "  zarnoth sound --list | NAME --out FILE.wav | --all DIR     the sound recipes\n"
        "Each tool takes --help.");
    // The options below are bound to these fields by reference, and parsing writes into them.
    Options o;
    app.add_flag("--headless", o.headless, "Run without window or sound (virtual 1280x720 screen)");
    // Starts at 1 because 0 stands for "until quit" in Options; the upper end still fits a 32-bit
    // int.
    app.add_option("--frames", o.frames, "Run N frames, then quit cleanly")
        ->check(CLI::Range(1, 2000000000))
        ->type_name("N");
    // RunGame takes an empty name for "not given", so NamedFolder refuses `--data-dir ""` instead
    // of letting it fall back to the default folder.
    app.add_option("--data-dir", o.dataDir,
                   "Folder for saves, levels, preferences and the log "
                   "(default: $XDG_DATA_HOME/zarnoth, else ~/.local/share/zarnoth); one game "
                   "at a time in a folder")
        ->check(zarnoth_commands::NamedFolder)
        ->type_name("DIR");
    app.add_option("--workshop-dir", o.workshopDir,
                   "Folder that shared levels are copied to without an online service, e.g. a "
                   "synced one (default: workshop/ in the data folder)")
        ->check(zarnoth_commands::NamedFolder)
        ->type_name("DIR");
    // A function rather than a plain binding, as two fields have to be set together.
    app.add_option_function<uint32_t>(
           "--seed",
           [&](const uint32_t& v) {
               o.seed = v;
               o.seedGiven = true;
           },
           "Seed of the random generator")
        ->type_name("N");
    app.add_option("--script", o.script,
                   "Play timed commands from FILE (keys, pointer, UI clicks, screenshots, quit)")
        ->type_name("FILE");
    app.add_option("--screenshot", o.screenshot,
                   "Write the last frame to a PNG (with --frames N: frame N)")
        ->type_name("PNG");
    app.add_option("--demo", o.demo,
                   "Show a scene for looking at content instead of the game: render, ui, species, "
                   "fused, ragdoll, pause, sketch, pencil, family:NAME (a species of the attack "
                   "family NAME striking: bite, peck, charge, kick, claw, swing, breath or sting), "
                   "map:N (battle map N, 0-15; 16 the garage)")
        ->check([](const std::string& v) {
            static const std::vector<std::string> names = {"render",  "ui",    "species", "fused",
                                                           "ragdoll", "pause", "sketch",  "pencil"};
            for (const auto& n : names)
                if (v == n) return std::string();
            // substr(7) drops the "family:" in front, so "family:bite" is looked up as "bite".
            const bool family =
                v.starts_with("family:") && zarnoth::ParseAttackFamily(v.substr(7)).has_value();
            // For CLI11 an empty string means the value is accepted; other text is the error
            // message.
            return v.starts_with("map:") || family
                       ? std::string()
                       : "unknown demo '" + v +
                             "' (render, ui, species, "
                             "fused, ragdoll, pause, sketch, pencil, family:NAME, map:N)";
        })
        ->type_name("NAME");
    app.add_option("--language", o.language,
                   "Start in this language (default: the one last chosen in the settings, else "
                   "LANG's, else English)")
        ->check(CLI::IsMember({"english", "italian", "spanish", "chinese", "japanese", "russian"}))
        ->type_name("NAME");
    app.add_option("--online", o.online,
                   "The online service to play ranked matches on (remembered in the data folder)")
        ->check([](const std::string& v) {
            // An empty address is refused as well, so an empty `online` in RunGame means the
            // option was not given and the remembered service is used.
            return v.starts_with("https://") || v.starts_with("http://")
                       ? std::string()
                       : "--online wants an http:// or https:// address, not '" + v + "'";
        })
        ->type_name("URL");
    app.add_option("--log-level", o.logLevel, "Log level (default: info)")
        ->check(CLI::IsMember({"trace", "debug", "info", "warning", "error", "off"}))
        ->type_name("LEVEL");
    try {
        // The two help exceptions derive from ParseError and must be caught before it, or --help
        // would end with status 2. app.exit prints the text or the error; for an error its own
        // code is dropped in favour of 2, the status the tools give for a bad command line.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    return RunGame(o);
}
