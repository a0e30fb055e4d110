#pragma once

// The player's save records: progress (`GameData`), settings with the saved army
// (`SavedSettings`) and the small records inside them. Members are declared in the order in
// which they are stored; a file holds every one of them (see SaveFormat.h).

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "engine/core/Math.h"

namespace zarnoth {

// One more on a counter of the player's records; at the largest Int32 it stays there, so a
// statistic is never lost to an overflow (and a stored maximum reads back as itself).
constexpr void CountUp(std::int32_t& counter) {
    if (counter < INT32_MAX) ++counter;
}

// A species pair; equal ids make a pure animal, different ids a fused one; -1 means none.
struct Animal {
    std::int32_t bodyID = -1;
    std::int32_t headID = -1;

    Animal() = default;
    Animal(std::int32_t body, std::int32_t head) : bodyID(body), headID(head) {}
    bool operator==(const Animal&) const = default;
};

// One entry of the owned list (kept in memory; stored as text in `GameData`).
struct AnimalInfoData {
    Animal _animal;
    std::int32_t _count = 0;

    AnimalInfoData() = default;
    AnimalInfoData(std::int32_t bodyID, std::int32_t headID, std::int32_t count)
        : _animal(bodyID, headID), _count(count) {}

    // "body.head.count", for example 5.12.2.
    std::string ToString() const;
    bool GetIsMixAnimal() const { return _animal.bodyID != _animal.headID; }
    // Position in the owned list of the first entry of this pair, 0 when none is owned.
    static int GetOwnedIndex(animalName body, animalName head);

    bool operator==(const AnimalInfoData&) const = default;
};

// One unit of the saved army, at its local position in the placing frame.
struct DeployedUnit {
    Animal animal;
    float posX = 0;
    float posY = 0;  // always written as 0
    float posZ = 0;

    DeployedUnit() = default;
    DeployedUnit(std::int32_t bodyID, std::int32_t headID, engine::Vector3 position)
        : animal(bodyID, headID), posX(position.x), posY(0), posZ(position.z) {}

    std::int32_t body() const { return animal.bodyID; }
    std::int32_t head() const { return animal.headID; }
    engine::Vector3 position() const { return {posX, posY, posZ}; }

    bool operator==(const DeployedUnit&) const = default;
};

// Root of the settings file.
struct SavedSettings {
    std::int32_t graphicQuality = -1;
    float audioVolume = 1.0f;
    std::string onlinePassworld;
    std::int32_t currentArmySlot = 0;
    std::vector<DeployedUnit> deployedArmy;
    float musicVolume = 0.4f;
    bool menuTutorialDone = false;
    bool ratedOnSteam = false;

    // Saved positions are used as stored.
    ArmyPlaceType armyDeployment() const { return ArmyPlaceType::custom; }

    // Replaces the saved army by one unit per body (positions flattened to y = 0) and saves
    // both files. The three lists have one entry per unit; extra heads or positions are
    // ignored and a missing one ends the army there.
    void SaveDeployedUnitData(const std::vector<std::int32_t>& bodies,
                              const std::vector<std::int32_t>& heads,
                              const std::vector<engine::Vector3>& positions);
    // Drops units of pairs that are deployed more often than they are owned, keeping the
    // later ones, and writes the settings file. True when a unit was dropped.
    bool TrimArmyToOwned();

    bool operator==(const SavedSettings&) const = default;
};

// Root of the progress file.
struct GameData {
    // Missions of the campaign; the progress menu divides the campaign progress by it.
    static constexpr int campaignMissionNumber = 31;
    // What a new record holds in `validationSTR`: never the digest of any list.
    static constexpr const char* kNoDigest = "NOT-A-DIGEST";

    std::int32_t SP = 100;
    std::int32_t _cmpPrgs = 1;
    std::int32_t offlGamesPlayed = 0;
    std::int32_t offlGamesWon = 0;
    std::int32_t onlGamesPlayed = 0;
    std::int32_t onlGamesWon = 0;
    std::int32_t Kills = 0;
    std::int32_t savesPerformeds = 0;
    bool isNewPlayer = true;
    std::string packedAnimalList;
    std::string validationSTR = kNoDigest;

    // A new player's record; like every new record it empties the owned list.
    GameData();
    // The record as a file holds it: members set one by one, the owned list untouched.
    struct Stored {};
    explicit GameData(Stored) {}

    // Never below 1: a stored value of 0 or less is replaced by 1.
    std::int32_t CampaignProgresses();
    void CampaignProgresses(std::int32_t value) { _cmpPrgs = value; }

    void AddKill() { CountUp(Kills); }

    // The stamp of every save: count it, digest the current list, then gather the owned list.
    void SetSteamAchievement();
    // packedAnimalList = the owned list in text form.
    void GetherAnimalList();
    std::string GetPackedAnimalList();
    // The owned list parsed from packedAnimalList; malformed pieces are left out.
    std::vector<AnimalInfoData> GetMyAnimals() const;

    // Digest of the record in its current state.
    std::string calculatedValidationSTR() const;
    // True when the stored digest does not match (the record is not valid).
    bool isValidationSTR() const { return calculatedValidationSTR() != validationSTR; }

    bool operator==(const GameData&) const = default;
};

// The owned list in its stored text form: entries joined by "/".
std::string PackAnimalList(const std::vector<AnimalInfoData>& animals);
// Most entries a stored owned list is read with; there are far fewer species pairs.
inline constexpr std::size_t kMaxOwnedEntries = 4096;

}  // namespace zarnoth
