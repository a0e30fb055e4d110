/*
 * Turns a binary save or level file into JSON for a person to read. The bytes are read into an
 * object graph, the root's class name picks the converter, and a helper for that record lists its
 * members. Because the converters are those of SaveFormat that drop impossible values, the output
 * shows what the game would use, with the differences told in the log, and not the raw stream. The
 * JSON type keeps insertion order, so members appear in the order written here.
 */
#include "persistence/SaveFileInspect.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "persistence/SaveFormat.h"

namespace zarnoth {

namespace {

using Json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float, not the float's double expansion.
double Shortest(float value) {
    // The float 0.1 gives the text "0.1" and so the double 0.1; a plain cast would print
    // 0.10000000149011612. One char is held back from to_chars because it writes no terminator and
    // strtod needs one.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

Json AnimalJson(const Animal& animal) {
    return Json{{"bodyID", animal.bodyID}, {"headID", animal.headID}};
}

Json SettingsJson(const SavedSettings& s) {
    Json army = Json::array();
    for (const DeployedUnit& unit : s.deployedArmy) {
        army.push_back(Json{{"animal", AnimalJson(unit.animal)},
                            {"posX", Shortest(unit.posX)},
                            {"posY", Shortest(unit.posY)},
                            {"posZ", Shortest(unit.posZ)}});
    }
    return Json{{"graphicQuality", s.graphicQuality},
                {"audioVolume", Shortest(s.audioVolume)},
                // A password is never printed, only whether one is stored.
                {"onlinePassworld", s.onlinePassworld.empty() ? "" : "(hidden)"},
                {"currentArmySlot", s.currentArmySlot},
                {"deployedArmy", army},
                {"musicVolume", Shortest(s.musicVolume)},
                {"menuTutorialDone", s.menuTutorialDone},
                {"ratedOnSteam", s.ratedOnSteam}};
}

// The packed list and the digest are shown as the strings they are; DescribeSaveFile adds their
// meaning beside them.
Json GameDataJson(const GameData& d) {
    return Json{{"SP", d.SP},
                {"_cmpPrgs", d._cmpPrgs},
                {"offlGamesPlayed", d.offlGamesPlayed},
                {"offlGamesWon", d.offlGamesWon},
                {"onlGamesPlayed", d.onlGamesPlayed},
                {"onlGamesWon", d.onlGamesWon},
                {"Kills", d.Kills},
                {"savesPerformeds", d.savesPerformeds},
                {"isNewPlayer", d.isNewPlayer},
                {"packedAnimalList", d.packedAnimalList},
                {"validationSTR", d.validationSTR}};
}

// Map and formation are printed as their stored numbers, not as names.
Json LevelJson(const SandboxLevelData& l) {
    Json waves = Json::array();
    for (const Ondata& wave : l.ondate) {
        Json animals = Json::array();
        for (const Animal& animal : wave.enemyAnimals) animals.push_back(AnimalJson(animal));
        waves.push_back(Json{{"enemyAnimals", animals},
                             {"enemyDeployment", static_cast<int>(wave.enemyDeployment)}});
    }
    return Json{{"author", l.author},
                {"ownerID", l.ownerID},
                {"levelName", l.levelName},
                {"date", l.date},
                {"map", static_cast<int>(l.map)},
                {"music_index", l.music_index},
                {"ondate", waves},
                {"uploaded", l.uploaded},
                {"gameVersionNeeded", l.gameVersionNeeded}};
}

}  // namespace

std::string DescribeSaveFile(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = SaveFormat::ReadFileBytes(path);
    const engine::serial::Graph graph = SaveFormat::ReadStream(bytes);
    // A stream may have no root, or one that is an array; both end up as null here and are
    // refused.
    const engine::serial::ClassObject* root =
        graph.Root() != nullptr ? graph.Root()->AsClass() : nullptr;
    if (root == nullptr) throw SaveFileError("the stream's root is not a record");

    Json out{{"file", path.string()}, {"record", root->ClassName()}};
    if (root->ClassName() == "SavedSettings") {
        out["members"] = SettingsJson(SaveFormat::SettingsFrom(*root));
    } else if (root->ClassName() == "GameData") {
        const GameData data = SaveFormat::GameDataFrom(*root);
        out["members"] = GameDataJson(data);
        // The call is negated: it answers true when the digest does not hold. It runs on the data
        // after GameDataFrom has replaced impossible values, not on the raw members.
        out["digestValid"] = !data.isValidationSTR();
        Json owned = Json::array();
        for (const AnimalInfoData& entry : data.GetMyAnimals()) {
            owned.push_back(Json{{"bodyID", entry._animal.bodyID},
                                 {"headID", entry._animal.headID},
                                 {"count", entry._count}});
        }
        out["ownedAnimals"] = owned;
    } else if (root->ClassName() == "SandboxLevelData") {
        out["members"] = LevelJson(SaveFormat::LevelFrom(*root));
    } else {
        // The graph itself was readable, but its root is some other class, so the message names
        // what was found.
        throw SaveFileError("not a save or level file: it holds a " + root->ClassName());
    }
    // Texts in a file are not checked to be UTF-8: show broken bytes as U+FFFD.
    return out.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace zarnoth
