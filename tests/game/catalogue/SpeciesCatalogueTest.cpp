/*
 * Checks the loader that turns the species JSON into typed rows and refuses a faulty file with a
 * message naming the source, the path inside the document and the fault. A small valid document is
 * built in memory, a test changes some of its values, and the result is written back to text and
 * parsed, so the checks cover the whole way from text to row. Faults are expected as
 * SpeciesCatalogueError with an exact message, except for broken JSON, where a prefix and a
 * fragment are compared. The last test takes the same route through real files on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "GameFixture.h"
#include "catalogue/SpeciesCatalogue.h"

namespace zarnoth {
namespace {

using nlohmann::json;

// Builds one rig part with the fields every part here needs. The caller must list a part after its
// parent, because the loader resolves parent names against earlier parts.
json Part(const std::string& name, const std::string& role, const std::string& parent) {
    json part = {{"name", name},      {"role", role},          {"shape", "box"},
                 {"size", {1, 1, 1}}, {"position", {0, 0, 0}}, {"colour", "#804020"}};
    // A root must lack the key altogether: the loader rejects a first part that has a parent
    // field, whatever it holds.
    if (!parent.empty()) part["parent"] = parent;
    // The loader demands a gait phase of every leg, from 0 up to but not including 1.
    if (role == "leg") part["phase"] = 0.5;
    return part;
}

// The smallest file the loader accepts: every species with a torso, one leg,
// and a skull with a jaw.
json ValidDocument() {
    json species = json::array();
    // Rows must stand in enum order, since the loader compares the animal of row i with species i.
    for (int i = 0; i < animalNameCount; ++i) {
        const std::string id(AnimalNameId(static_cast<animalName>(i)));
        // Rarity cycles through its whole range 1..5 and price grows with the row, so row 15 gets
        // rarity 1 + 15 % 5 = 1 and price 20. Optional fields such as rotation and mat_index are
        // left out on purpose, which lets the tests see their defaults. In these braces a list of
        // name and value pairs becomes a JSON object, and other lists become arrays.
        species.push_back({
            {"animal", id},
            {"nameID", id},
            {"rarity", 1 + i % 5},
            {"price", 5 + i},
            {"moves",
             {{"family", "bite"},
              {"attackInterval", 0.9},
              {"windUp", 0.12},
              {"recovery", 0.48},
              {"walkCycle", 0.8},
              {"sideStep", 0.3}}},
            {"body",
             {{"mass", 50},
              {"partlife", 100},
              {"scale", 1.0},
              {"animalType", "rock"},
              {"moveSpeed", 50},
              {"rotateSpeed", 50},
              {"mainBodyMaterial", {{"name", id + "_skin"}, {"colour", "#aabbcc"}}},
              {"headPosition", {{"part", "torso"}, {"position", {0, 0.5, 0.5}}}},
              {"rig", {Part("torso", "torso", ""), Part("leg_fl", "leg", "torso")}}}},
            {"head",
             {{"partlife", 60},
              {"powerAgainst", {{"fire", 15}, {"water", 15}, {"air", 15}, {"rock", 15}}},
              {"criticalHitProbability", 15},
              {"attackRadius", 0.4},
              {"attackPoint", {{"part", "jaw"}, {"position", {0, 0, 0.2}}}},
              {"inehritedMaterial", {{{"part", "skull"}}}},
              {"attack_s", {"attack_bite"}},
              {"die_s", {"die_mammal_medium"}},
              {"rig", {Part("skull", "skull", ""), Part("jaw", "jaw", "skull")}}}},
        });
    }
    // The double braces matter: one pair starting with a string makes an object with the key
    // "species", not an array.
    return {{"species", species}};
}

TEST(SpeciesCatalogueLoad, ReadsEveryValueOfARow) {
    json doc = ValidDocument();
    // This is a reference into doc, so the edits below change the document that is dumped later. A
    // copy would leave the row at its default values.
    json& crab = doc["species"][15];
    crab["body"]["animalType"] = "water";
    crab["body"]["rig"][1]["rotation"] = {0, 90, -45};
    crab["body"]["rig"][1]["colour"] = "#FF0080";
    crab["head"]["powerAgainst"] = {{"fire", 22}, {"water", 12}, {"air", 15}, {"rock", 9}};
    crab["head"]["die_s"] = {"die_crustacean", "die_shell_2"};
    // A JSON null is accepted here and means that the body has no main material; the row then
    // holds an empty optional.
    crab["body"]["mainBodyMaterial"] = nullptr;
    // The whole object is replaced, so all six fields must be given again. Wind-up and recovery
    // take 0.1 + 0.4 = 0.5 s, which fits in the interval of 0.75 s.
    crab["moves"] = {{"family", "claw"}, {"attackInterval", 0.75}, {"windUp", 0.1},
                     {"recovery", 0.4},  {"walkCycle", 0.6},       {"sideStep", 0.25}};

    // The second argument is just the name put in front of fault messages; the text itself comes
    // from the first.
    const auto rows = ParseSpeciesCatalogue(doc.dump(), "species.json");
    // An ASSERT stops the test here, because indexing row 15 of a shorter vector would be
    // undefined behaviour.
    ASSERT_EQ(rows.size(), 35u);
    const SpeciesRow& row = rows[15];
    EXPECT_EQ(row.animal, animalName::crab);
    EXPECT_EQ(row.nameID, "crab");
    EXPECT_EQ(row.rarity, 1);
    EXPECT_EQ(row.price, 20);
    EXPECT_EQ(row.moves.family, AttackFamily::claw);
    // Values such as 0.1 have no exact binary form, so the pace fields are compared with a small
    // tolerance. The 0.5 values further down are exact and can use EXPECT_EQ.
    EXPECT_FLOAT_EQ(row.moves.attackInterval, 0.75f);
    EXPECT_FLOAT_EQ(row.moves.windUp, 0.1f);
    EXPECT_FLOAT_EQ(row.moves.recovery, 0.4f);
    EXPECT_FLOAT_EQ(row.moves.walkCycle, 0.6f);
    EXPECT_FLOAT_EQ(row.moves.sideStep, 0.25f);
    // Row 0 was not edited, so it shows that the family is read per row.
    EXPECT_EQ(rows[0].moves.family, AttackFamily::bite);
    EXPECT_EQ(row.body.animalType, MaterialType::water);
    EXPECT_FALSE(row.body.mainBodyMaterial.has_value());
    ASSERT_TRUE(rows[0].body.mainBodyMaterial.has_value());
    EXPECT_EQ(rows[0].body.mainBodyMaterial->colour, engine::Color::FromBytes(0xaa, 0xbb, 0xcc));
    ASSERT_EQ(row.body.rig.size(), 2u);
    const RigPart& leg = row.body.rig[1];
    EXPECT_EQ(leg.role, RigRole::leg);
    // The parent name "torso" has become the index of that part within the same rig. A root gets
    // -1, as checked for part 0 below.
    EXPECT_EQ(leg.parentIndex, 0);
    EXPECT_EQ(leg.rotation, (engine::Vector3{0, 90, -45}));
    EXPECT_EQ(leg.colour, engine::Color::FromBytes(255, 0, 128));
    EXPECT_EQ(leg.phase, 0.5f);
    EXPECT_EQ(row.body.rig[0].parentIndex, -1);
    EXPECT_EQ(row.body.headPosition.position, (engine::Vector3{0, 0.5f, 0.5f}));
    EXPECT_EQ(row.head.powerAgainst, (powerData{22, 12, 15, 9}));
    // Indices in the head count within the head's own rig, where skull is 0 and jaw is 1.
    EXPECT_EQ(row.head.attackPoint.partIndex, 1);
    ASSERT_EQ(row.head.inehritedMaterial.size(), 1u);
    // The document gives no mat_index for this slot, so 0 is the default, and also the one value
    // the loader allows.
    EXPECT_EQ(row.head.inehritedMaterial[0].mat_index, 0);
    EXPECT_EQ(row.head.die_s, (std::vector<std::string>{"die_crustacean", "die_shell_2"}));
}

// One way to spoil a valid document. The function edits the document in place, and the label
// appears in the test output to tell the cases apart.
struct Fault {
    const char* what;
    std::function<void(json&)> breakIt;
    std::string message;  // expected, after "species.json: "
};

TEST(SpeciesCatalogueLoad, NamesFilePathAndFault) {
    // Each entry starts from the valid document, so values not touched still count. A wind-up of
    // 0.5 is within its own limits, but with the unchanged recovery of 0.48 it makes 0.98 s, more
    // than the interval of 0.9 s, and the fault is reported on attackInterval.
    const Fault faults[] = {
        {"too few rows", [](json& d) { d["species"].erase(34); },
         "/species: expected 35 species, found 34"},
        {"rows out of order", [](json& d) { std::swap(d["species"][3], d["species"][4]); },
         "/species/3/animal: row 3 must be 'ant', found 'fox' (rows stand in species order)"},
        {"rarity too high", [](json& d) { d["species"][7]["rarity"] = 6; },
         "/species/7/rarity: 6 is out of range 1..5"},
        {"rarity zero", [](json& d) { d["species"][7]["rarity"] = 0; },
         "/species/7/rarity: 0 is out of range 1..5"},
        {"rarity not whole", [](json& d) { d["species"][7]["rarity"] = 2.5; },
         "/species/7/rarity: expected a whole number, found 2.5"},
        {"unknown element", [](json& d) { d["species"][2]["body"]["animalType"] = "ice"; },
         "/species/2/body/animalType: unknown element 'ice' (fire, water, air or rock)"},
        {"element none", [](json& d) { d["species"][2]["body"]["animalType"] = "none"; },
         "/species/2/body/animalType: unknown element 'none' (fire, water, air or rock)"},
        {"missing mass", [](json& d) { d["species"][0]["body"].erase("mass"); },
         "/species/0/body: missing field 'mass'"},
        {"misspelt field", [](json& d) { d["species"][0]["head"]["atackRadius"] = 1; },
         "/species/0/head: unknown field 'atackRadius'"},
        {"mass as text", [](json& d) { d["species"][1]["body"]["mass"] = "heavy"; },
         "/species/1/body/mass: expected a whole number, found \"heavy\""},
        {"huge mass", [](json& d) { d["species"][1]["body"]["mass"] = 18446744073709551615u; },
         "/species/1/body/mass: 18446744073709551615 is out of range 1..200"},
        {"negative power", [](json& d) { d["species"][5]["head"]["powerAgainst"]["air"] = -1; },
         "/species/5/head/powerAgainst/air: -1 is out of range 0..35"},
        {"scale too small", [](json& d) { d["species"][5]["body"]["scale"] = 0.1; },
         "/species/5/body/scale: 0.1 is out of range 0.5..1.4"},
        {"empty rig", [](json& d) { d["species"][9]["head"]["rig"] = json::array(); },
         "/species/9/head/rig: a rig needs at least one part"},
        {"root is no torso", [](json& d) { d["species"][9]["body"]["rig"][0]["role"] = "neck"; },
         "/species/9/body/rig/0/role: the root part must be a torso, found 'neck'"},
        {"unknown parent", [](json& d) { d["species"][9]["body"]["rig"][1]["parent"] = "hip"; },
         "/species/9/body/rig/1/parent: parent 'hip' is not a part listed before this one"},
        {"parent listed later",
         [](json& d) {
             json& rig = d["species"][9]["head"]["rig"];
             // The new part lands at index 2, behind the jaw at index 1 that is about to name it.
             // The parent does exist, so it is the listing order alone that fails; that order also
             // rules out cycles.
             rig.push_back(Part("tooth", "tooth", "skull"));
             rig[1]["parent"] = "tooth";
         },
         "/species/9/head/rig/1/parent: parent 'tooth' is not a part listed before this one"},
        {"two roots", [](json& d) { d["species"][9]["body"]["rig"][1].erase("parent"); },
         "/species/9/body/rig/1: missing field 'parent' (only the first part stands alone)"},
        {"root with parent", [](json& d) { d["species"][9]["body"]["rig"][0]["parent"] = "x"; },
         "/species/9/body/rig/0/parent: the first part is the root of the rig and has no parent"},
        {"duplicate part", [](json& d) { d["species"][9]["head"]["rig"][1]["name"] = "skull"; },
         "/species/9/head/rig/1/name: part name 'skull' is already used by part 0"},
        {"leg without phase", [](json& d) { d["species"][9]["body"]["rig"][1].erase("phase"); },
         "/species/9/body/rig/1: missing field 'phase' (every leg has a gait phase)"},
        {"phase of one", [](json& d) { d["species"][9]["body"]["rig"][1]["phase"] = 1; },
         "/species/9/body/rig/1/phase: a phase runs from 0 up to (not including) 1"},
        {"unknown shape", [](json& d) { d["species"][9]["body"]["rig"][0]["shape"] = "torus"; },
         "/species/9/body/rig/0/shape: unknown shape 'torus' (box, sphere, capsule, cylinder or "
         "cone)"},
        {"unknown role", [](json& d) { d["species"][9]["body"]["rig"][1]["role"] = "paw"; },
         "/species/9/body/rig/1/role: unknown role 'paw'"},
        {"flat size",
         [](json& d) {
             // The zero is the second of the three numbers, so the expected path ends in /1.
             d["species"][9]["body"]["rig"][0]["size"] = {1, 0, 1};
         },
         "/species/9/body/rig/0/size/1: 0 is out of range 0.001..10"},
        {"two numbers",
         [](json& d) {
             d["species"][9]["body"]["rig"][0]["position"] = {1, 2};
         },
         "/species/9/body/rig/0/position: expected three numbers [x, y, z], found 2"},
        {"bad colour", [](json& d) { d["species"][9]["body"]["rig"][0]["colour"] = "#12345g"; },
         "/species/9/body/rig/0/colour: expected a colour written #rrggbb, found '#12345g'"},
        {"anchor on no part",
         [](json& d) { d["species"][11]["body"]["headPosition"]["part"] = "neck"; },
         "/species/11/body/headPosition/part: no part named 'neck' in the rig"},
        {"attack point in body",
         [](json& d) { d["species"][11]["head"]["attackPoint"]["part"] = "torso"; },
         "/species/11/head/attackPoint/part: no part named 'torso' in the rig"},
        {"slot on no part",
         [](json& d) { d["species"][11]["head"]["inehritedMaterial"][0]["part"] = "horn"; },
         "/species/11/head/inehritedMaterial/0/part: no part named 'horn' in the head rig"},
        {"second material slot",
         [](json& d) { d["species"][11]["head"]["inehritedMaterial"][0]["mat_index"] = 1; },
         "/species/11/head/inehritedMaterial/0/mat_index: 1 is out of range 0..0"},
        {"no die sound", [](json& d) { d["species"][11]["head"]["die_s"] = json::array(); },
         "/species/11/head/die_s: needs at least one sound"},
        {"sound name", [](json& d) { d["species"][11]["head"]["attack_s"][0] = "Bite.wav"; },
         "/species/11/head/attack_s/0: a sound name is written in lower case letters, digits and "
         "'_', found 'Bite.wav'"},
        {"name id not a string", [](json& d) { d["species"][12]["nameID"] = nullptr; },
         "/species/12/nameID: expected a string, found null"},
        {"empty name id", [](json& d) { d["species"][12]["nameID"] = ""; },
         "/species/12/nameID: must not be empty"},
        {"rotate speed", [](json& d) { d["species"][12]["body"]["rotateSpeed"] = 101; },
         "/species/12/body/rotateSpeed: 101 is out of range 1..100"},
        {"critical chance",
         [](json& d) { d["species"][12]["head"]["criticalHitProbability"] = 150; },
         "/species/12/head/criticalHitProbability: 150 is out of range 0..100"},
        {"unknown family", [](json& d) { d["species"][5]["moves"]["family"] = "punch"; },
         "/species/5/moves/family: unknown attack family 'punch' (bite, peck, charge, kick, "
         "claw, swing, breath or sting)"},
        {"no pace", [](json& d) { d["species"][5].erase("moves"); },
         "/species/5: missing field 'moves'"},
        {"wind-up past the interval", [](json& d) { d["species"][5]["moves"]["windUp"] = 0.5; },
         "/species/5/moves/attackInterval: an attack's wind-up and recovery (0.98 s) must fit in "
         "its interval (0.9 s)"},
        {"interval too short", [](json& d) { d["species"][5]["moves"]["attackInterval"] = 0.1; },
         "/species/5/moves/attackInterval: 0.1 is out of range 0.3..3"},
        {"no side-step", [](json& d) { d["species"][5]["moves"]["sideStep"] = 0; },
         "/species/5/moves/sideStep: 0 is out of range 0.1..1"},
        {"row not an object", [](json& d) { d["species"][13] = 13; },
         "/species/13: expected an object, found 13"},
        {"no species list",
         [](json& d) {
             // The document now has a foreign key and also lacks "species". The expected message
             // shows that the unknown field is reported first.
             d = {{"animals", json::array()}};
         },
         "(top level): unknown field 'animals'"},
        {"top level array", [](json& d) { d = json::array(); },
         "(top level): expected an object, found an array"},
    };
    const json valid = ValidDocument();
    for (const Fault& fault : faults) {
        // A fresh copy per fault keeps the edits from piling up; otherwise an earlier fault could
        // be reported in place of the one under test.
        json doc = valid;
        fault.breakIt(doc);
        try {
            ParseSpeciesCatalogue(doc.dump(), "species.json");
            // Reached when the parser accepts the document. ADD_FAILURE records this without
            // leaving the loop, so the remaining faults are still tried.
            ADD_FAILURE() << fault.what << ": accepted";
        } catch (const SpeciesCatalogueError& error) {
            // The full text is compared, so rewording a loader message or changing a range means
            // updating the table too.
            EXPECT_EQ(std::string(error.what()), "species.json: " + fault.message) << fault.what;
        }
    }
}

TEST(SpeciesCatalogueLoad, RejectsTextThatIsNotJson) {
    // The first text is cut short, the second holds a number too large for a double, and the third
    // has matching brackets and fails for its depth alone.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"species\": [", "parse error"},
        {"{\"species\": [1e400]}", "number overflow parsing '1e400' (at /species/0)"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 128 levels"},
    };
    for (const auto& [text, fragment] : cases) {
        try {
            ParseSpeciesCatalogue(text, "species.json");
            ADD_FAILURE() << fragment << ": accepted";
        } catch (const SpeciesCatalogueError& error) {
            const std::string what = error.what();
            // Searching backwards from position 0 can match at the very start alone, so this tests
            // for a prefix.
            EXPECT_EQ(what.rfind("species.json: not valid JSON: ", 0), 0u) << what;
            // Only a fragment is checked, because part of the text, such as "parse error", is the
            // JSON library's own wording.
            EXPECT_NE(what.find(fragment), std::string::npos) << what;
        }
    }
}

class SpeciesCatalogueFile : public testing_support::GameTest {};

TEST_F(SpeciesCatalogueFile, ReadsAFileAndNamesItInFaults) {
    // Opening an output stream does not create missing directories, so the folder has to exist
    // before the first write.
    std::filesystem::create_directories(dataDir);
    const auto good = dataDir / "species.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded on the next line.
    std::ofstream(good) << ValidDocument().dump(2);
    EXPECT_EQ(LoadSpeciesCatalogue(good).size(), 35u);

    json doc = ValidDocument();
    doc["species"][20]["price"] = 0;
    const auto bad = dataDir / "broken.json";
    std::ofstream(bad) << doc.dump();
    // EXPECT_THROW checks the type and the inner catch checks the message. The catch must throw
    // again, or the outer macro would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                LoadSpeciesCatalogue(bad);
            } catch (const SpeciesCatalogueError& error) {
                // Here the prefix is the path that was passed in, not a name chosen by the caller
                // as in the parser tests.
                EXPECT_EQ(std::string(error.what()),
                          bad.string() + ": /species/20/price: 0 is out of range 1..1000");
                throw;
            }
        },
        SpeciesCatalogueError);

    // Nothing is written under this name, so opening it has to fail.
    const auto missing = dataDir / "missing.json";
    EXPECT_THROW(
        {
            try {
                LoadSpeciesCatalogue(missing);
            } catch (const SpeciesCatalogueError& error) {
                // The reason is the usual POSIX text for a missing file. There is no path inside
                // the document, since nothing was parsed.
                EXPECT_EQ(std::string(error.what()),
                          missing.string() + ": No such file or directory");
                throw;
            }
        },
        SpeciesCatalogueError);
}

}  // namespace
}  // namespace zarnoth
