#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameTypes.h"
#include "modes/RandomMission.h"
#include "persistence/SandboxLevelData.h"

namespace zarnoth {

// A campaign file that cannot be used: the message names the file, the entry ("days/4")
// and what was wrong.
class CampaignError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One story scene played before a day's battle: a few pages of story text (language-table
// ids), each shown for a while over a picture of the armies.
struct CutsceneDef {
    std::string id;                  // e.g. "intro"
    std::vector<std::string> pages;  // text ids: "cutscene-1-1", ...
    float secondsPerPage = 5;
};

// One campaign day of the single-player panel.
struct CampaignDay {
    int levelIndex = 0;  // "Day n": 1 is the first
    PlacerStateType map = PlacerStateType::planetCramo;
    int musicIndex = -1;  // -1: a random track
    InvertType playerSpawnPos = InvertType::standard;
    std::vector<Ondata> waves;  // empty: a story-only entry
    int maxWinPrize = 8;
    int minWinPrize = 1;
    std::string cutscene;  // id of a CutsceneDef, or empty
};

// One random-mission entry of the single-player panel.
struct RandomMissionDef {
    int levelIndex = 1;  // shown from this campaign progress on
    bool randomMap = true;
    bool randomMusic = true;
    PlacerStateType map = PlacerStateType::planetCramo;  // the map when not drawn
    int musicIndex = -1;                                 // the track when not drawn
    std::vector<animalName> validAnimals;                // empty: every species
    std::string nameID;                                  // empty: "Random match"
    MissionLifeTable life;  // the enemy's life by progress; empty: DefaultMissionLife()
};

struct CampaignContent {
    std::vector<CampaignDay> days;  // in levelIndex order, 1 to n without gaps
    std::vector<CutsceneDef> cutscenes;
    std::vector<RandomMissionDef> randomMissions;

    // The cut-scene with that id, or null.
    const CutsceneDef* FindCutscene(std::string_view id) const;
};

// Limits of a campaign file.
namespace campaignLimits {
inline constexpr int maxWaves = 20;
inline constexpr int maxUnitsPerWave = 60;
// The battle tracks of content/sounds; a music index is -1 (a random track) or below this.
inline constexpr int battleTracks = 6;
inline constexpr int maxWinPrize = 100;
inline constexpr float minSecondsPerPage = 1, maxSecondsPerPage = 30;
}  // namespace campaignLimits

// content/campaign.json.
std::filesystem::path CampaignFile();
// Reads and checks a campaign text; throws CampaignError. Every value is checked: maps,
// music indices (-1 or a track), formations, species, spawn sides, prizes, cut-scene ids,
// text ids, the day numbers.
CampaignContent ParseCampaign(std::string_view text, std::string_view fileName);
CampaignContent LoadCampaign(const std::filesystem::path& file);
// The built-in campaign, read once; an error is logged and an empty campaign given.
const CampaignContent& BuiltInCampaign();

}  // namespace zarnoth
