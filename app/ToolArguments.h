#pragma once

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"

namespace zarnoth_commands {

// Parses a tool's arguments (those after its command word): -1 when the tool should run,
// else its exit status, the message written: 0 after --help, 2 for a bad command line.
inline int ParseToolArguments(CLI::App& app, const std::vector<std::string>& args,
                              std::ostream& out, std::ostream& err) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err) == 0 ? 0 : 2;
    }
    return -1;
}

// The check of a number option: a finite number from `min` to `max`. NaN and the
// infinities are refused (CLI::Range lets NaN through, as no comparison with it is true).
inline CLI::Validator FiniteRange(double min, double max) {
    std::ostringstream range;
    range << min << " to " << max;
    return CLI::Validator(
        [min, max, text = range.str()](std::string& value) -> std::string {
            const char* start = value.c_str();
            char* end = nullptr;
            const double number = std::strtod(start, &end);
            if (value.empty() || end == start || *end != '\0' || !std::isfinite(number) ||
                number < min || number > max)
                return "'" + value + "' is not a number from " + text;
            return {};
        },
        "NUMBER in " + range.str());
}

// The check of a folder option: an empty name is refused (it would stand for the working
// directory).
inline std::string NamedFolder(const std::string& value) {
    return value.empty() ? "the folder's name is empty" : std::string();
}

// Takes the lock of the data folder a tool writes in (in `mode`), `given` or else the
// default one, for as long as `lock` lives: -1 when the tool may go on (also when the folder cannot
// be written at all: its writes then fail and say so), else the exit status after the message: 2
// when another game holds the folder or a given folder cannot be used, 1 when the default one
// cannot.
inline int LockDataFolder(
    engine::DataFolderLock& lock, const std::string& given, const std::string& tool,
    std::ostream& err,
    engine::DataFolderLock::Mode mode = engine::DataFolderLock::Mode::Exclusive) {
    const std::filesystem::path folder =
        given.empty() ? engine::DataFolder::Location() : std::filesystem::path(given);
    std::string message =
        "there is no data folder: neither XDG_DATA_HOME nor HOME names one "
        "(give --data-dir)";
    if (folder.empty()) {
        err << tool << ": " << message << "\n";
        return 1;
    }
    switch (lock.Acquire(folder, message, mode)) {
        case engine::DataFolderLock::Outcome::Held:
        case engine::DataFolderLock::Outcome::ReadOnly:
            return -1;
        case engine::DataFolderLock::Outcome::InUse:
            err << tool << ": " << message << "\n";
            return 2;
        case engine::DataFolderLock::Outcome::Unusable:
            break;
    }
    err << tool << ": " << message << "\n";
    return given.empty() ? 1 : 2;
}

}  // namespace zarnoth_commands
