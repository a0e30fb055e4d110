/*
 * Checks a custom level value by value and returns the first problem as text. LevelProblem goes
 * through the name, file name, map, music and number of waves, then hands each wave to
 * WaveProblem, which checks the formation and unit count before the units. Enum values are
 * compared as integers, because a stored number need not match an enumerator.
 */
#include "persistence/LevelCheck.h"

#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

bool IsSpecies(std::int32_t id) {
    return id >= 0 && id < animalNameCount;
}

std::string Range(int first, int last) {
    return "(" + std::to_string(first) + " to " + std::to_string(last) + ")";
}

// Control characters become \x and two hex digits, so a name cannot break the one-line message: a
// newline, 0x0a, shows as \x0a. Other bytes, quotes and backslashes included, pass unchanged.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// "." or ".." as the whole name or as one of its backslash-separated parts.
bool HasDotPart(const std::string& name) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find('\\', start);
        // For the last part end is npos, and the count is still large enough to take the rest of
        // the name. The name a\..\b gives "a", then "..", and is reported; a..b is a single part
        // and is not.
        const std::string part = name.substr(start, end - start);
        if (part == "." || part == "..") return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

std::string WaveProblem(const Ondata& wave, std::size_t index) {
    const std::string where = "wave " + std::to_string(index + 1);
    const int formation = static_cast<int>(wave.enemyDeployment);
    if (formation < 0 || formation >= armyPlaceTypeCount) {
        return where + ": formation " + std::to_string(formation) + " is not a formation " +
               Range(0, armyPlaceTypeCount - 1);
    }
    if (wave.enemyAnimals.size() > static_cast<std::size_t>(levelLimits::maxWaveUnits)) {
        return where + " has " + std::to_string(wave.enemyAnimals.size()) +
               " units, more than the " + std::to_string(levelLimits::maxWaveUnits) +
               " a wave holds";
    }
    for (std::size_t i = 0; i < wave.enemyAnimals.size(); ++i) {
        const Animal& unit = wave.enemyAnimals[i];
        const std::string at = where + ", unit " + std::to_string(i + 1) + ": ";
        if (!IsSpecies(unit.bodyID)) {
            return at + "body " + std::to_string(unit.bodyID) + " is not a species " +
                   Range(0, animalNameCount - 1);
        }
        if (!IsSpecies(unit.headID)) {
            return at + "head " + std::to_string(unit.headID) + " is not a species " +
                   Range(0, animalNameCount - 1);
        }
    }
    return "";
}

}  // namespace

std::string LevelProblem(const SandboxLevelData& level) {
    if (!PersistenData::IsValidPathName(level.levelName) || HasDotPart(level.levelName)) {
        return "the name " + Quoted(level.levelName) + " is not a valid level name";
    }
    if (!PersistenData::IsSafeLevelFileName(level.fileName())) {
        return "the author " + Quoted(level.author) + " and name " + Quoted(level.levelName) +
               " do not make a file name of the custom-level folder";
    }
    const int map = static_cast<int>(level.map);
    if (map < 0 || map >= placerStateTypeCount) {
        return "map " + std::to_string(map) + " is not a map of the game " +
               Range(0, placerStateTypeCount - 1);
    }
    // With 6 tracks the accepted values are -1 to 5.
    if (level.music_index < -1 || level.music_index >= levelLimits::battleTracks) {
        return "music " + std::to_string(level.music_index) +
               " is not a track (-1 for a random one, or 0 to " +
               std::to_string(levelLimits::battleTracks - 1) + ")";
    }
    if (level.ondate.size() > static_cast<std::size_t>(levelLimits::maxWaves)) {
        return std::to_string(level.ondate.size()) + " waves, more than the " +
               std::to_string(levelLimits::maxWaves) + " a level holds";
    }
    for (std::size_t i = 0; i < level.ondate.size(); ++i) {
        if (std::string problem = WaveProblem(level.ondate[i], i); !problem.empty()) return problem;
    }
    return "";
}

bool SameLevel(const SandboxLevelData& a, const SandboxLevelData& b) {
    // The mark of a is put on a copy of b, so the full comparison sees no difference there and
    // neither argument changes.
    SandboxLevelData marked = b;
    marked.uploaded = a.uploaded;
    return a == marked;
}

}  // namespace zarnoth
