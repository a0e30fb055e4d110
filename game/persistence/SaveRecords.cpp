/*
 * Keeps the owned animals in two forms, the live list in PersistenData::records() and the packed
 * text inside GameData, and converts between them. GetherAnimalList goes from list to text through
 * PackAnimalList; GetMyAnimals goes back through ParseEntry and drops what it can't use. The
 * digest is taken over the text, not over the live list. The saved army is also changed here,
 * replaced by SaveDeployedUnitData or cut down to the owned counts by TrimArmyToOwned, and
 * PersistenData does the writing.
 */
#include "persistence/SaveRecords.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/Md5.h"
#include "engine/core/Log.h"
#include "persistence/PersistenData.h"

namespace zarnoth {

namespace {

// Salt of the integrity digest; writing and checking must agree on it.
constexpr int kDigestSalt = 738291;

bool IsSpecies(std::int32_t id) {
    return id >= 0 && id < animalNameCount;
}

// A whole decimal int32: an optional minus sign and digits, nothing else.
bool ParseInt(std::string_view text, std::int32_t& value) {
    if (text.empty() || text.front() == '+') return false;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it can't use, so last == end refuses text such as
    // "12x"; a number beyond int32 comes back as an error.
    auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end;
}

// One "body.head.count" piece; false for anything else.
bool ParseEntry(std::string_view piece, AnimalInfoData& entry) {
    const std::size_t first = piece.find('.');
    if (first == std::string_view::npos) return false;
    const std::size_t second = piece.find('.', first + 1);
    if (second == std::string_view::npos) return false;
    std::int32_t body = 0, head = 0, count = 0;
    if (!ParseInt(piece.substr(0, first), body) ||
        !ParseInt(piece.substr(first + 1, second - first - 1), head) ||
        !ParseInt(piece.substr(second + 1), count)) {
        return false;
    }
    if (!IsSpecies(body) || !IsSpecies(head) || count < 1) return false;
    entry = AnimalInfoData(body, head, count);
    return true;
}

}  // namespace

std::string AnimalInfoData::ToString() const {
    return std::to_string(_animal.bodyID) + "." + std::to_string(_animal.headID) + "." +
           std::to_string(_count);
}

int AnimalInfoData::GetOwnedIndex(animalName body, animalName head) {
    const auto& owned = PersistenData::records().myAnimals;
    for (std::size_t i = 0; i < owned.size(); ++i) {
        if (owned[i]._animal.bodyID == static_cast<std::int32_t>(body) &&
            owned[i]._animal.headID == static_cast<std::int32_t>(head)) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

std::string PackAnimalList(const std::vector<AnimalInfoData>& animals) {
    std::string packed;
    for (std::size_t i = 0; i < animals.size(); ++i) {
        if (i > 0) packed += '/';
        packed += animals[i].ToString();
    }
    return packed;
}

void SavedSettings::SaveDeployedUnitData(const std::vector<std::int32_t>& bodies,
                                         const std::vector<std::int32_t>& heads,
                                         const std::vector<engine::Vector3>& positions) {
    std::vector<DeployedUnit> army;
    army.reserve(bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (i >= heads.size() || i >= positions.size()) {
            engine::Log::Error("Error: the army to save has " + std::to_string(bodies.size()) +
                               " bodies but fewer heads or positions");
            break;
        }
        army.emplace_back(bodies[i], heads[i],
                          engine::Vector3(positions[i].x, 0.0f, positions[i].z));
    }
    deployedArmy = std::move(army);
    PersistenData::SaveData();
}

bool SavedSettings::TrimArmyToOwned() {
    if (deployedArmy.empty()) return false;
    std::vector<DeployedUnit> army = deployedArmy;
    bool removed = false;
    // Dropping a unit moves the next one to position i, which is then checked in its turn.
    for (std::size_t i = 0; i < army.size();) {
        const Animal pair = army[i].animal;
        const int owned = PersistenData::GetOwnedCount(pair.bodyID, pair.headID);
        auto samePair = [&](const DeployedUnit& unit) { return unit.animal == pair; };
        // Counts only from i on, so earlier units go first. With three units of a pair and two
        // owned, the first sees 3 > 2 and is erased, the next sees 2 and stays.
        const long long deployed =
            std::count_if(army.begin() + static_cast<std::ptrdiff_t>(i), army.end(), samePair);
        if (deployed > owned) {
            army.erase(army.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            ++i;
        }
    }
    deployedArmy = std::move(army);
    // Written even when nothing was dropped; only an empty army returns before this.
    PersistenData::SaveSettings();
    return removed;
}

GameData::GameData() {
    // The live list is shared, so even a temporary GameData() empties it; GameData(Stored) builds
    // a record without that.
    PersistenData::records().myAnimals.clear();
}

std::int32_t GameData::CampaignProgresses() {
    if (_cmpPrgs <= 0) _cmpPrgs = 1;
    return _cmpPrgs;
}

void GameData::SetSteamAchievement() {
    CountUp(savesPerformeds);
    validationSTR = calculatedValidationSTR();
    GetherAnimalList();
}

void GameData::GetherAnimalList() {
    // Overwrites the text from the live list, so a loaded record needs its GetMyAnimals result put
    // in that list first, or its entries are replaced.
    packedAnimalList = PackAnimalList(PersistenData::records().myAnimals);
}

std::string GameData::GetPackedAnimalList() {
    GetherAnimalList();
    return packedAnimalList;
}

std::vector<AnimalInfoData> GameData::GetMyAnimals() const {
    std::vector<AnimalInfoData> animals;
    const std::string_view packed = packedAnimalList;
    if (packed.size() < 4) return animals;
    std::size_t skipped = 0;
    std::size_t start = 0;
    // In "5.12.2/3.3.1" the slash is at 6, so start becomes 7; the second piece ends at 12, the
    // size, and start 13 ends the loop.
    while (start <= packed.size()) {
        std::size_t end = packed.find('/', start);
        if (end == std::string_view::npos) end = packed.size();
        const std::string_view piece = packed.substr(start, end - start);
        start = end + 1;
        // Empty or very short pieces, as after a trailing slash, are passed over without being
        // counted as skipped.
        if (piece.size() <= 2) continue;
        AnimalInfoData entry;
        if (animals.size() >= kMaxOwnedEntries || !ParseEntry(piece, entry)) {
            ++skipped;
            continue;
        }
        animals.push_back(entry);
    }
    if (skipped > 0) {
        engine::Log::Warning("The owned animals list has " + std::to_string(skipped) +
                             " entries that are not animals of this game; they are left out");
    }
    return animals;
}

std::string GameData::calculatedValidationSTR() const {
    // Only the salt digits and the packed text are hashed, so changing the salt or the text form
    // of an entry makes stored digests stop matching.
    return Getmd5(std::to_string(kDigestSalt) + packedAnimalList);
}

}  // namespace zarnoth
