/*
 * Turns the two save files into digests, writes and reads the journal text that names the pair
 * before and after a save, and judges how the files on the disk relate to those two pairs. OnDisk
 * gives a state that Encode can store; Decode later brings both stored states back, and Judge
 * compares them with a fresh one.
 */
#include "persistence/SavePair.h"

#include <sstream>
#include <vector>

#include "core/Md5.h"
#include "engine/platform/DataFolder.h"

namespace zarnoth::SavePair {

namespace {

constexpr const char* kHeader = "zarnoth save pair 1";
// Larger than any save file.
constexpr std::size_t kMaxSaveSize = std::size_t{8} << 20;

// A read that fails for any reason gives nullopt, which DigestOf turns into the "-" of a missing
// file.
std::optional<std::string> BytesOf(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!engine::ReadRegularFile(path, kMaxSaveSize, bytes, error)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

bool IsDigest(const std::string& text) {
    if (text == "-") return true;
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

bool ReadLine(std::istringstream& in, const char* label, SavePairState& state) {
    std::string word;
    // The >> operator skips line breaks as well as blanks, so only the order of the words counts.
    // A false result can leave state partly filled.
    return static_cast<bool>(in >> word >> state.settings >> state.progress) && word == label &&
           IsDigest(state.settings) && IsDigest(state.progress);
}

}  // namespace

std::string DigestOf(const std::optional<std::string>& bytes) {
    return bytes ? Getmd5(*bytes) : "-";
}

SavePairState OnDisk(const std::filesystem::path& settingsFile,
                     const std::filesystem::path& progressFile) {
    return {DigestOf(BytesOf(settingsFile)), DigestOf(BytesOf(progressFile))};
}

std::string Encode(const SavePairState& before, const SavePairState& after) {
    return std::string(kHeader) + "\nbefore " + before.settings + " " + before.progress +
           "\nafter " + after.settings + " " + after.progress + "\n";
}

bool Decode(const std::string& text, SavePairState& before, SavePairState& after) {
    std::istringstream in(text);
    std::string header;
    if (!std::getline(in, header) || header != kHeader) return false;
    return ReadLine(in, "before", before) && ReadLine(in, "after", after);
}

Verdict Judge(const SavePairState& now, const SavePairState& before, const SavePairState& after) {
    if (now == before || now == after) return Verdict::Whole;
    // Whole pairs would pass these tests too, hence the earlier return. With before A B and after
    // C D, a disk holding C B is Mixed, while C X is Unknown.
    const bool settingsKnown = now.settings == before.settings || now.settings == after.settings;
    const bool progressKnown = now.progress == before.progress || now.progress == after.progress;
    if (settingsKnown && progressKnown) return Verdict::Mixed;
    return Verdict::Unknown;
}

}  // namespace zarnoth::SavePair
