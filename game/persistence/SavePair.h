#pragma once

// The settings and progress files are one state of the player, written one after the other.
// Beside them a small journal names the pair on the disk before a save and the pair it
// writes, by their digests, so a start after a crash between the two writes can tell a pair
// that belongs together from a new settings file beside an old progress file (or the other
// way round). The save files themselves are left exactly as the game writes them.

#include <filesystem>
#include <optional>
#include <string>

namespace zarnoth {

// The digests of the two files, "-" for a missing one.
struct SavePairState {
    std::string settings;
    std::string progress;
    bool operator==(const SavePairState&) const = default;
};

namespace SavePair {

inline constexpr const char* kJournalName = "save_pair.txt";

// The digest of a file's bytes, "-" when there is no such file.
std::string DigestOf(const std::optional<std::string>& bytes);
// The pair in the save folder now.
SavePairState OnDisk(const std::filesystem::path& settingsFile,
                     const std::filesystem::path& progressFile);

std::string Encode(const SavePairState& before, const SavePairState& after);
// False for a journal that is not one (it is then ignored).
bool Decode(const std::string& text, SavePairState& before, SavePairState& after);

enum class Verdict {
    NoJournal,  // nothing to compare with
    Whole,      // the pair before or after the last save
    Mixed,      // one file of each: a save stopped between its two files
    Unknown,    // files the game did not write as a pair (changed by hand, another build)
};
Verdict Judge(const SavePairState& now, const SavePairState& before, const SavePairState& after);

}  // namespace SavePair
}  // namespace zarnoth
