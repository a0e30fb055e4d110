#pragma once

// Setting a battle's run up as a started game finds it: the data folder of the run, the
// player's records written into it and read back, and the match record of the battle.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BattleOptions.h"

#include "persistence/SaveRecords.h"

namespace zarnoth {
struct PlayerRecords;
}  // namespace zarnoth

namespace zarnoth_commands {

// The save files of a player in a data folder, if any.
std::vector<std::filesystem::path> SavesIn(const std::filesystem::path& dataDir);

// The data folder of one run: the given one, or a fresh temporary one removed at the end.
class RunFolder {
  public:
    explicit RunFolder(const std::string& given);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

  private:
    std::filesystem::path path_;
    bool temporary_ = false;
};

// Writes the player's records into the data folder and reads them back, the way a
// started game finds them.
bool PrepareRecords(zarnoth::PlayerRecords& records, const BattleOptions& o, std::string& error);

// Reads the player's own records from the data folder, the way a started game finds them.
bool LoadRecords(zarnoth::PlayerRecords& records, std::string& error);

// The match record of the battle: a sandbox match of the options' waves.
void FillMatchRecord(const BattleOptions& o);

// The player's army as the saved army of a battle: a grid of rows centred on the spawn
// point, or the formation.
std::vector<zarnoth::DeployedUnit> ArmyGrid(const std::vector<zarnoth::Animal>& army,
                                            zarnoth::ArmyPlaceType formation);

// The running engine's clock now.
BattleStart TakeBattleStart();
// The moment a battle begins, in the game and in its replay alike: the running engine's
// clock and screen size set to `start` (at a time scale of 1), the run's random streams seeded from
// `seed` and the watching speed back to x1, so nothing played before reaches the battle.
void BeginBattleAt(const BattleStart& start, std::uint32_t seed);

}  // namespace zarnoth_commands
