/*
 * Converts settings, progress and levels to and from the binary stream of their files. Writing
 * goes from record to ToObject, which builds a graph of class objects, to the serial writer;
 * reading goes through ReadStream, Decode and the matching ...From function. Those functions
 * separate two kinds of trouble: a wrong class or a missing member ends in SaveFileError, while
 * most impossible values are logged and replaced or left out so the rest of the file still loads.
 * Member names appear in both directions and must agree.
 */
#include "persistence/SaveFormat.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"

#include "engine/platform/DataFolder.h"
#include "engine/serial/Builder.h"
#include "engine/serial/Error.h"
#include "engine/serial/Reader.h"
#include "engine/serial/Writer.h"

namespace zarnoth::SaveFormat {

using engine::serial::ArrayObject;
using engine::serial::ClassBuilder;
using engine::serial::ClassLayout;
using engine::serial::ClassObject;
using engine::serial::Graph;

namespace {

const std::string kLib = kLibrary;

// The object belongs to `graph`; the reference is good for as long as the graph is.
ClassObject& AnimalObject(Graph& graph, const Animal& animal) {
    return ClassBuilder(graph, "Animal", kLib)
        .AddInt32("bodyID", animal.bodyID)
        .AddInt32("headID", animal.headID)
        .Build();
}

// Makes a separate object for each unit, even for equal ones, and keeps their order. An empty list
// gives an array of size 0, not null.
ArrayObject& AnimalArray(Graph& graph, const std::vector<Animal>& animals) {
    ArrayObject& array = engine::serial::NewClassArray(graph, "Animal", kLib, animals.size());
    for (std::size_t i = 0; i < animals.size(); ++i) array.Set(i, &AnimalObject(graph, animals[i]));
    return array;
}

// A nested record of the expected class; SaveFileError otherwise.
const ClassObject& Expect(const ClassObject* object, const std::string& className,
                          const std::string& where) {
    // `object` must not be null: the callers test that first, since a null means "left out" to
    // them and not an error.
    if (object->ClassName() != className) {
        throw SaveFileError(where + " holds a " + object->ClassName() + " where a " + className +
                            " belongs");
    }
    return *object;
}

float FiniteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

Animal AnimalFrom(const ClassObject& object) {
    return Animal(object.GetInt32("bodyID"), object.GetInt32("headID"));
}

bool IsSpecies(std::int32_t id) {
    return id >= 0 && id < animalNameCount;
}

// A value no save of this game can hold is told in the log and never used.
void Dropped(const std::string& where, const std::string& what) {
    // Does nothing but log. What takes the value's place, a default, 0 or nothing at all, is up to
    // the caller.
    engine::Log::Warning("The save value " + where + " = " + what +
                         " is impossible; it is not used");
}

bool CheckSpecies(const Animal& animal, const std::string& where) {
    if (IsSpecies(animal.bodyID) && IsSpecies(animal.headID)) return true;
    Dropped(where, "(body " + std::to_string(animal.bodyID) + ", head " +
                       std::to_string(animal.headID) + ")");
    return false;
}

// A volume from 0 to 1, else the default.
float Volume(float value, float fallback, const std::string& where) {
    // Both ends count as valid, so a muted 0 is kept. A volume of 1.5 is not cut to 1 but replaced
    // by the fallback.
    if (std::isfinite(value) && value >= 0 && value <= 1) return value;
    Dropped(where, std::to_string(value));
    return fallback;
}

// A count that cannot be below 0.
std::int32_t Count(std::int32_t value, const std::string& where) {
    if (value >= 0) return value;
    Dropped(where, std::to_string(value));
    return 0;
}

bool Coordinate(float value, const std::string& where) {
    // The limit holds on both sides of 0 and includes kMaxCoordinate itself; NaN and infinities
    // are refused too.
    if (std::isfinite(value) && std::fabs(value) <= kMaxCoordinate) return true;
    Dropped(where, std::to_string(value));
    return false;
}

// Most records an array member of a save can hold.
std::size_t RecordLimit(const std::string& member) {
    // `member` is the class and member name joined by a dot. Every other array, the units of a
    // wave as well as the deployed army, gets the unit limit.
    if (member == "SandboxLevelData.ondate") return kMaxLevelWaves;
    return kMaxSavedUnits;
}

// The records of an array member, nulls left out; an absent array is empty.
// With `bounded` false every record is read, however many there are.
template <class Read>
void ForEachRecord(const ClassObject& owner, const std::string& member,
                   const std::string& className, Read read, bool bounded = true) {
    const ArrayObject* array = owner.GetArray(member);
    if (array == nullptr) return;
    // The limit is on the array's slots, not on the records found: with a limit of 3 and a null in
    // slot 1, slots 0 and 2 are read and slot 3 is not. Unbounded, the limit is the array's own
    // size, so the warning below cannot come up.
    const std::size_t limit =
        bounded ? RecordLimit(owner.ClassName() + "." + member) : array->Size();
    if (array->Size() > limit) {
        engine::Log::Warning("The save value " + owner.ClassName() + "." + member + " holds " +
                             std::to_string(array->Size()) + " records, more than the " +
                             std::to_string(limit) + " the game reads; the first " +
                             std::to_string(limit) + " are used");
    }
    for (std::size_t i = 0; i < std::min(array->Size(), limit); ++i) {
        const ClassObject* element = array->ObjectAt(i);
        if (element == nullptr) continue;
        // An element of another class throws and so ends the whole file's reading; it is not
        // passed over like a null.
        read(Expect(element, className,
                    owner.ClassName() + "." + member + "[" + std::to_string(i) + "]"));
    }
}

// A null string in the stream reads as an empty one.
std::string TextOf(const ClassObject& object, const std::string& member) {
    return object.GetString(member).value_or("");
}

// Walks everything reachable from `object` and notes the layout of each class once; the first one
// met is kept. It has no guard against cycles, so it is meant for the trees ToObject builds, in
// which no object refers back to its owner.
void CollectLayouts(const engine::serial::Object* object,
                    std::map<std::string, ClassLayout>& layouts) {
    if (object == nullptr) return;
    auto visit = [&](const engine::serial::Value& value) {
        CollectLayouts(value.AsObject(), layouts);
    };
    if (const ClassObject* record = object->AsClass()) {
        layouts.emplace(record->ClassName(), record->Layout());
        for (std::size_t i = 0; i < record->MemberCount(); ++i) visit(record->ValueAt(i));
    } else if (const ArrayObject* array = object->AsArray()) {
        for (const auto& element : array->Elements()) visit(element);
    }
}

// Member types of every record class, so streams that send classes without them still read.
const std::vector<ClassLayout>& KnownClasses() {
    // Built once, at the first read, from sample records passed through ToObject. The layouts
    // therefore follow the writers by themselves: a member added there is known here too.
    static const std::vector<ClassLayout> known = [] {
        Graph graph;
        SavedSettings settings;
        // The samples need one element in each nested list. With an empty army or no wave the walk
        // would never meet a DeployedUnit, an Ondata or an Animal, and their layouts would be
        // missing.
        settings.deployedArmy.emplace_back();
        SandboxLevelData level;
        level.ondate.push_back(Ondata{{Animal()}, ArmyPlaceType::custom});
        std::map<std::string, ClassLayout> layouts;
        CollectLayouts(&ToObject(graph, settings), layouts);
        CollectLayouts(&ToObject(graph, GameData(GameData::Stored{})), layouts);
        CollectLayouts(&ToObject(graph, level), layouts);
        std::vector<ClassLayout> list;
        for (auto& [name, layout] : layouts) list.push_back(layout);
        return list;
    }();
    return known;
}

template <class Record, class Convert>
Record Decode(std::span<const std::uint8_t> bytes, Convert convert) {
    // The graph must stay alive until `convert` is done, because `record` points into it. The
    // result is a Record of its own and does not depend on the graph.
    Graph graph = ReadStream(bytes);
    const engine::serial::Object* root = graph.Root();
    const ClassObject* record = root != nullptr ? root->AsClass() : nullptr;
    if (record == nullptr) throw SaveFileError("the stream's root is not a record");
    return convert(*record);
}

// Runs a conversion, turning failed member lookups into SaveFileError.
template <class Convert>
auto Guarded(const ClassObject& object, const std::string& className, Convert convert) {
    // Checked before any member is looked up, so a file of the wrong kind is reported as that and
    // not as a missing member.
    if (object.ClassName() != className) {
        throw SaveFileError("the file holds a " + object.ClassName() + ", not a " + className);
    }
    try {
        return convert(object);
    } catch (const engine::serial::Error& e) {
        // Callers then have one error type to catch, whether the stream, the class or a member was
        // at fault.
        throw SaveFileError(e.what());
    }
}

}  // namespace

// The Add calls set the members' order in the stream and, through KnownClasses, the layout assumed
// for streams that carry none. Renaming or reordering one changes the file format; SettingsFrom
// must ask for the same names and types.
ClassObject& ToObject(Graph& graph, const SavedSettings& settings) {
    ArrayObject& army =
        engine::serial::NewClassArray(graph, "DeployedUnit", kLib, settings.deployedArmy.size());
    for (std::size_t i = 0; i < settings.deployedArmy.size(); ++i) {
        const DeployedUnit& unit = settings.deployedArmy[i];
        army.Set(i, &ClassBuilder(graph, "DeployedUnit", kLib)
                         .AddObject("animal", "Animal", &AnimalObject(graph, unit.animal))
                         .AddSingle("posX", unit.posX)
                         .AddSingle("posY", unit.posY)
                         .AddSingle("posZ", unit.posZ)
                         .Build());
    }
    return ClassBuilder(graph, "SavedSettings", kLib)
        .AddInt32("graphicQuality", settings.graphicQuality)
        .AddSingle("audioVolume", settings.audioVolume)
        .AddString("onlinePassworld", settings.onlinePassworld)
        .AddInt32("currentArmySlot", settings.currentArmySlot)
        .AddClassArray("deployedArmy", "DeployedUnit", &army)
        .AddSingle("musicVolume", settings.musicVolume)
        .AddBoolean("menuTutorialDone", settings.menuTutorialDone)
        .AddBoolean("ratedOnSteam", settings.ratedOnSteam)
        .Build();
}

// Writes the digest as it stands in the record and computes nothing, so it must be brought up to
// date before encoding.
ClassObject& ToObject(Graph& graph, const GameData& data) {
    return ClassBuilder(graph, "GameData", kLib)
        .AddInt32("SP", data.SP)
        .AddInt32("_cmpPrgs", data._cmpPrgs)
        .AddInt32("offlGamesPlayed", data.offlGamesPlayed)
        .AddInt32("offlGamesWon", data.offlGamesWon)
        .AddInt32("onlGamesPlayed", data.onlGamesPlayed)
        .AddInt32("onlGamesWon", data.onlGamesWon)
        .AddInt32("Kills", data.Kills)
        .AddInt32("savesPerformeds", data.savesPerformeds)
        .AddBoolean("isNewPlayer", data.isNewPlayer)
        .AddString("packedAnimalList", data.packedAnimalList)
        .AddString("validationSTR", data.validationSTR)
        .Build();
}

// Builds from the inside out: units, then waves, then the level that refers to them. Map and
// formation are stored as enums with their type name, and have to be read back with GetEnum.
ClassObject& ToObject(Graph& graph, const SandboxLevelData& level) {
    ArrayObject& waves = engine::serial::NewClassArray(graph, "Ondata", kLib, level.ondate.size());
    for (std::size_t i = 0; i < level.ondate.size(); ++i) {
        const Ondata& wave = level.ondate[i];
        waves.Set(
            i, &ClassBuilder(graph, "Ondata", kLib)
                    .AddClassArray("enemyAnimals", "Animal", &AnimalArray(graph, wave.enemyAnimals))
                    .AddEnum("enemyDeployment", "ArmyPlaceType",
                             static_cast<std::int32_t>(wave.enemyDeployment))
                    .Build());
    }
    return ClassBuilder(graph, "SandboxLevelData", kLib)
        .AddString("author", level.author)
        .AddUInt64("ownerID", level.ownerID)
        .AddString("levelName", level.levelName)
        .AddString("date", level.date)
        .AddEnum("map", "PlacerStateType", static_cast<std::int32_t>(level.map))
        .AddInt32("music_index", level.music_index)
        .AddClassArray("ondate", "Ondata", &waves)
        .AddBoolean("uploaded", level.uploaded)
        .AddInt32("gameVersionNeeded", level.gameVersionNeeded)
        .Build();
}

SavedSettings SettingsFrom(const ClassObject& object) {
    return Guarded(object, "SavedSettings", [](const ClassObject& o) {
        SavedSettings settings;
        settings.graphicQuality = o.GetInt32("graphicQuality");
        // The fallback is the value a new SavedSettings starts with, as the member has not been
        // overwritten yet.
        settings.audioVolume =
            Volume(o.GetSingle("audioVolume"), settings.audioVolume, "SavedSettings.audioVolume");
        settings.onlinePassworld = TextOf(o, "onlinePassworld");
        settings.currentArmySlot = o.GetInt32("currentArmySlot");
        // Numbers the records for the log. It moves on for each unit read, including those left
        // out, but nulls in the array never get here and take no number.
        std::size_t index = 0;
        ForEachRecord(o, "deployedArmy", "DeployedUnit", [&](const ClassObject& u) {
            const std::string where = "SavedSettings.deployedArmy[" + std::to_string(index++) + "]";
            const ClassObject* animal = u.GetObject("animal");
            if (animal == nullptr) return;
            DeployedUnit unit;
            unit.animal = AnimalFrom(Expect(animal, "Animal", "DeployedUnit.animal"));
            unit.posX = u.GetSingle("posX");
            // Treated more mildly than the other two: a posY that is not finite becomes 0 without
            // a word and the unit stays, whereas a bad posX or posZ costs the unit its place.
            unit.posY = FiniteOr(u.GetSingle("posY"), 0);
            unit.posZ = u.GetSingle("posZ");
            // The tests stop at the first that fails, so a unit with several bad values is logged
            // once. Returning leaves out this unit alone; the army's others are still read.
            if (!CheckSpecies(unit.animal, where + ".animal") ||
                !Coordinate(unit.posX, where + ".posX") ||
                !Coordinate(unit.posZ, where + ".posZ")) {
                return;
            }
            settings.deployedArmy.push_back(unit);
        });
        settings.musicVolume =
            Volume(o.GetSingle("musicVolume"), settings.musicVolume, "SavedSettings.musicVolume");
        settings.menuTutorialDone = o.GetBoolean("menuTutorialDone");
        settings.ratedOnSteam = o.GetBoolean("ratedOnSteam");
        return settings;
    });
}

// Negative counters become 0, each with a line in the log. The packed animal list and the digest
// are taken over as text, neither unpacked nor checked, so whoever needs a valid digest has to ask
// the returned record.
GameData GameDataFrom(const ClassObject& object) {
    return Guarded(object, "GameData", [](const ClassObject& o) {
        GameData data{GameData::Stored{}};
        data.SP = Count(o.GetInt32("SP"), "GameData.SP");
        data._cmpPrgs = o.GetInt32("_cmpPrgs");
        // Winning the last mission unlocks one past it.
        const std::int32_t lastProgress = GameData::campaignMissionNumber + 1;
        if (data._cmpPrgs > lastProgress) {
            Dropped("GameData._cmpPrgs", std::to_string(data._cmpPrgs));
            // Cut to the highest possible value and not reset, so a player who is past the
            // campaign's end does not lose it.
            data._cmpPrgs = lastProgress;
        }
        data.offlGamesPlayed = Count(o.GetInt32("offlGamesPlayed"), "GameData.offlGamesPlayed");
        data.offlGamesWon = Count(o.GetInt32("offlGamesWon"), "GameData.offlGamesWon");
        data.onlGamesPlayed = Count(o.GetInt32("onlGamesPlayed"), "GameData.onlGamesPlayed");
        data.onlGamesWon = Count(o.GetInt32("onlGamesWon"), "GameData.onlGamesWon");
        data.Kills = Count(o.GetInt32("Kills"), "GameData.Kills");
        data.savesPerformeds = Count(o.GetInt32("savesPerformeds"), "GameData.savesPerformeds");
        data.isNewPlayer = o.GetBoolean("isNewPlayer");
        data.packedAnimalList = TextOf(o, "packedAnimalList");
        data.validationSTR = TextOf(o, "validationSTR");
        return data;
    });
}

namespace {

// A level as its file holds it; unless `asStored`, the values no level can hold are dropped.
SandboxLevelData ReadLevel(const ClassObject& object, bool asStored) {
    // The two modes share this code so that they cannot drift apart in which members they read.
    // With `asStored` the map, music, units and formations are kept whatever their numbers and the
    // arrays are read in full; null records are skipped and null texts become empty in both modes.
    return Guarded(object, "SandboxLevelData", [asStored](const ClassObject& o) {
        SandboxLevelData level;
        level.author = TextOf(o, "author");
        level.ownerID = o.GetUInt64("ownerID");
        level.levelName = TextOf(o, "levelName");
        level.date = TextOf(o, "date");
        const std::int32_t map = o.GetEnum("map");
        // The one impossible value that refuses the level: there is no map to put in its place
        // that would still be the author's level.
        if (!asStored && (map < 0 || map >= placerStateTypeCount)) {
            throw SaveFileError("the level's map " + std::to_string(map) +
                                " is not a map of this game");
        }
        level.map = static_cast<PlacerStateType>(map);
        level.music_index = o.GetInt32("music_index");
        // -1 stands for a random track, so anything lower falls back to that: -5 becomes -1. No
        // upper limit is applied here.
        if (!asStored && level.music_index < -1) {
            Dropped("SandboxLevelData.music_index", std::to_string(level.music_index));
            level.music_index = -1;
        }
        std::size_t waveIndex = 0;
        ForEachRecord(
            o, "ondate", "Ondata",
            [&](const ClassObject& w) {
                const std::string where =
                    "SandboxLevelData.ondate[" + std::to_string(waveIndex++) + "]";
                // Starts with the formation `custom`, which is what remains when the stored number
                // names none.
                Ondata wave;
                std::size_t unitIndex = 0;
                ForEachRecord(
                    w, "enemyAnimals", "Animal",
                    [&](const ClassObject& a) {
                        const Animal animal = AnimalFrom(a);
                        const std::string unit =
                            where + ".enemyAnimals[" + std::to_string(unitIndex++) + "]";
                        // With `asStored` the check is not even run, so nothing is logged for a
                        // species this build does not know.
                        if (asStored || CheckSpecies(animal, unit))
                            wave.enemyAnimals.push_back(animal);
                    },
                    !asStored);
                const std::int32_t formation = w.GetEnum("enemyDeployment");
                if (asStored || (formation >= 0 && formation < armyPlaceTypeCount)) {
                    wave.enemyDeployment = static_cast<ArmyPlaceType>(formation);
                } else {
                    Dropped(where + ".enemyDeployment", std::to_string(formation));
                }
                // The wave is added even if all its units were dropped, so the level keeps its
                // number of waves.
                level.ondate.push_back(std::move(wave));
            },
            !asStored);
        level.uploaded = o.GetBoolean("uploaded");
        level.gameVersionNeeded = o.GetInt32("gameVersionNeeded");
        return level;
    });
}

}  // namespace

// For playing: what comes out has a map, species and formations this build knows, or SaveFileError
// is thrown.
SandboxLevelData LevelFrom(const ClassObject& object) {
    return ReadLevel(object, false);
}

// For handling a level without changing it, such as one with species of another build. Its enums
// may hold numbers outside their named values, so check them before using them as an index.
SandboxLevelData LevelAsStored(const ClassObject& object) {
    return ReadLevel(object, true);
}

// The graph owns the objects being written and must live until Write returns; the bytes returned
// are independent of it.
std::vector<std::uint8_t> Encode(const SavedSettings& settings) {
    Graph graph;
    return engine::serial::Write(ToObject(graph, settings));
}

std::vector<std::uint8_t> Encode(const GameData& data) {
    Graph graph;
    return engine::serial::Write(ToObject(graph, data));
}

std::vector<std::uint8_t> Encode(const SandboxLevelData& level) {
    Graph graph;
    return engine::serial::Write(ToObject(graph, level));
}

// Yields a graph that owns its objects: keep it for as long as its root or anything below is in
// use. It checks the stream's form and not which record it holds, which is why DescribeSaveFile
// can use it for all three kinds.
Graph ReadStream(std::span<const std::uint8_t> bytes) {
    engine::serial::ReadOptions options;
    options.knownClasses = KnownClasses();
    try {
        return engine::serial::Read(bytes, options);
    } catch (const engine::serial::ReadError& e) {
        throw SaveFileError(std::string("broken stream: ") + e.what());
    }
}

SavedSettings DecodeSettings(std::span<const std::uint8_t> bytes) {
    return Decode<SavedSettings>(bytes, [](const ClassObject& o) { return SettingsFrom(o); });
}

GameData DecodeGameData(std::span<const std::uint8_t> bytes) {
    return Decode<GameData>(bytes, [](const ClassObject& o) { return GameDataFrom(o); });
}

SandboxLevelData DecodeLevel(std::span<const std::uint8_t> bytes) {
    return Decode<SandboxLevelData>(bytes, [](const ClassObject& o) { return LevelFrom(o); });
}

// Differs from DecodeLevel in the converter alone; a broken stream or a root that is no level is
// refused here too.
SandboxLevelData DecodeLevelAsStored(std::span<const std::uint8_t> bytes) {
    return Decode<SandboxLevelData>(bytes, [](const ClassObject& o) { return LevelAsStored(o); });
}

// Reads the whole file or throws; a file above kMaxFileSize is refused. The offers file is read
// through this as well, though it is no stream, and has its own smaller limit checked afterwards.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!engine::ReadRegularFile(path, kMaxFileSize, bytes, error)) {
        throw SaveFileError("cannot read " + error);
    }
    return bytes;
}

}  // namespace zarnoth::SaveFormat
