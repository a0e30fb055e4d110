/*
 * Holds the rules around a custom level: stepping through a match's waves, building file names,
 * weighing the enemy armies and telling whether this build can play the level. Version numbers and
 * unit lives come from the current PersistenceHost, so the same level can weigh differently in a
 * game and in a tool.
 */
#include "persistence/SandboxLevelData.h"

#include "localisation/Language.h"
#include "persistence/GameModeManager.h"
#include "persistence/PersistenData.h"
#include "persistence/PersistenceSeams.h"

namespace zarnoth {

namespace {
bool IsSpecies(std::int32_t id) {
    return id >= 0 && id < animalNameCount;
}
}  // namespace

// Steps first and then tests: with 3 waves, going from 1 to 2 gives true, from 2 to 3 false. After
// a false, currentWave is one past the last wave and must not be used as an index.
bool Ondata::NextWave() {
    MatchRecord& match = GameModeManager::match();
    ++match.currentWave;
    return match.currentWave < static_cast<int>(match.waves.size());
}

SandboxLevelData::SandboxLevelData(std::string author_, std::uint64_t ownerID_,
                                   std::string levelName_, std::string date_, PlacerStateType map_,
                                   std::int32_t music_index_, std::vector<Ondata> ondate_)
    : author(std::move(author_)),
      ownerID(ownerID_),
      levelName(std::move(levelName_)),
      date(std::move(date_)),
      map(map_),
      music_index(music_index_),
      ondate(std::move(ondate_)),
      uploaded(false),
      gameVersionNeeded(PersistenceHost::Get().GameVersion()) {}

std::string SandboxLevelData::MakeFileName(const std::string& author,
                                           const std::string& levelName) {
    return author + "_" + levelName + ".zrn";
}

// Built from the name of the user now online, not from `author`, so it need not share its
// beginning with fileName().
std::string SandboxLevelData::fileImage() const {
    return PersistenData::onlineUsername() + "_" + levelName + ".png";
}

int SandboxLevelData::GetWinPrize() const {
    const PersistenceHost& host = PersistenceHost::Get();
    long long life = 0;
    for (const Ondata& wave : ondate) {
        for (const Animal& unit : wave.enemyAnimals) {
            // A level file may name species this build does not have: they add nothing.
            if (!IsSpecies(unit.bodyID) || !IsSpecies(unit.headID)) continue;
            life += host.PartLife(unit.bodyID, unit.headID);
        }
    }
    // Divided once, after adding up: two units of life 200 give 400 / 350 = 1, where dividing each
    // would give 0. A host without a catalogue, such as StandalonePersistence, makes it 0.
    return static_cast<int>(life / 350);
}

std::string SandboxLevelData::GetInfoText() const {
    // No reward line: a sandbox battle is practice and pays nothing.
    return Language::authorText() + ": " + author + "\n" + Language::dateText() + ": " + date +
           "\n" + Language::wavesText() + ": " + std::to_string(ondate.size());
}

bool SandboxLevelData::IsPlayable() const {
    return PersistenceHost::Get().GameVersion() >= gameVersionNeeded;
}

}  // namespace zarnoth
