#pragma once

// Verifying a match: the uploaded replay played again headless, in a child process of its
// own (this program's `verify` command) whose memory, processor time and wall time are
// bounded, so a replay made to be slow or large costs the server one bounded child.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace zarnoth_server {

struct VerifierLimits {
    // This program, started as `PROGRAM verify FILE`.
    std::string program;
    double wallSeconds = 120;
    std::uint64_t memoryBytes = 2ull << 30;
};

// What the replay played to: the result as `zarnoth simulate` prints it, or why it could
// not be played.
struct Replayed {
    bool ok = false;
    std::string winner;
    std::string stateHash;
    double gameSeconds = 0;
    std::string error;
};

// Plays the replay (its JSON text, already read and checked) in a bounded child process.
Replayed PlayReplay(const VerifierLimits& limits, const std::string& replayJson);

// The child's side: `verify FILE` plays the replay headless and prints its result as JSON
// (exit 0), or one line on what went wrong (exit 1).
int RunVerifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zarnoth_server
