/*
 * Checks the campaign data from two sides. The shipped file goes through LoadCampaign and is held
 * against the story and the game's limits, while a small document built by ValidDocument goes
 * through ParseCampaign, once as it stands and then with one fault at a time. A refused document
 * must raise CampaignError with a message that gives the source, the path of the entry and the
 * reason. Days are numbered from 1 but stored from index 0, so most lookups here subtract one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/ContentPaths.h"
#include "engine/audio/SoundLibrary.h"
#include "modes/CampaignContent.h"

namespace zarnoth {
namespace {

using nlohmann::json;

// Takes the day number, not the index, and needs it to lie between 1 and the number of days. A day
// whose cut-scene isn't found gives an empty list, so a comparison with the expected pages fails
// with a readable difference instead of following a null pointer.
std::vector<std::string> Pages(const CampaignContent& campaign, int day) {
    const CutsceneDef* cutscene =
        campaign.FindCutscene(campaign.days[static_cast<std::size_t>(day - 1)].cutscene);
    return cutscene ? cutscene->pages : std::vector<std::string>{};
}

// A unit counts as fused when its body and head come from different species: crow/ant does, a
// plain fox doesn't. A day without waves gives false.
bool HasFusedUnit(const CampaignDay& day) {
    for (const Ondata& wave : day.waves)
        for (const Animal& unit : wave.enemyAnimals)
            if (unit.bodyID != unit.headID) return true;
    return false;
}

TEST(CampaignContentFile, HoldsThirtyDaysAndTheEpilogueWithTheStoryInPlace) {
    CampaignContent campaign;
    // The assignment sits inside the macro, so the campaign is declared before it. The fatal forms
    // here and on the size stop the test early, because the lines below index the days up to 30.
    ASSERT_NO_THROW(campaign = LoadCampaign(CampaignFile()));
    ASSERT_EQ(campaign.days.size(), 31u);
    for (std::size_t i = 0; i < campaign.days.size(); ++i)
        EXPECT_EQ(campaign.days[i].levelIndex, static_cast<int>(i) + 1);
    // The campaign built into the program must have as many days as the file.
    EXPECT_EQ(BuiltInCampaign().days.size(), 31u);

    using Story = std::vector<std::string>;
    // The extra parentheses keep the commas between the braces from splitting the macro's
    // arguments; a list with one page has no comma and does without them.
    EXPECT_EQ(Pages(campaign, 1), (Story{"cutscene-1-1", "cutscene-1-2", "cutscene-1-3"}));
    EXPECT_EQ(Pages(campaign, 4), Story{"cutscene-2-1"});
    EXPECT_EQ(Pages(campaign, 25), Story{"cutscene-4-1"});
    EXPECT_EQ(Pages(campaign, 30), Story{"cutscene-5-1"});
    EXPECT_EQ(Pages(campaign, 31), (Story{"cutscene-6-1", "cutscene-6-2", "cutscene-6-3"}));
    // The day of this page isn't fixed: the scan looks for it, and any day from 10 to 15 will do.
    // If several days showed the page, the last would be kept.
    int unfairDay = 0;
    for (int day = 1; day <= 31; ++day)
        if (Pages(campaign, day) == Story{"cutscene-3-1"}) unfairDay = day;
    EXPECT_GE(unfairDay, 10);
    EXPECT_LE(unfairDay, 15);
    // Compares the day found with the one before it: for day 12 these are the indices 11 and 10.
    // An equal number of waves isn't enough.
    EXPECT_GT(campaign.days[static_cast<std::size_t>(unfairDay - 1)].waves.size(),
              campaign.days[static_cast<std::size_t>(unfairDay - 2)].waves.size())
        << "the story says the waves turn unfair there";

    // The story names day 4 as the first with fused animals.
    for (int day = 1; day < 4; ++day) EXPECT_FALSE(HasFusedUnit(campaign.days[day - 1])) << day;
    EXPECT_TRUE(HasFusedUnit(campaign.days[3]));

    // Index 30 is day 31, the epilogue, which has no battle. The loop below therefore stops at day
    // 30 and demands waves up to there.
    EXPECT_TRUE(campaign.days[30].waves.empty());
    // Sets drop repeats, so their sizes give the number of different maps and music indices used
    // over the thirty battle days.
    std::set<PlacerStateType> maps;
    std::set<int> music;
    for (int day = 1; day <= 30; ++day) {
        const CampaignDay& entry = campaign.days[static_cast<std::size_t>(day - 1)];
        EXPECT_FALSE(entry.waves.empty()) << day;
        maps.insert(entry.map);
        music.insert(entry.musicIndex);
    }
    EXPECT_EQ(maps.size(), static_cast<std::size_t>(placerStateTypeCount));
    EXPECT_EQ(music.size(), static_cast<std::size_t>(campaignLimits::battleTracks));

    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(campaign.randomMissions.empty());
    EXPECT_EQ(campaign.randomMissions.front().levelIndex, 1);
}

// Ties the constant to the sound folder: adding or removing a battle_ track without changing
// battleTracks fails here. The parser's range for "music" hangs on the same constant, as the "no
// such track" fault below shows.
TEST(CampaignContentFile, MusicLimitIsTheNumberOfBattleTracks) {
    const engine::SoundLibrary sounds = engine::SoundLibrary::LoadFolder(ContentDir() / "sounds");
    const auto names = sounds.names();
    const auto tracks = std::count_if(names.begin(), names.end(), [&](const std::string& name) {
        return sounds.IsMusic(name) && name.starts_with("battle_");
    });
    EXPECT_EQ(tracks, campaignLimits::battleTracks);
}

// The fault table edits this document by position and expects the same positions in the messages,
// so moving or adding entries here means adjusting the paths there. Day 1 leaves out the spawn and
// the prizes, day 2 the music and the cut-scene, and day 3 has a story but no waves, which covers
// the defaults as well as the written values.
json ValidDocument() {
    return json::parse(R"({
      "cutscenes": [{"id": "intro", "pages": ["cutscene-1-1", "cutscene-1-2"]}],
      "days": [
        {"day": 1, "map": "desert", "music": 2, "cutscene": "intro",
         "waves": [{"formation": "row", "units": ["fox", "crow/ant*2"]}]},
        {"day": 2, "map": "Forest", "spawn": "inverted", "maxWinPrize": 10, "minWinPrize": 2,
         "waves": [{"formation": "circle", "units": ["goat"]},
                   {"formation": "rows_2", "units": ["wolf/deer", "shark"]}]},
        {"day": 3, "cutscene": "intro", "waves": []}
      ],
      "randomMissions": [
        {"day": 1},
        {"day": 2, "validAnimals": ["crow", "barnOwl"], "nameID": "air",
         "randomMap": false, "map": "castle", "randomMusic": false, "music": 5,
         "life": [[1, 200], [3, 900]]}
      ]
    })");
}

TEST(CampaignContentParse, ReadsDaysWavesAndRandomMissions) {
    // The second argument is the source name that error messages start with; the content comes
    // from the text alone.
    const CampaignContent campaign = ParseCampaign(ValidDocument().dump(), "campaign.json");
    ASSERT_EQ(campaign.days.size(), 3u);
    const CampaignDay& first = campaign.days[0];
    EXPECT_EQ(first.map, PlacerStateType::desert);
    EXPECT_EQ(first.musicIndex, 2);
    // Day 1 names no spawn and no prizes, so this and the next two values are the defaults.
    EXPECT_EQ(first.playerSpawnPos, InvertType::standard);
    EXPECT_EQ(first.maxWinPrize, 8);
    EXPECT_EQ(first.minWinPrize, 1);
    ASSERT_EQ(first.waves.size(), 1u);
    EXPECT_EQ(first.waves[0].enemyDeployment, ArmyPlaceType::row);
    const int fox = static_cast<int>(animalName::fox);
    const int crow = static_cast<int>(animalName::crow);
    const int ant = static_cast<int>(animalName::ant);
    // A species alone serves as both body and head, and "*2" repeats the unit in place: "fox",
    // "crow/ant*2" becomes three animals in the order written.
    EXPECT_EQ(first.waves[0].enemyAnimals,
              (std::vector<Animal>{{fox, fox}, {crow, ant}, {crow, ant}}));
    ASSERT_NE(campaign.FindCutscene(first.cutscene), nullptr);
    EXPECT_EQ(campaign.FindCutscene("intro")->pages.size(), 2u);

    const CampaignDay& second = campaign.days[1];
    EXPECT_EQ(second.map, PlacerStateType::forrest) << "a map's scene name serves too";
    // -1 is the value of a day that names no music.
    EXPECT_EQ(second.musicIndex, -1);
    EXPECT_EQ(second.playerSpawnPos, InvertType::inverted);
    EXPECT_EQ(second.maxWinPrize, 10);
    EXPECT_EQ(second.minWinPrize, 2);
    EXPECT_TRUE(second.cutscene.empty());
    ASSERT_EQ(second.waves.size(), 2u);
    EXPECT_EQ(second.waves[1].enemyAnimals[0],
              Animal(static_cast<int>(animalName::wolf), static_cast<int>(animalName::deer)));

    // An empty wave list is accepted here because day 3 has a cut-scene; without one it is
    // refused, as a fault below shows.
    EXPECT_TRUE(campaign.days[2].waves.empty());

    ASSERT_EQ(campaign.randomMissions.size(), 2u);
    // This entry gives only its day, so map and music stay random and the species list stays
    // empty.
    const RandomMissionDef& open = campaign.randomMissions[0];
    EXPECT_TRUE(open.randomMap);
    EXPECT_TRUE(open.randomMusic);
    EXPECT_TRUE(open.validAnimals.empty());
    EXPECT_TRUE(open.nameID.empty());
    const RandomMissionDef& birds = campaign.randomMissions[1];
    EXPECT_EQ(birds.levelIndex, 2);
    EXPECT_EQ(birds.validAnimals, (std::vector<animalName>{animalName::crow, animalName::barnOwl}));
    EXPECT_EQ(birds.nameID, "air");
    EXPECT_FALSE(birds.randomMap);
    EXPECT_EQ(birds.map, PlacerStateType::castle);
    EXPECT_FALSE(birds.randomMusic);
    EXPECT_EQ(birds.musicIndex, 5);
    EXPECT_TRUE(open.life.empty()) << "the default table";
    EXPECT_EQ(birds.life, (MissionLifeTable{{1, 200}, {3, 900}}));
}

// One row of the table below: a label for the trace, an edit that spoils a valid document in
// place, and the complaint it must cause.
struct Fault {
    const char* what;
    std::function<void(json&)> breakIt;
    std::string message;  // expected to follow "campaign.json: "
};

// The paths count from 0 while the day in brackets counts from 1, so "/days/1" goes with "(Day
// 2)". Faults in the cut-scenes, in the random missions or in the day number itself carry no such
// bracket.
TEST(CampaignContentParse, RefusesAFaultNamingTheEntry) {
    const Fault faults[] = {
        {"unknown map", [](json& d) { d["days"][1]["map"] = "moon"; },
         "/days/1/map: unknown map 'moon' (planetCramo, desert, hangar, ... ZodozAdedud) (Day 2)"},
        {"unknown species", [](json& d) { d["days"][1]["waves"][1]["units"][1] = "sharkk"; },
         "/days/1/waves/1/units/1: unknown species 'sharkk' in 'sharkk' (a unit is written "
         "body/head or species, with *count for several) (Day 2)"},
        {"unknown head", [](json& d) { d["days"][0]["waves"][0]["units"][1] = "crow/dear*2"; },
         "/days/0/waves/0/units/1: unknown species 'dear' in 'crow/dear*2' (a unit is written "
         "body/head or species, with *count for several) (Day 1)"},
        {"unknown formation", [](json& d) { d["days"][1]["waves"][0]["formation"] = "wedge"; },
         "/days/1/waves/0/formation: unknown formation 'wedge' (custom, standard, circle, spear, "
         "row, rows_2 or rows_3) (Day 2)"},
        {"no such track", [](json& d) { d["days"][0]["music"] = campaignLimits::battleTracks; },
         "/days/0/music: 6 is out of range -1..5 (Day 1)"},
        {"a gap in the days", [](json& d) { d["days"][1]["day"] = 3; },
         "/days/1/day: expected day 2, found 3 (days are numbered 1, 2, 3 ... in order)"},
        {"unknown cut-scene", [](json& d) { d["days"][0]["cutscene"] = "outro"; },
         "/days/0/cutscene: no cut-scene with the id 'outro' (Day 1)"},
        {"unknown page text", [](json& d) { d["cutscenes"][0]["pages"][1] = "cutscene-9-9"; },
         "/cutscenes/0/pages/1: no text with the id 'cutscene-9-9'"},
        {"unknown mission name", [](json& d) { d["randomMissions"][1]["nameID"] = "birds"; },
         "/randomMissions/1/nameID: no text with the id 'birds'"},
        {"21 waves",
         [](json& d) {
             // Day 2 already has two waves, so 19 more make 21, one above the limit.
             for (int i = 0; i < 19; ++i) d["days"][1]["waves"].push_back(d["days"][0]["waves"][0]);
         },
         "/days/1/waves: more than 20 waves (21) (Day 2)"},
        {"61 units",
         [](json& d) {
             // The first two entries make exactly 60 units, which is still allowed; the crow is
             // one too many, so the message names entry 2.
             d["days"][0]["waves"][0]["units"] = {"goat*30", "fox*30", "crow"};
         },
         "/days/0/waves/0/units/2: the wave holds more than 60 units (Day 1)"},
        {"bad count", [](json& d) { d["days"][0]["waves"][0]["units"][0] = "fox*0"; },
         "/days/0/waves/0/units/0: the count after '*' in 'fox*0' must be 1..60 (Day 1)"},
        {"a word for a number", [](json& d) { d["days"][0]["music"] = "loud"; },
         "/days/0/music: expected a whole number, found \"loud\" (Day 1)"},
        {"unknown field", [](json& d) { d["days"][1]["colour"] = "red"; },
         "/days/1/colour: unknown field 'colour' (Day 2)"},
        {"story day without story", [](json& d) { d["days"][2].erase("cutscene"); },
         "/days/2: a day without waves tells its story: it needs a 'cutscene' (Day 3)"},
        {"battle day without map", [](json& d) { d["days"][1].erase("map"); },
         "/days/1: missing field 'map' (a day with waves is fought on a map) (Day 2)"},
        {"prizes crossed", [](json& d) { d["days"][1]["minWinPrize"] = 11; },
         "/days/1/minWinPrize: the lowest prize 11 is above the highest, 10 (Day 2)"},
        {"random mission after the last day", [](json& d) { d["randomMissions"][0]["day"] = 4; },
         "/randomMissions/0/day: 4 is out of range 1..3"},
        {"species listed twice",
         [](json& d) { d["randomMissions"][1]["validAnimals"].push_back("crow"); },
         "/randomMissions/1/validAnimals/2: species 'crow' is listed twice"},
        {"life table falling back",
         [](json& d) {
             // The life rises from 900 to 950 but the progress falls from 3 to 2, so the path ends
             // in the first number of the second point.
             d["randomMissions"][1]["life"] = {{3, 900}, {2, 950}};
         },
         "/randomMissions/1/life/1/0: the progress of the points must rise"},
        {"life point of three numbers",
         [](json& d) {
             d["randomMissions"][1]["life"][0] = {1, 200, 5};
         },
         "/randomMissions/1/life/0: a point is [progress, life]"},
        {"no life", [](json& d) { d["randomMissions"][1]["life"][0][1] = 0; },
         "/randomMissions/1/life/0/1: 0 is out of range 1..100000"},
        {"cut-scene id twice", [](json& d) { d["cutscenes"].push_back(d["cutscenes"][0]); },
         "/cutscenes/1/id: the cut-scene id 'intro' is used twice"},
    };
    // Each fault gets a newly built document, so the edits don't add up. A document that is
    // wrongly accepted records a failure without ending the loop, and the trace tells which row it
    // was.
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        json document = ValidDocument();
        fault.breakIt(document);
        try {
            ParseCampaign(document.dump(), "campaign.json");
            ADD_FAILURE() << "accepted";
        } catch (const CampaignError& error) {
            // The whole text is compared, so a change of wording in the parser needs the same
            // change in the table.
            EXPECT_EQ(error.what(), "campaign.json: " + fault.message);
        }
    }
}

// 1e400 is beyond the largest double, about 1.8e308, so it can't be put into a json value and has
// to be written into the text. dump() writes no spaces, which is why the search string has none
// either.
TEST(CampaignContentParse, RefusesANumberNoDoubleHoldsAtItsPlace) {
    std::string text = ValidDocument().dump();
    const std::string music = "\"music\":2";
    // Guards the replacement, which would throw if the search found nothing.
    ASSERT_NE(text.find(music), std::string::npos);
    text.replace(text.find(music), music.size(), "\"music\":1e400");
    try {
        ParseCampaign(text, "campaign.json");
        ADD_FAILURE() << "accepted";
    } catch (const CampaignError& error) {
        const std::string message = error.what();
        // rfind from position 0 tests for a prefix. The rest is only searched for the path, so the
        // wording around it may differ.
        EXPECT_EQ(message.rfind("campaign.json: not valid JSON: ", 0), 0u) << message;
        EXPECT_NE(message.find("/days/0/music"), std::string::npos) << message;
    }
}

TEST(CampaignContentParse, AMissingFileIsNamed) {
    try {
        LoadCampaign("/nonexistent/campaign.json");
        ADD_FAILURE() << "accepted";
    } catch (const CampaignError& error) {
        // what() returns a character pointer, so STREQ is needed to compare the characters and not
        // the addresses.
        EXPECT_STREQ(error.what(), "/nonexistent/campaign.json: No such file or directory");
    }
}

}  // namespace
}  // namespace zarnoth
