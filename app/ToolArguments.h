#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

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

}  // namespace zarnoth_commands
