/*
 * Reads the campaign's JSON into cut-scenes, days and random missions and checks each value on the
 * way. The order matters: cut-scenes come first because a day refers to one by id, and days come
 * before the random missions, whose day may not exceed the number of days. The helpers each turn
 * one node into a value or fail with a CampaignError, so the first problem ends the reading.
 * LoadCampaign adds the reading of the file, and BuiltInCampaign turns a failure into a log line
 * and an empty campaign.
 */
#include "modes/CampaignContent.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>

#include "catalogue/SpeciesData.h"
#include "core/ContentNode.h"
#include "core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/OutsideFile.h"
#include "localisation/Language.h"
#include "modes/MapScenes.h"

namespace zarnoth {

namespace {

using nlohmann::json;
using namespace campaignLimits;

using Node = ContentNode<CampaignError>;

// Indexed by ArmyPlaceType: FormationByName returns the position of the name as the value, so the
// order here must match the enum.
constexpr const char* kFormationIds[armyPlaceTypeCount] = {"custom", "standard", "circle", "spear",
                                                           "row",    "rows_2",   "rows_3"};

// By the map's own name ("forrest") or its scene name ("Forest").
PlacerStateType MapByName(const Node& node) {
    const std::string name = node.String();
    for (int i = 0; i < placerStateTypeCount; ++i) {
        const auto map = static_cast<PlacerStateType>(i);
        // The map's own name is its file name without the five characters of ".json", so
        // "forrest.json" is found as "forrest".
        std::string id = MapFileName(map);
        if (id.ends_with(".json")) id.resize(id.size() - 5);
        if (name == id || name == MapSceneNames()[static_cast<std::size_t>(i)]) return map;
    }
    node.Fail("unknown map " + Quoted(name) + " (planetCramo, desert, hangar, ... ZodozAdedud)");
}

// Compares the whole id exactly, capitals included. It returns nothing instead of failing, so that
// each caller can word its own message.
std::optional<animalName> SpeciesById(std::string_view id) {
    for (int i = 0; i < animalNameCount; ++i) {
        const auto species = static_cast<animalName>(i);
        if (AnimalNameId(species) == id) return species;
    }
    return std::nullopt;
}

animalName SpeciesByName(const Node& node) {
    const std::string name = node.String();
    const auto species = SpeciesById(name);
    // Fail does not return, so the species below holds a value.
    if (!species) node.Fail("unknown species " + Quoted(name));
    return *species;
}

ArmyPlaceType FormationByName(const Node& node) {
    const std::string name = node.String();
    for (int i = 0; i < armyPlaceTypeCount; ++i)
        if (name == kFormationIds[i]) return static_cast<ArmyPlaceType>(i);
    node.Fail("unknown formation " + Quoted(name) +
              " (custom, standard, circle, spear, row, rows_2 or rows_3)");
}

InvertType SpawnByName(const Node& node) {
    const std::string name = node.String();
    if (name == "standard") return InvertType::standard;
    if (name == "inverted") return InvertType::inverted;
    node.Fail("unknown spawn side " + Quoted(name) + " (standard or inverted)");
}

// Accepts -1 besides the track numbers 0 to battleTracks - 1.
int MusicIndex(const Node& node) {
    return node.Int(-1, battleTracks - 1);
}

// Looks the id up while loading, so a mistyped one is reported with its place in the file and not
// found out when the text is due. An empty id passes only where allowEmpty says so, and is then
// not looked up.
std::string TextId(const Node& node, bool allowEmpty) {
    std::string id = node.String(allowEmpty);
    if (!id.empty() && !Language::GetText(id)) node.Fail("no text with the id " + Quoted(id));
    return id;
}

// "body/head*count": `fox` is a pure fox, `fox/deer` a fox with a deer's head, `*3` three
// of them.
void ParseUnits(const Node& node, std::vector<Animal>& out) {
    const std::string text = node.String();
    std::string_view pair = text;
    int count = 1;
    // For "fox/deer*3" the digits are "3" and the pair shrinks to "fox/deer", which adds three
    // foxes with a deer's head. Without a star the count stays 1.
    if (const auto star = pair.find('*'); star != std::string_view::npos) {
        const std::string_view digits = pair.substr(star + 1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), count);
        // The number has to use up all that follows the star: "fox*3x" stops early and fails, as
        // do "fox*" with no digits and a number too large for an int.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            count < 1 || count > maxUnitsPerWave) {
            node.Fail("the count after '*' in " + Quoted(text) + " must be 1.." +
                      std::to_string(maxUnitsPerWave));
        }
        pair = pair.substr(0, star);
    }
    // Without a slash the body's id is the whole text, since substr with npos runs to the end, and
    // the head takes the same id.
    const auto slash = pair.find('/');
    const std::string_view bodyId = pair.substr(0, slash);
    const std::string_view headId =
        slash == std::string_view::npos ? bodyId : pair.substr(slash + 1);
    const auto body = SpeciesById(bodyId);
    const auto head = SpeciesById(headId);
    // When both ids are unknown, the message names the body's.
    if (!body || !head) {
        node.Fail("unknown species " + Quoted(body ? headId : bodyId) + " in " + Quoted(text) +
                  " (a unit is written body/head or species, with *count for several)");
    }
    for (int i = 0; i < count; ++i)
        out.emplace_back(static_cast<int>(*body), static_cast<int>(*head));
}

Ondata ParseWave(const Node& node) {
    node.OnlyFields({"formation", "units"});
    Ondata wave;
    wave.enemyDeployment = FormationByName(node.Field("formation"));
    const Node units = node.Field("units");
    const std::size_t entries = units.ArraySize();
    if (entries == 0) units.Fail("a wave needs at least one unit");
    for (std::size_t i = 0; i < entries; ++i) {
        const Node entry = units.Element(i);
        ParseUnits(entry, wave.enemyAnimals);
        // ParseUnits limits the count of one entry only, so the sum is checked after each: two
        // entries of maxUnitsPerWave units pass one by one and fail here at the second.
        if (wave.enemyAnimals.size() > static_cast<std::size_t>(maxUnitsPerWave)) {
            entry.Fail("the wave holds more than " + std::to_string(maxUnitsPerWave) + " units");
        }
    }
    return wave;
}

CutsceneDef ParseCutscene(const Node& node) {
    node.OnlyFields({"id", "pages", "secondsPerPage"});
    CutsceneDef cutscene;
    cutscene.id = node.Field("id").String();
    const Node pages = node.Field("pages");
    const std::size_t count = pages.ArraySize();
    if (count == 0) pages.Fail("a cut-scene needs at least one page");
    for (std::size_t i = 0; i < count; ++i)
        cutscene.pages.push_back(TextId(pages.Element(i), false));
    // Left out, the field keeps the value CutsceneDef starts with; the other optional fields of
    // this format work the same way.
    if (const auto seconds = node.OptionalField("secondsPerPage"))
        cutscene.secondsPerPage = seconds->Float(minSecondsPerPage, maxSecondsPerPage);
    return cutscene;
}

void ParsePrizes(const Node& node, int& maxPrize, int& minPrize) {
    // Both prizes come in with the day's starting values, so a field left out keeps its value and
    // is still compared with the one given. Equal prizes pass.
    if (const auto max = node.OptionalField("maxWinPrize")) maxPrize = max->Int(1, maxWinPrize);
    if (const auto min = node.OptionalField("minWinPrize")) minPrize = min->Int(0, maxWinPrize);
    if (minPrize > maxPrize) {
        node.Field("minWinPrize")
            .Fail("the lowest prize " + std::to_string(minPrize) + " is above the highest, " +
                  std::to_string(maxPrize));
    }
}

CampaignDay ParseDay(const Node& node, int expected, const CampaignContent& content) {
    CampaignDay day;
    const Node number = node.Field("day");
    day.levelIndex = number.Int(1, std::numeric_limits<int>::max());
    if (day.levelIndex != expected) {
        number.Fail("expected day " + std::to_string(expected) + ", found " +
                    std::to_string(day.levelIndex) + " (days are numbered 1, 2, 3 ... in order)");
    }
    // The day's number has been checked by now, so the group that the nodes below carry names the
    // right day.
    const Node entry = node.InGroup("Day " + std::to_string(day.levelIndex));
    entry.OnlyFields(
        {"day", "map", "music", "spawn", "waves", "cutscene", "maxWinPrize", "minWinPrize"});

    const Node waves = entry.Field("waves");
    const std::size_t count = waves.ArraySize();
    // An empty list is allowed, although the field itself is required: such a day needs no map but
    // must name a cut-scene.
    if (count > static_cast<std::size_t>(maxWaves)) {
        waves.Fail("more than " + std::to_string(maxWaves) + " waves (" + std::to_string(count) +
                   ")");
    }
    for (std::size_t i = 0; i < count; ++i) day.waves.push_back(ParseWave(waves.Element(i)));

    if (const auto map = entry.OptionalField("map")) {
        day.map = MapByName(*map);
    } else if (!day.waves.empty()) {
        entry.Fail("missing field 'map' (a day with waves is fought on a map)");
    }
    if (const auto music = entry.OptionalField("music")) day.musicIndex = MusicIndex(*music);
    if (const auto spawn = entry.OptionalField("spawn")) day.playerSpawnPos = SpawnByName(*spawn);
    ParsePrizes(entry, day.maxWinPrize, day.minWinPrize);

    if (const auto cutscene = entry.OptionalField("cutscene")) {
        day.cutscene = cutscene->String();
        // Works because ParseCampaign has put all the cut-scenes into the content before it reads
        // the first day.
        if (!content.FindCutscene(day.cutscene))
            cutscene->Fail("no cut-scene with the id " + Quoted(day.cutscene));
    } else if (day.waves.empty()) {
        entry.Fail("a day without waves tells its story: it needs a 'cutscene'");
    }
    return day;
}

RandomMissionDef ParseRandomMission(const Node& node, int days) {
    node.OnlyFields(
        {"day", "randomMap", "map", "randomMusic", "music", "validAnimals", "nameID", "life"});
    RandomMissionDef mission;
    // std::max keeps the range from turning upside down if there are no days; with 30 days the
    // mission's day may be 1 to 30.
    mission.levelIndex = node.Field("day").Int(1, std::max(days, 1));
    // Read before the map, because it decides whether a map must be given or must not. A map
    // beside a random choice is refused and not silently ignored.
    if (const auto random = node.OptionalField("randomMap")) mission.randomMap = random->Bool();
    if (const auto map = node.OptionalField("map")) {
        if (mission.randomMap) map->Fail("a fixed map needs \"randomMap\": false");
        mission.map = MapByName(*map);
    } else if (!mission.randomMap) {
        node.Fail("missing field 'map' (\"randomMap\": false fights on a fixed map)");
    }
    if (const auto random = node.OptionalField("randomMusic")) mission.randomMusic = random->Bool();
    // Looser than the map: with "randomMusic" false and no track given, the mission keeps the
    // musicIndex it starts with and nothing fails.
    if (const auto music = node.OptionalField("music")) {
        if (mission.randomMusic) music->Fail("a fixed track needs \"randomMusic\": false");
        mission.musicIndex = MusicIndex(*music);
    }
    if (const auto species = node.OptionalField("validAnimals")) {
        for (std::size_t i = 0; i < species->ArraySize(); ++i) {
            const Node element = species->Element(i);
            const animalName animal = SpeciesByName(element);
            if (std::find(mission.validAnimals.begin(), mission.validAnimals.end(), animal) !=
                mission.validAnimals.end()) {
                element.Fail("species " + Quoted(AnimalNameId(animal)) + " is listed twice");
            }
            mission.validAnimals.push_back(animal);
        }
    }
    if (const auto name = node.OptionalField("nameID")) mission.nameID = TextId(*name, true);
    if (const auto life = node.OptionalField("life")) {
        // [[progress, life], ...], the progress rising.
        for (std::size_t i = 0; i < life->ArraySize(); ++i) {
            const Node point = life->Element(i);
            if (point.ArraySize() != 2) point.Fail("a point is [progress, life]");
            const int progress = point.Element(0).Int(1, 1000);
            // Each point is compared with the last one stored, so [[10, 100], [20, 150]] passes,
            // while a second point at 10 fails because an equal progress does not rise.
            if (!mission.life.empty() && progress <= mission.life.back().first)
                point.Element(0).Fail("the progress of the points must rise");
            mission.life.emplace_back(progress, point.Element(1).Int(1, 100000));
        }
        // Leaving the field out is fine; giving it with no points is not.
        if (mission.life.empty()) life->Fail("a life table needs at least one point");
    }
    return mission;
}

}  // namespace

// The pointer leads into the vector and may dangle once another cut-scene is added. It is null
// when no id matches.
const CutsceneDef* CampaignContent::FindCutscene(std::string_view id) const {
    for (const CutsceneDef& cutscene : cutscenes)
        if (cutscene.id == id) return &cutscene;
    return nullptr;
}

std::filesystem::path CampaignFile() {
    return ContentDir() / "campaign.json";
}

CampaignContent ParseCampaign(std::string_view text, std::string_view fileName) {
    json document;
    try {
        document = engine::ParseJsonText(text);
    } catch (const engine::JsonTextError& error) {
        // Turned into a CampaignError, so that callers meet the same type for broken JSON as for a
        // wrong value.
        throw CampaignError(std::string(fileName) + ": not valid JSON: " + engine::Describe(error));
    }
    const Node root(fileName, document, "", UnknownFieldAt::field);
    root.OnlyFields({"cutscenes", "days", "randomMissions"});
    CampaignContent content;

    if (const auto cutscenes = root.OptionalField("cutscenes")) {
        for (std::size_t i = 0; i < cutscenes->ArraySize(); ++i) {
            const Node entry = cutscenes->Element(i);
            CutsceneDef cutscene = ParseCutscene(entry);
            // Looked up before the cut-scene is added, or it would find itself and each id would
            // count as used twice.
            if (content.FindCutscene(cutscene.id))
                entry.Field("id").Fail("the cut-scene id " + Quoted(cutscene.id) +
                                       " is used twice");
            content.cutscenes.push_back(std::move(cutscene));
        }
    }

    const Node days = root.Field("days");
    const std::size_t dayCount = days.ArraySize();
    if (dayCount == 0) days.Fail("a campaign needs at least one day");
    // The position sets the number expected, so the first entry must be day 1; a gap or a swapped
    // pair of days fails at the first entry out of place.
    for (std::size_t i = 0; i < dayCount; ++i)
        content.days.push_back(ParseDay(days.Element(i), static_cast<int>(i) + 1, content));

    if (const auto missions = root.OptionalField("randomMissions")) {
        for (std::size_t i = 0; i < missions->ArraySize(); ++i) {
            content.randomMissions.push_back(
                ParseRandomMission(missions->Element(i), static_cast<int>(dayCount)));
        }
    }
    return content;
}

CampaignContent LoadCampaign(const std::filesystem::path& file) {
    std::string text, error;
    if (!engine::ReadOutsideFile(file, engine::kContentFile, text, error))
        throw CampaignError(error);
    return ParseCampaign(text, file.string());
}

const CampaignContent& BuiltInCampaign() {
    // Read on the first call and kept for the rest of the run. A failure is kept as well: the
    // callers then get a campaign without days, and a corrected file is not read until the next
    // start.
    static const CampaignContent campaign = [] {
        try {
            return LoadCampaign(CampaignFile());
        } catch (const CampaignError& error) {
            engine::Log::Error(std::string("Error: ") + error.what());
            return CampaignContent{};
        }
    }();
    return campaign;
}

}  // namespace zarnoth
