/*
 * Spells object streams byte by byte, turns decoded graphs into text and builds sample records, so
 * that tests can compare bytes with values. Bytes appends in call order through chained calls.
 * Describe and DescribeObject call each other to walk nested values and carry a depth that ends
 * cycles. The Make functions build into the Graph they are given, and callers keep that graph
 * alive while they use the returned reference. Member names, their order and their types end up in
 * the written stream, so a change there breaks the comparisons with reference files.
 */
#pragma once

// Helpers of the object stream tests: a byte builder that spells records out field by field,
// the value text shared with the Mono vector tool, and the game's record graphs.

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/serial/Builder.h"
#include "engine/serial/Object.h"

namespace serial_test {

using namespace engine::serial;

// Hand-spelled library records and the built records both take the name from here. It is written
// into the streams, so each character counts in the byte comparisons.
inline constexpr std::string_view kLibrary =
    "ZarnothGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Record and type codes, spelled out so the expected bytes come from the format itself.
namespace code {
// Record, type and primitive codes overlap: 1 is kClassWithId, kTypeString or kBoolean. Only the
// position in the stream tells which is meant.
inline constexpr std::uint8_t kHeader = 0, kClassWithId = 1, kSystemClassWithMembers = 2,
                              kClassWithMembers = 3, kSystemClassWithMembersAndTypes = 4,
                              kClassWithMembersAndTypes = 5, kObjectString = 6, kBinaryArray = 7,
                              kMemberPrimitiveTyped = 8, kMemberReference = 9, kObjectNull = 10,
                              kMessageEnd = 11, kLibraryRecord = 12, kNullMultiple256 = 13,
                              kNullMultiple = 14, kArraySinglePrimitive = 15,
                              kArraySingleObject = 16, kArraySingleString = 17;
// Some codes need a detail after them: a primitive code for kTypePrimitive and
// kTypePrimitiveArray, a name for kTypeSystemClass, a name and a library id for kTypeClass. In a
// class record the details follow after the codes of all members.
inline constexpr std::uint8_t kTypePrimitive = 0, kTypeString = 1, kTypeObject = 2,
                              kTypeSystemClass = 3, kTypeClass = 4, kTypeObjectArray = 5,
                              kTypeStringArray = 6, kTypePrimitiveArray = 7;
// The numbers skip 4 and 17, so the list cannot be renumbered as a plain run.
inline constexpr std::uint8_t kBoolean = 1, kByte = 2, kChar = 3, kDecimal = 5, kDouble = 6,
                              kInt16 = 7, kInt32 = 8, kInt64 = 9, kSByte = 10, kSingle = 11,
                              kTimeSpan = 12, kDateTime = 13, kUInt16 = 14, kUInt32 = 15,
                              kUInt64 = 16, kString = 18;
}  // namespace code

// Nothing here checks that the calls form a valid record; order and completeness are up to the
// caller, which also lets tests spell unusual forms.
class Bytes {
  public:
    Bytes& U8(std::uint8_t value) {
        data_.push_back(value);
        return *this;
    }
    // The argument type sets the width: Fixed(0.5) appends 8 bytes. The bytes are taken in the
    // host's order, so the low byte first order of the format relies on a little-endian host.
    template <class T>
    Bytes& Fixed(T value) {
        auto raw = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
        for (std::uint8_t b : raw) data_.push_back(b);
        return *this;
    }
    // The parameter type forces four bytes whatever integer the caller passes: 1 becomes 01 00 00
    // 00.
    Bytes& I32(std::int32_t value) { return Fixed(value); }
    Bytes& F32(float value) { return Fixed(value); }
    // Length-prefixed string: the length in 7-bit groups, low group first.
    Bytes& Str(std::string_view text) {
        std::size_t length = text.size();
        // The body runs at least once, so an empty string still gets its length byte, 0. A length
        // of 200 gives c8 01: the low group 0x48 with the top bit set, then 1.
        do {
            std::uint8_t group = length & 0x7f;
            length >>= 7;
            // The top bit says that another group follows. The length has already been shifted
            // here, so the test looks at what is left.
            U8(length != 0 ? group | 0x80 : group);
        } while (length != 0);
        data_.insert(data_.end(), text.begin(), text.end());
        return *this;
    }
    // Adds no length. The argument must not be this object's own Data(), because a vector cannot
    // insert a range of itself.
    Bytes& Raw(const std::vector<std::uint8_t>& bytes) {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The root id selects the object that becomes the graph's root. The default of 1 suits streams
    // whose main object has id 1.
    Bytes& Header(std::int32_t rootId = 1) {
        return U8(code::kHeader).I32(rootId).I32(-1).I32(1).I32(0);
    }
    Bytes& Library(std::int32_t id, std::string_view name = kLibrary) {
        return U8(code::kLibraryRecord).I32(id).Str(name);
    }
    Bytes& End() { return U8(code::kMessageEnd); }

    // Refers to the live buffer, so it changes with later appends and ends with this object.
    const std::vector<std::uint8_t>& Data() const { return data_; }
    std::size_t Size() const { return data_.size(); }

  private:
    std::vector<std::uint8_t> data_;
};

// Eight digits and the terminator fill the nine characters. The zero padding lets two halves be
// joined into one 64-bit number.
inline std::string Hex32(std::uint32_t bits) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", bits);
    return text;
}

// Value text: null, true/false, integers and enumerations in decimal, Single as f: with its
// bits, strings quoted, Name{member=value,...}, [element,...]. Other primitives get a tag.
inline std::string Describe(const Value& value, int depth = 0);

// An object that is neither a string nor a class is taken to be an array, so the last cast is not
// checked.
inline std::string DescribeObject(const Object& object, int depth) {
    // Each nested value adds one to the depth, so an object that refers to itself ends in dots
    // instead of recursing without end.
    if (depth > 64) return "...";
    if (const StringObject* text = object.AsString()) {
        std::string quoted = "\"";
        for (char c : text->Text()) {
            // Quotes and backslashes are escaped so that the end of the text stays clear. Other
            // characters, line breaks included, pass unchanged.
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return quoted + "\"";
    }
    if (const ClassObject* record = object.AsClass()) {
        // An enumeration is a class with the single member value__ and is shown as its bare
        // number, as in enemyDeployment=3. The count is tested first, so members[0] is only
        // touched when it exists.
        if (record->MemberCount() == 1 && record->Layout().members[0].name == "value__") {
            return Describe(record->ValueAt(0), depth + 1);
        }
        std::string text = record->ClassName() + "{";
        // Names come from the layout and values from the object, paired by the same index.
        for (std::size_t i = 0; i < record->MemberCount(); ++i) {
            if (i > 0) text += ",";
            text +=
                record->Layout().members[i].name + "=" + Describe(record->ValueAt(i), depth + 1);
        }
        return text + "}";
    }
    const ArrayObject& array = *object.AsArray();
    std::string text = "[";
    for (std::size_t i = 0; i < array.Size(); ++i) {
        if (i > 0) text += ",";
        text += Describe(array.At(i), depth + 1);
    }
    return text + "]";
}

inline std::string Describe(const Value& value, int depth) {
    if (value.IsNull()) return "null";
    if (const Primitive* primitive = value.AsPrimitive()) {
        return std::visit(
            [](auto raw) -> std::string {
                using T = decltype(raw);
                // These types are picked out before the general case, where std::to_string would
                // print a bool as 1 or 0 and round a float to six decimals.
                if constexpr (std::is_same_v<T, bool>) {
                    return raw ? "true" : "false";
                } else if constexpr (std::is_same_v<T, float>) {
                    return "f:" + Hex32(std::bit_cast<std::uint32_t>(raw));
                } else if constexpr (std::is_same_v<T, double>) {
                    auto bits = std::bit_cast<std::uint64_t>(raw);
                    // High half first, so -1.0 reads BFF0000000000000.
                    return "d:" + Hex32(static_cast<std::uint32_t>(bits >> 32)) +
                           Hex32(static_cast<std::uint32_t>(bits));
                } else if constexpr (std::is_same_v<T, char32_t>) {
                    return "c:" + std::to_string(static_cast<std::uint32_t>(raw));
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    return "ts:" + std::to_string(raw.ticks);
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    return "dt:" + std::to_string(raw.raw);
                } else {
                    // Small integers are promoted to int here, so an Int8 of -128 prints as a
                    // number and not as a character.
                    return std::to_string(raw);
                }
            },
            primitive->Raw());
    }
    // The depth is passed on unchanged because DescribeObject has already added one for the nested
    // value.
    return DescribeObject(*value.AsObject(), depth);
}

inline std::string Describe(const Graph& graph) {
    return Describe(Value(graph.Root()));
}

inline std::filesystem::path DataDir() {
    return ZARNOTH_NRBF_DATA_DIR;
}

inline std::vector<std::uint8_t> ReadBinary(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty vector, not an error, so callers notice it only
    // through a check or a failed comparison.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path);
    // The extra parentheses keep this from being parsed as a function declaration. Line ends at
    // the end of the file are then removed, so the text compares equal with or without them.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// ---- the game's records, built the way the persistence code builds them --------------------

const std::string kLib(kLibrary);

inline ClassObject& MakeAnimal(Graph& graph, std::int32_t body, std::int32_t head) {
    return ClassBuilder(graph, "Animal", kLib)
        .AddInt32("bodyID", body)
        .AddInt32("headID", head)
        .Build();
}

struct Unit {
    std::int32_t body, head;
    float x, z;
};

// units with body -1 stand for null entries.
inline ClassObject& MakeSettings(Graph& graph, const std::vector<Unit>& units,
                                 std::int32_t graphicQuality = -1, std::int32_t slot = 0,
                                 float music = 0.4f, bool rated = false) {
    // The array gets its full length at once, so every unit keeps its index even when others are
    // skipped.
    ArrayObject& army = NewClassArray(graph, "DeployedUnit", kLib, units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A skipped slot stays null in the array.
        if (units[i].body < 0) continue;
        army.Set(
            i, &ClassBuilder(graph, "DeployedUnit", kLib)
                    .AddObject("animal", "Animal", &MakeAnimal(graph, units[i].body, units[i].head))
                    .AddSingle("posX", units[i].x)
                    .AddSingle("posY", 0.0f)
                    .AddSingle("posZ", units[i].z)
                    .Build());
    }
    // The spelling of the member names is part of the stream and has to stay as it is.
    return ClassBuilder(graph, "SavedSettings", kLib)
        .AddInt32("graphicQuality", graphicQuality)
        .AddSingle("audioVolume", 1.0f)
        .AddString("onlinePassworld", "")
        .AddInt32("currentArmySlot", slot)
        .AddClassArray("deployedArmy", "DeployedUnit", &army)
        .AddSingle("musicVolume", music)
        .AddBoolean("menuTutorialDone", false)
        .AddBoolean("ratedOnSteam", rated)
        .Build();
}

// The defaults describe the record in gamedata_default.zsv, so changing one breaks that
// comparison.
struct Progress {
    std::int32_t sp = 100, campaign = 1, played = 0, won = 0, kills = 0, saves = 0;
    bool newPlayer = true;
    std::string list, digest = "NOT-A-DIGEST";
};

// When list and digest hold equal text, the writer by default emits one string record and a
// reference to it.
inline ClassObject& MakeGameData(Graph& graph, const Progress& p) {
    return ClassBuilder(graph, "GameData", kLib)
        .AddInt32("SP", p.sp)
        .AddInt32("_cmpPrgs", p.campaign)
        .AddInt32("offlGamesPlayed", p.played)
        .AddInt32("offlGamesWon", p.won)
        .AddInt32("onlGamesPlayed", 0)
        .AddInt32("onlGamesWon", 0)
        .AddInt32("Kills", p.kills)
        .AddInt32("savesPerformeds", p.saves)
        .AddBoolean("isNewPlayer", p.newPlayer)
        .AddString("packedAnimalList", p.list)
        .AddString("validationSTR", p.digest)
        .Build();
}

// Distinguishes a null wave, a wave whose animal array is null, and a wave with an array, which
// may be empty.
struct Wave {
    bool present = true;
    bool hasAnimals = true;
    std::vector<std::pair<std::int32_t, std::int32_t>> animals;  // body -1: a null entry
    std::int32_t deployment = 1;
};

inline Wave WaveOf(std::int32_t deployment,
                   std::vector<std::pair<std::int32_t, std::int32_t>> animals) {
    Wave wave;
    wave.deployment = deployment;
    wave.animals = std::move(animals);
    return wave;
}

inline Wave WaveWithoutAnimals(std::int32_t deployment) {
    Wave wave;
    wave.deployment = deployment;
    wave.hasAnimals = false;
    return wave;
}

inline Wave NoWave() {
    Wave wave;
    wave.present = false;
    return wave;
}

// The defaults must keep matching level_default.zrn.
struct Level {
    std::string author = "Unknown";
    std::uint64_t owner = 0;
    std::string name = "Unknown", date = "1/1/2000";
    std::int32_t map = 1, music = -1;
    std::vector<Wave> waves;
    bool uploaded = false;
    std::int32_t version = 3;
};

inline ClassObject& MakeLevel(Graph& graph, const Level& level) {
    ArrayObject& waves = NewClassArray(graph, "Ondata", kLib, level.waves.size());
    for (std::size_t w = 0; w < level.waves.size(); ++w) {
        const Wave& wave = level.waves[w];
        if (!wave.present) continue;
        // Stays null for a wave without animals. The member is still added with its element class,
        // and only its value is null.
        ArrayObject* animals = nullptr;
        if (wave.hasAnimals) {
            animals = &NewClassArray(graph, "Animal", kLib, wave.animals.size());
            for (std::size_t a = 0; a < wave.animals.size(); ++a) {
                if (wave.animals[a].first < 0) continue;
                animals->Set(a, &MakeAnimal(graph, wave.animals[a].first, wave.animals[a].second));
            }
        }
        waves.Set(w, &ClassBuilder(graph, "Ondata", kLib)
                          .AddClassArray("enemyAnimals", "Animal", animals)
                          .AddEnum("enemyDeployment", "ArmyPlaceType", wave.deployment)
                          .Build());
    }
    // The member is called ondate while its element class is Ondata; both spellings go into the
    // stream.
    return ClassBuilder(graph, "SandboxLevelData", kLib)
        .AddString("author", level.author)
        .AddUInt64("ownerID", level.owner)
        .AddString("levelName", level.name)
        .AddString("date", level.date)
        .AddEnum("map", "PlacerStateType", level.map)
        .AddInt32("music_index", level.music)
        .AddClassArray("ondate", "Ondata", &waves)
        .AddBoolean("uploaded", level.uploaded)
        .AddInt32("gameVersionNeeded", level.version)
        .Build();
}

}  // namespace serial_test
